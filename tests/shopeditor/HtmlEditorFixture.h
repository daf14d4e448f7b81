#pragma once
// The description editor's tests, with the headless view or the real engine:
// the stand-in in-process with its demo member logged in, the member's folders,
// the editor's forms registered, and modal windows played by name.
#include <QDir>
#include <QMap>
#include <QMutexLocker>

#include <functional>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shell/ShellForms.h"
#include "shopeditor/ShopeditorForms.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/PictureSpace.h"
#include "store/Settings.h"

class HtmlEditorFixture : public StandInTest {
protected:
    explicit HtmlEditorFixture(WebView::Backend backend) : m_backend(backend) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetPictureSpace();
        AppVersion = QStringLiteral("2.0");
        CreateAppFolders();
        LogInDemoMember(*service.server);
        SetUserSetting(1, QStringLiteral("3"));  // no tutorial on its own
        SetUserSetting(6, QStringLiteral("1"));

        WebView::setBackend(m_backend);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
        Forms::setModalHook([this](Form& f) {
            const auto it = modal.constFind(f.formName());
            return it == modal.constEnd() ? 0 : it.value()(f);
        });
        MsgBox::clear();
        InputBox::clear();
        ColorDialog::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        service->stop();
        ResetDialogExchange();
        ResetPictureSpace();
        InputBox::clear();
        ColorDialog::clear();
        FileDialog::clear();
        StandInTest::TearDown();
    }

    // "temp\bbinfo.html" or "temp\notes.html" of the member.
    static QString memberTemp(const QString& name)
    {
        return Paths::resolve(UserDataPath, QStringLiteral("\\temp\\") + name);
    }
    static QString shopmbPath() { return Paths::resolve(UserDataPath, QStringLiteral("\\shopmb.dat")); }

    // What each modal window does, by form name; a window without an entry
    // answers 0 at once.
    QMap<QString, std::function<int(Form&)>> modal;

private:
    WebView::Backend m_backend;
};
