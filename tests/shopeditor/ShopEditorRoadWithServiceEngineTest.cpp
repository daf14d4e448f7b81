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

#include "EditorRoadFixture.h"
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
#include "EngineScript.h"

namespace {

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
        const QString golden = LibraryGolden(QStringLiteral("custom-area-spring.code.txt"));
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
            EXPECT_TRUE(ViewsPainted(f, kEnginePageMs));
            EXPECT_TRUE(f->grab().save(grabDir + QStringLiteral("/editor-road.png")));
        }
    };
    main->labTB_Click(1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(modalSeen.contains(QStringLiteral("frm网店网页模板")));
    EXPECT_EQ(Forms::loaded(QStringLiteral("frm网店网页装修")), nullptr);
}

}  // namespace
