// Saving and opening settings files in the marquee and hot-picture dialogs
// against the stand-in, and the instant-messenger dialog, each opened as the
// shop-page editor opens it.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "PicWidgetFixture.h"
#include "SettingsFixtures.h"
#include "localservice/Faults.h"
#include "platform/forms/ScrollBar.h"
#include "platform/text/CodePage.h"
#include "platform/web/HeadlessWebView.h"
#include "store/ImCodeFilter.h"
#include "store/TextHelpers.h"
#include "widgets/WidgetSettingsFiles.h"
#include "widgets/frmIMSet.h"

using localservice::Fault;
using namespace settingsfixtures;

namespace {

// Compared as a whole string further down, together with the YesNo buttons and the question icon,
// so a change of wording in the dialog has to be made here too.
const QString kSaveQuestion = QStringLiteral("必须把新选择的图片文件上传到网络图片空间中才能完成保存操作，是否要继续？");

// Everything of a dialog that a refused file must leave as it was.
struct DialogState {
    // The lists come from the dialog's own data, the other members from its widgets and from disk;
    // a file applied halfway could alter one of these and leave the others.
    PicWidgetLists lists;
    QStringList links, tips, pending, paths;
    // Raw bytes of the preview pages, so a rewritten page is noticed even when no text box
    // changed.
    QList<QByteArray> pages;
    bool operator==(const DialogState&) const = default;
};

// Takes a snapshot to compare with == before and after an action. Entries are appended in slot
// order for as many slots as the dialog's kind has, so a value that moved to another slot also
// counts as a difference.
DialogState stateOf(PicWidgetDialog& d)
{
    // The five empty braces stand for links, tips, pending, paths and pages in the order of
    // declaration; a new member in DialogState needs its place here and in the loop.
    DialogState s{d.lists(), {}, {}, {}, {}, {}};
    for (int i = 0; i < d.members().slots; ++i) {
        s.links << d.txtURL[i]->text();
        s.tips << d.txtTipText[i]->text();
        s.pending << d.labUploadPath[i]->text();
        s.paths << d.txtPic[i]->text();
        s.pages << readFileBytes(PicWidgetDialog::previewPage(i));
    }
    return s;
}

// The page is decoded through CodePage before it is searched, since the tests look for Chinese
// text in it and not for bytes.
QString pageOf(int slot) { return CodePage::decode(readFileBytes(PicWidgetDialog::previewPage(slot))); }

SettingsFileKind fileKind(PicWidgetKind k) { return k == PicWidgetKind::Hot ? SettingsFileKind::Hot : SettingsFileKind::Marquee; }

// The editor's items for a block of `kind` with the given area size.
QStringList blockItems(PicWidgetKind kind, const QString& w, const QString& h, const QString& pictures = {},
                       const QString& links = {})
{
    // The separator ends an entry rather than standing between two, so "{,}" repeated n times is a
    // list of n empty entries.
    const int n = MembersOf(kind).slots;
    const QString empty = QString(QStringLiteral("{,}")).repeated(n);
    // A hot-picture block has four items, with the size in fields 1 and 2 of item 0: "h,120,160,".
    // Pictures, links and tips follow as items 1 to 3.
    if (kind == PicWidgetKind::Hot)
        return {"h," + w + "," + h + ",", pictures.isEmpty() ? empty : pictures, links.isEmpty() ? empty : links, empty};
    // A marquee block has five items: its attributes come first, the size sits in fields 3 and 4
    // of item 1, as in "0,0,0,300,150,", and the pictures start at item 2.
    return {"1,2,", "0,0,0," + w + "," + h + ",", pictures.isEmpty() ? empty : pictures,
            links.isEmpty() ? empty : links, empty};
}

// Adds a folder for saved settings to the service fixture. Tests queue a path in it as the file
// box's answer, click, and then read the file back or check that it is absent.
class SettingsDialogTest : public PicWidgetServiceTest {
protected:
    // Adds no extension. Several tests pass a bare name such as "block" and then look for
    // "block.zmd", which shows that the dialog supplies it.
    QString savePath(const QString& name) { return dataPath(QStringLiteral("saved/") + name); }
    void SetUp() override
    {
        PicWidgetServiceTest::SetUp();
        // Made up front, so that a file missing after a save means the dialog wrote none, not that
        // the folder was absent.
        QDir().mkpath(dataPath("saved"));
    }
};

TEST_F(SettingsDialogTest, SavingWithNothingPendingWritesTheFileAtOnce)
{
    // Kept to compare with DialogArgs after the dialog closes: a save followed by Exit must leave
    // the editor's items alone.
    const QStringList handed = blockItems(PicWidgetKind::Marquee, "300", "150");
    openAsEditor(PicWidgetKind::Marquee, handed, [&](PicWidgetDialog& d) {
        d.txtURL[3]->setText("  http://shop.example/4  ");
        d.txtTipText[3]->setText(" tip ");
        // The answer has to be queued before the click, because the save box opens and takes it
        // while the click is being handled.
        FileDialog::queueAnswer(savePath("block"));
        d.cmdSave->click();
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_EQ(d.lists().links.at(3), "http://shop.example/4");
        d.cmdExit->click();
    });
    EXPECT_EQ(DialogResult, 0);
    // The marquee's items are the first five; the comparison leaves out whatever DialogArgs holds
    // beyond them.
    EXPECT_EQ(DialogArgs.mid(0, 5), handed);
    const auto fields = ReadSettingsFile(SettingsFileKind::Marquee, savePath("block.zmd"));
    // Stops the test before the result is dereferenced when the file could not be read.
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->at(0), "1,2,");
    EXPECT_EQ(fields->at(1), "0,0,0,300,150,");
    EXPECT_EQ(SplitText(fields->at(3), "{,}").at(3), "http://shop.example/4");
    EXPECT_EQ(SplitText(fields->at(4), "{,}").at(3), "tip");
    EXPECT_EQ(uploadCalls(), 0);
}

