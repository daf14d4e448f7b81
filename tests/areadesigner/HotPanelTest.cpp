// The hot-attention panel without widgets: the panel against hand-written
// pages, its markup read back by an XML reader, the test whether the dialog
// has anything to publish, the slot addresses and a short stored table.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <functional>

#include "PageAddresses.h"
#include "TestSupport.h"
#include "areadesigner/HotPanel.h"
#include "platform/text/CodePage.h"
#include "store/MemberContext.h"

namespace {

const QString kPictureFolder = QStringLiteral("http://img.example.test/space/m1/dadivir热点关注/");

class HotPanelRulesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ServiceDomain = QStringLiteral(".example.test");
        LoginInfo = QStringList(20, QString());
        LoginInfo[6] = QStringLiteral("www");
        LoginInfo[10] = QStringLiteral("m1");
    }
};

// Fifteen cells: slot 0 a picture in its link, slot 1 a picture without,
// slot 2 a link and tip without a picture, slot 7 a tip that needs escaping.
QStringList SampleCells()
{
    QStringList cells;
    for (int i = 0; i < kHotSlots; ++i)
        cells << HotCellHtml(QString(), QString(), QString());
    cells[0] = HotCellHtml(kPictureFolder + "hotpic0.jpg", QStringLiteral("http://shop.example.test/a?x=1&y=2"),
                           QStringLiteral("新品上架"));
    cells[1] = HotCellHtml(kPictureFolder + "hotpic1.gif", QString(), QString());
    cells[2] = HotCellHtml(QString(), QStringLiteral("http://shop.example.test/"), QStringLiteral("无图"));
    cells[7] = HotCellHtml(kPictureFolder + "hotpic7.png", QString(), QStringLiteral("say \"hi\" <b>"));
    return cells;
}

TEST_F(HotPanelRulesTest, PanelMatchesTheHandWrittenPagesInTheCodePage)
{
    EXPECT_EQ(CodePage::encode(HotPanelHtml(QStringLiteral("热点关注"), {})),
              readFileBytes(TEST_FILE("golden/hot-empty.html")));
    EXPECT_EQ(CodePage::encode(HotPanelHtml(QStringLiteral("本周 <热卖> & 推荐"), SampleCells())),
              readFileBytes(TEST_FILE("golden/hot-cells.html")));
}

TEST_F(HotPanelRulesTest, XmlReaderGetsTheTypedTextsBackFromThePanel)
{
    const QString title = QStringLiteral("a & <b> \"c\"");
    QStringList cells(kHotSlots);
    cells[3] = HotCellHtml(kPictureFolder + "hotpic3.jpg", QStringLiteral("http://s.example.test/?q=\"x\"&r=<1>"),
                           QStringLiteral("tip \"quoted\" <tag>"));
    // The reader wants entities it knows: the page uses only &quot; &lt;
    // &gt; &amp;, and "&" in a link stays as typed, so it is read here as
    // written once more.
    QString page = HotPanelHtml(title, cells);
    page.replace(QStringLiteral("&r="), QStringLiteral("&amp;r="));
    QXmlStreamReader xml(page);
    QStringList alts, hrefs, spans, imgs;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("img"))
            alts << xml.attributes().value("alt").toString();
        else if (xml.name() == QLatin1String("a"))
            hrefs << xml.attributes().value("href").toString();
        else if (xml.name() == QLatin1String("SPAN"))
            spans << xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(alts, QStringList{QStringLiteral("tip \"quoted\" <tag>")});
    EXPECT_EQ(hrefs, QStringList{QStringLiteral("http://s.example.test/?q=\"x\"&r=<1>")});
    EXPECT_EQ(spans, QStringList{title});
}

TEST_F(HotPanelRulesTest, ChangeTestComparesLinksAndTipsTrimmedAndTheTitleAsItStands)
{
    Table stored = MakeTable(kHotRecords, kHotFields);
    stored[0][0] = QStringLiteral("热点关注");
    stored[3][1] = QStringLiteral("http://a.example.test/");
    stored[3][2] = QStringLiteral("tip");
    const auto unchanged = [&] {
        QList<HotSlotState> slots(kHotSlots);
        slots[2].link = stored[3][1];
        slots[2].tip = stored[3][2];
        return slots;
    };
    const struct {
        const char* what;
        std::function<void(QList<HotSlotState>&, QString&)> edit;
        bool changed;
    } cases[] = {
        {"nothing", [](auto&, auto&) {}, false},
        {"link trailing blanks", [](auto& s, auto&) { s[2].link += "  "; }, false},
        {"tip leading blank", [](auto& s, auto&) { s[2].tip.prepend(' '); }, false},
        {"title trailing blank", [](auto&, auto& t) { t += ' '; }, true},
        {"link case", [](auto& s, auto&) { s[2].link = "HTTP://a.example.test/"; }, true},
        {"tip in another slot", [](auto& s, auto&) { s[14].tip = "x"; }, true},
        {"tip removed", [](auto& s, auto&) { s[2].tip.clear(); }, true},
        {"chosen picture", [](auto& s, auto&) { s[9].chosen = "/tmp/a.jpg"; }, true},
        {"pending upload only", [](auto& s, auto&) { s[5].pending = "/tmp/a.jpg"; }, true},
        {"deleted picture", [](auto& s, auto&) { s[0].deleted = "1"; }, true},
        {"delete flag reset", [](auto& s, auto&) { s[0].deleted = "0"; }, false},
    };
    for (const auto& c : cases) {
        QList<HotSlotState> slots = unchanged();
        QString title = stored[0][0];
        c.edit(slots, title);
        EXPECT_EQ(HotPanelChanged(stored, slots, title), c.changed) << c.what;
    }
}

