#pragma once
// The picture-space manager against the stand-in over loopback: the demo
// member logged in through the login window, the main window loaded, and the
// manager opened from the main window's picture entry with the test acting
// for the member while it is shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/Server.h"
#include "picspace/PicspaceForms.h"
#include "picspace/frmMyUploadFiles.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/forms/TreeView.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/ShellForms.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/Settings.h"

class ManagerTest : public StandInTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetPictureSpace();
        ResetDialogExchange();
        WebView::setBackend(WebView::Backend::Headless);
        ReleaseInstanceLock();
        AppVersion = "2.0";
        Forms::resetForTests();
        RegisterShellForms();
        RegisterPicspaceForms();
        Program::resetForTests();
        Forms::setModalHook([this](Form& f) {
            if (f.formName() == "frmMyUploadFiles" && onManager) {
                auto* m = qobject_cast<frmMyUploadFiles*>(&f);
                onManager(*m);
                return 0;
            }
            if (onOtherModal)
                return onOtherModal(f);
            return 0;
        });
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        flushDeletes();
        ReleaseInstanceLock();
        Http::setTimeouts({});
        server->stop();
        Paths::setDataRoot(QString());
        StandInTest::TearDown();
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The demo member through the login window; the main window is loaded after it.
    void login()
    {
        auto* l = Forms::get<frmLogin>("frmLogin");
        ASSERT_NE(l, nullptr);
        while (l->Timer1->isActive())
            l->Timer1_Timer();
        l->cobUser->setEditText("demo");
        l->txtPassword->setText("demo123");
        l->cmdLogin_Click();
        ASSERT_TRUE(Forms::isLoaded("frmMain")) << MsgBox::last().text.toStdString();
        MsgBox::clear();
        server->requestLog().clear();
    }

    // Opens the manager from the main window's entry; `act` runs while it is shown.
    void openManager(std::function<void(frmMyUploadFiles&)> act, bool close = true)
    {
        opened = 0;
        onManager = [&](frmMyUploadFiles& m) {
            ++opened;
            m.show();  // as the modal display would
            act(m);
            if (close && Forms::isLoaded("frmMyUploadFiles"))
                m.cmdClose_Click();
        };
        Forms::get<frmMain>("frmMain")->imgPicInfo_Click(2);
        onManager = nullptr;
        flushDeletes();
        EXPECT_EQ(opened, 1);
    }

    // Clicks the album node whose text is `text` (the first such node).
    static void openAlbum(frmMyUploadFiles& m, const QString& text)
    {
        for (const QString& root : m.tvwDir->ChildKeys({}))
            for (const QString& key : m.tvwDir->ChildKeys(root))
                if (m.tvwDir->Text(key) == text) {
                    m.tvwDir_NodeClick(key, text);
                    return;
                }
        ADD_FAILURE() << "no album node " << text.toStdString();
    }

    QStringList visibleTiles(frmMyUploadFiles& m) const
    {
        QStringList names;
        for (int t = 0; t < 15; ++t)
            if (!m.picPicInfo[t]->isHidden())
                names << m.labFileName[t]->text();
        return names;
    }

    // The thumbnail requests made since the log was last cleared, by file name.
    QStringList thumbnailsFetched() const
    {
        QStringList names;
        for (const localservice::LoggedRequest& r : server->requestLog().entries())
            if (r.kind == localservice::RequestClass::Page && r.path.startsWith("/space/"))
                names << r.path.section('/', -1);
        return names;
    }

    QString albumFolder(const QString& album) const
    {
        return Paths::resolve(UserDataPath, "UpLoadPicture/" + album);
    }

    // Adds files to one of the demo member's albums on the service.
    void addServiceFiles(const QString& album, const QList<localservice::PictureStore::NewFile>& files)
    {
        const QStringList member = *localservice::FindMember(server->state(), "demo");
        localservice::PictureStore(server->state(), member).addFiles(album, files);
    }

    // Adds the files, then logs in with the tips kept out of the way.
    void loginWithServiceFiles(const QString& album, const QList<localservice::PictureStore::NewFile>& files)
    {
        addServiceFiles(album, files);
        login();
        for (int n : {43, 44, 45, 46})
            SetUserSetting(n, "1");
    }

    std::function<void(frmMyUploadFiles&)> onManager;
    // Acts for the member in the other windows shown modally (the preview, the memo dialog).
    std::function<int(Form&)> onOtherModal;
    int opened = 0;
};
