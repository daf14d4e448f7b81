// The editor's road in the real web engine against the stand-in: the main
// window opens the editor, a template is chosen in the library's gallery, the
// page shows it with its edit buttons on top, preview and back, copy, save,
// a file of another kind, and the first file again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QWebEngineView>

#include <functional>
#include <memory>

#include "TemplateFixtures.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Server.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "shell/ShellForms.h"
#include "shell/frmMain.h"
#include "shopeditor/ShopeditorForms.h"
#include "shopeditor/TemplateFiles.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/Pages.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"

namespace {

class EditorRoadEngineTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ASSERT_TRUE(server.start());
        AppVersion = QStringLiteral("2.0");
        CurrentUser = QStringLiteral("demo");
        CreateAppFolders();
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
        CreateUserSettings();
        SetUserSetting(1, QStringLiteral("3"));
        SetUserSetting(6, QStringLiteral("1"));
        LoginInfo = QStringList(17, QString());
        LoginInfo[6] = QStringLiteral("wwwdemo");
        LoginInfo[11] = QStringLiteral("key11");
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
        Forms::setModalHook([this](Form& f) { return onModal(f); });
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        server->stop();
        ResetDialogExchange();
        FileDialog::clear();
        DataRootTest::TearDown();
    }

    int onModal(Form& f)
    {
        modalSeen << f.formName();
        if (auto* editor = dynamic_cast<frm网店网页装修*>(&f)) {
            editor->show();
            road(editor);
            editor->Unload();
        } else if (auto* library = dynamic_cast<frm网店网页模板*>(&f)) {
            chooseInGallery(library);
        }
        return 0;
    }

    // A real mouse click on template 10001 where the engine lays it out, then OK.
    static void chooseInGallery(frm网店网页模板* f)
    {
        f->show();
        auto* web = dynamic_cast<EngineWebView*>(f->webMB);
        ASSERT_NE(web, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return web->pageText().value_or(QString()).contains(QStringLiteral("[[[]]]")); }, 20000));
        // Under a loaded machine the engine may not take input at once (its
        // view is still settling), so the click is given again, where the entry
        // then lies, until the page shows the choice.
        const auto chosen = [&] { return web->pageText().value_or(QString()).contains(QStringLiteral("{{{10001}}}")); };
        for (int attempt = 0; attempt < 3 && !chosen(); ++attempt) {
            const QVariantList box =
                web->evaluate(QStringLiteral("(function(){var r=document.querySelector('a.entry[data-id=\"10001\"]')"
                                             ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()"))
                    .value_or(QVariant())
                    .toList();
            ASSERT_EQ(box.size(), 2);
            QWidget* target = web->engineView()->focusProxy();
            ASSERT_NE(target, nullptr);
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
            if (QTest::qWaitFor(chosen, 5000))
                break;
        }
        ASSERT_TRUE(chosen());
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    }

    static QList<QPushButton*> overlay(frm网店网页装修* f)
    {
        QList<QPushButton*> out;
        for (QPushButton* b : f->picPage->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (b->isVisibleTo(f))
                out << b;
        return out;
    }

    std::function<void(frm网店网页装修*)> road;
    QStringList modalSeen;
    InProcessService server;
};

TEST_F(EditorRoadEngineTest, FromTheMainWindowThroughTheLibraryToSavedFiles)
{
    Forms::load(QStringLiteral("frmLogin"));
    auto* main = qobject_cast<frmMain*>(Forms::show(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);

    bool ran = false;
    road = [&](frm网店网页装修* f) {
        ran = true;
        EXPECT_EQ(f->labAboutMe->text(), QStringLiteral("1"));
        auto* page = dynamic_cast<EngineWebView*>(f->webPage);
        ASSERT_NE(page, nullptr);

        QTest::mouseClick(f->cmdTemplate, Qt::LeftButton);
        ASSERT_EQ(f->labOpenFlag->text(), QStringLiteral("1")) << MsgBox::last().text.toStdString();
        ASSERT_EQ(EditData[0].value(0), QStringLiteral("10001"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page->pageText().value_or(QString()).contains(QStringLiteral("店铺公告")); }, 20000))
            << page->location().toStdString() << "\n" << page->pageText().value_or("(none)").toStdString();

        // Each edit button lies on the page, on top of it at its centre.
        const QList<QPushButton*> buttons = overlay(f);
        ASSERT_FALSE(buttons.isEmpty());
        for (QPushButton* b : buttons)
            EXPECT_EQ(f->picPage->childAt(b->geometry().center()), b) << b->objectName().toStdString();

        // Preview hides the overlay; back to editing brings it again.
        QTest::mouseClick(f->cmdView, Qt::LeftButton);
        EXPECT_TRUE(overlay(f).isEmpty());
        QTest::mouseClick(f->cmdSet, Qt::LeftButton);
        EXPECT_EQ(overlay(f), buttons);

        // Copy: the demo template's code as written down by hand, with its
        // pictures on the stand-in's static host, where the library hands
        // them out (links and the music stay where the template has them).
        QTest::mouseClick(f->cmdCopyCode, Qt::LeftButton);
        QString golden = QString::fromUtf8(readFileBytes(TEST_FILE("golden/custom-area-spring.code.txt")));
        golden.replace(QRegularExpression(QStringLiteral(R"((?<!<bgsound )(src|background)="http://[a-z0-9.]+\.example\.com/)")),
                       QStringLiteral(R"(\1="http://)") + ServiceHost(FixedHost::Static) + QStringLiteral("/demo/"));
        EXPECT_EQ(Clipboard::text().toStdString(), golden.toStdString());

        // Save, open a kind-2 file, then the first file again.
        const QStringList record = EditData[0];
        const QString first = QDir(root()).filePath(QStringLiteral("spring"));
        FileDialog::queueAnswer(first);
        QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, TemplateTexts::Saved);
        const QString second = QDir(root()).filePath(QStringLiteral("item.mb"));
        ASSERT_EQ(SaveTemplateFile(LoadDemoTemplate(QStringLiteral("item-description-simple.txt")), second),
                  SaveOutcome::Saved);
        FileDialog::queueAnswer(second);
        QTest::mouseClick(f->cmdOpen, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("提示：您打开的是宝贝描述模板。"));
        EXPECT_EQ(f->labAboutMe->text(), QStringLiteral("2"));
        EXPECT_TRUE(f->picBBPic->isVisibleTo(f) || f->picBBInfo->isVisibleTo(f) || f->picNotes->isVisibleTo(f));
        FileDialog::queueAnswer(first + QStringLiteral(".mb"));
        QTest::mouseClick(f->cmdOpen, Qt::LeftButton);
        EXPECT_EQ(f->labAboutMe->text(), QStringLiteral("1"));
        EXPECT_EQ(EditData[0], record);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page->pageText().value_or(QString()).contains(QStringLiteral("店铺公告")); }, 20000));

        const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
        if (!grabDir.isEmpty()) {
            QTest::qWait(500);
            EXPECT_TRUE(f->grab().save(grabDir + QStringLiteral("/editor-road.png")));
        }
    };
    main->labTB_Click(1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(modalSeen.contains(QStringLiteral("frm网店网页模板")));
    EXPECT_EQ(Forms::loaded(QStringLiteral("frm网店网页装修")), nullptr);
}

}  // namespace