TEST_F(SettingsDialogTest, PendingPicturesAreUploadedBeforeTheSaveOnlyWhenTheMemberAgrees)
{
    const QStringList handed = blockItems(PicWidgetKind::Marquee, "300", "150");
    const QString a = picture("a.png", 10, 10), b = picture("b.png", 12, 12);
    openAsEditor(PicWidgetKind::Marquee, handed, [&](PicWidgetDialog& d) {
        // Slots 0 and 2 are filled with a gap between them, so the count of two uploads below also
        // shows that the empty slots send nothing.
        choose(d, 0, a);
        choose(d, 2, b);

        // No: nothing sent, nothing written, still pending.
        MsgBox::queueAnswer(MsgBox::Result::No);
        // Drops earlier requests, so that the empty list checked after the click speaks for this
        // click alone.
        FileDialog::clear();
        d.cmdSave->click();
        EXPECT_EQ(MsgBox::last().text, kSaveQuestion);
        EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::YesNo);
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Question);
        EXPECT_TRUE(FileDialog::requests().isEmpty());
        EXPECT_EQ(uploadCalls(), 0);
        EXPECT_EQ(d.labUploadPath[0]->text(), a);
        EXPECT_EQ(d.labUploadPath[2]->text(), b);

        // Yes, then the save box cancelled: the uploads stay done.
        MsgBox::queueAnswer(MsgBox::Result::Yes);
        // No file name is queued since the clear above, so the save box ends without one, after
        // the uploads have run.
        d.cmdSave->click();
        EXPECT_EQ(uploadCalls(), 2);
        EXPECT_EQ(d.labUploadPath[0]->text(), "");
        EXPECT_EQ(d.labUploadPath[2]->text(), "");
        // Kept from the first, cancelled save; the file written by the second save must hold
        // exactly these addresses.
        const QStringList uploaded = d.lists().pictures;
        EXPECT_FALSE(uploaded.at(0).isEmpty());
        EXPECT_FALSE(uploaded.at(2).isEmpty());
        EXPECT_FALSE(QFile::exists(savePath("走马灯图片设置.zmd")));

        // Saving again: no question, the file holds the new addresses.
        MsgBox::clear();
        FileDialog::queueAnswer(savePath("after"));
        d.cmdSave->click();
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        const auto fields = ReadSettingsFile(SettingsFileKind::Marquee, savePath("after.zmd"));
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->at(2), JoinList(uploaded, "{,}"));
        d.cmdExit->click();
    });
    // The save hands nothing to the editor.
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs.mid(0, 5), handed);
}

TEST_F(SettingsDialogTest, ASpoiledUploadIsReportedAndTheFileKeepsThatSlotsFormerAddress)
{
    // The rule spoils one of the two uploads: slot 0 still gets a new address, while slot 1 is the
    // one reported.
    server->faults().add({Fault::Kind::Refusal, "UploadFile03", 0, 0, "Error_0004", -1, {2}});
    QStringList pictures = SplitText(entries(10), "{,}");
    // Gives slot 1 an address to fall back on; with an empty one the test could not tell a kept
    // address from a lost one.
    pictures[1] = "http://old.example/1.jpg";
    const QString a = picture("a.png", 10, 10), b = picture("b.png", 12, 12);
    openAsEditor(PicWidgetKind::Marquee, blockItems(PicWidgetKind::Marquee, "300", "150", JoinList(pictures, "{,}")),
                 [&](PicWidgetDialog& d) {
                     choose(d, 0, a);
                     choose(d, 1, b);
                     MsgBox::queueAnswer(MsgBox::Result::Yes);
                     FileDialog::queueAnswer(savePath("spoiled.zmd"));
                     d.cmdSave->click();
                     // Two boxes: the question answered with Yes, then the report of the failure.
                     // The save goes on after the report, as the file read below proves.
                     ASSERT_EQ(MsgBox::shown().size(), 2);
                     // Slots count from 0 and messages from 1, so slot 1 is picture 2. The
                     // trailing carriage return is part of the expected text.
                     EXPECT_EQ(MsgBox::last().text, QStringLiteral("第 2 张图片上传失败！\r"));
                     EXPECT_EQ(MsgBox::last().title, "");
                     // The failed picture keeps its local path and so stays pending, although the
                     // file has been written.
                     EXPECT_EQ(d.labUploadPath[1]->text(), b);
                     d.cmdExit->click();
                 });
    const auto fields = ReadSettingsFile(SettingsFileKind::Marquee, savePath("spoiled.zmd"));
    ASSERT_TRUE(fields);
    const QStringList saved = SplitText(fields->at(2), "{,}");
    // The new address is made during the upload, so its start is all that can be checked here.
    EXPECT_TRUE(saved.at(0).startsWith("http://"));
    EXPECT_EQ(saved.at(1), "http://old.example/1.jpg");
}

