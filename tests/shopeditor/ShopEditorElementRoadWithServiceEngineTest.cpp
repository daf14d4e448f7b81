// The editor's road goes on in the real web engine: a text and a link edited
// through their real dialogs, music set, a marquee dialog confirmed and an
// item picture picked; the copied code is checked against code written down
// by hand, and the saved templates keep every edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "EditorRoadFixture.h"
#include "TemplateFixtures.h"
#include "platform/forms/Clipboard.h"
#include "shell/frmMain.h"
#include "shopeditor/TemplateFiles.h"
#include "shopeditor/frm模板背景音乐.h"
#include "shopeditor/frm编辑文字.h"
#include "shopeditor/frm编辑链接.h"
#include "TestSupport.h"
#include "EngineScript.h"

namespace {

bool showsText(WebView* page, const QString& text)
{
    return QTest::qWaitFor([&] { return page->pageText().value_or(QString()).contains(text); }, kEnginePageMs);
}

void retype(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->clear();
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        multi->clear();
    box->setFocus();
    // Key events carrying each character: the test library's key clicks
    // take Latin-1 characters only.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &release);
    }
}

// The library's template opened into the editor, its page shown.
void openFromLibrary(frm网店网页装修* f, EngineWebView** page)
{
    *page = dynamic_cast<EngineWebView*>(f->webPage);
    ASSERT_NE(*page, nullptr);
    QTest::mouseClick(f->cmdTemplate, Qt::LeftButton);
    ASSERT_EQ(f->labOpenFlag->text(), QStringLiteral("1")) << MsgBox::last().text.toStdString();
    ASSERT_TRUE(showsText(*page, QStringLiteral("店铺公告")));
}

QPushButton* overlayButton(frm网店网页装修* f, const QString& name)
{
    auto* b = f->picPage->findChild<QPushButton*>(name);
    EXPECT_TRUE(b && b->isVisibleTo(f)) << name.toStdString();
    return b;
}

TEST_F(EditorRoadEngineTest, ElementsEditedThroughTheirDialogsReachTheCodeAndTheFiles)
{
    Forms::load(QStringLiteral("frmLogin"));
    auto* main = qobject_cast<frmMain*>(Forms::show(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);

    dialogs[QStringLiteral("frm编辑文字")] = [](Form& d) {
        auto& t = static_cast<frm编辑文字&>(d);
        retype(t.txtTxt, QStringLiteral("夏装上新 全场九折"));
        retype(t.txtURL, QStringLiteral("http://shop.example.com/summer"));
        QTest::mouseClick(t.cmdOK, Qt::LeftButton);
    };
    dialogs[QStringLiteral("frm编辑链接")] = [](Form& d) {
        auto& l = static_cast<frm编辑链接&>(d);
        retype(l.txtLink, QStringLiteral("http://shop.example.com/category/9"));
        retype(l.txtTipText, QStringLiteral("夏季女装"));
        QTest::mouseClick(l.cmdOK, Qt::LeftButton);
    };
    dialogs[QStringLiteral("frm模板背景音乐")] = [](Form& d) {
        auto& m = static_cast<frm模板背景音乐&>(d);
        retype(m.txtMusicURL, QStringLiteral("http://media.example.com/music/summer.wma"));
        QTest::mouseClick(m.optMusic[1], Qt::LeftButton);
        m.cobMusicTimes->setCurrentIndex(1);
        QTest::mouseClick(m.cmdOK, Qt::LeftButton);
    };
    // The marquee dialog comes with another part of the program; here it
    // answers as it will.
    dialogs[QStringLiteral("frm走马灯图片设置")] = [](Form& d) {
        DialogArgs[2] = Entries({"http://pics.example.net/m/a.jpg", "", "http://pics.example.net/m/c.jpg"}, 10);
        DialogArgs[3] = Entries({"http://item.example.com/item/301"}, 10);
        DialogArgs[4] = Entries({"上衣", "", "长裙"}, 10);
        DialogResult = 1;
        d.Unload();
    };
    dialogs[QStringLiteral("frmMyUploadFiles")] = [](Form& d) {
        EXPECT_EQ(PickPictureArgs.value(0), QStringLiteral("1"));
        PickPictureArgs[1] = QStringLiteral("http://pics.example.net/u/pack.jpg");
        PickPictureArgs[2] = QStringLiteral("800");
        PickPictureArgs[3] = QStringLiteral("600");
        PickPictureArgs[4] = QStringLiteral("包装");
        DialogResult = 1;
        d.Unload();
    };

    bool ran = false;
    road = [&](frm网店网页装修* f) {
        ran = true;
        EngineWebView* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(openFromLibrary(f, &page));

        QTest::mouseClick(overlayButton(f, QStringLiteral("cmdEditTxt(0)")), Qt::LeftButton);
        EXPECT_TRUE(showsText(page, QStringLiteral("夏装上新 全场九折")));
        QTest::mouseClick(overlayButton(f, QStringLiteral("cmdEditLink(0)")), Qt::LeftButton);
        QTest::mouseClick(f->cmdSetMusic, Qt::LeftButton);
        QTest::mouseClick(overlayButton(f, QStringLiteral("cmdEdit10SPic(0)")), Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        EXPECT_TRUE(f->cmdMute->isVisibleTo(f));
        // The page reloads after each confirmed edit.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QString html = page->documentHtml().value_or(QString());
                return html.contains(QStringLiteral("http://shop.example.com/category/9")) &&
                       html.contains(QStringLiteral("http://pics.example.net/m/a.jpg"));
            }, kEnginePageMs));

        const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
        if (!grabDir.isEmpty()) {
            EXPECT_TRUE(ViewsPainted(f, kEnginePageMs));
            EXPECT_TRUE(f->grab().save(grabDir + QStringLiteral("/editor-after-edit.png")));
        }

        QTest::mouseClick(f->cmdCopyCode, Qt::LeftButton);
        EXPECT_EQ(Clipboard::text().toStdString(),
                  LibraryGolden(QStringLiteral("custom-area-spring-edited.code.txt")).toStdString());

        const QStringList edited = EditData[0];
        const QString summer = QDir(root()).filePath(QStringLiteral("summer.mb"));
        FileDialog::queueAnswer(summer);
        QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, TemplateTexts::Saved);

        // An item-description template: a picture picked into its empty slot 2.
        const QString item = QDir(root()).filePath(QStringLiteral("item.mb"));
        ASSERT_EQ(SaveTemplateFile(LoadDemoTemplate(QStringLiteral("item-description-simple.txt")), item),
                  SaveOutcome::Saved);
        FileDialog::queueAnswer(item);
        QTest::mouseClick(f->cmdOpen, Qt::LeftButton);
        ASSERT_EQ(f->labAboutMe->text(), QStringLiteral("2"));
        ASSERT_TRUE(f->picBBPic->isVisibleTo(f));
        QTest::mouseClick(f->cmdInputBBPic->at(2), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return f->webBBPic[2]->documentHtml().value_or(QString()).contains(
                    QStringLiteral("http://pics.example.net/u/pack.jpg.jpg"));
            }, kEnginePageMs));
        if (!grabDir.isEmpty()) {
            EXPECT_TRUE(ViewsPainted(f, kEnginePageMs));
            EXPECT_TRUE(f->picBBPic->grab().save(grabDir + QStringLiteral("/item-pictures.png")));
        }
        QTest::mouseClick(f->cmdCopyCode, Qt::LeftButton);
        EXPECT_EQ(Clipboard::text().toStdString(),
                  QString::fromUtf8(readFileBytes(TEST_FILE("golden/item-description-picked.code.txt"))).toStdString());
        const QStringList picked = EditData[0];
        const QString itemPicked = QDir(root()).filePath(QStringLiteral("item-picked.mb"));
        FileDialog::queueAnswer(itemPicked);
        QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, TemplateTexts::Saved);

        // Both reopen with every edit.
        FileDialog::queueAnswer(summer);
        QTest::mouseClick(f->cmdOpen, Qt::LeftButton);
        EXPECT_EQ(f->labAboutMe->text(), QStringLiteral("1"));
        EXPECT_EQ(EditData[0], edited);
        EXPECT_TRUE(showsText(page, QStringLiteral("夏装上新 全场九折")));
        FileDialog::queueAnswer(itemPicked);
        QTest::mouseClick(f->cmdOpen, Qt::LeftButton);
        EXPECT_EQ(EditData[0], picked);
    };
    main->labTB_Click(1);
    EXPECT_TRUE(ran);
}

