// The editor window's element commands on the offscreen platform: each edit
// button hands its element to its dialog (scripted through the modal hook or
// the real dialog), a confirmed change rewrites mbview.html and refreshes the
// page, a cancelled one touches nothing; music, mute and the item pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

#include "TemplateFixtures.h"
#include "TestSupport.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/EditorTitles.h"
#include "shell/ShellForms.h"
#include "shopeditor/PageGenerator.h"
#include "shopeditor/ShopeditorForms.h"
#include "shopeditor/frm图片描述信息.h"
#include "shopeditor/frm编辑文字.h"
#include "shopeditor/frm编辑链接.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"

namespace {

const QString kEditor = QStringLiteral("frm网店网页装修");

// Fixture that drives the editor without a person. SetUp builds a user's data folder and registers
// the forms, the modal hook sends an opening dialog to the script stored under its form name, and
// openWith loads a demo template through the template button. Tests then click edit buttons and
// compare EditData row 0, the files written under the user's folder and the refresh counts of the
// headless views.
class ElementEditWindowTest : public DataRootTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the user folder and settings below are created
        // through the data paths it prepares.
        DataRootTest::SetUp();
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
        CreateUserSettings();
        SetUserSetting(1, QStringLiteral("3"));  // no tutorial on its own
        SetUserSetting(6, QStringLiteral("1"));  // the one-time tip was seen
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
        // The script is looked up when the dialog opens, not when the hook is set, so a test can
        // swap a script between two clicks. A dialog without a script just yields 0. The hook
        // captures the fixture, so it must not run after the fixture is gone.
        Forms::setModalHook([this](Form& f) {
            auto it = scripts.find(f.formName());
            return it == scripts.end() ? 0 : it->second(f);
        });
        MsgBox::clear();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: forms and the shared dialog items go before the base class takes
        // down the data root.
        Forms::resetForTests();
        ResetDialogExchange();
        DataRootTest::TearDown();
    }

    // Opens the editor and fills it by clicking the template button. The kind comes from the file
    // name: "item-description-simple.txt" gives "2", "custom-area-spring.txt" gives "1". It
    // returns a value, so gtest's fatal assertions can't be used inside; callers must check the
    // pointer with ASSERT_NE.
    frm网店网页装修* openWith(const QString& demo)
    {
        const QString kind = demo.startsWith(QLatin1String("item")) ? QStringLiteral("2") : QStringLiteral("1");
        ReDimArgs(DialogArgs, 3);
        DialogArgs[0] = kind;
        DialogArgs[1] = EditorTitlePrefix(kind);
        auto* f = dynamic_cast<frm网店网页装修*>(Forms::load(kEditor));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        f->show();
        // Stands in for the template library: it puts the demo record into row 0 of EditData and
        // reports a confirmed choice. The name is captured by value because the script stays in
        // the map after openWith returns.
        scripts["frm网店网页模板"] = [demo](Form&) {
            const QStringList record = LoadDemoTemplate(demo);
            EditData = MakeTable(2, record.size());
            EditData[0] = record;
            DialogResult = 1;
            return 1;
        };
        QTest::mouseClick(f->cmdTemplate, Qt::LeftButton);
        EXPECT_EQ(f->labOpenFlag->text(), "1");
        return f;
    }
    // Finds a button by object name, where an array member carries its index in brackets, such as
    // "cmdEditPic(0)". A missing button records a failure and still returns null.
    static QPushButton* button(frm网店网页装修* f, const QString& name)
    {
        auto* b = f->findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    // The page is stored as code page bytes, so it is decoded before Chinese text is looked for in
    // it. Checks for an untouched file compare the raw bytes instead.
    static QString page() { return CodePage::decode(readFileBytes(WorkingPagePath())); }
    static QString temp(const QString& name)
    {
        return CodePage::decode(readFileBytes(Paths::resolve(UserDataPath, QStringLiteral("\\temp\\") + name)));
    }
    // The unchecked cast holds only because SetUp selects the headless backend before a form
    // creates its views.
    static int refreshes(WebView* v) { return static_cast<HeadlessWebView*>(v)->refreshCount(); }

    std::map<QString, std::function<int(Form&)>> scripts;
};

