// The goods pages and the goods table of the goods editor and the
// recommended goods, without windows: golden files compared as the bytes the
// service receives, and the table rebuilt around one category.
#include <gtest/gtest.h>

#include <bit>

#include <QDateTime>
#include <functional>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "TestSupport.h"
#include "platform/text/CodePage.h"
#include "sitecontent/GoodsHtml.h"
#include "store/MemberContext.h"

namespace {

// Checks the goods list page, the recommended row, the goods table merge and the branch panel as
// plain functions, with no window involved. Small builders turn literal texts into slots, records
// and branches; those go through the code under test, and the result is compared with a golden
// file, a literal or a rule such as a fixed pixel height. Golden comparisons run on the encoded
// bytes, and most page tests also parse the page as XML to catch broken markup. The fixture swaps
// the global ServiceDomain for the length of each test, so expected addresses can be written out
// in full.
class GoodsHtmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ServiceDomain is global, so the old value is kept here and put back in TearDown;
        // otherwise tests that run later in the same process would build their addresses on the
        // test domain.
        saved = ServiceDomain;
        ServiceDomain = QStringLiteral(".example.test");
    }
    void TearDown() override { ServiceDomain = saved; }
    QString saved;
};

// The path holds Chinese characters on purpose, so the golden comparisons also cover how an
// address outside ASCII is encoded.
const QString kPicture = QStringLiteral("http://img1.example.test/space/f/dadivir商品/g.jpg");

// The three addresses are passed in the order of the link choices: choice 0 goes with tb, 1 with
// pp and 2 with ya. A choice of -1 stands for nothing selected.
GoodsSlotTexts slotOf(QString picture, QString name, QString price, int choice, QString tb, QString pp, QString ya)
{
    GoodsSlotTexts s;
    s.picture = picture;
    s.name = name;
    s.price = price;
    s.linkChoice = choice;
    s.linkChoiceText = GoodsLinkChoices().value(choice);
    s.taobao = tb;
    s.paipai = pp;
    s.youa = ya;
    return s;
}

// Pads the list to count: value(i) past the end gives a default slot, so five slots with a count
// of 12 yield five filled fragments and seven made from empty slots, and an empty list yields
// twelve empty ones.
QList<GoodsFragments> fragmentsOf(const QList<GoodsSlotTexts>& slots, int count)
{
    QList<GoodsFragments> out;
    for (int i = 0; i < count; ++i)
        out << MakeGoodsFragments(slots.value(i));
    return out;
}

// A page with every tag closed reads as XML once its entities are XML's (an
// address keeps its bare "&" separators, which HTML readers take).
void expectWellFormed(const QString& page)
{
    QString xml = page;
    xml.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#160;"));
    // The lookahead spares the entities XML can read, including the &#160; just put in, and
    // escapes every other ampersand: "?a=1&b=2" becomes "?a=1&amp;b=2", while "&lt;" stays as it
    // is.
    xml.replace(QRegularExpression(QStringLiteral("&(?!amp;|lt;|gt;|quot;|#160;)")), QStringLiteral("&amp;"));
    QXmlStreamReader reader(xml);
    // atEnd() also turns true on an error, so the loop stops at the first unclosed or misnested
    // tag and the check below reports it.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

}  // namespace