// What members type beside their messenger buttons and into a text slot is
// what the visitor reads: Chinese names, "&", quotes, an entity and a tag
// stay text in the real engine, and the tag is no element of the page.
TEST_F(EditorRoadEngineTest, TypedNamesAndTextsReadBackAsTyped)
{
    Forms::load(QStringLiteral("frmLogin"));
    auto* main = qobject_cast<frmMain*>(Forms::show(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);

    const QString hostile = QStringLiteral("Tom&amp;Jerry <img src=x onerror=alert(1)> \"x\"");
    const QString ordinary = QStringLiteral("小美 & \"阿杰\"");
    const QString text = QStringLiteral("夏装 & \"新款\" <b>九折</b>");
    // The messenger dialog comes with another part of the program; here it
    // answers as it does when the member renames the first two buttons.
    dialogs[QStringLiteral("frmIMSet")] = [&](Form& d) {
        QStringList names = DialogArgs.value(0).split(QStringLiteral("{,}"));
        names[0] = hostile;
        names[1] = ordinary;
        DialogArgs[0] = names.join(QStringLiteral("{,}"));
        DialogResult = 1;
        d.Unload();
    };
    dialogs[QStringLiteral("frm编辑文字")] = [&](Form& d) {
        auto& t = static_cast<frm编辑文字&>(d);
        retype(t.txtTxt, text);
        QTest::mouseClick(t.cmdOK, Qt::LeftButton);
    };

    bool ran = false;
    road = [&](frm网店网页装修* f) {
        ran = true;
        EngineWebView* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(openFromLibrary(f, &page));

        QTest::mouseClick(f->cmdEditIM, Qt::LeftButton);
        EXPECT_TRUE(showsText(page, hostile));
        EXPECT_TRUE(showsText(page, ordinary));
        QTest::mouseClick(overlayButton(f, QStringLiteral("cmdEditTxt(0)")), Qt::LeftButton);
        EXPECT_TRUE(showsText(page, text));
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        // The engine's own tree: no handler from the name, no bold from the text.
        EXPECT_EQ(runScript(*page, QStringLiteral("String(document.querySelectorAll('[onerror], b').length)")).toString(),
                  QStringLiteral("0"));
    };
    main->labTB_Click(1);
    EXPECT_TRUE(ran);
}

}  // namespace