// Sets the dialog's items as a confirming dialog would.
std::function<int(Form&)> answering(QStringList* seen, const QStringList& answer, int result)
{
    // Copies the handed-over items before overwriting them, so the caller sees what the editor
    // sent. The outcome travels in DialogResult; the returned 0 is the same for a confirmed and a
    // cancelled answer. The list behind seen must outlive the click.
    return [seen, answer, result](Form& f) {
        *seen = DialogArgs;
        // Bounded by both lists, so a short answer leaves the remaining items alone. Only a null
        // QString is skipped; an empty but non-null string would be written and clear the item.
        for (qsizetype n = 0; n < answer.size() && n < DialogArgs.size(); ++n)
            if (!answer[n].isNull())
                DialogArgs[n] = answer[n];
        DialogResult = result;
        f.Unload();
        return 0;
    };
}

TEST_F(ElementEditWindowTest, EveryEditButtonHandsItsElementToItsDialog)
{
    const struct Case {
        const char* button;
        const char* dialog;
        // Position n holds the EditData column behind dialog item n, and answer uses the same
        // positions. For "cmdEditTxt(0)", item 0 is field 42 and item 1 is field 44; field 43 is
        // not handed over and must stay as it was.
        std::vector<int> fields;
        QStringList answer;  // null items are left as handed over
        QString shows;       // what the rebuilt page then holds
    } cases[] = {
        {"cmdEditPic(0)", "frm网店图片设置", {30, 31, 32, 33, 34},
         {QString(), QString(), Entries({"http://img.example.com/new/p0.jpg"}, 5), QString(), QString()},
         "http://img.example.com/new/p0.jpg"},
        {"cmdEditPicS(1)", "frm网店图片设置", {35, 36, 37, 38, 39},
         {QString(), QString(), Entries({"http://img.example.com/new/p1.jpg"}, 5), QString(), QString()},
         "http://img.example.com/new/p1.jpg"},
        {"cmdEditTxt(0)", "frm编辑文字", {42, 44}, {"新的文字", "http://shop.example.com/t0"}, "新的文字"},
        {"cmdEditTxtS(1)", "frm编辑文字", {47, 49}, {"第二段", QString()}, "第二段"},
        {"cmdEdit10SPic(0)", "frm走马灯图片设置", {55, 56, 57, 58, 59},
         {QString(), QString(), Entries({"http://img.example.com/new/m0.jpg"}, 10), QString(), QString()},
         "http://img.example.com/new/m0.jpg"},
        {"cmdEditLink(0)", "frm编辑链接", {60},
         {Entries({"http://img.example.com/shop/left.jpg", "http://shop.example.com/l0", "提示", "1", "20", "420",
                   "360", "90", "", ""}),
          QString()},
         "http://shop.example.com/l0"},
        {"cmdEditLinkS(1)", "frm编辑链接", {61},
         {Entries({"http://img.example.com/shop/right.jpg", "http://shop.example.com/l1", "", "0", "390", "420", "",
                   "", "", ""}),
          QString()},
         "http://shop.example.com/l1"},
        {"cmdEditIM", "frmIMSet", {10, 11}, {Entries({"新客服"}, 10), QString()}, "新客服"},
        {"cmdEditHot", "frmHot图片设置", {12, 13, 14, 15},
         {QString(), Entries({"http://img.example.com/new/h0.jpg"}, 15), QString(), QString()},
         "http://img.example.com/new/h0.jpg"},
        {"cmdSetMusic", "frm模板背景音乐", {25}, {"1{,}2{,}http://media.example.com/new.wma{,}", QString()},
         "http://media.example.com/new.wma"},
    };
    frm网店网页装修* f = openWith(QStringLiteral("custom-area-spring.txt"));
    ASSERT_NE(f, nullptr);
    // The cases share one editor, so edits pile up from row to row. The snapshots are therefore
    // taken afresh in each pass rather than once before the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* b = button(f, QString::fromUtf8(c.button));
        ASSERT_NE(b, nullptr);
        const QString dialog = QString::fromUtf8(c.dialog);

        // Cancelled: nothing changes.
        const Table before = EditData;
        const QByteArray pageBefore = readFileBytes(WorkingPagePath());
        const int refreshBefore = refreshes(f->webPage);
        QStringList seen;
        scripts[dialog] = answering(&seen, c.answer, 0);
        // Without this the history would still hold dialogs from earlier clicks, and the check for
        // exactly one entry below would fail.
        Forms::clearModalHistory();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(Forms::modalHistory(), QStringList{dialog});
        // Comparing with EditData after the click works because a cancelled edit leaves it
        // unchanged, which is checked right after. value() gives an empty string for a missing
        // item, so a list that is too short doesn't index out of range.
        for (size_t n = 0; n < c.fields.size(); ++n)
            EXPECT_EQ(seen.value(qsizetype(n)), EditData[0][c.fields[n]]) << "item " << n;
        EXPECT_EQ(EditData, before);
        EXPECT_EQ(readFileBytes(WorkingPagePath()), pageBefore);
        EXPECT_EQ(refreshes(f->webPage), refreshBefore);

        // Confirmed: the element's fields and nothing else, the page rebuilt.
        scripts[dialog] = answering(&seen, c.answer, 1);
        QTest::mouseClick(b, Qt::LeftButton);
        // Walks the whole record, so a stray write to another field shows up too. For
        // "cmdEditTxtS(1)", field 47 is found at position 0 and expects the new text, field 49 at
        // position 1 has a null answer and expects its old value, and field 48 isn't found and
        // expects its old value.
        for (qsizetype n = 0; n < before[0].size(); ++n) {
            const auto at = std::find(c.fields.begin(), c.fields.end(), int(n));
            const qsizetype item = at - c.fields.begin();
            const bool mine = at != c.fields.end();
            const QString expected = mine && !c.answer.value(item).isNull() ? c.answer[item] : before[0][n];
            EXPECT_EQ(EditData[0][n], expected) << "field " << n;
        }
        EXPECT_TRUE(page().contains(c.shows)) << c.shows.toStdString();
        // The count was taken before the cancelled click, so exactly one more refresh covers both
        // clicks together.
        EXPECT_EQ(refreshes(f->webPage), refreshBefore + 1);
    }
}