TEST_F(SettingsDialogTest, ARefusedTextIsNeitherUploadedNorWritten)
{
    const QString a = picture("a.png", 10, 10);
    // The list separator and the three record marks. A link holding "{,}" would come back from
    // SplitText as two entries and push the later slots along by one.
    for (const char* text : {"a{,}b", "x</F>", "<//R>", "<///T>"}) {
        SCOPED_TRACE(text);
        MsgBox::clear();
        FileDialog::clear();
        openAsEditor(PicWidgetKind::Hot, blockItems(PicWidgetKind::Hot, "120", "160"), [&](PicWidgetDialog& d) {
            // A pending picture makes the order visible: the text has to be refused before the
            // upload question, or a second box and an upload would show up below.
            choose(d, 0, a);
            // Slot 11 exists in the hot kind with its fifteen slots, but not in the marquee with
            // its ten. The message calls it picture 12.
            d.txtURL[11]->setText(QString::fromUtf8(text));
            // Queued although the box should not open: a dialog that went on regardless would
            // write refused.hot and fail the check after it closes.
            FileDialog::queueAnswer(savePath("refused"));
            d.cmdSave->click();
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("第 12 张图片"))) << MsgBox::last().text.toStdString();
            EXPECT_EQ(d.labUploadPath[0]->text(), a);
            d.cmdExit->click();
        });
        EXPECT_EQ(uploadCalls(), 0);
        EXPECT_FALSE(QFile::exists(savePath("refused.hot")));
    }
}

TEST_F(SettingsDialogTest, ABlockThatHoldsARecordMarkerIsNotSavedAndTheOldFileStays)
{
    // First a good save creates this file; each case then offers the same path as its target and
    // must leave the bytes unchanged.
    const QString existing = savePath("block.zmd");
    openAsEditor(PicWidgetKind::Marquee, blockItems(PicWidgetKind::Marquee, "300", "150"), [&](PicWidgetDialog& d) {
        FileDialog::queueAnswer(existing);
        d.cmdSave->click();
        d.cmdExit->click();
    });
    const QByteArray before = readFileBytes(existing);
    // Without this, an empty result before and after would compare equal and the test would pass
    // with no file at all.
    ASSERT_FALSE(before.isEmpty());

    // The marks arrive here in the items handed over by the editor, not in typed text, so the
    // dialog has to check stored addresses and area settings as well as its text boxes.
    struct Case {
        const char* what;
        PicWidgetKind kind;
        QStringList items;
        const char* named;  // what the message names
    };
    QStringList pictures = SplitText(entries(10), "{,}");
    // Index 2 is picture 3 in the message; index 14 below is picture 15, the last of the hot kind.
    pictures[2] = "http://img1.example/a</F>b.jpg";
    QStringList hotPictures = SplitText(entries(15), "{,}");
    hotPictures[14] = "http://img1.example/x<//R>.jpg";
    const Case cases[] = {
        {"a marquee picture address", PicWidgetKind::Marquee,
         blockItems(PicWidgetKind::Marquee, "300", "150", JoinList(pictures, "{,}")), "第 3 张图片的图片地址"},
        {"a hot picture address", PicWidgetKind::Hot,
         blockItems(PicWidgetKind::Hot, "120", "160", JoinList(hotPictures, "{,}")), "第 15 张图片的图片地址"},
        {"the marquee's attributes", PicWidgetKind::Marquee,
         QStringList{"1,<///T>,"} + blockItems(PicWidgetKind::Marquee, "300", "150").mid(1), "区域设置"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgBox::clear();
        FileDialog::clear();
        openAsEditor(c.kind, c.items, [&](PicWidgetDialog& d) {
            FileDialog::queueAnswer(existing);
            d.cmdSave->click();
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8(c.named))) << MsgBox::last().text.toStdString();
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
            // Refused before the member is asked for a file name.
            EXPECT_TRUE(FileDialog::requests().isEmpty());
            d.cmdExit->click();
        });
        EXPECT_EQ(readFileBytes(existing), before);
    }
}

TEST_F(SettingsDialogTest, AnUploadAnswerThatNamesNoPlainFileFailsAndTheSavedFileOpensAgain)
{
    const QString a = picture("a.png", 10, 10);
    // Each answer begins like a success, so the dialog has to judge the parts behind it: one holds
    // a record mark, one climbs out of its folder, one has a question mark where a name belongs.
    const char* answers[] = {
        "OK_0001_st9{,}2026{,}a</F>b.jpg",
        "OK_0001_st9{,}../../../p2002/secret{,}..\\..\\x.jpg",
        "OK_0001_st1{,}?wwwshop{,}g",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        // Removes the rule of the previous round, so that the answer under test is the one that
        // gets sent.
        server->faults().clear();
        server->faults().add({Fault::Kind::Refusal, "UploadFile03", 0, 0, QString::fromUtf8(answer)});
        const QString path = savePath("answer.zmd");
        // A file left by the previous round would otherwise satisfy the read at the end of this
        // one.
        QFile::remove(path);
        // An upload that is turned down must not change this login field either, so its value is
        // kept for comparison after the dialog closes.
        const QString stampBefore = LoginField(7);
        MsgBox::clear();
        openAsEditor(PicWidgetKind::Marquee, blockItems(PicWidgetKind::Marquee, "300", "150"), [&](PicWidgetDialog& d) {
            choose(d, 0, a);
            MsgBox::queueAnswer(MsgBox::Result::Yes);
            FileDialog::queueAnswer(path);
            d.cmdSave->click();
            EXPECT_EQ(MsgBox::last().text, QStringLiteral("第 1 张图片上传失败！\r"));
            // Still waiting, so that the commit tries again.
            EXPECT_EQ(d.labUploadPath[0]->text(), a);
            EXPECT_EQ(d.lists().pictures.at(0), "");
            d.cmdExit->click();
        });
        EXPECT_EQ(LoginField(7), stampBefore);
        // The save still writes a file after the failed upload, with an empty address in slot 0,
        // and that file must be readable.
        const auto fields = ReadSettingsFile(SettingsFileKind::Marquee, path);
        ASSERT_TRUE(fields);
        EXPECT_EQ(SplitText(fields->at(2), "{,}").at(0), "");
    }
}

