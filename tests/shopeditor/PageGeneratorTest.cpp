#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <random>

#include "TemplateFixtures.h"
#include "TestSupport.h"
#include "platform/text/CodePage.h"
#include "shopeditor/PageGenerator.h"
#include "store/DialogExchange.h"
#include "store/RecordTable.h"
#include "store/MemberContext.h"

namespace {

class PageGeneratorTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        UserDataPath = dataPath("\\UserData\\demo");
    }

    void load(const QStringList& record)
    {
        EditData = MakeTable(2, record.size());
        EditData[0] = record;
    }

    QByteArray golden(const QString& name) const
    {
        return readFileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/tests/shopeditor/golden/") + name);
    }

    QByteArray workingPage() const { return readFileBytes(dataPath("\\UserData\\demo\\temp\\mbview.html")); }
};

// Body marks around a page, with the music region at its end.
QString page(const QString& body, bool musicMarks = true)
{
    return "<html><body><!--Body_Code_Star-->" + body +
           (musicMarks ? QStringLiteral("<!--Music_Code_Star--><!--Music_Code_End-->") : QString()) +
           "<!--Body_Code_End--></body></html>";
}

}  // namespace

TEST_F(PageGeneratorTest, DemoTemplatesMatchTheirGoldenFiles)
{
    const QStringList names = DemoTemplateNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString base = QFileInfo(name).completeBaseName();
        const QStringList record = LoadDemoTemplate(name);
        ASSERT_GT(record.size(), 30);
        load(record);

        const PageBuildResult first = BuildPageHtml(0);
        EXPECT_TRUE(first.pageWritten);
        EXPECT_EQ(first.code.toStdString(), golden(base + ".code.txt").toStdString());
        const QByteArray goldenPage = golden(base + ".mbview.html");
        ASSERT_FALSE(goldenPage.isEmpty());
        EXPECT_EQ(workingPage().toStdString(), goldenPage.toStdString());

        // Every build starts again from the marked page: the same output, and
        // the template untouched.
        const PageBuildResult second = BuildPageHtml(0);
        EXPECT_EQ(second.code, first.code);
        EXPECT_EQ(second.muteVisible, first.muteVisible);
        EXPECT_EQ(workingPage().toStdString(), goldenPage.toStdString());
        EXPECT_EQ(EditData.at(0), record);
    }
}

TEST_F(PageGeneratorTest, MuteButtonFollowsTheMusic)
{
    struct Case { const char* file; bool mute; };
    const Case cases[] = {
        {"custom-area-spring.txt", true},
        {"item-description-simple.txt", true},
        {"side-bar-simple.txt", false},
    };
    for (const Case& c : cases) {
        load(LoadDemoTemplate(QString::fromUtf8(c.file)));
        EXPECT_EQ(BuildPageHtml().muteVisible, c.mute) << c.file;
    }
}

TEST_F(PageGeneratorTest, MusicWithoutItsMarksGoesAtTheEndOfTheCopiedCode)
{
    const QString music = "1{,}3{,}http://m/a.mp3{,}";
    load(MakeRecord({{6, page("<p>x</p>", false)}, {8, "0,0,0,0"}, {25, music}}));
    const PageBuildResult r = BuildPageHtml();
    EXPECT_EQ(r.code, "<p>x</p><bgsound src=\"http://m/a.mp3\" loop=3>");
    EXPECT_TRUE(r.muteVisible);
    EXPECT_EQ(workingPage(), QByteArray("<html><body><p>x</p><bgsound src=\"http://m/a.mp3\" loop=3></body></html>"));

    // Neither music nor Body marks: the tag is dropped, the code is empty.
    load(MakeRecord({{6, "<html><p>x</p></html>"}, {8, "0,0,0,0"}, {25, music}}));
    const PageBuildResult none = BuildPageHtml();
    EXPECT_TRUE(none.code.isEmpty());
    EXPECT_TRUE(none.muteVisible);
    EXPECT_EQ(workingPage(), QByteArray("<html><p>x</p></html>"));
}