TEST_F(ElementEditWindowTest, WidgetDialogsFindTheirSlotPreviewsWritten)
{
    frm网店网页装修* f = openWith(QStringLiteral("custom-area-spring.txt"));
    ASSERT_NE(f, nullptr);
    QStringList pages;
    // The preview files are read while the dialog is open; reading them after the click would not
    // prove that they were ready when the dialog needed them.
    scripts["frm网店图片设置"] = [&](Form& d) {
        for (int n = 0; n < 5; ++n)
            pages << temp(QStringLiteral("picview%1.html").arg(n));
        d.Unload();
        return 0;
    };
    QTest::mouseClick(button(f, "cmdEditPic(0)"), Qt::LeftButton);
    // Also fails when the dialog never opened, and guards the indexing below.
    ASSERT_EQ(pages.size(), 5);
    // Block 0 shows pictures of 750 x 200 in a box of 150.
    EXPECT_TRUE(pages[0].contains("http://img.example.com/shop/b1.jpg"));
    EXPECT_TRUE(pages[0].contains("width=\"150\""));
    // The width shrinks from 750 to 150, so the height becomes 200 * 150 / 750 = 40.
    EXPECT_TRUE(pages[0].contains("height=\"40\""));
    EXPECT_TRUE(pages[0].contains("#EBE9EE"));
    EXPECT_TRUE(pages[4].contains(QStringLiteral("暂无图片")));
}