// Runs the tests below once for each picture dialog; they take slot counts, item positions and
// file extension from the kind.
class SettingsRoundTrip : public SettingsDialogTest, public ::testing::WithParamInterface<PicWidgetKind> {};

TEST_P(SettingsRoundTrip, AFileSavedInOneBlockOpensInAnotherAndTheCommitHandsItOver)
{
    const PicWidgetKind kind = GetParam();
    const int n = MembersOf(kind).slots;
    QStringList pictures = SplitText(entries(n), "{,}");
    // The first and the last slot are filled, so a list that is shifted or cut short on its way
    // through the file shows up.
    pictures[0] = "http://p.example/0.jpg";
    pictures[n - 1] = "http://p.example/last.jpg";
    QStringList links = SplitText(entries(n), "{,}");
    links[n - 1] = "http://shop.example/last";
    const QString file = savePath("round");
    QStringList saved;
    openAsEditor(kind, blockItems(kind, "300", "150", JoinList(pictures, "{,}"), JoinList(links, "{,}")),
                 [&](PicWidgetDialog& d) {
                     d.txtTipText[1]->setText(QStringLiteral("提示二"));
                     FileDialog::queueAnswer(file);
                     d.cmdSave->click();
                     saved = d.lists().pictures;
                     d.cmdExit->click();
                 });
    // The dialog was given the bare name; this works out the path it should have written, with the
    // extension that belongs to the kind.
    const QString path = WithSettingsExtension(fileKind(kind), file);
    ASSERT_TRUE(QFile::exists(path));

    // Another block, another size, a picture waiting in slot 2.
    const QStringList other = blockItems(kind, "80", "400");
    // A picture left pending in the second block shows whether opening a file also clears what was
    // waiting to be uploaded.
    const QString waiting = picture("waiting.png", 10, 10);
    openAsEditor(kind, other, [&](PicWidgetDialog& d) {
        choose(d, 2, waiting);
        FileDialog::queueAnswer(path);
        d.cmdOpen->click();
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_EQ(d.lists().pictures, saved);
        // The width comes from the file, 300, and not from the block this dialog was opened with,
        // 80.
        EXPECT_EQ(AreaWidthText(kind, d.lists()), "300");
        EXPECT_EQ(d.txtURL[n - 1]->text(), "http://shop.example/last");
        EXPECT_EQ(d.txtTipText[1]->text(), QStringLiteral("提示二"));
        // The whole block replaced: nothing of the old one waits any more.
        EXPECT_EQ(d.labUploadPath[2]->text(), "");
        EXPECT_EQ(d.txtPic[2]->text(), "");
        // The 300 by 150 area is scaled to the preview's width: divided by 6 it gives 50 by 25 for
        // the hot kind, divided by 3 it gives 100 by 50 for the marquee.
        const QString fit = kind == PicWidgetKind::Hot ? "width=\"50\" height=\"25\"" : "width=\"100\" height=\"50\"";
        EXPECT_TRUE(pageOf(0).contains("0.jpg\" " + fit)) << pageOf(0).toStdString();
        EXPECT_TRUE(pageOf(2).contains(QStringLiteral("暂无图片")));
        // Rewriting the page on disk does not change what a view has already loaded, so the view
        // must have been refreshed as well.
        EXPECT_GE(qobject_cast<HeadlessWebView*>(d.webPic.at(0))->refreshCount(), 1);
        // The area note keeps the size the dialog opened with.
        EXPECT_EQ(d.labNote[1]->text(), AreaNote("80", "400"));
        d.cmdOK->click();
    });
    EXPECT_FALSE(Forms::isLoaded(QString::fromUtf8(MembersOf(kind).formName)));
    EXPECT_EQ(DialogResult, 1);
    // A picture was waiting when the file was opened, yet OK uploads nothing, because opening the
    // file dropped it.
    EXPECT_EQ(uploadCalls(), 0);
    // Index of the pictures item: 1 for hot, 2 for the marquee. The links follow it, and the item
    // before it holds the area size.
    const int first = kind == PicWidgetKind::Hot ? 1 : 2;
    EXPECT_EQ(DialogArgs.at(first), JoinList(saved, "{,}"));
    EXPECT_EQ(SplitText(DialogArgs.at(first + 1), "{,}").at(n - 1), "http://shop.example/last");
    // The width is field 1 of "h,300,150," but field 3 of "0,0,0,300,150,".
    EXPECT_EQ(SplitText(DialogArgs.at(first - 1), ",").value(kind == PicWidgetKind::Hot ? 1 : 3), "300");
}