TEST_F(PageGeneratorTest, ItemRegionsReachTheCodeButNotTheWorkingPage)
{
    load(MakeRecord({{6, page("<!--BBText_Code_Star-->sample<!--BBText_Code_End-->|"
                              "<!--Notes_Code_Star-->notes<!--Notes_Code_End-->")},
                     {8, "0,0,0,0"}, {20, "1"}, {21, "<b>描述</b>"}, {22, "1"}, {23, ""}}));
    const PageBuildResult r = BuildPageHtml();
    EXPECT_EQ(r.code, QStringLiteral("<b>描述</b>|"));
    EXPECT_EQ(workingPage(), QByteArray("<html><body>sample|notes</body></html>"));
}

TEST_F(PageGeneratorTest, RegionsKeepTheTemplateWhenOffAndLinksOnlyWhenCounted)
{
    const QString body = "<!--IM_Code_Star-->im<!--IM_Code_End--><!--Link_Code0_Star-->ln<!--Link_Code0_End-->"
                         "<!--Pic_Code0_Star-->pic<!--Pic_Code0_End-->";
    QStringList f = MakeRecord({{6, page(body)}, {8, "1,0,0,0"}, {9, "1,100,20,1,1,"}, {30, "0,,,,,,1,1,"},
                                {31, "1,0,0,10,10,"}, {32, "{,}{,}"}, {35, "p.gif{,}{,}tip{,}"}});
    // The IM header is on but has no names or codes; the pictures field has no
    // picture; no link is counted: each region shows the template's content.
    // The link marks are not editing marks the copy removes.
    load(f);
    EXPECT_EQ(BuildPageHtml().code, "im<!--Link_Code0_Star-->ln<!--Link_Code0_End-->pic");

    f[8] = QStringLiteral("1,0,0,1");
    load(f);
    EXPECT_EQ(BuildPageHtml().code, "im<img src=\"p.gif\" alt=\"tip\" border=\"0\" />pic");
}

TEST_F(PageGeneratorTest, RegionsOutsideTheBodyShowOnlyOnTheWorkingPage)
{
    load(MakeRecord({{6, "<!--Txt_Code0_Star-->t<!--Txt_Code0_End--><!--Body_Code_Star-->b<!--Body_Code_End-->"},
                     {8, "0,1,0,0"}, {32, "标题"}}));
    const PageBuildResult r = BuildPageHtml();
    EXPECT_EQ(r.code, QStringLiteral("b"));
    EXPECT_EQ(workingPage(), CodePage::encode(QStringLiteral("标题b")));
}

TEST_F(PageGeneratorTest, LongPagesAreNotCutAt16Bits)
{
    const QString filler(40000, QLatin1Char('x'));
    load(MakeRecord({{6, page(filler + "<!--Txt_Code0_Star-->t<!--Txt_Code0_End-->" + filler)}, {8, "0,1,0,0"}, {32, "T"}}));
    const PageBuildResult r = BuildPageHtml();
    EXPECT_EQ(r.code, filler + "T" + filler);
    EXPECT_EQ(workingPage().size(), 26 + 2 * 40000 + 1);
}

TEST_F(PageGeneratorTest, MarksOfSlotsNotCountedStayUntilTheCountsChange)
{
    // The copy takes out the picture marks up to the count; later builds of
    // the same page with other counts follow them.
    const QString body = "<!--Pic_Code1_Star-->s<!--Pic_Code1_End-->";
    for (const char* counts : {"0,0,0,0", "1,0,0,0", "0,0,0,0"}) {
        load(MakeRecord({{6, page(body)}, {8, counts}}));
        const QString expected = QLatin1String(counts) == QLatin1String("1,0,0,0") ? QStringLiteral("s") : body;
        EXPECT_EQ(BuildPageHtml().code, expected) << counts;
    }
}