TEST_F(GoodsHtmlTest, GoodsListsMatchTheirGoldenFiles)
{
    // Covers, in order, a complete slot, a choice whose own address is empty while another is
    // filled, a name without a picture, a picture without a price, and markup characters in both
    // the name and the address.
    const QList<GoodsSlotTexts> mixed = {
        slotOf(kPicture, "红茶", "12.50", 0, "http://t.example.test/1", "", ""),
        slotOf(kPicture, "绿茶", "8", 1, "http://t.example.test/2", "", ""),
        slotOf("", "只有名字", "5.00", 0, "", "", ""),
        slotOf(kPicture, "无价", "", 2, "", "", "http://y.example.test/3"),
        slotOf("", "A<B&C", "1", 0, "http://t.example.test/?a=\"x\"&b", "", ""),
    };
    const struct {
        const char* golden;
        QList<GoodsSlotTexts> slots;
        QString more;
    } cases[] = {
        {"golden/goods-list-empty.html", {}, QString()},
        {"golden/goods-list-mixed.html", mixed, "  http://shop.example.test/more  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const QByteArray golden = readFileBytes(QStringLiteral(VELMORA_TEST_DIR "/") + QString::fromUtf8(c.golden));
        // A golden file that is missing or empty stops the test here, instead of showing up as a
        // confusing byte mismatch.
        ASSERT_FALSE(golden.isEmpty());
        const QString page = GoodsListHtml(fragmentsOf(c.slots, 12), MoreGoodsButton(c.more));
        EXPECT_EQ(CodePage::encode(page), golden);
        // The row count is the same for no goods and for five, so the table's shape must not
        // depend on how many slots are filled.
        EXPECT_EQ(page.count(QStringLiteral("<tr>")), 20);
        // Lines are separated by a bare carriage return, and none may follow the last line.
        EXPECT_FALSE(page.endsWith(QLatin1Char('\r')));
        expectWellFormed(page);
    }
    // Without the button the closing cell stays, empty.
    EXPECT_TRUE(GoodsListHtml(fragmentsOf({}, 12), MoreGoodsButton("   "))
                    .contains("\r    <td align=\"center\" valign=\"middle\"></td>\r    <td></td>\r  </tr>\r</table>"));
}

TEST_F(GoodsHtmlTest, TheRecommendedRowMatchesItsGoldenFile)
{
    // Five slots fill the row exactly: linked picture, name only, picture only, nothing at all,
    // and a picture whose chosen address is empty.
    const QList<GoodsSlotTexts> slots = {
        slotOf(kPicture, "红茶", "12.50", 1, "", "http://p.example.test/1", ""),
        slotOf("", "只有名字", "3", 0, "", "", ""),
        slotOf(kPicture, "", "", 0, "", "", ""),
        slotOf("", "", "", 0, "", "", ""),
        slotOf(kPicture, "绿茶", "9.90", 1, "", "", ""),
    };
    const QByteArray golden = readFileBytes(TEST_FILE("golden/recommended-row.html"));
    ASSERT_FALSE(golden.isEmpty());
    const QString page = RecommendedGoodsHtml(fragmentsOf(slots, 5));
    EXPECT_EQ(CodePage::encode(page), golden);
    // The empty slot still has its three separators.
    EXPECT_TRUE(page.contains(" <td align=\"center\" valign=\"middle\">&nbsp;&nbsp;&nbsp;</td>"));
    expectWellFormed(page);
}

TEST_F(GoodsHtmlTest, FragmentsFollowTheLinkChoiceAndWhatTheSlotHolds)
{
    const QString S = QStringLiteral("http://static.example.test");
    const struct {
        const char* what;
        GoodsSlotTexts slot;
        bool pic, linkedPic, name, price, buttons;
        QString alt;
    } cases[] = {
        {"picture and link", slotOf(kPicture, "n", "1", 2, "", "", "http://y/"), true, true, true, true, true,
         "有啊购买链接"},
        {"choice on an empty box", slotOf(kPicture, "n", "1", 1, "http://t/", "", ""), true, false, true, true, true,
         ""},
        {"no choice at all", slotOf(kPicture, "n", "1", -1, "http://t/", "", ""), true, false, true, true, true, ""},
        {"name only", slotOf("", "n", "1", 0, "", "", ""), false, false, true, true, true, ""},
        {"picture without price", slotOf(kPicture, "", "", 0, "", "", ""), true, false, false, false, true, ""},
        {"neither picture nor name", slotOf("", "", "7", 0, "http://t/", "", ""), false, false, false, false, false,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GoodsFragments f = MakeGoodsFragments(c.slot);
        EXPECT_EQ(!f.pic.isEmpty(), c.pic);
        // The picture is linked only when the chosen box itself holds an address. With choice 1
        // and only the first address filled it stays a bare picture; there is no fallback to
        // another box.
        EXPECT_EQ(f.pic.startsWith("<a href="), c.linkedPic);
        // The alternative text is the label of the chosen link when the picture is linked and
        // empty otherwise, and it can only be looked for when there is a picture.
        if (c.pic)
            EXPECT_TRUE(f.pic.contains(" alt=\"" + c.alt + "\" ")) << f.pic.toStdString();
        EXPECT_EQ(!f.name.isEmpty(), c.name);
        EXPECT_EQ(!f.price.isEmpty(), c.price);
        // A picture or a name is enough to bring the buttons. A slot with neither gets nothing,
        // even when its price and an address are filled in.
        EXPECT_EQ(!f.buy.isEmpty(), c.buttons);
        EXPECT_EQ(!f.tb.isEmpty() && !f.pp.isEmpty() && !f.ya.isEmpty(), c.buttons);
    }
    // Empty addresses lead to the placeholder pages of the stock host.
    const GoodsFragments placeholders = MakeGoodsFragments(slotOf("", "n", "", 0, "", "", ""));
    EXPECT_TRUE(placeholders.tb.startsWith("<a href=\"" + S + "/noshelftaobao.html\""));
    EXPECT_TRUE(placeholders.pp.startsWith("<a href=\"" + S + "/noshelfpaipai.html\""));
    EXPECT_TRUE(placeholders.ya.startsWith("<a href=\"" + S + "/noshelfyoua.html\""));
}

TEST_F(GoodsHtmlTest, ScriptLinksAreRefusedNamingTheSlot)
{
    // The slot index counts from zero but the message counts from one, so 4 is reported as 5. The
    // leading blank and mixed case must not hide the script scheme, and the valid first address
    // must not end the search early.
    EXPECT_EQ(ScriptLinkRefusal("商品", 4, slotOf("", "", "", 0, "http://t/", " JavaScript:alert(1)", "")),
              QStringLiteral("商品5 的拍拍购买链接不能是脚本，请改为网页地址。"));
    EXPECT_EQ(ScriptLinkRefusal("推荐商品", 0, slotOf("", "", "", 0, "", "", "data:text/html,x")),
              QStringLiteral("推荐商品1 的有啊购买链接不能是脚本，请改为网页地址。"));
    // Only the start of an address decides. The same word inside a query is harmless text, and an
    // empty string means no refusal.
    EXPECT_EQ(ScriptLinkRefusal("商品", 0, slotOf("", "", "", 0, "http://t/?javascript:", "", "")), QString());
}

namespace {

// Field 0 is the name and field 7 the category, so width must be at least 8. Field 10 gets a value
// derived from the name, which lets a test see whether the merge carried it along.
QStringList goodsRecord(const QString& name, const QString& category, qsizetype width = 11)
{
    QStringList r(width);
    r[0] = name;
    r[7] = category;
    if (width > 10)
        r[10] = name + QStringLiteral(".carried");
    return r;
}

Table twelveFor(const QString& category, const QString& prefix)
{
    Table rows;
    for (int i = 0; i < 12; ++i)
        rows << goodsRecord(prefix + QString::number(i), category);
    return rows;
}

QStringList namesOf(const Table& t)
{
    QStringList names;
    for (const QStringList& r : t)
        names << r.value(0);
    return names;
}

}  // namespace

// Expected order after a merge: records of other categories in their old order, then the twelve
// new rows, then old records of this category from the thirteenth on, then one blank record.
TEST_F(GoodsHtmlTest, TheMergeKeepsOtherCategoriesAndGoodsBeyondTheTwelve)
{
    const Table rows = twelveFor("茶", "新");
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("新%1").arg(i);

    // Fourteen old goods against twelve slots: 旧0 to 旧11 give way to the new rows, while 旧12 and
    // 旧13 must survive behind them. The neighbours a and b show that goods on either side of the
    // category move to the front.
    Table fourteen;
    fourteen << goodsRecord("a", "酒");
    for (int i = 0; i < 14; ++i)
        fourteen << goodsRecord(QStringLiteral("旧%1").arg(i), "茶");
    fourteen << goodsRecord("b", "酒") << QStringList(11);

    const struct {
        const char* what;
        Table all;
        QStringList names;
    } cases[] = {
        {"a site without goods", {QStringList(11), QStringList(11)}, twelve + QStringList{""}},
        {"one goods of another category",
         {goodsRecord("a", "酒"), QStringList(11)},
         QStringList{"a"} + twelve + QStringList{""}},
        {"one goods of this category", {goodsRecord("旧", "茶"), QStringList(11)}, twelve + QStringList{""}},
        {"others in front, one without a category kept, an empty record dropped",
         {goodsRecord("x", ""), QStringList(11), goodsRecord("旧", "茶"), goodsRecord("a", "酒"), goodsRecord("b", "米"),
          QStringList(11)},
         QStringList{"x", "a", "b"} + twelve + QStringList{""}},
        {"fourteen of the category", fourteen,
         QStringList{"a", "b"} + twelve + QStringList{"旧12", "旧13", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Table merged = MergeCategoryGoods(c.all, "茶", rows);
        EXPECT_EQ(namesOf(merged), c.names);
        for (const QStringList& r : merged)
            EXPECT_EQ(r.size(), 11);
        // The table must end in a blank record of full width, whether or not blank records also
        // stood in the middle of the input.
        EXPECT_EQ(merged.last(), QStringList(11));
    }
    // Fields the client never writes are carried.
    const Table merged = MergeCategoryGoods({goodsRecord("a", "酒"), QStringList(11)}, "茶", rows);
    EXPECT_EQ(merged[0][10], QStringLiteral("a.carried"));
    EXPECT_EQ(merged[1][10], QStringLiteral("新0.carried"));
}

TEST_F(GoodsHtmlTest, UploadNamesCarryCategorySlotClockAndRandom)
{
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 2));
    // The digits after the slot are year, month, day, hour, minute and second at two digits each,
    // then the random number: 260307, 090502, 1234. Without the padding, different moments could
    // give the same name.
    EXPECT_EQ(GoodsUploadFileName(2, 5, at, 1234), QStringLiteral("goodspic_2_5_2603070905021234"));
    EXPECT_EQ(GoodsUploadFileName(0, 11, QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59)), 9999),
              QStringLiteral("goodspic_0_11_0912312359599999"));
}