TEST_P(SettingsRoundTrip, ARefusedFileLeavesTheDialogExactlyAsItWas)
{
    const PicWidgetKind kind = GetParam();
    const QList<Fixture> fixtures = refusedFiles(fileKind(kind), dataPath("refused"));
    const QString waiting = picture("waiting.png", 10, 10);
    openAsEditor(kind, blockItems(kind, "300", "150", entries(MembersOf(kind).slots - 1, "http://p.example/0.jpg{,}")),
                 [&](PicWidgetDialog& d) {
                     // A pending picture and a typed text with blanks are put in before the
                     // snapshot, so there is unsaved work that a refused file could destroy.
                     choose(d, 1, waiting);
                     d.txtURL[0]->setText(" typed ");
                     const DialogState before = stateOf(d);
                     for (const Fixture& f : fixtures) {
                         SCOPED_TRACE(f.name.toStdString());
                         // Cleared for each file, so that the count of one box holds for this file
                         // alone.
                         MsgBox::clear();
                         FileDialog::queueAnswer(f.path);
                         d.cmdOpen->click();
                         ASSERT_EQ(MsgBox::shown().size(), 1);
                         EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开文件！"));
                         EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
                         EXPECT_TRUE(stateOf(d) == before);
                     }
                     // Cancelling the box changes nothing either.
                     MsgBox::clear();
                     // An empty file name stands for a cancelled box.
                     FileDialog::queueAnswer("");
                     d.cmdOpen->click();
                     EXPECT_TRUE(MsgBox::shown().isEmpty());
                     EXPECT_TRUE(stateOf(d) == before);
                     d.cmdExit->click();
                 });
}

// The suffix puts the kind's name, not an index, into the test names.
INSTANTIATE_TEST_SUITE_P(Kinds, SettingsRoundTrip, ::testing::Values(PicWidgetKind::Marquee, PicWidgetKind::Hot),
                         [](const auto& info) { return info.param == PicWidgetKind::Hot ? "Hot" : "Marquee"; });

TEST_F(SettingsDialogTest, OpeningFitsTheFilesPictureSizeIntoThePreviewBox)
{
    struct Case {
        const char* geometry;
        const char* attributes;  // the page's picture attributes
    };
    // The picture must fit a box of 100 by 100 with its proportions kept: 300 by 150 becomes 100
    // by 50, and 80 by 400 becomes 20 by 100. With a width of 0, no width is written, and a height
    // of 50 already fits and is not enlarged.
    const Case cases[] = {
        {"0,0,0,300,150,", "width=\"100\" height=\"50\""},
        {"0,0,0,80,400,", "width=\"20\" height=\"100\""},
        {"0,0,0,0,50,", "1.jpg\" height=\"50\""},
    };
    openAsEditor(PicWidgetKind::Marquee, blockItems(PicWidgetKind::Marquee, "300", "150"), [&](PicWidgetDialog& d) {
        int k = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.geometry);
            // In this list the geometry is at 2 and the pictures are at 3, one place later than in
            // what ReadSettingsFile returns.
            QStringList f = goodFields(SettingsFileKind::Marquee);
            f[2] = c.geometry;
            // The counter gives each case a file of its own.
            FileDialog::queueAnswer(writeRecord(savePath(QStringLiteral("fit%1.zmd").arg(k++)), "ZMDPicSet", f));
            d.cmdOpen->click();
            EXPECT_TRUE(pageOf(0).contains(QString::fromUtf8(c.attributes))) << pageOf(0).toStdString();
            EXPECT_TRUE(pageOf(0).contains("#EBE9EE"));
        }
        // A file without pictures shows the no-picture page in every slot.
        QStringList f = goodFields(SettingsFileKind::Marquee);
        f[3] = "";
        FileDialog::queueAnswer(writeRecord(savePath("nopictures.zmd"), "ZMDPicSet", f));
        d.cmdOpen->click();
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(pageOf(i).contains(QStringLiteral("暂无图片"))) << i;
        // An empty pictures field turns into ten empty entries, so the list keeps one entry for
        // each slot.
        EXPECT_EQ(d.lists().pictures, SplitText(entries(10), "{,}"));
        d.cmdExit->click();
    });
}

// The instant-messenger dialog, opened as the editor opens it: names and codes
// in items 0 and 1 of three.
class IMDialogTest : public SettingsDialogTest {
protected:
    // Hands over three items the way the editor does and runs the script on the open dialog. The
    // call comes back when the modal dialog ends, so callers check DialogArgs and DialogResult
    // after it. The result is set to 0 first, or a 1 from an earlier dialog could pass for this
    // one's.
    int openIM(const QString& names, const QString& codes, std::function<void(frmIMSet&)> script)
    {
        ReDimArgs(DialogArgs, 3);
        DialogArgs[0] = names;
        DialogArgs[1] = codes;
        DialogResult = 0;
        // The script is captured by value, because formScript still holds this function after
        // openIM has returned.
        formScript = [script](Form& f) {
            auto* d = dynamic_cast<frmIMSet*>(&f);
            ASSERT_NE(d, nullptr);
            script(*d);
        };
        return Forms::showModal(QStringLiteral("frmIMSet"));
    }
    // Ten numbered entries: ten("n") is "n0{,}n1{,}" and so on up to "n9{,}". The digit tells
    // which slot a text came from.
    static QString ten(const QString& stem)
    {
        QString t;
        for (int i = 0; i < 10; ++i)
            t += stem + QString::number(i) + "{,}";
        return t;
    }
};