TEST_F(HotPanelRulesTest, ShortStoredTableReadsEmptyAndGrowsKeepingItsValues)
{
    Table stored{{QStringLiteral("标题")}, {QStringLiteral("pic"), QStringLiteral("link")}};
    EXPECT_EQ(HotField(stored, 1, 1), QStringLiteral("link"));
    EXPECT_EQ(HotField(stored, 1, 2), QString());
    EXPECT_EQ(HotField(stored, 15, 0), QString());
    // Typed into slots the table lacks: a change, not a read past it.
    QList<HotSlotState> slots(kHotSlots);
    slots[0].link = QStringLiteral("link");
    EXPECT_FALSE(HotPanelChanged(stored, slots, QStringLiteral("标题")));
    slots[14].tip = QStringLiteral("t");
    EXPECT_TRUE(HotPanelChanged(stored, slots, QStringLiteral("标题")));

    GrowHotTable(stored);
    ASSERT_EQ(stored.size(), kHotRecords);
    for (const QStringList& r : stored)
        EXPECT_EQ(r.size(), kHotFields);
    EXPECT_EQ(stored[0][0], QStringLiteral("标题"));
    EXPECT_EQ(stored[1][1], QStringLiteral("link"));
}

TEST_F(HotPanelRulesTest, SlotPictureAddressTakesTheLowerCaseExtension)
{
    const struct {
        int slot;
        const char* local;
        const char* name;
    } cases[] = {
        {0, "/home/m/x.JPG", "hotpic0.jpg"},
        {2, "/home/m/a.b.Gif", "hotpic2.gif"},
        {14, "/home/m/p.png", "hotpic14.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HotPictureAddress(c.slot, QString::fromUtf8(c.local)), kPictureFolder + QLatin1String(c.name))
            << c.local;
    EXPECT_EQ(HotUploadName(2), QStringLiteral("hotpic2"));
    EXPECT_EQ(HotUploadMemo(2), QStringLiteral("热点关注2"));
}

TEST_F(HotPanelRulesTest, ScriptLinksAreRefusedNamingTheirSlot)
{
    QList<HotSlotState> slots(kHotSlots);
    slots[0].link = QStringLiteral("http://a.example.test/?javascript:x");
    EXPECT_EQ(HotScriptLinkRefusal(slots), QString());
    for (const char* link : {"javascript:alert(1)", " JavaScript:alert(1)", "vbscript:x", "data:text/html,x"}) {
        slots[4].link = QString::fromUtf8(link);
        EXPECT_EQ(HotScriptLinkRefusal(slots), QStringLiteral("关注 5 的链接不能是脚本，请改为网页地址。")) << link;
    }
}

// Pictures and links of the stored table come from the service: one that
// would run script is none in the panel, and a quote cannot end the picture's
// attribute.
TEST_F(HotPanelRulesTest, ScriptPicturesAndLinksAreNoneInThePanel)
{
    const QString picture = kPictureFolder + "hotpic0.jpg";
    // A picture whose quote would end its attribute, then the web address and the scripts.
    QStringList values = AddressesToWrite(QStringLiteral("http://ok.example.test/a?x=1&y=2"));
    values.prepend(QStringLiteral("http://ok.example.test/a.jpg\" onerror=\"alert(1)"));
    QList<WrittenPage> written;
    for (const QString& value : values) {
        const QStringList cells{HotCellHtml(value, QString(), QString()), HotCellHtml(picture, value, QString())};
        written.append({value.toStdString(), HotPanelHtml(QStringLiteral("热点关注"), cells),
                        value.startsWith(QStringLiteral("http:")) ? value : QString()});
    }
    ExpectNoScriptAddresses(written);
}

}  // namespace