#include "sitecontent/BranchPanel.h"

namespace {

// Builds a branch as it looks before any edit: the delete flag is "0", and the chosen file and
// material picture stay empty.
BranchTexts branchOf(QString banner, QString link, QString name, QString kind, QString contact, QString code)
{
    BranchTexts b;
    b.banner = banner;
    b.link = link;
    b.name = name;
    b.kind = kind;
    b.contact = contact;
    b.code = code;
    b.deleteFlag = QStringLiteral("0");
    return b;
}

// Between them the four branches cover a missing link, a missing banner, a name of blanks only,
// and a messenger code on the third alone. Tests that edit them work on a copy.
const QList<BranchTexts> kBranches = {
    branchOf("http://img1.example.test/space/f/dadivir/shoppic0.gif", "http://shop1.example.test/", "青禾分店", "鹊语",
             "小店主", ""),
    branchOf("http://img1.example.test/space/f/dadivir/shoppic1.jpg", "", "云杉分店", "溪信", "", ""),
    branchOf("", "http://shop3.example.test/", "  ", "松声", "hi3",
             "<a href=\"http://chata.example.test/3\"><img src=\"http://chata.example.test/3.gif\" /></a>"),
    branchOf("", "", "白桦分店", "鹊语", "", ""),
};

TEST_F(GoodsHtmlTest, TheBranchPanelMatchesItsGoldenFile)
{
    const QByteArray golden = readFileBytes(TEST_FILE("golden/branch-panel.html"));
    ASSERT_FALSE(golden.isEmpty());
    const QString page = BranchPanelHtml(kBranches);
    EXPECT_EQ(CodePage::encode(page), golden);
    // 8 + 50 + four times 50 + 25 + 25 + 10: the area's 498 pixels.
    int height = 0;
    // A cell counts only when height is its first attribute and holds plain digits, so the sum
    // depends on the panel writing its row cells that way.
    const QRegularExpression rows(QStringLiteral("<td height=\"(\\d+)\""));
    for (auto it = rows.globalMatch(page); it.hasNext();)
        height += it.next().captured(1).toInt();
    EXPECT_EQ(height, 498);
    expectWellFormed(page);
}

// Whichever branches hold a code, the boxes take their room from the
// panel's empty rows: the rows still add up to the area's 498 pixels.
TEST_F(GoodsHtmlTest, TheCodesBoxesKeepThePanelsHeight)
{
    // The pattern accepts a minus sign so that a negative height is caught by the check below
    // instead of being silently left out of the sum.
    const QRegularExpression rows(QStringLiteral("<td height=\"(-?\\d+)\""));
    // Each of the low four bits says whether that branch holds a code, so 0 to 15 covers every
    // combination. For example, 5 is binary 0101: branches 0 and 2 hold one, and two box cells are
    // expected.
    for (int held = 0; held < 16; ++held) {
        SCOPED_TRACE(held);
        QList<BranchTexts> b = kBranches;
        for (int i = 0; i < 4; ++i)
            b[i].code = held & (1 << i) ? QStringLiteral("<b>客服</b>") : QString();
        const QString page = BranchPanelHtml(b);
        int height = 0;
        for (auto it = rows.globalMatch(page); it.hasNext();) {
            const int row = it.next().captured(1).toInt();
            EXPECT_GE(row, 0);
            height += row;
        }
        EXPECT_EQ(height, 498);
        // This works only while no other row of the panel has the same height as a code box.
        EXPECT_EQ(page.count(QStringLiteral("<td height=\"%1\"").arg(kImCodeBoxHeight)), std::popcount(unsigned(held)));
    }
}

TEST_F(GoodsHtmlTest, BranchTextsCannotBreakThePanel)
{
    // The name, link and contact are plain text, unlike the code, which may keep markup. The tags
    // searched for below must therefore not occur in the codes of kBranches.
    QList<BranchTexts> b = kBranches;
    b[0].name = QStringLiteral("A\"<b>");
    b[0].link = QStringLiteral("http://x.example.test/?q=\"><script>");
    b[1].contact = QStringLiteral("<i>me</i>");
    const QString page = BranchPanelHtml(b);
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<i>")));
    expectWellFormed(page);
}

TEST_F(GoodsHtmlTest, TheMessengerCodeKeepsItsButtonAndLosesWhatRuns)
{
    // The cases cover a script address, a script element, an event attribute and a frame. They
    // also show the repair of markup: the picture is closed with a slash and the open bold tag
    // gets its end tag.
    const struct {
        const char* code;
        const char* cell;  // the code's cell as published
    } cases[] = {
        {"<a href=\"javascript:alert(1)\">客服</a><script>alert(2)</script>", "<a>客服</a>"},
        {"<a href=\"http://chata.example.test/message?uin=1\" onclick=\"alert(1)\"><img src=\"http://chata.example.test/1.gif\">"
         "</a>",
         "<a href=\"http://chata.example.test/message?uin=1\"><img src=\"http://chata.example.test/1.gif\" /></a>"},
        {"<iframe src=\"http://x.example.test/\"></iframe><b>在线", "<b>在线</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QList<BranchTexts> b = kBranches;
        b[2].code = QString::fromUtf8(c.code);
        const QString page = BranchPanelHtml(b);
        // The expected text is wrapped by MessengerCodeBox itself, so this test fixes what the
        // filter leaves and where it lands, not the markup of the box.
        EXPECT_TRUE(page.contains(QStringLiteral("valign=\"bottom\">") + MessengerCodeBox(QString::fromUtf8(c.cell)) +
                                  QStringLiteral("</td>")))
            << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("alert")));
        expectWellFormed(page);
    }
}