TEST_F(IMDialogTest, TenEntriesWithoutAnEditComeBackAsHandedBlanksAndLineBreaksIncluded)
{
    // The first entry, "n0{,}", is five characters long, so mid(5) cuts it off and the name with
    // blanks takes its place.
    const QString names = QStringLiteral(" 鹊语 客服 {,}") + ten("n").mid(5);
    const QString codes = QStringLiteral("<a>\r\nqq </a>{,}") + entries(9);
    openIM(names, codes, [&](frmIMSet& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("在线聊天工具设置（旺旺、QQ、百度HI等）"));
        EXPECT_EQ(d.fraSetIM[9]->title(), QStringLiteral("第 10 在线聊天工具"));
        EXPECT_EQ(d.txtName[0]->text(), QStringLiteral(" 鹊语 客服 "));
        d.cmdOK->click();
    });
    EXPECT_FALSE(Forms::isLoaded("frmIMSet"));
    // OK was clicked, yet the result stays 0: lists that come back unchanged are not reported as
    // an edit.
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs.at(0), names);
    EXPECT_EQ(DialogArgs.at(1), codes);
}

TEST_F(IMDialogTest, TypedTextsComeBackAsTyped)
{
    openIM(entries(10), entries(10), [&](frmIMSet& d) {
        // Real key events are used, so the texts pass through the same input handling as a
        // member's typing.
        d.txtName[1]->setFocus();
        QTest::keyClicks(d.txtName[1], "  Xixin  ");
        d.txtCode[1]->setFocus();
        QTest::keyClicks(d.txtCode[1], "<a>");
        QTest::keyClick(d.txtCode[1], Qt::Key_Return);
        QTest::keyClicks(d.txtCode[1], " x ");
        // The button has to empty the box: without that, the name typed a second time would be
        // added to the first.
        d.cmdClearName[1]->click();
        QTest::keyClicks(d.txtName[1], "  Xixin  ");
        d.cmdOK->click();
    });
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(SplitText(DialogArgs.at(0), "{,}").at(1), "  Xixin  ");
    // The Return key is stored as CR LF, and the blanks around " x " stay, unlike those in the
    // picture dialogs, which trim.
    EXPECT_EQ(SplitText(DialogArgs.at(1), "{,}").at(1), "<a>\r\n x ");
}

