// The shop sign without its window: attributes, lists, colours, fonts, the
// margin rule, the text layer and page (against hand-written golden files),
// the background file rule, the save name and the service addresses.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "TestSupport.h"
#include "imaging/SaveJPG.h"
#include "platform/text/CodePage.h"
#include "widgets/SignDesign.h"

using namespace Sign;

namespace {

const QString kDomain = QStringLiteral("velmora.localhost:8710");

// Gives UTF-8 in a std::string, which compares with a char literal by content and prints readably
// when a test fails.
std::string s(const QString& q) { return q.toStdString(); }

// Returns the file's raw bytes, so the tests encode their HTML with CodePage before comparing;
// line ends and character coding count as well.
QByteArray golden(const char* name) { return readFileBytes(TEST_FILE("golden/") + QString::fromUtf8(name)); }

// The base layer of the page tests: white text with a red glow, and alignment and margins as
// TextLayer sets them. Each call returns a fresh object, which matters because TextLayerHtml may
// write to the colours of the layer it is given.
TextLayer abcGlow()
{
    TextLayer l;
    l.text = QStringLiteral("ABC");
    l.font = QStringLiteral("宋体");
    l.size = QStringLiteral("30");
    l.textColour = QStringLiteral("#FFFFFF");
    l.backColour = QStringLiteral("#FF0000");
    l.effect = 2;
    return l;
}

// The inner table in short: rows split by " / ", cells by " · ", each cell
// its attributes ("w=.. h=..") or "text" or "-".
QString shape(const QString& html)
{
    // Groups 1, 3 and 5 tell whether width, height and align are there; 2 and 4 hold the values.
    // The anchor and four blanks tie the match to cells of the inner table.
    static const QRegularExpression td(QStringLiteral("^    <td( width=\"([^\"]*)\")?( height=\"([^\"]*)\")?( align)?"));
    QStringList rows, cells;
    // The HTML ends its lines with a lone carriage return.
    for (const QString& line : html.split(u'\r')) {
        if (line == QLatin1String("  <tr>")) {
            cells.clear();
        } else if (line == QLatin1String("  </tr>")) {
            rows << cells.join(QStringLiteral(" · "));
        } else if (const auto m = td.match(line); m.hasMatch()) {
            QStringList parts;
            // The length of the whole attribute is tested, not of its value, so an empty width
            // would still show as "w=".
            if (m.capturedLength(1))
                parts << QStringLiteral("w=") + m.captured(2);
            if (m.capturedLength(3))
                parts << QStringLiteral("h=") + m.captured(4);
            if (m.capturedLength(5))
                parts << QStringLiteral("text");
            cells << (parts.isEmpty() ? QStringLiteral("-") : parts.join(u' '));
        }
    }
    return rows.join(QStringLiteral(" / "));
}

// An empty item takes size 30 and the font passed in, but effect "0" where the initial text has
// "2". Once there is text, an empty size becomes 12 and an empty font 宋体, whatever font was
// passed.
TEST(SignAttributes, SplitGivesFieldsAndDefaults)
{
    const QString font = QStringLiteral("楷体");
    struct Case {
        const char* name;
        QString attributes;
        QStringList fields;
    };
    // Fifteen fields by index: 2 holds the margins, 3 the size, 4 the font and 10 the effect.
    const QStringList initial{"2", "11", "0/0/0/0/", "30", "楷体", "", "", "", "", "", "2", "0", "0", "", ""};
    // In "no closing comma" the 黑体 has no comma behind it, so it reads as empty and turns into 宋体.
    // In "all fields set" the last two values, 13 and 14, are not kept.
    const Case cases[] = {
        {"initial text", InitialAttributes(font), initial},
        {"empty item", QString(), {"2", "11", "0/0/0/0/", "30", "楷体", "", "", "", "", "", "0", "0", "0", "", ""}},
        // A field with no comma after it is empty, and so is every later one.
        {"no closing comma", QStringLiteral("3,02,1/2/3/4/,40,黑体"),
         {"3", "02", "1/2/3/4/", "40", "宋体", "", "", "", "", "", "0", "0", "0", "", ""}},
        {"every field empty", QStringLiteral(",,,,,,,,,,,,,,"),
         {"1", "11", "0/0/0/0/", "12", "宋体", "", "", "", "", "", "0", "0", "0", "", ""}},
        {"all fields set", QStringLiteral("2,20,5/6/7/8/,18,隶书,#112233,#445566,3,1,1,1,7,8,13,14,"),
         {"2", "20", "5/6/7/8/", "18", "隶书", "#112233", "#445566", "3", "1", "1", "1", "7", "8", "", ""}},
        {"empty font name", InitialAttributes(QString()),
         {"2", "11", "0/0/0/0/", "30", "宋体", "", "", "", "", "", "2", "0", "0", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitAttributes(c.attributes, font), c.fields);
    }
    EXPECT_EQ(InitialAttributes(QStringLiteral("宋体")), QStringLiteral("2,11,0/0/0/0/,30,宋体,,,,,,2,0,0,,"));
}

// The size box as stored attributes open it: a size the box cannot hold
// opens as the default, with the one message the member is told.
TEST(SignAttributes, AStoredSizeTheBoxCannotHoldOpensAsTheDefaultWithAWord)
{
    const struct {
        QString size;  // as the attributes hold it
        QString shown;
        bool told;
    } cases[] = {
        {QStringLiteral("30"), QStringLiteral("30"), false},
        {QStringLiteral("200"), QStringLiteral("200"), false},
        {QString(), QStringLiteral("12"), false},  // nothing stored: the attributes' own default
        {QStringLiteral("0"), QStringLiteral("12"), true},
        {QStringLiteral("201"), QStringLiteral("12"), true},
        {QStringLiteral("abc"), QStringLiteral("12"), true},
        {QStringLiteral("14.5"), QStringLiteral("12"), true},
        {QStringLiteral(" 14"), QStringLiteral("12"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        // The size passes through SplitAttributes first, as it does for a stored sign. That step
        // turns an empty size into 12, so OpenFontSize sees a valid number and has nothing to
        // report.
        const QString stored = SplitAttributes(QStringLiteral("2,11,0/0/0/0/,") + c.size + QStringLiteral(",宋体,,,,,,2,0,0,,"),
                                               QStringLiteral("宋体"))
                                   .at(FontSize);
        const OpenedFontSize opened = OpenFontSize(stored);
        EXPECT_EQ(opened.size, c.shown);
        // The message quotes the text as it was stored, not the number that replaced it; an empty
        // message means nothing was replaced.
        EXPECT_EQ(opened.replaced, c.told ? QStringLiteral("字号必须是1到200之间的整数：此店招保存的字号“%1”已改为12。").arg(c.size)
                                          : QString());
    }
}

TEST(SignAttributes, MarginsCodesAndIndexes)
{
    EXPECT_EQ(SplitMargins(QStringLiteral("0/0/0/0/")), (QStringList{"0", "0", "0", "0"}));
    // An empty part reads as 0 and keeps its place, so 7 and 8 stay third and fourth.
    EXPECT_EQ(SplitMargins(QStringLiteral("5//7/8/")), (QStringList{"5", "0", "7", "8"}));
    // Each margin needs its closing slash: the 6 has none and is lost, as with the last attribute
    // field without a comma.
    EXPECT_EQ(SplitMargins(QStringLiteral("5/6")), (QStringList{"5", "0", "0", "0"}));
    EXPECT_EQ(SplitMargins(QString()), (QStringList{"0", "0", "0", "0"}));

    // The lists put "居中" first: code 0 is index 1, 1 is 0, 2 is 2.
    EXPECT_EQ(PositionIndex(u'0'), 1);
    EXPECT_EQ(PositionIndex(u'1'), 0);
    EXPECT_EQ(PositionIndex(u'2'), 2);
    EXPECT_EQ(PositionIndex(u'3'), std::nullopt);
    EXPECT_EQ(PositionIndex(u'x'), std::nullopt);

    // The style is matched as exact text, so "01" is not style 1, and unknown texts fall back to
    // 0.
    const std::pair<const char*, int> styles[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"", 0}, {"4", 0}, {"x", 0}, {"01", 0}};
    for (const auto& [field, index] : styles)
        EXPECT_EQ(FontStyleIndex(QString::fromUtf8(field)), index) << field;

    // The effect is read as a number instead, so a leading blank does no harm. Anything outside 0
    // to 2 gives no index, and so does 1e300, which no int could hold.
    const std::pair<const char*, std::optional<int>> effects[] = {
        {"0", 0}, {"1", 1}, {"2", 2}, {" 2", 2}, {"3", std::nullopt}, {"-1", std::nullopt},
        {"x", std::nullopt}, {"", std::nullopt}, {"1e300", std::nullopt}};
    for (const auto& [field, index] : effects)
        EXPECT_EQ(EffectIndex(QString::fromUtf8(field)), index) << field;
}

// With an effect, empty colours become white text on red; without one, the text turns black and an
// empty back colour stays empty, which leaves its swatch unset and raises noBackColour.
TEST(SignAttributes, ColourRule)
{
    struct Case {
        const char* name;
        QString effect, text, back;
        QString wantText, wantBack;
        std::optional<QString> backSwatch;
        bool noBackColour;
    };
    const Case cases[] = {
        {"glow, both empty", "2", "", "", "#FFFFFF", "#FF0000", QStringLiteral("#FF0000"), false},
        {"shadow, colours kept", "1", "#123456", "#654321", "#123456", "#654321", QStringLiteral("#654321"), false},
        {"no effect, both empty", "0", "", "", "#000000", "", std::nullopt, true},
        {"no effect, back colour", "0", "#00FF00", "#0000FF", "#00FF00", "#0000FF", QStringLiteral("#0000FF"), false},
        // Field 10 counts as an effect whenever it is not "0".
        {"effect not a number", "x", "", "", "#FFFFFF", "#FF0000", QStringLiteral("#FF0000"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fifteen empty fields, of which three are set. ApplyColourRule writes the colours it
        // settles on back into this list, so both the list and the returned swatches are checked.
        QStringList f(15);
        f[Effect] = c.effect;
        f[TextColour] = c.text;
        f[BackColour] = c.back;
        const Colours got = ApplyColourRule(f);
        EXPECT_EQ(f[TextColour], c.wantText);
        EXPECT_EQ(f[BackColour], c.wantBack);
        EXPECT_EQ(got.textSwatch, c.wantText);
        EXPECT_EQ(got.backSwatch, c.backSwatch);
        EXPECT_EQ(got.noBackColour, c.noBackColour);
    }
}

// FontEntries adds one blank entry at the end, and DefaultFont returns an empty name when neither
// of its two fonts is listed. It prefers 华文彩云 to 宋体 even though 宋体 comes earlier in the given
// list.
TEST(SignAttributes, FontListAndDefault)
{
    struct Case {
        const char* name;
        QStringList fonts;
        QString chosen;
    };
    const Case cases[] = {
        {"with 华文彩云", {"Arial", "宋体", "华文彩云", "黑体"}, QStringLiteral("华文彩云")},
        {"only 宋体", {"Arial", "宋体", "DejaVu Sans"}, QStringLiteral("宋体")},
        {"neither", {"Arial", "DejaVu Sans"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList entries = FontEntries(c.fonts);
        // An ASSERT, because last() on an empty list would be undefined.
        ASSERT_EQ(entries.size(), c.fonts.size() + 1);
        EXPECT_TRUE(entries.last().isEmpty());
        EXPECT_EQ(DefaultFont(entries), c.chosen);
    }
    // Descending by first character only; the same first character keeps the given order.
    EXPECT_EQ(FontEntries({"Arial", "Bitstream", "Abyssinica", "宋体", "黑体"}),
              (QStringList{"黑体", "宋体", "Bitstream", "Arial", "Abyssinica", ""}));
}

TEST(SignAddresses, AdvertWeekHelpAndSaveNames)
{
    const QString keys = QStringLiteral("?k1=key&k2=www01&k3=2.0");
    // The stamp is the two-digit year and the week number without padding. Week 1 is the one
    // holding 1 January, which differs from ISO weeks: 25 May 2011 is ISO week 21 but gives 22
    // here, and 3 January is already in week 2.
    const std::pair<QDate, const char*> weeks[] = {
        {QDate(2011, 5, 25), "1122"}, {QDate(2011, 1, 1), "111"}, {QDate(2011, 1, 3), "112"}};
    for (const auto& [day, stamp] : weeks)
        EXPECT_EQ(AdvertUrl(QStringLiteral("home.x"), day, keys),
                  QStringLiteral("http://home.x/shop2/") + QString::fromUtf8(stamp) + QStringLiteral("/setpic.html") + keys);
    EXPECT_EQ(HelpUrl(QStringLiteral("home.x"), QStringLiteral("key"), QStringLiteral("www01")),
              QStringLiteral("http://home.x/setsign.html?k1=key&k2=www01"));

    // The flag decides, not the path: with false the default name is offered even though a path is
    // at hand.
    EXPECT_EQ(OfferedSaveName(QString(), false), QStringLiteral("店铺招牌.jpg"));
    EXPECT_EQ(OfferedSaveName(QStringLiteral("/x/a.jpg"), false), QStringLiteral("店铺招牌.jpg"));
    EXPECT_EQ(OfferedSaveName(QStringLiteral("/x/a.jpg"), true), QStringLiteral("/x/a.jpg"));
    // Only a .jpg ending, in either letter case, is left alone. Any other name gets .jpg added
    // behind it, so sign.jpeg becomes sign.jpeg.jpg and nothing is replaced.
    const std::pair<const char*, const char*> targets[] = {
        {"/x/sign", "/x/sign.jpg"}, {"/x/sign.JPG", "/x/sign.JPG"}, {"/x/sign.jpeg", "/x/sign.jpeg.jpg"},
        {"/x/sign.jpg", "/x/sign.jpg"}};
    for (const auto& [chosen, target] : targets)
        EXPECT_EQ(SaveTarget(QString::fromUtf8(chosen)), QString::fromUtf8(target));
}

// The ending is looked at before the size. A .jpg or .bmp of any length is measured first, while
// the other endings are taken up to 513536 bytes and refused from 513537 on; .jpeg belongs to the
// latter group.
TEST(SignBackground, FileRule)
{
    struct Case {
        const char* path;
        qint64 bytes;
        FileRule rule;
    };
    const Case cases[] = {
        {"/p/a.png", 513536, FileRule::TakeAsIs},
        {"/p/a.png", 513537, FileRule::Refuse},
        {"/p/a.gif", 600 * 1024, FileRule::Refuse},
        {"/p/a.gif", 1000, FileRule::TakeAsIs},
        {"/p/a.JPG", 513537, FileRule::Measure},
        {"/p/a.jpg", 5 * 1024 * 1024, FileRule::Measure},
        {"/p/a.bmp", 5 * 1024 * 1024, FileRule::Measure},
        {"/p/a.jpeg", 513536, FileRule::TakeAsIs},
        {"/p/a.jpeg", 513537, FileRule::Refuse},
        {"  /p/a.jpg  ", 10, FileRule::Measure},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundFileRule(QString::fromUtf8(c.path), c.bytes), c.rule) << c.path << " " << c.bytes;
    EXPECT_EQ(TooLargeMessage(QStringLiteral("/p/a.gif")), QStringLiteral("错误！文件：/p/a.gif 的大小超出500K！"));
}

TEST(SignMargins, MarginPixels)
{
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values beyond 2184 in
    // either direction give nothing, as do texts that are no number, while 0 is a real result and
    // not the same as none.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"", std::nullopt},     {"-", std::nullopt},    {"abc", std::nullopt}, {"12", 12},
        {" 12 ", 12},           {"2.5", 2},             {"3.5", 4},            {"2184", 2184},
        {"2185", std::nullopt}, {"-2185", std::nullopt}, {"-2184", -2184},     {"1e10", std::nullopt},
        {"0", 0}};
    for (const auto& [text, pixels] : cases)
        EXPECT_EQ(MarginPixels(QString::fromUtf8(text)), pixels) << "\"" << text << "\"";
}

TEST(SignPage, GoldenFiles)
{
    {
        TextLayer l = abcGlow();
        EXPECT_EQ(CodePage::encode(*TextLayerHtml(l)), golden("abc-glow.layer.html"));
    }
    {
        TextLayer l = abcGlow();
        l.text = QStringLiteral("店招ABC");
        // Four different values, so that two sides exchanged by mistake would alter the output.
        l.top = QStringLiteral("11");
        l.bottom = QStringLiteral("12");
        l.left = QStringLiteral("13");
        l.right = QStringLiteral("14");
        EXPECT_EQ(CodePage::encode(*TextLayerHtml(l)), golden("four-margins.layer.html"));
    }
    {
        TextLayer l = abcGlow();
        // The layer is built first and handed to the page as finished HTML; the background address
        // goes in separately.
        const QString page = ViewHtml(kDomain, 950, 150,
                                      QStringLiteral("http://static.velmora.localhost:8710/shop00000000/shopb0_0.jpg"),
                                      *TextLayerHtml(l));
        EXPECT_EQ(CodePage::encode(page), golden("page-with-background.html"));
    }
    // An empty background and an empty layer must still give a complete page.
    EXPECT_EQ(CodePage::encode(ViewHtml(kDomain, 950, 150, QString(), QString())), golden("page-without-background.html"));
}

TEST(SignPage, SixteenLayouts)
{
    struct Case {
        const char* set;  // which of T, B, L, R hold 11, 12, 13, 14
        const char* shape;
    };
    // The sign is 950 by 150, and the text cell gets what the margins leave: with all four set,
    // 950 - 13 - 14 = 923 wide and 150 - 11 - 12 = 127 high. With side margins the first row
    // carries the widths and each row's first cell its height. With only top or bottom margins no
    // width is written at all.
    const Case cases[] = {
        {"", "w=950 h=150 text"},
        {"R", "w=936 h=150 text · w=14"},
        {"L", "w=13 h=150 · w=937 text"},
        {"LR", "w=13 h=150 · w=923 text · w=14"},  // the left cell carries the height too
        {"B", "h=138 text / h=12"},
        {"BR", "w=936 h=138 text · w=14 / h=12 · -"},
        {"BL", "w=13 h=138 · w=937 text / h=12 · -"},
        {"BLR", "w=13 h=138 · w=923 text · w=14 / h=12 · - · -"},
        {"T", "h=11 / h=139 text"},
        {"TR", "w=936 h=11 · w=14 / h=139 text · -"},
        {"TL", "w=13 h=11 · w=937 / h=139 · text"},
        {"TLR", "w=13 h=11 · w=923 · w=14 / h=139 · text · -"},
        {"TB", "h=11 / h=127 text / h=12"},
        {"TBR", "w=936 h=11 · w=14 / h=127 text · - / h=12 · -"},
        {"TBL", "w=13 h=11 · w=937 / h=127 · text / h=12 · -"},
        {"TBLR", "w=13 h=11 · w=923 · w=14 / h=127 · text · - / h=12 · - · -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TextLayer l = abcGlow();
        const QString set = QString::fromUtf8(c.set);
        // An unset side is "0" and not an empty text, since an empty margin would give no layer.
        l.top = set.contains(u'T') ? QStringLiteral("11") : QStringLiteral("0");
        l.bottom = set.contains(u'B') ? QStringLiteral("12") : QStringLiteral("0");
        l.left = set.contains(u'L') ? QStringLiteral("13") : QStringLiteral("0");
        l.right = set.contains(u'R') ? QStringLiteral("14") : QStringLiteral("0");
        const std::optional<QString> html = TextLayerHtml(l);
        ASSERT_TRUE(html);
        EXPECT_EQ(s(shape(*html)), c.shape);
    }
}

TEST(SignPage, MarginTextsValuesAndRanges)
{
    struct Case {
        const char* name;
        const char* top;
        const char* bottom;
        const char* left;
        const char* right;
        const char* shape;  // nullptr: no text layer
    };
    // Sizes are computed from the rounded value: 2.5 stays in the attribute but leaves 150 - 2 =
    // 148, and 0.4 rounds to 0, so its cell disappears. Margins wider than the sign are not
    // refused: 950 - 900 - 900 = -850. Two of 32767 would leave -64584, which does not fit 16
    // bits, and then there is no layer.
    const Case cases[] = {
        // The attribute keeps the margin's text, the computed sizes its value.
        {"2.5", "2.5", "0", "0", "0", "h=2.5 / h=148 text"},
        {"0.4 is unset", "0.4", "0", "0", "0", "w=950 h=150 text"},
        {"007", "0", "0", "007", "0", "w=007 h=150 · w=943 text"},
        {"blanks around", " 5 ", "0", "0", "0", "h=5 / h=145 text"},
        {"negative counts as unset", "-5", "0", "-7", "0", "w=950 h=150 text"},
        {"larger than the sign", "0", "0", "900", "900", "w=900 h=150 · w=-850 text · w=900"},
        {"not a number", "x", "0", "0", "0", nullptr},
        {"empty box", "", "0", "0", "0", nullptr},
        {"beyond 16 bits", "40000", "0", "0", "0", nullptr},
        {"computed size beyond 16 bits", "0", "0", "32767", "32767", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayer l = abcGlow();
        l.top = QString::fromUtf8(c.top);
        l.bottom = QString::fromUtf8(c.bottom);
        l.left = QString::fromUtf8(c.left);
        l.right = QString::fromUtf8(c.right);
        const std::optional<QString> html = TextLayerHtml(l);
        if (!c.shape) {
            EXPECT_FALSE(html);
            // Without a layer there is no HTML to take apart, so the case ends here.
            continue;
        }
        ASSERT_TRUE(html);
        EXPECT_EQ(s(shape(*html)), c.shape);
    }
}

TEST(SignPage, EscapingAndBlankTexts)
{
    // The ampersand has to be replaced before the other characters, or the "&" of a new "&lt;"
    // would be escaped again. Only the pair \r\n becomes <br>; a lone \r or \n, a tab and a quote
    // stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"x<y>z & q\r\nline2", "x&lt;y&gt;z&nbsp;&amp;&nbsp;q<br>line2"},
        {"&lt; &copy", "&amp;lt;&nbsp;&amp;copy"},
        {"<script>", "&lt;script&gt;"},
        {"Function", "Function"},
        {"a\rb\nc\t\"d\"", "a\rb\nc\t\"d\""},
        {"   ", "&nbsp;&nbsp;&nbsp;"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(s(EscapeText(QString::fromUtf8(text))), escaped) << text;

    // A blank text is the escaped text alone, and the colours stay as they were.
    for (const char* blank : {"", "   "}) {
        TextLayer l = abcGlow();
        l.text = QString::fromUtf8(blank);
        // The missing "#" shows that the colours are left alone: a text that is not blank would
        // have it added and stored.
        l.textColour = QStringLiteral("FFFFFF");
        EXPECT_EQ(TextLayerHtml(l), EscapeText(l.text));
        EXPECT_EQ(l.textColour, QStringLiteral("FFFFFF"));
    }
}

TEST(SignPage, StylesEffectsAndColours)
{
    // Takes its layer by value, so colours written back do not reach the caller's copy.
    const auto cellContent = [](TextLayer l) {
        const QString html = TextLayerHtml(l).value_or(QString());
        // The marker ends the opening tag of the text cell and is 16 characters long, hence the 16
        // below. It is found only while the vertical alignment is the middle one.
        const qsizetype at = html.indexOf(QStringLiteral("valign=\"middle\">"));
        return html.mid(at + 16, html.indexOf(QStringLiteral("</td>"), at) - at - 16);
    };
    {
        TextLayer l = abcGlow();
        l.strikethru = l.underline = true;
        // Style 3 is bold and italic together, with STRONG outermost; the underline then encloses
        // the strike-through.
        l.fontStyle = 3;
        EXPECT_EQ(s(cellContent(l)),
                  "<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#FF0000,strength=3); COLOR:#FFFFFF; "
                  "LINE-HEIGHT: 1.3em; FONT-SIZE: 30px; FONT-FAMILY: 宋体\"><STRONG><EM><span style=\"text-decoration: "
                  "underline;\"><span style=\"text-decoration: line-through;\">ABC</span></span></EM></STRONG></SPAN>");
    }
    struct Case {
        const char* name;
        int effect;
        int fontStyle;
        QString text, back;
        const char* content;
    };
    const Case cases[] = {
        {"shadow with K", 1, 1, "#FFFFFF", "#00FF00",
         "<DIV style=\"FONT-SIZE: 30px; FILTER: shadow(color=#00FF00); WIDTH: 100%; COLOR: #FFFFFF; LINE-HEIGHT: 150%; "
         "FONT-FAMILY: 宋体\"><EM>ABC</EM></DIV>"},
        {"shadow without K", 1, 0, "#FFFFFF", "",
         "<DIV style=\"FONT-SIZE: 30px; FILTER: shadow(color=#FF0000); WIDTH: 100%; COLOR: #FFFFFF; LINE-HEIGHT: 150%; "
         "FONT-FAMILY: 宋体\">ABC</DIV>"},
        {"glow without K", 2, 2, "#FFFFFF", "",
         "<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#00CCCC,strength=3); COLOR:#FFFFFF; LINE-HEIGHT: 1.3em; "
         "FONT-SIZE: 30px; FONT-FAMILY: 宋体\"><STRONG>ABC</STRONG></SPAN>"},
        {"no effect with K", 0, 0, "#000000", "#FFFF00",
         "<font style=\"BACKGROUND-COLOR: #FFFF00; FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 30px\">ABC</font>"},
        {"no effect without K", 0, 0, "#000000", "",
         "<font style=\"FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 30px\">ABC</font>"},
        {"empty C", 0, 0, "", "", "<font style=\"FONT-FAMILY: 宋体; COLOR: ; FONT-SIZE: 30px\">ABC</font>"},
        {"# put in front", 0, 0, "FF0000", "00FF00",
         "<font style=\"BACKGROUND-COLOR: #00FF00; FONT-FAMILY: 宋体; COLOR: #FF0000; FONT-SIZE: 30px\">ABC</font>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayer l = abcGlow();
        l.effect = c.effect;
        l.fontStyle = c.fontStyle;
        l.textColour = c.text;
        l.backColour = c.back;
        EXPECT_EQ(s(cellContent(l)), c.content);
    }
    // The "#" is stored back into the fields.
    TextLayer l = abcGlow();
    l.textColour = QStringLiteral("FF0000");
    l.backColour = QStringLiteral("#00FF00");
    // This call does the storing, so it has to come before the two checks of the fields.
    ASSERT_TRUE(TextLayerHtml(l));
    EXPECT_EQ(l.textColour, QStringLiteral("#FF0000"));
    EXPECT_EQ(l.backColour, QStringLiteral("#00FF00"));
    // Alignment texts.
    l = abcGlow();
    // Horizontal 1 is left and 2 is right; vertical 1 is top and 2 is bottom.
    l.horizontal = 1;
    l.vertical = 2;
    EXPECT_TRUE(TextLayerHtml(l)->contains(QStringLiteral(" align=\"left\" valign=\"bottom\">")));
    l.horizontal = 2;
    l.vertical = 1;
    EXPECT_TRUE(TextLayerHtml(l)->contains(QStringLiteral(" align=\"right\" valign=\"top\">")));
}

TEST(SignPage, BackgroundAttribute)
{
    // A web address is only escaped for the attribute, so "&" turns into "&amp;". A local path
    // first becomes a file address with percent codes, because "#" or "?" would otherwise end the
    // path and "%" would start a code, and then it is escaped the same way. Characters outside
    // ASCII are coded byte by byte from UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"http://static.x/shop00000000/shopb0_0.jpg", "http://static.x/shop00000000/shopb0_0.jpg"},
        {"http://a.x/p.jpg?a=1&b=\"2\"", "http://a.x/p.jpg?a=1&amp;b=&quot;2&quot;"},
        {"/home/m/temp/sign.jpg", "file:///home/m/temp/sign.jpg"},
        {"/home/m/a b#c%d?e&f.jpg", "file:///home/m/a%20b%23c%25d%3Fe&amp;f.jpg"},
        {"/home/m/背景.jpg", "file:///home/m/%E8%83%8C%E6%99%AF.jpg"},
    };
    for (const auto& [background, attribute] : cases)
        EXPECT_EQ(s(BackgroundAttribute(QString::fromUtf8(background))), attribute) << background;
    // A quote in a local path becomes %22 and not &quot;, so it cannot close the attribute early.
    EXPECT_TRUE(ViewHtml(kDomain, 950, 150, QStringLiteral("/m/a\"b.jpg"), QString())
                    .contains(QStringLiteral("    <td height=\"150\" background=\"file:///m/a%22b.jpg\">\r")));
}

}  // namespace