TEST_F(GoodsHtmlTest, TheBranchChangeTestStopsAtAnyDifference)
{
    // Stored records hold name, banner, link, a "1", kind, contact and code, in that order. Four
    // are filled and the fifth stays blank, which must not count as a difference.
    Table stored(5, QStringList(7));
    for (int i = 0; i < 4; ++i)
        stored[i] = {kBranches[i].name, kBranches[i].banner, kBranches[i].link, "1", kBranches[i].kind,
                     kBranches[i].contact, kBranches[i].code};
    EXPECT_FALSE(BranchesChanged(kBranches, stored));
    const struct {
        const char* what;
        std::function<void(BranchTexts&)> edit;
        bool changed;
    } cases[] = {
        {"blanks around the link", [](BranchTexts& b) { b.link = "  " + b.link + " "; }, false},
        {"a blank after the name", [](BranchTexts& b) { b.name += " "; }, true},
        {"a material picture", [](BranchTexts& b) { b.material = "http://sc/1.gif"; }, true},
        {"a deleted banner", [](BranchTexts& b) { b.deleteFlag = "1"; }, true},
        {"a chosen file", [](BranchTexts& b) { b.pathBox = "/p/a.jpg"; }, true},
        {"another messenger kind", [](BranchTexts& b) { b.kind = "溪信"; }, true},
        {"another code", [](BranchTexts& b) { b.code = "x"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<BranchTexts> edited = kBranches;
        // The edit goes to the last branch, so a comparison that looked only at the first ones
        // would miss it. Its link is empty, so the blanks case also shows that a link of blanks
        // equals none, while a name is compared exactly.
        c.edit(edited[3]);
        EXPECT_EQ(BranchesChanged(edited, stored), c.changed);
    }
}

}  // namespace

TEST_F(GoodsHtmlTest, TheMoreGoodsLinkIsReadBackAsTyped)
{
    // The second link already contains entities as typed text. It comes back unchanged only if
    // writing escapes its ampersands and reading undoes exactly one level.
    for (const QString& link : {QStringLiteral("http://shop.example.test/more?a=1&b=\"2\""),
                               QStringLiteral("http://shop.example.test/more?a=&amp;&lt;b&gt;#c"), QString()}) {
        SCOPED_TRACE(link.toStdString());
        const QString list = GoodsListHtml({}, MoreGoodsButton(link));
        EXPECT_EQ(MoreGoodsLinkOf(list), link);
    }
    EXPECT_EQ(MoreGoodsLinkOf(QString()), QString());
}