TEST_F(IMDialogTest, ListsOfOtherLengthsComeBackAsTenEntries)
{
    struct Case {
        const char* what;
        QString names;
        QString expectedNames;
    };
    // Two entries more than the dialog has slots; the expected list ends at n9, so k and l are
    // dropped.
    const QString twelve = ten("n") + "k{,}l{,}";
    const Case cases[] = {
        {"twelve entries", twelve, ten("n")},
        {"three entries", "a{,}b{,}c{,}", "a{,}b{,}c{,}" + entries(7)},
        {"an entry without its separator", "a", "a{,}" + entries(9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openIM(c.names, entries(10), [&](frmIMSet& d) {
            EXPECT_EQ(d.txtName[2]->text(), SplitText(c.expectedNames, "{,}").at(2));
            EXPECT_EQ(d.txtName[9]->text(), SplitText(c.expectedNames, "{,}").at(9));
            d.cmdOK->click();
        });
        // Nothing was edited, but bringing the list to ten entries changed the names, so OK
        // reports a change.
        EXPECT_EQ(DialogResult, 1);
        EXPECT_EQ(DialogArgs.at(0), c.expectedNames);
        EXPECT_EQ(DialogArgs.at(1), entries(10));
    }
}

// The wheel over the entries scrolls the list as its bar does; a code too
// long for its box scrolls within the box first, and the list once the box
// is at its end.
TEST_F(IMDialogTest, TheWheelOverTheEntriesScrollsTheListAndALongCodeWithinItsBox)
{
    // Twelve lines are meant to overflow the code box, so that its own scroll bar appears; this is
    // asserted before the bar is used.
    QString longCode;
    for (int i = 0; i < 12; ++i)
        longCode += QStringLiteral("<a href=\"http://x/%1\">鹊语</a>\r\n").arg(i);
    openIM(ten("n"), longCode + "{,}" + entries(9), [&](frmIMSet& d) {
        // The dialog must be shown and its events handled before scroll ranges and visible bars
        // can be relied on.
        d.show();
        QApplication::processEvents();
        // One wheel notch is 120 units and moves the list by this many steps of the bar, following
        // the system's lines-per-notch setting.
        const int step = d.vscSet->singleStep() * QApplication::wheelScrollLines();
        const int max = d.vscSet->maximum();
        // Otherwise the first notch would already reach the end, and the second could not be told
        // from it.
        ASSERT_GT(max, step);
        TurnWheel(d.txtName[1], -120);
        EXPECT_EQ(d.vscSet->value(), step);
        // The panel moves up by the bar's value, in twips; the 7 leaves room for rounding to whole
        // pixels.
        EXPECT_NEAR(Form::topTwips(d.PicSetFra), -step, 7);
        TurnWheel(d.fraSetIM[2], -120);
        // The second notch stops at the end. With a step of 800, three lines a notch and a maximum
        // of 2580, the bar goes to 2400 and then to 2580, not to 4800.
        EXPECT_EQ(d.vscSet->value(), max);
        TurnWheel(d.txtCode[4]->viewport(), 120);
        EXPECT_EQ(d.vscSet->value(), max - step);
        // The OK button is not part of the list, so the wheel over it leaves the list where it is.
        TurnWheel(d.cmdOK, 120);
        EXPECT_EQ(d.vscSet->value(), max - step);

        // The long code: its own bar moves, the list stays, until its end.
        QScrollBar* own = d.txtCode[0]->verticalScrollBar();
        ASSERT_TRUE(own->isVisible());
        own->setValue(0);
        TurnWheel(d.txtCode[0]->viewport(), -120);
        EXPECT_GT(own->value(), 0);
        EXPECT_EQ(d.vscSet->value(), max - step);
        // With the box at its end, the same notch must go on to the list, which moves from one
        // step short of its maximum to the maximum.
        own->setValue(own->maximum());
        TurnWheel(d.txtCode[0]->viewport(), -120);
        EXPECT_EQ(d.vscSet->value(), max);
        d.cmdBack->click();
    });
}

TEST_F(IMDialogTest, BackChangesNothing)
{
    openIM(ten("n"), ten("c"), [&](frmIMSet& d) {
        // One text is set by code and one typed by keys, so Back has to discard both ways of
        // changing a box.
        d.txtName[0]->setText("changed");
        QTest::keyClicks(d.txtName[3], "typed");
        d.cmdBack->click();
    });
    EXPECT_FALSE(Forms::isLoaded("frmIMSet"));
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs, (QStringList{ten("n"), ten("c"), ""}));
}

TEST_F(IMDialogTest, AFileSavedInOneTemplateFillsTheSameSlotsInAnother)
{
    const QString codes = QStringLiteral("<a href=\"qy\">\r\n鹊语</a>{,}") + ten("c").mid(5);
    openIM(ten("n"), codes, [&](frmIMSet& d) {
        FileDialog::queueAnswer(savePath("chat"));
        d.cmdSave->click();
        EXPECT_EQ(FileDialog::requests().last().fileName, QStringLiteral("在线聊天设置.im"));
        d.cmdBack->click();
    });
    ASSERT_TRUE(QFile::exists(savePath("chat.im")));
    EXPECT_EQ(DialogResult, 0);

    // The second dialog starts with ten empty entries, so whatever it shows and hands back comes
    // from the file.
    openIM(entries(10), entries(10), [&](frmIMSet& d) {
        FileDialog::queueAnswer(savePath("chat.im"));
        d.cmdOpen->click();
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_EQ(d.txtName[4]->text(), "n4");
        d.cmdOK->click();
    });
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(DialogArgs.at(0), ten("n"));
    // The first code holds CR LF, so the line break must survive the file as well as the text box.
    EXPECT_EQ(DialogArgs.at(1), codes);
}

TEST_F(IMDialogTest, ARefusedFileChangesNothing)
{
    const QList<Fixture> fixtures = refusedFiles(SettingsFileKind::IM, dataPath("refused"));
    openIM(ten("n"), ten("c"), [&](frmIMSet& d) {
        // Moves the cursor to the end without selecting, so that the key appends and gives "n0+".
        // This unsaved edit must outlive every refused file.
        d.txtName[0]->end(false);
        QTest::keyClicks(d.txtName[0], "+");
        // The dialog's lists are compared as well as two of its boxes, since a refused file could
        // alter either.
        const QStringList names = d.chatNames(), codes = d.chatCodes();
        for (const Fixture& f : fixtures) {
            SCOPED_TRACE(f.name.toStdString());
            MsgBox::clear();
            FileDialog::queueAnswer(f.path);
            d.cmdOpen->click();
            EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开文件！"));
            EXPECT_EQ(d.chatNames(), names);
            EXPECT_EQ(d.chatCodes(), codes);
            EXPECT_EQ(d.txtName[0]->text(), "n0+");
            EXPECT_EQ(d.txtCode[5]->toPlainText(), "c5");
        }
        d.cmdBack->click();
    });
}

TEST_F(IMDialogTest, ASeparatorOrRecordMarkIsRefusedByOkAndBySave)
{
    for (const char* text : {"a{,}b", "</F>", "<//R>", "x<///T>"}) {
        SCOPED_TRACE(text);
        MsgBox::clear();
        FileDialog::clear();
        openIM(ten("n"), ten("c"), [&](frmIMSet& d) {
            // Slot 6 is number 7 in the message.
            d.txtCode[6]->setPlainText(QString::fromUtf8(text));
            FileDialog::queueAnswer(savePath("refused"));
            d.cmdSave->click();
            d.cmdOK->click();
            // One box from Save and one from OK: both check the text, and the refused OK leaves
            // the dialog open, so the script has to close it with Back.
            ASSERT_EQ(MsgBox::shown().size(), 2);
            EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("第 7 在线聊天工具"))) << MsgBox::last().text.toStdString();
            EXPECT_TRUE(Forms::isLoaded("frmIMSet"));
            d.cmdBack->click();
        });
        EXPECT_FALSE(QFile::exists(savePath("refused.im")));
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(DialogArgs.at(1), ten("c"));
    }
}

TEST_F(IMDialogTest, APasteIsHeldToWhatAButtonNeedsCountedAsStored)
{
    MsgBox::clear();
    openIM(ten("n"), ten("c"), [&](frmIMSet& d) {
        // Two megabytes on one line, and lines whose breaks the template
        // stores as CR LF.
        for (const auto& [slot, text] : {std::pair{2, QString(2000000, u'x')},
                                         std::pair{3, QStringLiteral("ab\n").repeated(2000)}}) {
            QGuiApplication::clipboard()->setText(text);
            d.txtCode[slot]->setFocus();
            // Selects the code handed in, so that the paste replaces it and the length is that of
            // the pasted text alone.
            d.txtCode[slot]->selectAll();
            QTest::keyClick(d.txtCode[slot], Qt::Key_V, Qt::ControlModifier);
        }
        // One line without breaks is cut exactly at the limit, as no character in it counts
        // double.
        EXPECT_EQ(d.txtCode[2]->toPlainText().size(), kImCodeLimit);
        EXPECT_EQ(MsgBox::shown().size(), 2);
        d.cmdOK->click();
    });
    EXPECT_FALSE(Forms::isLoaded("frmIMSet"));
    const QStringList codes = SplitText(DialogArgs.at(1), "{,}");
    EXPECT_EQ(codes.at(2), QString(kImCodeLimit, u'x'));
    EXPECT_LE(codes.at(3).size(), kImCodeLimit);
    // Each line is stored as a, b, CR and LF, four characters, so the 2000 lines would take 8000.
    // The cut has to count the CR and end less than one line below the limit.
    EXPECT_GT(codes.at(3).size(), kImCodeLimit - 4);
}

