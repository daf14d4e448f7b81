#pragma once
// A fresh data root, the shell's windows registered, headless web views, no
// loaded form, and modal windows that never block: a test sets onModal to act
// for the member while a window is shown modally.
#include <QCoreApplication>
#include <QLabel>

#include <functional>

#include "TestSupport.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/ShellForms.h"
#include "shell/Startup.h"
#include "store/MachineIdentity.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

class ShellTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetPictureSpace();
        WebView::setBackend(WebView::Backend::Headless);
        ReleaseInstanceLock();
        onModal = nullptr;
        restartWindows();
    }
    // No loaded window, the shell's registered, the modal hook in place and
    // no end request: as at a new start of the program.
    void restartWindows()
    {
        Forms::resetForTests();
        RegisterShellForms();
        Program::resetForTests();
        Forms::setModalHook([this](Form& f) {
            modalSeen << f.formName();
            return onModal ? onModal(f) : 0;
        });
    }
    void TearDown() override
    {
        Forms::resetForTests();
        ReleaseInstanceLock();
        Paths::setInstallRoot(QString());
        DataRootTest::TearDown();
    }

    static QString serialText() { return QString::number(GetVolumeSerial(QStringLiteral("c:\\"))); }
    static QString machineCode() { return MakeMachineCode(serialText()); }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    template <class T = QWidget>
    static T* control(const char* form, const char* name)
    {
        return Forms::find<T>(QString::fromUtf8(form), QString::fromUtf8(name));
    }
    static HeadlessWebView* web(const char* form, const char* name) { return control<HeadlessWebView>(form, name); }

    std::function<int(Form&)> onModal;
    QStringList modalSeen;
};