TEST_F(ElementEditWindowTest, RealDialogsEditTheTextAndTheLink)
{
    frm网店网页装修* f = openWith(QStringLiteral("custom-area-spring.txt"));
    ASSERT_NE(f, nullptr);
    scripts["frm编辑文字"] = [](Form& d) {
        auto& t = static_cast<frm编辑文字&>(d);
        // Key clicks insert into the existing text, so the box is emptied first to leave only the
        // typed words.
        t.txtTxt->clear();
        t.txtTxt->setFocus();
        QTest::keyClicks(t.txtTxt, "Spring sale");
        QTest::mouseClick(t.cmdOK, Qt::LeftButton);
        return 0;
    };
    scripts["frm编辑链接"] = [](Form& d) {
        auto& l = static_cast<frm编辑链接&>(d);
        l.txtLink->clear();
        l.txtLink->setFocus();
        QTest::keyClicks(l.txtLink, "http://shop.example.com/spring");
        QTest::mouseClick(l.cmdOK, Qt::LeftButton);
        return 0;
    };
    QTest::mouseClick(button(f, "cmdEditTxt(2)"), Qt::LeftButton);
    QTest::mouseClick(button(f, "cmdEditLinkS(1)"), Qt::LeftButton);
    // Text blocks lie five fields apart: block 0 has its text in field 42, block 1 in 47, block 2
    // in 52.
    EXPECT_EQ(EditData[0][52], "Spring sale");
    EXPECT_EQ(ListItem(SplitText(EditData[0][61], "{,}"), 1), "http://shop.example.com/spring");
    // Ten entries, each closed by "{,}", split into eleven parts with an empty last one. The
    // dialog must hand back the full list, not just the link it changed.
    EXPECT_EQ(SplitText(EditData[0][61], "{,}").size(), 11);
    EXPECT_TRUE(page().contains("Spring sale"));
    EXPECT_TRUE(page().contains("http://shop.example.com/spring"));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(ElementEditWindowTest, MusicNeedsATemplateAndMuteKeepsIt)
{
    // Loads the editor directly instead of through openWith, so no template has been chosen when
    // the music button is clicked.
    ReDimArgs(DialogArgs, 3);
    DialogArgs[0] = "1";
    auto* f = dynamic_cast<frm网店网页装修*>(Forms::load(kEditor));
    ASSERT_NE(f, nullptr);
    f->show();
    QTest::mouseClick(f->cmdSetMusic, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text,
              QStringLiteral("请您先从“模板库”或“打开模板”功能中调出模板后再进行插入背景音乐的操作。"));
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Warning);
    EXPECT_FALSE(Forms::modalHistory().contains("frm模板背景音乐"));
    Forms::unload(kEditor);

    f = openWith(QStringLiteral("custom-area-spring.txt"));
    ASSERT_NE(f, nullptr);
    const QString music = "http://media.example.com/music/spring.mp3";
    // The first regeneration shows the mute button.
    QStringList seen;
    // Any confirmed edit will do here; it replaces the text with "x" and leaves the link as it
    // was.
    scripts["frm编辑文字"] = answering(&seen, {"x", QString()}, 1);
    QTest::mouseClick(button(f, "cmdEditTxt(0)"), Qt::LeftButton);
    ASSERT_TRUE(page().contains(music));
    ASSERT_TRUE(f->cmdMute->isVisibleTo(f));
    const int refreshBefore = refreshes(f->webPage);

    QTest::mouseClick(f->cmdMute, Qt::LeftButton);
    EXPECT_FALSE(f->cmdMute->isVisibleTo(f));
    EXPECT_FALSE(page().contains(music));
    EXPECT_EQ(refreshes(f->webPage), refreshBefore + 1);
    // Muting changes only the second entry of the music field, to 3. The address stays in the
    // record although the page no longer contains it.
    EXPECT_EQ(EditData[0][25], "1{,}3{,}" + music + "{,}");

    MsgBox::clear();
    QTest::mouseClick(f->cmdCopyCode, Qt::LeftButton);
    // Copying while muted still puts the music into the code, and the mute button is back
    // afterwards.
    EXPECT_TRUE(Clipboard::text().contains(music));
    EXPECT_TRUE(f->cmdMute->isVisibleTo(f));
}