TEST_F(PageGeneratorTest, MarksJoinedByTakingOutOthersGoToo)
{
    // The empty music region's marks go, and the pieces around them join into
    // a picture mark, which goes as well, from the copy and the working page.
    load(MakeRecord({{6, page("<!--Pic_<!--Music_Code_Star--><!--Music_Code_End-->Code0_End-->x", false)}, {8, "1,0,0,0"}}));
    EXPECT_EQ(BuildPageHtml().code, QStringLiteral("x"));
    EXPECT_EQ(workingPage(), QByteArray("<html><body>x</body></html>"));
}

TEST_F(PageGeneratorTest, WorkingPageKeepsEveryCharacter)
{
    // Characters outside the basic plane, also where a long page is written in parts.
    const QString text = QString(65535, QLatin1Char('x')) + QStringLiteral("😀中") + QString(70000, QLatin1Char('y')) +
                         QStringLiteral("𠀀");
    ASSERT_TRUE(WriteWorkingPage(text));
    EXPECT_EQ(workingPage(), CodePage::encode(text));
    // The characters GBK lacks as references, which a browser reads as they were.
    EXPECT_EQ(CodePage::decode(workingPage()), QString(text)
                                                   .replace(QStringLiteral("😀"), QStringLiteral("&#x1F600;"))
                                                   .replace(QStringLiteral("𠀀"), QStringLiteral("&#x20000;")));
}

TEST_F(PageGeneratorTest, LongRandomPagesAreWrittenAsEncodedWhole)
{
    // Pages of several slices, with pairs, lone surrogate halves and Chinese
    // wherever the random draw puts them, slice boundaries included.
    std::mt19937 random(20261212);
    const char16_t pool[] = {u'a', u'<', u'\r', 0x4E2D, 0x9875, 0x00E9, 0xD83D, 0xDE00, 0xD840, 0xDC00, 0xFFFF};
    for (int round = 0; round < 4; ++round) {
        QString text(qsizetype(150000 + random() % 100000), Qt::Uninitialized);
        for (QChar& c : text)
            c = QChar(pool[random() % std::size(pool)]);
        SCOPED_TRACE(round);
        ASSERT_TRUE(WriteWorkingPage(text));
        EXPECT_EQ(workingPage(), CodePage::encode(text));
    }
}

TEST_F(PageGeneratorTest, CountsBeyondTheRecordEndWithIt)
{
    // Counts far beyond the fields present: the slots past the record have
    // nothing to show, and the build does not walk them.
    QStringList f = MakeRecord({{6, page("<!--Txt_Code0_Star-->t<!--Txt_Code0_End-->"
                                         "<!--Hot_Code_Star-->h<!--Hot_Code_End-->")},
                                {8, "0,1e300,99999999999,1e15"}, {12, "1,1,1,1,1,1e308,1,"}, {13, "p{,}"}, {32, "T"}}, 35);
    load(f);
    const PageBuildResult r = BuildPageHtml();
    EXPECT_TRUE(r.code.startsWith("T<table width=\"1000000000000000\""));
}

TEST_F(PageGeneratorTest, WorkingPageNeedsAMembersFolder)
{
    load(MakeRecord({{6, page("x")}, {8, "0,0,0,0"}}));
    UserDataPath.clear();
    const PageBuildResult r = BuildPageHtml();
    EXPECT_FALSE(r.pageWritten);
    EXPECT_EQ(r.code, QStringLiteral("x"));

    // A folder in the way of the page: reported, not a crash.
    UserDataPath = dataPath("\\UserData\\demo");
    writeFileBytes(dataPath("\\UserData\\demo\\temp"), "not a folder");
    EXPECT_FALSE(BuildPageHtml().pageWritten);
}

TEST_F(PageGeneratorTest, NoTemplateLoaded)
{
    ResetDialogExchange();
    const PageBuildResult r = BuildPageHtml();
    EXPECT_TRUE(r.code.isEmpty());
    EXPECT_FALSE(r.muteVisible);
}

