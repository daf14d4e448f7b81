/*
 * Replaces the modal display of windows with a hook, so a window that would wait for the member is
 * played to its end inside the call that opens it. `SetUp` clears the shared state, registers the
 * forms, installs the hook and logs in. `run` then stores the test's function and clicks the main
 * window's entry; `modal` recognises the designer, shows it, calls that function and unloads it,
 * and hands other windows to `onModal`. `TearDown` drops the forms before it stops the service.
 */
#pragma once
// The demo member logged in against an in-process stand-in, the main window
// open, and the shop-sign designer opened from it by its shop-sign entry. A
// test hands `run` what the member does while the designer is shown; other
// modal windows are played by `onModal`.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

#include "InProcessService.h"
#include "TestSupport.h"
#include "imaging/ImagingForms.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/system/Desktop.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "platform/web/WebView.h"
#include "shell/ShellForms.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/Settings.h"
#include "widgets/WidgetsForms.h"
#include "widgets/frm店招图片设置.h"

class SignDesignerTest : public StandInTest {
protected:
    // A derived fixture can override this to put the same steps on another backend. `SetUp` asks
    // for it before any form is created.
    virtual WebView::Backend backend() const { return WebView::Backend::Headless; }

    void SetUp() override
    {
        // A fatal failure in the base `SetUp` returns from that function alone; the macro makes
        // this one return too, so no login is tried without a service.
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetPictureSpace();
        ResetDialogExchange();
        WebView::setBackend(backend());
        ReleaseInstanceLock();
        AppVersion = QStringLiteral("2.0");
        Forms::resetForTests();
        RegisterShellForms();
        RegisterImagingForms();
        RegisterWidgetsForms();
        Program::resetForTests();
        Forms::setModalHook([this](Form& f) { return modal(f); });
        FileDialog::clear();
        ColorDialog::clear();
        // No desktop browser is ever started from a test.
        Desktop::setOpenUrlHook([](const QUrl&) { return true; });
        login();
        // Drops whatever the login showed, so a test counts its messages from zero.
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        ReleaseInstanceLock();
        Desktop::setOpenUrlHook({});
        service->stop();
        ResetDialogExchange();
        FileDialog::clear();
        ColorDialog::clear();
        StandInTest::TearDown();
    }

    void login()
    {
        auto* f = Forms::get<frmLogin>(QStringLiteral("frmLogin"));
        ASSERT_NE(f, nullptr);
        // The timer is stepped by hand until it is no longer active, so the login window gets
        // through its start without real waiting.
        while (f->Timer1->isActive())
            f->Timer1_Timer();
        f->cobUser->setEditText(QStringLiteral("demo"));
        f->txtPassword->setText(QStringLiteral("demo123"));
        f->cmdLogin_Click();
        ASSERT_TRUE(Forms::isLoaded(QStringLiteral("frmMain"))) << MsgBox::last().text.toStdString();
        ASSERT_EQ(CurrentUser, QStringLiteral("demo"));
    }

    int modal(Form& f)
    {
        modalSeen << f.formName();
        if (auto* d = dynamic_cast<frm店招图片设置*>(&f)) {
            designer = d;
            // The test's function may close the window itself, as a click on the quit button does.
            // The guarded pointer turns null once the window is deleted, and the unload below is
            // then skipped.
            QPointer<frm店招图片设置> alive(d);
            d->show();
            if (act)
                act(d);
            if (alive)
                alive->Unload();
            designer = nullptr;
            return 0;
        }
        // With no `onModal` set, the window is answered with 0, the value of `QDialog::Rejected`.
        return onModal ? onModal(f) : 0;
    }

    // Opens the designer from the main window and runs `what` while it is shown.
    void run(std::function<void(frm店招图片设置*)> what)
    {
        act = std::move(what);
        auto* main = Forms::get<frmMain>(QStringLiteral("frmMain"));
        ASSERT_NE(main, nullptr);
        // The hook runs inside this click, so `what` has finished by the time it returns.
        main->labTB_Click(0);
        ASSERT_TRUE(modalSeen.contains(QStringLiteral("frm店招图片设置")));
    }

    static QString temp(const QString& name) { return Paths::resolve(UserDataPath, QStringLiteral("\\temp\\") + name); }
    static QString signPage() { return CodePage::decode(readFileBytes(temp(QStringLiteral("Sign.html")))); }
    QString file(const QString& name) const { return QDir(root()).filePath(name); }
    // A picture file of one colour.
    QString picture(const QString& name, int w, int h, QColor colour = Qt::blue, const char* format = nullptr)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = file(name);
        EXPECT_TRUE(img.save(path, format, 95)) << name.toStdString();
        return path;
    }

    std::function<void(frm店招图片设置*)> act;
    std::function<int(Form&)> onModal;
    QStringList modalSeen;
    frm店招图片设置* designer = nullptr;
};