TEST_F(IMDialogTest, ACodeLongerThanAButtonNeedsIsRefusedByOk)
{
    MsgBox::clear();
    // One character over the limit, and handed in by the template rather than pasted, so the cut
    // made on a paste does not apply and OK has to refuse it.
    const QString codes = QString(kImCodeLimit + 1, u'q') + "{,}" + entries(9);
    openIM(ten("n"), codes, [&](frmIMSet& d) {
        EXPECT_EQ(d.txtCode[0]->toPlainText().size(), kImCodeLimit + 1);  // shown whole, not cut
        d.cmdOK->click();
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("第 1 在线聊天工具的代码有 %1 个字").arg(kImCodeLimit + 1)))
            << MsgBox::last().text.toStdString();
        EXPECT_TRUE(Forms::isLoaded("frmIMSet"));
        d.cmdBack->click();
    });
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs.at(1), codes);
}

TEST_F(IMDialogTest, OkTellsWhichLinksTheTemplateLeavesOut)
{
    MsgBox::clear();
    const QString code = QStringLiteral("<a href=\"talkto:chat?contact=a@example.test\">聊聊</a>");
    const QString codes = QStringLiteral("c0{,}") + code + QStringLiteral("{,}") + entries(8);
    openIM(ten("n"), codes, [&](frmIMSet& d) { d.cmdOK->click(); });
    // A single box: the first code, "c0", holds no link and the others are empty, so the second
    // one is reported alone.
    ASSERT_EQ(MsgBox::shown().size(), 1);
    const QString told = MsgBox::last().text;
    EXPECT_TRUE(told.contains(QStringLiteral("第 2 在线聊天工具"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("“talkto:chat?contact=a@example.test”"))) << told.toStdString();
    // The message informs and does not refuse: the dialog closes and the code is handed back
    // whole.
    EXPECT_FALSE(Forms::isLoaded("frmIMSet"));
    EXPECT_EQ(DialogArgs.at(1), codes);  // the member's code itself stays as written
}

TEST_F(IMDialogTest, EachCodeBoxShowsAFullLineOfALongCode)
{
    // A chat service's button code: one long line of markup.
    const QString code = QStringLiteral(
        "<a target=\"_blank\" href=\"http://im.example.localhost/msg?uid=shop&site=cnqinghe&s=2&charset=utf-8\">"
        "<img border=\"0\" src=\"http://im.example.localhost/online?uid=shop&s=2\" alt=\"点击这里给我发消息\" /></a>");
    QString codes;
    // Long and short codes alternate, so the boxes are measured both with a line too long for them
    // and with one that fits.
    for (int i = 0; i < 10; ++i)
        codes += (i % 2 ? QStringLiteral("溪信") : code) + QStringLiteral("{,}");
    openIM(entries(10), codes, [&](frmIMSet& d) {
        d.show();
        // The box sizes are measured once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        for (int i = 0; i < 10; ++i) {
            QPlainTextEdit* box = d.txtCode[i];
            QTextCursor start(box->document());
            // The rectangle of the first line, in the viewport's coordinates. A horizontal scroll
            // bar takes height from the viewport, so a box that is too low would cut this line
            // off.
            const QRect line = box->cursorRect(start);
            EXPECT_TRUE(box->viewport()->rect().contains(line))
                << i << ": line " << line.y() << "+" << line.height() << " in a view " << box->viewport()->height();
            EXPECT_GE(box->viewport()->height(), box->fontMetrics().lineSpacing()) << i;
            // The box stays inside its frame.
            EXPECT_LE(box->geometry().bottom(), d.fraSetIM[i]->height()) << i;
        }
        // The code comes back as handed in.
        EXPECT_EQ(d.txtCode[0]->toPlainText(), code);
        d.cmdBack->click();
    });
}

TEST_F(IMDialogTest, TheSlotListScrolls)
{
    openIM(entries(10), entries(10), [&](frmIMSet& d) {
        // The view is 8610 twips high and the bar runs to 2580, so the list reaches down to 8610 +
        // 2580 = 11190.
        EXPECT_EQ(d.vscSet->Max(), 2580);
        EXPECT_EQ(d.vscSet->SmallChange(), 800);
        EXPECT_EQ(d.vscSet->LargeChange(), 1000);
        EXPECT_EQ(Form::heightTwips(d.Picture1), 8610);
        d.vscSet->setValue(2580);
        EXPECT_NEAR(Form::topTwips(d.PicSetFra), -2580, 7);
        // Adds the panel's top, now about -2580, the last frame's top within the panel and its
        // height, which gives the frame's lower edge as seen in the view.
        const int bottom = Form::topTwips(d.PicSetFra) + Form::topTwips(d.fraSetIM[9]) + Form::heightTwips(d.fraSetIM[9]);
        EXPECT_LE(bottom, 8610);
        // Scrolled to the end, the last frame must be wholly visible and close to the lower edge,
        // with less than 150 twips left empty beneath it.
        EXPECT_GT(bottom, 8610 - 150);
        d.cmdBack->click();
    });
}

}  // namespace