TEST_F(PageGeneratorTest, ARegionHoldingOneBuiltInAnEarlierStepIsStillBuilt)
{
    struct Case {
        const char* what;
        QStringList record;
        QString code;
    };
    const QString link = "<a href=\"http://x\" target=\"_blank\"><img src=\"l.gif\" alt=\"tip\" border=\"0\" /></a>";
    const Case cases[] = {
        {"a text slot inside a link",
         MakeRecord({{6, "<!--Body_Code_Star--><!--Link_Code0_Star-->[<!--Txt_Code0_Star-->t<!--Txt_Code0_End-->]"
                         "<!--Link_Code0_End--><!--Body_Code_End-->"},
                     {8, "0,1,0,1"}, {32, "TEXT"}, {35, "l.gif{,}http://x{,}tip{,}"}}),
         link},
        {"the instant-messenger region inside the hot pictures",
         MakeRecord({{6, page("<!--Hot_Code_Star-->(<!--IM_Code_Star-->im<!--IM_Code_End-->)<!--Hot_Code_End-->", false)},
                     {8, "0,0,0,0"}, {9, "1,100,20,1,1,"}, {10, "溪信{,}"}, {11, "c{,}"},
                     {12, "1,,,1,1,50,60,"}, {13, "h.gif{,}"}}),
         "<table width=\"50\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r  <tr>\r"
         "    <td width=\"50\" height=\"60\" align=\"center\" valign=\"middle\">"
         "<img src=\"h.gif\" alt=\"\" border=\"0\" /></td>\r  </tr>\r</table>"},
        {"a picture slot inside the item description",
         MakeRecord({{6, page("<!--BBText_Code_Star-->(<!--Pic_Code0_Star-->p<!--Pic_Code0_End-->)<!--BBText_Code_End-->",
                              false)},
                     {8, "1,0,0,0"}, {20, "1"}, {21, "<p>desc</p>"}, {32, "p.gif{,}"}}),
         "<p>desc</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.record);
        EXPECT_EQ(BuildPageHtml().code.toStdString(), c.code.toStdString());
    }
}

TEST_F(PageGeneratorTest, AGridBeyondWhatTheTemplateCanHoldIsReportedAndKept)
{
    // A damaged record of 128 bytes that asks for 10^15 rows.
    const QString damaged = "</F>1,demo,190,1,</F></F></F></F></F><!--IM_Code_Star--><!--IM_Code_End--></F></F></F>"
                            "1,1,0,1e15</F>a</F></F><//R>Template<///T>";
    const Table t = ParseTable(QStringLiteral("Template"), damaged);
    ASSERT_FALSE(IsNullTable(t));
    EditData = t;
    const PageBuildResult r = BuildPageHtml();
    ASSERT_EQ(r.damage.size(), 1);
    EXPECT_TRUE(r.damage.first().startsWith("IM_Code:"));
    EXPECT_TRUE(r.pageWritten);
    EXPECT_EQ(workingPage(), QByteArray());

    // The region keeps the template's content; the sound one beside it is built.
    load(MakeRecord({{6, page("<!--IM_Code_Star-->im<!--IM_Code_End-->|<!--Hot_Code_Star-->h<!--Hot_Code_End-->")},
                     {8, "0,0,0,0"}, {9, "1,100,20,1,1,"}, {10, "溪信{,}"}, {11, "c{,}"},
                     {12, "1,,,2000,2000,1,1,"}, {13, "h.gif{,}"}}));
    const PageBuildResult kept = BuildPageHtml();
    EXPECT_TRUE(kept.code.startsWith("<table width=\"100\""));
    EXPECT_TRUE(kept.code.endsWith("</table>|h")) << kept.code.toStdString();
    ASSERT_EQ(kept.damage.size(), 1);
    EXPECT_TRUE(kept.damage.first().startsWith("Hot_Code:"));

    load(MakeRecord({{6, page("x")}, {8, "0,0,0,0"}}));
    EXPECT_TRUE(BuildPageHtml().damage.isEmpty());
}