TEST_F(ElementEditWindowTest, ItemPictureSlotsChangeInPlace)
{
    frm网店网页装修* f = openWith(QStringLiteral("item-description-simple.txt"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->picBBPic->isVisibleTo(f));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f->cmdInputBBPic->at(i)->text(), QStringLiteral("导入"));
        EXPECT_EQ(f->cmdUploadBBPic->at(i)->text(), QStringLiteral("上传新图片"));
        EXPECT_EQ(f->cmdRemoveBBPic->at(i)->text(), QStringLiteral("移除"));
        EXPECT_EQ(f->cmdEditPicTxt->at(i)->text(), QStringLiteral("描述"));
    }
    const QStringList original = EditData[0];
    // Reads EditData at the time of the call, so the same lambda shows the state after each step.
    const auto entry = [](int field, int i) { return ListItem(SplitText(EditData[0][field], "{,}"), i); };

    // Removal answered No, then Yes.
    MsgBox::queueAnswer(MsgBox::Result::No);
    QTest::mouseClick(f->cmdRemoveBBPic->at(0), Qt::LeftButton);
    EXPECT_EQ(EditData[0], original);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("您真的确定要移除此图片吗？"));
    EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::YesNo);
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Question);
    // Taken after the refused removal, so the later comparison counts only the confirmed one.
    const int refresh0 = refreshes(f->webBBPic[0]);
    MsgBox::queueAnswer(MsgBox::Result::Yes);
    QTest::mouseClick(f->cmdRemoveBBPic->at(0), Qt::LeftButton);
    EXPECT_EQ(entry(17, 0), "");
    // A removed slot gets the size "500,500" rather than an empty one, while its address and
    // caption are emptied. The entry keeps its place in the lists, so slot 1 does not move down.
    EXPECT_EQ(entry(18, 0), "500,500");
    EXPECT_EQ(entry(19, 0), "");
    EXPECT_EQ(entry(17, 1), ListItem(SplitText(original[17], "{,}"), 1));
    EXPECT_TRUE(temp("picview0.html").contains(QStringLiteral("暂无图片")));
    EXPECT_EQ(refreshes(f->webBBPic[0]), refresh0 + 1);

    // Picked from the picture space.
    QStringList pickSeen;
    scripts["frmMyUploadFiles"] = [&](Form& d) {
        pickSeen = PickPictureArgs;
        PickPictureArgs[1] = "http://pic.example.com/u/big.jpg";
        PickPictureArgs[2] = "800";
        PickPictureArgs[3] = "600";
        PickPictureArgs[4] = "memo";
        DialogResult = 1;
        d.Unload();
        return 0;
    };
    QTest::mouseClick(f->cmdInputBBPic->at(2), Qt::LeftButton);
    EXPECT_EQ(pickSeen, QStringList({"1", "", "", "", "", "", ""}));
    EXPECT_EQ(entry(17, 2), "http://pic.example.com/u/big.jpg");
    // Width and height come back as separate items and are stored as one "width,height" entry.
    EXPECT_EQ(entry(18, 2), "800,600");
    EXPECT_EQ(entry(19, 2), "memo");
    const QString picked = temp("picview2.html");
    EXPECT_TRUE(picked.contains("http://pic.example.com/u/big.jpg.jpg"));
    EXPECT_TRUE(picked.contains("width=\"100\""));
    // 800 x 600 fitted to a width of 100 gives 600 * 100 / 800 = 75. The preview also asks for the
    // address with its extension repeated.
    EXPECT_TRUE(picked.contains("height=\"75\""));

    // The picker closed without inserting.
    const QStringList afterPick = EditData[0];
    // Sets neither a result nor a picture, so values left from the pick for slot 2 must not end up
    // in slot 4.
    scripts["frmMyUploadFiles"] = [](Form& d) {
        d.Unload();
        return 0;
    };
    QTest::mouseClick(f->cmdInputBBPic->at(4), Qt::LeftButton);
    EXPECT_EQ(EditData[0], afterPick);

    // The upload hands its lists back in every case; only a confirmed one is previewed.
    for (const int result : {0, 1}) {
        SCOPED_TRACE(result);
        const QByteArray pageBefore = readFileBytes(Paths::resolve(UserDataPath, "\\temp\\picview5.html"));
        QStringList seen;
        scripts["frm上传宝贝图片"] = [&](Form& d) {
            seen = DialogArgs;
            // The result is part of the address, giving 0.gif and 1.gif, so the second pass can't
            // succeed on what the first one stored.
            DialogArgs[1] = ReplaceSlotEntry(DialogArgs[1], 5, QStringLiteral("http://pic.example.com/w/%1.gif").arg(result), "");
            DialogArgs[2] = ReplaceSlotEntry(DialogArgs[2], 5, "300,200", "500,500");
            DialogArgs[3] = ReplaceSlotEntry(DialogArgs[3], 5, "up", "");
            DialogResult = result;
            d.Unload();
            return 0;
        };
        QTest::mouseClick(f->cmdUploadBBPic->at(5), Qt::LeftButton);
        // Item 0 is the slot number; items 1 and 2 are the address and size lists, which return to
        // fields 17 and 18.
        ASSERT_EQ(seen.size(), 4);
        EXPECT_EQ(seen[0], "5");
        EXPECT_EQ(entry(17, 5), QStringLiteral("http://pic.example.com/w/%1.gif").arg(result));
        EXPECT_EQ(entry(18, 5), "300,200");
        const QByteArray pageAfter = readFileBytes(Paths::resolve(UserDataPath, "\\temp\\picview5.html"));
        if (result == 0) {
            EXPECT_EQ(pageAfter, pageBefore);
        } else {
            EXPECT_TRUE(temp("picview5.html").contains("http://pic.example.com/w/1.gif.gif"));
            // 200 * 100 / 300 is 66.67, and the fraction is dropped.
            EXPECT_TRUE(temp("picview5.html").contains("height=\"66\""));
        }
    }

    // The caption through the real dialog, then cancelled.
    const QStringList beforeCaption = EditData[0];
    scripts["frm图片描述信息"] = [](Form& d) {
        auto& c = static_cast<frm图片描述信息&>(d);
        c.txtBBText->clear();
        c.txtBBText->setFocus();
        QTest::keyClicks(c.txtBBText, "back view");
        QTest::mouseClick(c.cmdOK, Qt::LeftButton);
        return 0;
    };
    const QByteArray preview6 = readFileBytes(Paths::resolve(UserDataPath, "\\temp\\picview6.html"));
    QTest::mouseClick(f->cmdEditPicTxt->at(6), Qt::LeftButton);
    EXPECT_EQ(entry(19, 6), "back view");
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        EXPECT_EQ(entry(19, i), ListItem(SplitText(beforeCaption[19], "{,}"), i));
    // The caption is stored in the record only; the slot's preview file stays byte for byte the
    // same.
    EXPECT_EQ(readFileBytes(Paths::resolve(UserDataPath, "\\temp\\picview6.html")), preview6);
    const QStringList afterCaption = EditData[0];
    scripts["frm图片描述信息"] = [](Form& d) {
        auto& c = static_cast<frm图片描述信息&>(d);
        // Text is typed before quitting, so the check shows that the typed words are dropped, not
        // merely that an untouched dialog changes nothing.
        QTest::keyClicks(c.txtBBText, "typed");
        QTest::mouseClick(c.cmdQuit, Qt::LeftButton);
        return 0;
    };
    QTest::mouseClick(f->cmdEditPicTxt->at(6), Qt::LeftButton);
    EXPECT_EQ(EditData[0], afterCaption);
}

}  // namespace
