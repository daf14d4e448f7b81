// The designer's rules without a window: position codes, the style both
// ways, text and links, the offer per area, the preview layout, the advert
// address and the upload rows of an apply.
#include <gtest/gtest.h>

#include "areadesigner/AreaDesign.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

// Decodes a literal as UTF-8, so that the Chinese names in the tables below compare as text and
// not as single bytes; plain ASCII passes through unchanged.
QString u8(const char* s) { return QString::fromUtf8(s); }

// The digit for the centre is "1" although the centre is index 0, so list index and stored digit
// differ for 0 and 1 and agree for 2. Passing an index off as its digit would swap centred and the
// second entry.
TEST(AreaDesignCodes, AlignCodeMapsTheCentreFirstBothWays)
{
    // An index outside the list, here -1 and 3, falls back to the centre's digit "1", so composing
    // a code yields a digit for these too.
    const struct { int index; const char* digit; } cases[] = {
        {0, "1"}, {1, "0"}, {2, "2"}, {-1, "1"}, {3, "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(AlignCode(c.index), c.digit) << c.index;
    EXPECT_EQ(AlignIndex(u'1'), 0);
    EXPECT_EQ(AlignIndex(u'0'), 1);
    EXPECT_EQ(AlignIndex(u'2'), 2);
    // The way back has no such fallback: an unknown digit gives no index, and the caller has to
    // handle nullopt.
    EXPECT_EQ(AlignIndex(u'5'), std::nullopt);
}

// The last character gives the horizontal place and the one before it the vertical, so "102" reads
// as vertical 1 (digit 0) and horizontal 2 (digit 2). The rows fit a Flash mode taken from the
// second character, "0" for transparent and "1" for not, once there are three characters. The
// parts are read apart: "10x9" has no usable position but still has its mode.
TEST(AreaDesignCodes, AreaCodeIsReadFromItsEndAndTheFlashModeFromThreeCharacters)
{
    const struct {
        const char* code;
        std::optional<int> vertical, horizontal;
        std::optional<bool> transparent;
    } cases[] = {
        {"1022", 2, 2, true},
        {"1011", 0, 0, true},
        {"1111", 0, 0, false},
        {"11", 0, 0, std::nullopt},
        {"102", 1, 2, true},
        {"1", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"10x9", std::nullopt, std::nullopt, true},
    };
    // The optionals are compared whole, so a part that cannot be read must come back as nullopt
    // and not as index 0, which would pass for centred.
    for (const auto& c : cases) {
        const AreaCodeReading r = ReadAreaCode(c.code);
        EXPECT_EQ(r.vertical, c.vertical) << c.code;
        EXPECT_EQ(r.horizontal, c.horizontal) << c.code;
        EXPECT_EQ(r.transparent, c.transparent) << c.code;
    }
    // Composing writes a leading "1", the mode digit, then vertical before horizontal: transparent
    // with indexes 1 and 2 gives "1", "0", "0", "2". Two indexes of -1 end in "11", both centred.
    const struct { bool transparent; int v, h; const char* code; } composed[] = {
        {true, 1, 2, "1002"}, {true, 0, 0, "1011"}, {false, 0, 0, "1111"}, {false, -1, -1, "1111"}};
    for (const auto& c : composed)
        EXPECT_EQ(ComposeAreaCode(c.transparent, c.v, c.h), c.code);
    // The extension is compared without regard to case, as member files come with either.
    EXPECT_TRUE(IsFlashFile("a/movie.SWF"));
    EXPECT_FALSE(IsFlashFile("pic.jpg"));
}

// Reading yields 15 fields whatever the length of the stored value. A wholly empty style puts the
// text above the foreground (layer "2"), while a style with only its first field empty gets layer
// "1". Empty colours become white on red when the art field (index 10) is set, as in the third
// row; without it the text is black and the back colour stays empty. The last two fields come back
// empty even where the value holds "junk,more".
TEST(AreaDesignStyle, FieldsTakeTheirDefaultsByHowTheStyleIsEmpty)
{
    const struct {
        const char* style;
        QStringList expected;
    } cases[] = {
        {"", {"2", "11", "0/0/0/0/", "12", u8("宋体"), "#000000", "", "", "", "", "0", "0", "0", "", ""}},
        {",02,5//3/,,,,,,,,,,,,,,,,",
         {"1", "02", "5//3/", "12", u8("宋体"), "#000000", "", "", "", "", "0", "0", "0", "", ""}},
        {"2,11,0/0/0/0/,16,Nope,,,2,1,1,1,3,4,,,,,,",
         {"2", "11", "0/0/0/0/", "16", "Nope", "#FFFFFF", "#FF0000", "2", "1", "1", "1", "3", "4", "", ""}},
        {"1,11,0/0/0/0/,12,A,#00FF00,,0,0,0,0,0,0,junk,more",
         {"1", "11", "0/0/0/0/", "12", "A", "#00FF00", "", "0", "0", "0", "0", "0", "0", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadStyleFields(u8(c.style)), c.expected) << c.style;
}

// The four numbers are top, bottom, left and right. An empty piece and a missing one both become
// "0": "5//3/" has gaps at bottom and right, and "1/2" stops after the second.
TEST(AreaDesignStyle, MarginFieldFillsEmptyNumbersWithZero)
{
    EXPECT_EQ(MarginBoxes("5//3/"), QStringList({"5", "0", "3", "0"}));
    EXPECT_EQ(MarginBoxes("1/2"), QStringList({"1", "2", "0", "0"}));
    EXPECT_EQ(MarginBoxes(""), QStringList({"0", "0", "0", "0"}));
}

// Composes a style from control states, checks the exact text, then carries it through the readers
// and back. A writer and a reader that disagree on one field would change a member's style with
// each apply.
TEST(AreaDesignStyle, ComposedStyleReadsBackAsStored)
{
    // The style writes horizontal before vertical, the reverse of the area code: left is digit 0
    // and bottom digit 2, hence "02". The layer is stored one higher than its list index, and the
    // blanks around the top margin are dropped.
    AreaStyleControls c;
    c.layer = 0;
    c.horizontal = 1;   // left
    c.vertical = 2;     // bottom
    c.top = " 5 ";
    c.bottom = "0";
    c.left = "3";
    c.right = "0";
    c.fontSize = "16";
    c.font = u8("宋体");
    c.colour = "#FFFFFF";
    c.backColour = "#FF0000";
    c.fontStyle = 2;
    c.underline = true;
    c.art = 1;
    c.moving = 3;
    c.speed = 4;
    const QString stored = ComposeAreaStyle(c);
    EXPECT_EQ(stored, u8("1,02,5/0/3/0/,16,宋体,#FFFFFF,#FF0000,2,1,0,1,3,4,,,,,,"));
    // Thirteen written fields and the six empty ones after the trailing commas make 19 pieces.
    EXPECT_EQ(stored.split(',').size(), 19);

    // Read and composed again from what was read, the value is unchanged.
    const QStringList f = ReadStyleFields(stored);
    AreaStyleControls again;
    // Undoes the shift by one that composing adds to the layer; the other list indexes are stored
    // as they are.
    again.layer = f[0].toInt() - 1;
    // Dereferencing is allowed here because the stored digits came from AlignCode, which writes
    // only 0, 1 or 2.
    again.horizontal = *AlignIndex(f[1][0]);
    again.vertical = *AlignIndex(f[1][1]);
    const QStringList m = MarginBoxes(f[2]);
    again.top = m[0];
    again.bottom = m[1];
    again.left = m[2];
    again.right = m[3];
    again.fontSize = f[3];
    again.font = f[4];
    again.colour = f[5];
    again.backColour = f[6];
    again.fontStyle = f[7].toInt();
    again.underline = f[8] == "1";
    again.strikethru = f[9] == "1";
    again.art = f[10].toInt();
    again.moving = f[11].toInt();
    again.speed = f[12].toInt();
    EXPECT_EQ(ComposeAreaStyle(again), stored);

    // List boxes with nothing selected report -1. The shifted layer then becomes "0", while font
    // style and speed are written as a bare "-1"; empty margin boxes leave just their slashes.
    AreaStyleControls none;
    none.layer = -1;
    none.fontStyle = -1;
    none.speed = -1;
    EXPECT_TRUE(ComposeAreaStyle(none).startsWith("0,11,////,"));
    EXPECT_TRUE(ComposeAreaStyle(none).endsWith(",-1,0,0,0,0,-1,,,,,,"));
}

// The size is one piece of a comma-separated style, so "1,2" would push each later field one place
// on. Zero, signs and trailing letters are refused as well, and 200 is the last size taken.
TEST(AreaDesignStyle, FontSizeTakesWholeNumbersUpTo200)
{
    const struct { const char* text; bool ok; } cases[] = {
        {"16", true}, {"1", true}, {"200", true}, {"0", false}, {"201", false},
        {"1,2", false}, {"12a", false}, {"", false}, {"-3", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsFontSizeText(c.text), c.ok) << c.text;
}

// Each row is run both ways. Typed "&lt;" has to be stored as "&amp;lt;", or it would come back as
// "<"; a line break becomes <br> and returns as CR LF.
TEST(AreaDesignText, TextAndLinksSurviveTheirSeparators)
{
    const struct { const char* typed; const char* stored; } cases[] = {
        {"a<b\r\nc", "a&lt;b<br>c"},
        {"&lt;", "&amp;lt;"},
        {"x > y & z", "x &gt; y &amp; z"},
        // Escaped whole, so nothing needs rewriting: the text stays as typed.
        {"<script>alert(3)</script>", "&lt;script&gt;alert(3)&lt;/script&gt;"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredAreaText(c.typed), c.stored) << c.typed;
        EXPECT_EQ(ShownAreaText(c.stored), c.typed) << c.stored;
    }
    // Texts stored before "&" was written as an entity read as they did.
    EXPECT_EQ(ShownAreaText("a&lt;b<br>c & d"), "a<b\r\nc & d");

    // Two commas are written even for empty links, which keeps the places of foreground and text
    // link fixed.
    EXPECT_EQ(ComposeLinks("", ""), ",,");
    // A comma inside an address would end the field early, so it is stored as %2C.
    EXPECT_EQ(ComposeLinks("http://a/?x=1,2", "t"), "http://a/?x=1%2C2,t,");
    // A link counts only when a comma closes it: "fg,txt" yields the foreground link alone, and
    // "only" yields neither.
    const struct { const char* links; const char* fg; const char* txt; } read[] = {
        {"fg,txt,", "fg", "txt"}, {",,", "", ""}, {"", "", ""}, {"fg,txt", "fg", ""}, {"only", "", ""}};
    for (const auto& c : read) {
        EXPECT_EQ(ReadLinks(c.links).foreground, c.fg) << c.links;
        EXPECT_EQ(ReadLinks(c.links).text, c.txt) << c.links;
    }
}

// The player needs a file, "0" in the second argument and "1" in the third; lyrics need "1" and a
// text. Either one makes area 4 show the music notice in place of its text panel, and without both
// it offers text again.
TEST(AreaDesignKinds, EachAreaOffersItsPanels)
{
    EXPECT_TRUE(MusicPlayerOn("a.mp3", "0", "1"));
    EXPECT_FALSE(MusicPlayerOn("", "0", "1"));
    EXPECT_FALSE(MusicPlayerOn("a.mp3", "1", "1"));
    EXPECT_TRUE(LyricsOn("1", "la"));
    EXPECT_FALSE(LyricsOn("0", "la"));
    EXPECT_FALSE(LyricsOn("1", ""));

    // A background notice of -1 means none. Areas 2 and 23 have a notice instead of the background
    // panel, and the number tells their two notices apart.
    const struct {
        int area;
        bool player, lyrics;
        bool bj, qj, text, music, qjNotice;
        int bjNotice;
    } cases[] = {
        {2, false, false, false, true, true, false, false, 0},
        {23, false, false, false, true, true, false, false, 1},
        {4, true, false, true, true, false, true, false, -1},
        {4, false, true, true, true, false, true, false, -1},
        {4, false, false, true, true, true, false, false, -1},
        {9, false, false, true, true, false, false, false, -1},
        {15, false, false, true, false, false, false, true, -1},
        {18, false, false, true, true, true, false, false, -1},
        {0, false, false, true, true, true, false, false, -1},
    };
    for (const auto& c : cases) {
        const AreaKind k = AreaKindOf(c.area, c.player, c.lyrics);
        EXPECT_EQ(k.background, c.bj) << c.area;
        EXPECT_EQ(k.foreground, c.qj) << c.area;
        EXPECT_EQ(k.text, c.text) << c.area;
        EXPECT_EQ(k.musicNotice, c.music) << c.area;
        EXPECT_EQ(k.foregroundNotice, c.qjNotice) << c.area;
        EXPECT_EQ(k.backgroundNotice, c.bjNotice) << c.area;
    }
    // Both ends are covered: 26 is still a goods area while 19 and 27 are not.
    for (int a : {20, 22, 26})
        EXPECT_TRUE(IsGoodsArea(a)) << a;
    for (int a : {2, 19, 27, 0})
        EXPECT_FALSE(IsGoodsArea(a)) << a;
}

// Areas are given in pixels and the pane in twips, 15 to a pixel. The first area overflows the
// pane both ways and gets both scroll bars; the second fits and is centred in the space below the
// info strip.
TEST(AreaDesignLayout, WideAreaScrollsAndSmallAreaIsCentred)
{
    PreviewPane pane;
    pane.paneWidth = 12000;
    pane.paneHeight = 9000;
    pane.infoHeight = 3000;
    pane.canvasWidth = 12000;
    pane.canvasHeight = 9000;
    pane.areaTop = 3000;

    const PreviewLayout wide = LayoutPreview(950, 500, pane);
    EXPECT_TRUE(wide.hScroll);
    // 950 pixels are 14250 twips, so 2250 of them lie beyond the 12000 wide pane, and that is the
    // scroll range.
    EXPECT_EQ(wide.hMax, 950 * 15 - 12000);
    EXPECT_EQ(wide.canvasWidth, 14250);
    EXPECT_EQ(wide.area, (Rect15{0, 3000, 14250, 7500}));
    EXPECT_TRUE(wide.vScroll);
    // The canvas is the 3000 above the area, its 7500 and a margin of 400, together 10900; a pane
    // of 9000 leaves 1900 to scroll.
    EXPECT_EQ(wide.canvasHeight, 3000 + 7500 + 400);
    EXPECT_EQ(wide.vMax, 10900 - 9000);
    // The view starts 30 twips outside the area and is 1000 larger each way, so its own edges fall
    // outside what the area shows.
    EXPECT_EQ(wide.view, (Rect15{-30, -30, 15250, 8500}));
    EXPECT_EQ(wide.lineBottom, (Rect15{0, 10500, 14250, 15}));
    EXPECT_EQ(wide.lineRight, (Rect15{14250, 3000, 15, 7500}));

    const PreviewLayout small = LayoutPreview(200, 100, pane);
    EXPECT_FALSE(small.hScroll);
    EXPECT_FALSE(small.vScroll);
    EXPECT_EQ(small.canvasWidth, 12000);
    // Left is (12000 - 3000) / 2 = 4500. Only the 6000 below the info strip count for the height:
    // (6000 - 1500) / 2 + 3000 = 5250.
    EXPECT_EQ(small.area, (Rect15{(12000 - 3000) / 2, (9000 - 3000 - 1500) / 2 + 3000, 3000, 1500}));
    EXPECT_EQ(small.lineTop, (Rect15{4500, 5250, 3000, 15}));
    EXPECT_EQ(small.lineLeft, (Rect15{4500, 5250, 15, 1500}));
}

// Logs in a made-up member for the tests that build addresses. Domain and login are globals, so
// both are saved first and put back afterwards; otherwise tests run later in the same process
// would see this member.
class AreaDesignMemberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_domain = ServiceDomain;
        m_login = LoginInfo;
        ServiceDomain = ".velmora.localhost:9999";
        // The list is sized before entries are set, since assigning through an index beyond the
        // end of a QStringList is not allowed.
        LoginInfo = QStringList(13);
        LoginInfo[6] = "WWW1001";
        LoginInfo[10] = "m1001";
        LoginInfo[11] = "k1001";
    }
    void TearDown() override
    {
        ServiceDomain = m_domain;
        LoginInfo = m_login;
    }

private:
    QString m_domain;
    QStringList m_login;
};

// The folder is the two-digit year followed by the week, without padding. Weeks start on Monday
// and week 1 is the one holding 1 January, unlike ISO weeks: Sunday 2 January 2011 gives "111",
// the Monday after it "112", and the leap year 2012, which began on a Sunday, reaches week 54.
TEST_F(AreaDesignMemberTest, AdvertCarriesYearAndWeek)
{
    const struct { QDate day; const char* folder; } cases[] = {
        {QDate(2011, 1, 2), "111"}, {QDate(2011, 1, 3), "112"},
        {QDate(2011, 12, 31), "1153"}, {QDate(2012, 12, 31), "1254"}};
    for (const auto& c : cases)
        EXPECT_EQ(AdvertPath(c.day, "k", "p", "2.0"),
                  QString("/shop2/") + c.folder + "/setpic.html?k1=k&k2=p&k3=2.0")
            << c.folder;
    EXPECT_EQ(AdvertUrl(QDate(2011, 1, 3), "k1001", "www1001", "2.0"),
              "http://home.velmora.localhost:9999/shop2/112/setpic.html?k1=k1001&k2=www1001&k3=2.0");
}

TEST_F(AreaDesignMemberTest, UploadRowsNameTheGoodsCategoryOnlyForGoodsAreas)
{
    const QString base = "http://img1001.velmora.localhost:9999/space/m1001/dadivir/";
    const struct {
        int area;
        const char* stem;
        const char* category;
        const char* picture;
        const char* name;
        const char* file;
    } cases[] = {
        {20, "shopb", "A", "C:/x/x.JPG ", "shopbA20", "shopbA20.jpg"},
        {3, "shopb", "A", "x.JPG", "shopb3", "shopb3.jpg"},
        {20, "shopp", "女装", "/p/y.jpeg", "shopp女装20", "shopp女装20.jpeg"},
    };
    for (const auto& c : cases) {
        const AreaPictureUpload row = AreaPictureUploadFor(true, c.stem, c.area, u8(c.category), u8(c.picture));
        EXPECT_EQ(row.flag, "1");
        EXPECT_EQ(row.album, "dadivir");
        EXPECT_EQ(row.name, u8(c.name));
        EXPECT_EQ(row.address, base + u8(c.file)) << row.address.toStdString();
    }
    // Without a picture to upload the flag is "0" and the name stays empty.
    const AreaPictureUpload none = AreaPictureUploadFor(false, "shopb", 3, "", "x.jpg");
    EXPECT_EQ(none.flag, "0");
    EXPECT_TRUE(none.name.isEmpty());
}

// A guide line's place is the margin in twips: 2184 * 15 = 32760 still fits a signed 16-bit
// number, 2185 * 15 = 32775 does not. Blanks around the number are accepted; an empty text is no
// margin, not 0.
TEST(AreaDesignCodes, AMarginIsAWholeNumberWhoseGuideLineFitsSixteenBits)
{
    const struct {
        const char* text;
        std::optional<int> pixels;
    } cases[] = {{"0", 0},          {" 12 ", 12},        {"2184", 2184},       {"2185", std::nullopt},
                 {"-1", std::nullopt}, {"", std::nullopt}, {"1.5", std::nullopt}, {"12a", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(AreaMarginPixels(u8(c.text)), c.pixels) << c.text;
}

TEST(AreaDesignCodes, TheHelpPageIsOnThePagesHostWithTheMembersKeys)
{
    // The host is worked out by the same call as in the code under test, so the check holds for
    // whatever domain is set when it runs.
    EXPECT_EQ(AreaHelpUrl("K1", "www.x"),
              "http://" + ServiceHost(FixedHost::Pages) + "/setpicqa.html?k1=K1&k2=www.x");
}

}  // namespace
