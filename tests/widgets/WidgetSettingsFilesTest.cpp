// The widget settings files without a window: the record texts against
// golden texts written by hand, the checking reader over good and refused
// files of each kind, the name rule and the save box.
#include <gtest/gtest.h>

#include <QFile>

#include "SettingsFixtures.h"
#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"

using namespace settingsfixtures;

namespace {

// Decodes the golden file as UTF-8, which the Chinese tips and names in it need to match the
// QStringLiteral fields below.
QString filesGolden(const char* name) { return QString::fromUtf8(readFileBytes(TEST_FILE("golden/") + QString::fromLatin1(name))); }

// FileDialog and MsgBox keep their queued answers and recorded calls in static state, so each test
// starts by clearing both. Otherwise an answer left over from one test would be taken by the next
// test's first box.
class SettingsFilesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        FileDialog::clear();
        MsgBox::clear();
    }
    void TearDown() override
    {
        FileDialog::clear();
        DataRootTest::TearDown();
    }
};

TEST_F(SettingsFilesTest, SavedFilesHoldTheGoldenRecordTexts)
{
    // One block per kind. `fields` leaves out the version that leads each stored row, while
    // `fieldCount` includes it: the marquee has five fields here and six in the row.
    struct Case {
        SettingsFileKind kind;
        const char* golden;
        QStringList fields;  // from field 1
        int fieldCount;
    };
    // entries(n) stands for n empty slots, each being just its closing "{,}". The marquee lists
    // below run to eleven entries, for example 3 + 6 + 2 for the pictures, so the golden text also
    // shows that an entry past the tenth is written out. The hot lists add up to fifteen and the
    // messenger lists to ten.
    const QString tail10 = entries(10);
    const Case cases[] = {
        {SettingsFileKind::Marquee,
         "marquee.zmd.txt",
         {"1,0,#FF6600,5,", "0,0,0,300,150,",
          "http://img1.example/a.jpg{,}{,}http://img1.example/c.gif{,}" + entries(6) +
              "http://img1.example/j.png{,}http://img1.example/k.jpg{,}",
          "http://shop.example/1{,}" + tail10, QStringLiteral("第一张{,}{,}tip three{,}") + entries(8)},
         6},
        {SettingsFileKind::Hot,
         "hot.hot.txt",
         {"hot,120,160,", "http://img1.example/h1.jpg{,}" + entries(13) + "http://img1.example/h15.jpg{,}",
          entries(14) + "http://shop.example/15{,}", QStringLiteral("热卖{,}") + entries(14)},
         5},
        {SettingsFileKind::IM,
         "im.im.txt",
         {QStringLiteral("鹊语客服{,} 溪信 售后 {,}") + entries(8),
          QStringLiteral("<a href=\"queyu\">qy</a>{,}<a href=\"xixin\">\r\nxx</a>{,}") + entries(8)},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(SettingsRecordText(c.kind, c.fields), filesGolden(c.golden));

        // The path has no extension, so each kind adds its own and the three kinds end up in three
        // separate files.
        const QString path = dataPath(QStringLiteral("saved/block"));
        QDir().mkpath(dataPath("saved"));
        FileDialog::queueAnswer(path);
        ASSERT_TRUE(SaveSettingsWithBox(c.kind, c.fields));
        const QString written = WithSettingsExtension(c.kind, path);
        // Decoding the raw bytes ties the file on disk to the same golden text as the in-memory
        // record, independently of the table reader used below.
        EXPECT_EQ(DecodeBytes(readFileBytes(written), DataKey), filesGolden(c.golden));
        EXPECT_FALSE(QFile::exists(written + ".tmp"));
        const Table t = ReadTable(written, tableOf(c.kind));
        // Must stop the test on failure, because first() on an empty table is invalid.
        ASSERT_EQ(t.size(), 1);
        EXPECT_EQ(t.first().size(), c.fieldCount);
        EXPECT_EQ(t.first().mid(1), c.fields);
        // The reader gives the block back as written.
        EXPECT_EQ(ReadSettingsFile(c.kind, written), c.fields);
    }
}

TEST_F(SettingsFilesTest, TheReaderTakesGoodFilesAndRefusesTheRest)
{
    // A refused file gives nullopt, which differs from an accepted block with empty fields. A
    // missing file gives the same result, so callers have a single failure to handle.
    for (SettingsFileKind kind : {SettingsFileKind::Marquee, SettingsFileKind::Hot, SettingsFileKind::IM}) {
        SCOPED_TRACE(tableOf(kind).toStdString());
        const QString dir = dataPath(QStringLiteral("files/") + tableOf(kind));
        const QString good = writeRecord(dir + "/good" + SettingsFileOf(kind).extension, tableOf(kind), goodFields(kind));
        EXPECT_EQ(ReadSettingsFile(kind, good), goodFields(kind).mid(1));
        for (const Fixture& f : refusedFiles(kind, dir))
            EXPECT_EQ(ReadSettingsFile(kind, f.path), std::nullopt) << f.name.toStdString();
        EXPECT_EQ(ReadSettingsFile(kind, dir + "/missing"), std::nullopt);
    }
}

TEST_F(SettingsFilesTest, NoSaveWritesWhatItsReaderRefuses)
{
    struct Case {
        const char* what;
        SettingsFileKind kind;
        int field;  // from 0, the version being field 0
        QString value;
        const char* named;  // "" when the block is saved
    };
    // The two empty entries close slots 1 and 2, so the address falls in slot 3, the number the
    // refusal has to name. The first of the eight that follow closes the address itself, which
    // keeps the total at ten.
    const QString marked3 = entries(2) + "http://p.example/a</F>b.jpg" + entries(8);
    // Each case spoils one field of an otherwise good block. Slot fields are reported by picture
    // or tool number, the attribute and header fields by a general message. The hot header
    // "h,<//R>,160," has a width that is no number either, yet the marker message is the one
    // expected.
    const Case cases[] = {
        {"a good marquee block", SettingsFileKind::Marquee, 1, "9,", ""},
        {"a marquee picture address", SettingsFileKind::Marquee, 3, marked3, "第 3 张图片的图片地址"},
        {"a marquee link", SettingsFileKind::Marquee, 4, entries(9) + "x<//R>" + "{,}", "第 10 张图片的链接网址"},
        {"a hot tip", SettingsFileKind::Hot, 4, "t<///T>" + entries(15), "第 1 张图片的提示文字"},
        {"a messenger code", SettingsFileKind::IM, 2, entries(4) + "<a></F>" + entries(6), "第 5 在线聊天工具的代码"},
        {"a messenger name", SettingsFileKind::IM, 1, "</F>" + entries(10), "第 1 在线聊天工具的描述"},
        {"the marquee's attributes", SettingsFileKind::Marquee, 1, "1,</F>,", "区域设置中含有不能保存的标记文字"},
        {"the hot header", SettingsFileKind::Hot, 1, "h,<//R>,160,", "区域设置中含有不能保存的标记文字"},
        {"a width that is no number", SettingsFileKind::Marquee, 2, "0,0,0,wide,150,", "图片尺寸"},
        {"a hot header without its height", SettingsFileKind::Hot, 1, "h,120", "图片尺寸"},
        {"too few picture entries", SettingsFileKind::Hot, 2, entries(3), "图片数目"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList fields = goodFields(c.kind);
        // `field` counts the version as 0, so the value goes in before mid(1) drops the version
        // for the calls below.
        fields[c.field] = c.value;
        const QString refusal = SettingsSaveRefusal(c.kind, fields.mid(1));
        const QString named = QString::fromUtf8(c.named);
        if (named.isEmpty()) {
            EXPECT_EQ(refusal, "");
            continue;
        }
        EXPECT_TRUE(refusal.contains(named)) << refusal.toStdString();

        // Saving refuses it before the box opens, and the file there stays.
        const QString path = dataPath(QStringLiteral("saved/old") + SettingsFileOf(c.kind).extension);
        // A good file already stands at the target path, so a save that went ahead in spite of the
        // refusal would show up as changed bytes.
        writeRecord(path, tableOf(c.kind), goodFields(c.kind));
        const QByteArray before = readFileBytes(path);
        MsgBox::clear();
        FileDialog::clear();
        // Queued although it must stay unused: if the save did open the box, it would get a usable
        // path and the checks below would fail, instead of passing as a cancel.
        FileDialog::queueAnswer(path);
        EXPECT_FALSE(SaveSettingsWithBox(c.kind, fields.mid(1)));
        // The whole text is compared, so the message shown is exactly what SettingsSaveRefusal
        // returns for the same fields.
        EXPECT_EQ(MsgBox::last().text, refusal);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_TRUE(FileDialog::requests().isEmpty());
        EXPECT_EQ(readFileBytes(path), before);
        FileDialog::clear();
    }
}

TEST_F(SettingsFilesTest, EmptySlotFieldsReadAsOneEntryPerSlotAndExtraEntriesStay)
{
    // Indexes shift by one between the two lists: field 3 of the written row is at(2) of what the
    // reader returns, since the version is dropped.
    QStringList marquee = goodFields(SettingsFileKind::Marquee);
    marquee[3] = "";
    marquee[5] = entries(12);
    const QString zmd = writeRecord(dataPath("a.zmd"), "ZMDPicSet", marquee);
    const auto m = ReadSettingsFile(SettingsFileKind::Marquee, zmd);
    ASSERT_TRUE(m);
    // An empty field comes back as ten empty entries, while the twelve entries of field 5 are not
    // cut down to ten.
    EXPECT_EQ(m->at(2), entries(10));
    EXPECT_EQ(m->at(4), entries(12));

    QStringList im = goodFields(SettingsFileKind::IM);
    im[1] = "";
    const auto i = ReadSettingsFile(SettingsFileKind::IM, writeRecord(dataPath("a.im"), "IMInfo", im));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->at(0), entries(10));
    EXPECT_EQ(i->at(1), im.at(2));

    // Version and longer rows are read by position.
    QStringList hot = goodFields(SettingsFileKind::Hot);
    // Neither the unfamiliar version nor the added last field causes a refusal. Both are missing
    // from the result, which equals the plain good block.
    hot[0] = "9.9";
    hot << "extra";
    const auto h = ReadSettingsFile(SettingsFileKind::Hot, writeRecord(dataPath("a.hot"), "HOTPicSet", hot));
    ASSERT_TRUE(h);
    EXPECT_EQ(*h, goodFields(SettingsFileKind::Hot).mid(1));
}

TEST_F(SettingsFilesTest, TheNameRule)
{
    struct Case {
        SettingsFileKind kind;
        const char* chosen;
        const char* used;
    };
    // A path that already ends in the kind's own extension, in either case, is kept as typed.
    // Another extension counts as part of the name, so "/d/a.txt" becomes "/d/a.txt.zmd", and even
    // another kind's ".zmd" gets ".hot" added.
    const Case cases[] = {
        {SettingsFileKind::Marquee, "/d/a", "/d/a.zmd"},     {SettingsFileKind::Marquee, "/d/a.ZMD", "/d/a.ZMD"},
        {SettingsFileKind::Marquee, "/d/a.txt", "/d/a.txt.zmd"}, {SettingsFileKind::IM, "/d/b.IM", "/d/b.IM"},
        {SettingsFileKind::IM, "/d/b", "/d/b.im"},           {SettingsFileKind::Hot, "/d/h.hot", "/d/h.hot"},
        {SettingsFileKind::Hot, "/d/h.zmd", "/d/h.zmd.hot"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithSettingsExtension(c.kind, c.chosen), c.used) << c.chosen;
}

TEST_F(SettingsFilesTest, TheSaveBoxOffersTheDefaultNameEveryTime)
{
    struct Case {
        SettingsFileKind kind;
        const char* name;
        const char* filter;
    };
    const Case cases[] = {
        {SettingsFileKind::Marquee, "走马灯图片设置.zmd", "走马灯图片文件(*.zmd)|*.zmd"},
        {SettingsFileKind::Hot, "HOT图片设置.hot", "HOT图片文件(*.hot)|*.hot"},
        {SettingsFileKind::IM, "在线聊天设置.im", "在线聊天文件(*.im)|*.im"},
    };
    // Two saves under different names and a cancelled one must all offer the same default name, so
    // the last chosen name is not carried over.
    for (const Case& c : cases) {
        FileDialog::clear();
        FileDialog::queueAnswer(dataPath("first"));
        ASSERT_TRUE(SaveSettingsWithBox(c.kind, goodFields(c.kind).mid(1)));
        FileDialog::queueAnswer(dataPath("second"));
        ASSERT_TRUE(SaveSettingsWithBox(c.kind, goodFields(c.kind).mid(1)));
        // With no answer left in the queue the box counts as cancelled. The request is still
        // recorded, which makes three.
        EXPECT_FALSE(SaveSettingsWithBox(c.kind, goodFields(c.kind).mid(1)));  // cancelled
        const auto requests = FileDialog::requests();
        ASSERT_EQ(requests.size(), 3);
        for (const auto& r : requests) {
            EXPECT_EQ(r.kind, FileDialog::Request::Save);
            EXPECT_EQ(r.fileName, QString::fromUtf8(c.name));
            EXPECT_EQ(r.filter, QString::fromUtf8(c.filter));
        }
        FileDialog::clear();
        // Cancelling the open box gives an empty string. Clearing first makes this request number
        // 0.
        EXPECT_EQ(ChooseSettingsFile(c.kind), "");
        EXPECT_EQ(FileDialog::requests().value(0).filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(FileDialog::requests().value(0).kind, FileDialog::Request::Open);
    }
}

TEST_F(SettingsFilesTest, AnExistingFileUnderAnAppendedExtensionIsReplacedOnlyAfterAsking)
{
    // The user picks "old", but the save goes to "old.zmd", a file the picked name does not
    // mention. That is why the save has to ask its own yes/no question.
    const QString kept = writeRecord(dataPath("old.zmd"), "ZMDPicSet", goodFields(SettingsFileKind::Marquee));
    const QByteArray before = readFileBytes(kept);
    QStringList other = goodFields(SettingsFileKind::Marquee).mid(1);
    // Changes one field so that reading the file back shows which of the two blocks it holds.
    other[0] = "changed,";

    // No makes the save return false with the old bytes intact. The same choice answered with Yes
    // then replaces the block.
    MsgBox::queueAnswer(MsgBox::Result::No);
    FileDialog::queueAnswer(dataPath("old"));
    EXPECT_FALSE(SaveSettingsWithBox(SettingsFileKind::Marquee, other));
    EXPECT_EQ(readFileBytes(kept), before);
    EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::YesNo);

    MsgBox::queueAnswer(MsgBox::Result::Yes);
    FileDialog::queueAnswer(dataPath("old"));
    EXPECT_TRUE(SaveSettingsWithBox(SettingsFileKind::Marquee, other));
    EXPECT_EQ(ReadSettingsFile(SettingsFileKind::Marquee, kept), other);
}

}  // namespace
