#include <gtest/gtest.h>

#include "TemplateFixtures.h"
#include "shopeditor/RegionCode.h"

namespace {

// Rows of generated markup end in a lone carriage return with no line feed, and the whole-string
// comparisons below depend on that.
const QString CR = QStringLiteral("\r");

// The header lists the switch, table width, cell height, rows and columns. For example,
// "1,300,28,2,3," is a switched-on table 300 wide with cells 28 high, in two rows of three.
QString im(const QString& header, const QString& names, const QString& codes)
{
    const QStringList f = MakeRecord({{9, header}, {10, names}, {11, codes}});
    return ImCode(TemplateRecord(f)).value_or(QStringLiteral("<none>"));
}

// One picture slot (slot 0) with the given attributes, geometry and lists.
QStringList pictureSlot(const QString& attributes, const QString& pictures, const QString& links = QString(),
                        const QString& tips = QString())
{
    // With one picture slot counted, its five fields are 30 to 34. The last two items of the
    // geometry, 80 and 60, are the size of each picture, while the size of a marquee around them
    // comes from the attributes.
    return MakeRecord({{8, "1,0,0,0"}, {30, attributes}, {31, "1,10,10,80,60,"}, {32, pictures}, {33, links}, {34, tips}});
}

QString slotCode(const QStringList& f) { return PictureSlotCode(TemplateRecord(f), 0).value_or("<none>"); }

// The default size matches the geometry that pictureSlot() stores. A test that uses another
// geometry has to pass its own size text, including the leading space, or an empty string where no
// size is expected.
QString img(const QString& src, const QString& alt = QString(), const QString& size = QStringLiteral(" width=\"80\" height=\"60\""))
{
    return "<img src=\"" + src + "\" alt=\"" + alt + "\"" + size + " border=\"0\" />";
}

// One text slot (slot 0, no pictures) with its scrolling, text, style and link fields.
QString textCode(const QString& scrolling, const QString& text, const QString& style, const QString& link = QString())
{
    // With no pictures counted, the text slot takes fields 30 to 34 instead. Field 31 is left
    // unset because these cases do not depend on it.
    const QStringList f = MakeRecord({{8, "0,1,0,0"}, {30, scrolling}, {32, text}, {33, style}, {34, link}});
    return TextSlotCode(TemplateRecord(f), 0).value_or("<none>");
}

// Field 25 holds the switch, the number of plays and the address, divided by the entry separator
// rather than by commas.
QString music(const QString& field)
{
    return MusicTag(TemplateRecord(MakeRecord({{25, field}}))).value_or("<none>");
}

}  // namespace

// Cells are filled row by row: with three columns, entry 2 ("c") ends the first row and entry 3
// ("d") starts the second. All the cells of a row share one td, so the columns show only as
// repeated name and code pairs. The four unused entries of each list leave no trace.
TEST(InstantMessengerRegion, RowsOfCellsInOneTable)
{
    const QString names = Entries({"a", "b", "c", "d", "e", "f"}, 10);
    const QString codes = Entries({"<i>1</i>", "<i>2</i>", "<i>3</i>", "<i>4</i>", "<i>5</i>", "<i>6</i>"}, 10);
    const QString row1 = "<font size=\"2\">a&nbsp;</font><i>1</i>&nbsp;&nbsp;<font size=\"2\">b&nbsp;</font><i>2</i>&nbsp;&nbsp;"
                         "<font size=\"2\">c&nbsp;</font><i>3</i>&nbsp;&nbsp;";
    const QString row2 = "<font size=\"2\">d&nbsp;</font><i>4</i>&nbsp;&nbsp;<font size=\"2\">e&nbsp;</font><i>5</i>&nbsp;&nbsp;"
                         "<font size=\"2\">f&nbsp;</font><i>6</i>&nbsp;&nbsp;";
    EXPECT_EQ(im("1,300,28,2,3,0,0,", names, codes),
              "<table width=\"300\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">" + CR + "<tr>" + CR +
                  "  <td height=\"28\" align=\"left\" valign=\"middle\">" + row1 + "</td>" + CR + "</tr>" + CR +
                  "<tr>" + CR + "  <td height=\"28\" align=\"left\" valign=\"middle\">" + row2 + "</td>" + CR +
                  "</tr>" + CR + "</table>");
}

// The filter removes parts of a code, not the whole code: the link with a javascript address loses
// its href but keeps its element and text, while the http address survives and only the onclick
// beside it goes.
TEST(InstantMessengerRegion, CodesPassTheMessengerFilter)
{
    const QString codes = Entries({"<a href=\"javascript:alert(1)//&#xD800;\">溪信</a><script>x()</script>",
                                   "<a href=\"http://chata.example.test/message?uin=1\" onclick=\"x()\">溪信</a>"},
                                  10);
    const QString code = im("1,300,28,1,2,", Entries({"a", "b"}, 10), codes);
    EXPECT_TRUE(code.contains("<font size=\"2\">a&nbsp;</font><a>溪信</a>&nbsp;&nbsp;")) << code.toStdString();
    EXPECT_TRUE(code.contains("<a href=\"http://chata.example.test/message?uin=1\">溪信</a>&nbsp;&nbsp;")) << code.toStdString();
    // This search covers the script element and also the javascript address, since that word
    // contains "script" too.
    EXPECT_FALSE(code.contains("script")) << code.toStdString();
    EXPECT_FALSE(code.contains("onclick")) << code.toStdString();
}

TEST(InstantMessengerRegion, OffOrEmptyKeepsTheTemplateAndShortListsReadAsEmpty)
{
    // Switched on, but with neither names nor codes, the region counts as having nothing to show.
    EXPECT_EQ(im("1,300,28,1,1,", "", ""), "<none>");
    EXPECT_EQ(im("0,300,28,1,1,", "a{,}", "b{,}"), "<none>");
    // Only a name list: the codes are empty.
    EXPECT_TRUE(im("1,300,28,1,1,", "a{,}", "").contains("<font size=\"2\">a&nbsp;</font>&nbsp;&nbsp;</td>"));
    // Three rows of two cells from two names and no codes: the cells past the
    // lists are empty, nothing is read beyond them.
    const QString code = im("1,300,28,3,2,", "a{,}b", "");
    // Three rows of two make six cells. "a" and "b" fill two of them, the second although no
    // separator follows it, which leaves four with an empty name and code.
    EXPECT_EQ(code.count("<font size=\"2\">&nbsp;</font>&nbsp;&nbsp;"), 4);
    EXPECT_EQ(code.count("<tr>"), 3);
    // No rows: an empty table.
    EXPECT_EQ(im("1,300,28,,2,", "a{,}", ""),
              "<table width=\"300\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">" + CR + "</table>");
}

// The header lists the switch, picture width and height, rows, columns, then cell width and
// height. The table's width is derived: 3 columns x 120 = 360. Cells without a picture are still
// written, as an empty td, so the grid keeps its shape.
TEST(HotPictureRegion, NineCellsFromFourPictures)
{
    const QStringList f = MakeRecord({{12, "1,100,90,3,3,120,110,0,0,"},
                                      {13, Entries({"p0", "p1", "p2", "p3"}, 15)},
                                      {14, Entries({"", "l1", "", "l3"}, 15)},
                                      {15, Entries({"t0", "t1"}, 15)}});
    const QString cell = "    <td width=\"120\" height=\"110\" align=\"center\" valign=\"middle\">";
    const QString size = " width=\"100\" height=\"90\"";
    const QString expected =
        "<table width=\"360\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">" + CR +
        "  <tr>" + CR +
        cell + img("p0", "t0", size) + "</td>" + CR +
        cell + "<a href=\"l1\" target=\"_blank\">" + img("p1", "t1", size) + "</a></td>" + CR +
        cell + img("p2", "", size) + "</td>" + CR +
        "  </tr>" + CR + "  <tr>" + CR +
        cell + "<a href=\"l3\" target=\"_blank\">" + img("p3", "", size) + "</a></td>" + CR +
        cell + "</td>" + CR + cell + "</td>" + CR +
        "  </tr>" + CR + "  <tr>" + CR +
        cell + "</td>" + CR + cell + "</td>" + CR + cell + "</td>" + CR +
        "  </tr>" + CR + "</table>";
    EXPECT_EQ(HotCode(TemplateRecord(f)).value_or("<none>"), expected);

    // A header that is switched on is not enough without a pictures field, and pictures are not
    // enough when the switch is off.
    EXPECT_FALSE(HotCode(TemplateRecord(MakeRecord({{12, "1,100,90,3,3,120,110,"}}))));
    EXPECT_FALSE(HotCode(TemplateRecord(MakeRecord({{12, "0,100,90,3,3,120,110,"}, {13, "p{,}"}}))));
}

// A grid is built when its cells number no more than 10000 or no more than the entries, whichever
// is larger. So 101 x 100 = 10100 cells with one entry is refused, 200 x 100 = 20000 with 20000
// entries is built, and 200 x 101 = 20200 with the same entries is refused. The separate limit on
// each side applies even when the entries would cover the cells, or when there are no rows.
TEST(GridRegions, RowsAndColumnsAreBoundedByTheListsAndAFixedLimit)
{
    struct Case {
        const char* rows;
        const char* columns;
        int entries;  // filled in the names and the pictures
        // False means that the builder returns no code and reports the damage.
        bool built;
    };
    const Case cases[] = {
        {"3", "3", 2, true},          // a few empty cells beyond the lists
        {"100", "100", 1, true},      // exactly the fixed limit
        {"101", "100", 1, false},
        {"200", "100", 20000, true},  // as many cells as entries
        {"200", "101", 20000, false},
        {"10001", "0", 1, false},     // rows cost their markup without a column
        {"1", "32768", 40000, false}, // beyond 16 bits on either side
        {"32768", "1", 40000, false},
        {"1", "1e15", 1, false},
        {"1e15", "1e15", 1, false},
        {"-5", "1e15", 1, false},
        {"-1e15", "-1e15", 1, true},  // no rows at all: an empty table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns);
        QStringList list;
        for (int e = 0; e < c.entries; ++e)
            list << QStringLiteral("e%1").arg(e);
        // The closing separator ends the last entry, so the list holds exactly the number of
        // entries the case names.
        const QString entries = list.join(EntrySeparator) + EntrySeparator;
        // Rows and columns stay text up to this point, so that values such as 1e15 or -5 reach the
        // builder's own number reading.
        const QString grid = QString::fromLatin1(c.rows) + ',' + QString::fromLatin1(c.columns);
        // Both headers hold the grid at the same two positions and both lists hold the same
        // entries, so one record serves both builders.
        const QStringList f = MakeRecord({{9, "1,100,20," + grid + ","}, {10, entries}, {11, QString()},
                                          {12, "1,10,10," + grid + ",10,10,"}, {13, entries}});
        const TemplateRecord r(f);
        for (const bool hot : {false, true}) {
            // The starting text shows whether the builder wrote to its output argument: a grid
            // that is built must leave it alone.
            QString damage = QStringLiteral("untouched");
            const std::optional<QString> code = hot ? HotCode(r, &damage) : ImCode(r, &damage);
            EXPECT_EQ(code.has_value(), c.built) << (hot ? "hot" : "im");
            if (c.built) {
                EXPECT_EQ(damage, QStringLiteral("untouched"));
            } else {
                // The prefix names the region, which is how a page's damage list tells a refused
                // messenger table from refused hot pictures.
                EXPECT_TRUE(damage.startsWith(hot ? "Hot_Code: " : "IM_Code: ")) << damage.toStdString();
                // with the rows and columns as the grid counts them
                const qint64 rows = qMax<qint64>(0, WholeNumber(QString::fromLatin1(c.rows)));
                // Negative rows are reported as 0, so -5 gives " 0 rows". The leading space keeps
                // a row count of 1 from matching the end of a longer number such as 101.
                EXPECT_TRUE(damage.contains(QStringLiteral(" %1 rows").arg(rows))) << damage.toStdString();
            }
        }
    }
}

// The number of filled pictures decides the form: none gives no code, one gives a plain picture
// with its link, and two or more give a marquee inside a table.
TEST(PictureSlotRegion, OneTwoOrMorePictures)
{
    // Exactly one picture: the bare entry, whatever the attributes say.
    EXPECT_EQ(slotCode(pictureSlot("1,center,scroll,up,5,5,80,60,", Entries({"", "", "p2"}, 5), Entries({"", "", "l2"}, 5))),
              "<a href=\"l2\" target=\"_blank\">" + img("p2") + "</a>");

    // Entries 0, 1 and 2: a marquee of all three in a table whose background is entry 1.
    const QString marquee012 = "<marquee behavior=\"scroll\" Scrollamount=\"1000\" width=\"300\" height=\"60\">" +
                               img("p0", "t0") + img("p1") + img("p2") + "</marquee>";
    // The background is not simply the first filled picture: with entries 0 to 2 it is entry 1,
    // and that picture still appears in the marquee as well. The marquee and the table take 300
    // and 60 from the attributes, the pictures 80 and 60 from the geometry.
    EXPECT_EQ(slotCode(pictureSlot("0,,scroll,,,,300,60,", Entries({"p0", "p1", "p2"}, 5), QString(), Entries({"t0"}, 5))),
              "<table width=\"300\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" background=\"p1\">" + CR +
                  "<tr><td height=\"60\">" + marquee012 + "</td></tr>" + CR + "</table>");

    // Only entries 3 and 4: a marquee of both, background entry 3.
    const QString code34 = slotCode(pictureSlot("0,,,,,,300,60,", Entries({"", "", "", "p3", "p4"})));
    EXPECT_TRUE(code34.startsWith("<table width=\"300\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" background=\"p3\">"));
    EXPECT_TRUE(code34.contains("<marquee  Scrollamount=\"1000\" width=\"300\" height=\"60\">" + img("p3") + img("p4") + "</marquee>"));

    // No picture, or no pictures field: the template's content stays.
    EXPECT_EQ(slotCode(pictureSlot("0,,,,,,300,60,", Entries({}, 5))), "<none>");
    // A link without a picture does not make the slot count as filled.
    EXPECT_EQ(slotCode(pictureSlot("0,,,,,,300,60,", QString(), "l0{,}")), "<none>");
}

// The attributes list the mode, align, behavior, direction, step, delay, width and height. Mode 1
// is continuous; 0 and 2 are stepping. Without a behavior its place stays empty, hence the two
// spaces after the tag name, and width and height are written even when they are empty.
TEST(PictureSlotRegion, MarqueeAttributesByMode)
{
    struct Case { const char* attributes; const char* expected; };
    const Case cases[] = {
        // continuous: step 1 by default and never a delay
        {"1,,,,,9,200,50,", "<marquee  Scrollamount=\"1\" width=\"200\" height=\"50\">"},
        {"1,left,alternate,right,4,9,200,50,",
         "<marquee behavior=\"alternate\" align=\"left\" direction=\"right\" Scrollamount=\"4\" width=\"200\" height=\"50\">"},
        // stepping: step 1000 by default, the delay when set
        {"0,,,,,,200,50,", "<marquee  Scrollamount=\"1000\" width=\"200\" height=\"50\">"},
        {"2,,slide,,,3000,200,50,", "<marquee behavior=\"slide\" Scrollamount=\"1000\" Scrolldelay=\"3000\" width=\"200\" height=\"50\">"},
        // a short list: the missing items are empty
        {"0", "<marquee  Scrollamount=\"1000\" width=\"\" height=\"\">"},
    };
    for (const Case& c : cases) {
        // Two pictures are the fewest that give a marquee; with one, the attributes would not be
        // used at all.
        const QString code = slotCode(pictureSlot(QString::fromUtf8(c.attributes), Entries({"p0", "p1"})));
        EXPECT_TRUE(code.contains(QString::fromUtf8(c.expected))) << c.attributes << "\n" << qPrintable(code);
    }
}

// The style lists width, height, effect, font size, family, two colours, then bold, italic,
// underline and strike-through. The effect changes what the colours mean: with 0 they are text and
// background, with shadow (1) or glow (2) the first colours the effect and the second the text. So
// "00FF00,0000FF" under effect 1 is a green shadow behind blue text.
TEST(TextSlotRegion, StylesLinksAndScrolling)
{
    // The marquee's width and height come from the style field, not from the scrolling field,
    // which ends with the delay. Unlike in a picture slot, a step that is not set is left out
    // instead of getting a default.
    struct Case { const char* scrolling; const char* text; const char* style; const char* link; const char* expected; };
    const Case cases[] = {
        // plain text, no style at all
        {"0,,,,,", "hi", "100,20,0,,,,,0,0,0,0,", "", "hi"},
        // only a font family: the style begins with its separator
        {"0,,,,,", "hi", "100,20,0,,宋体,,,", "", "<font style=\"; FONT-FAMILY: 宋体\">hi</font>"},
        {"0,,,,,", "hi", "100,20,0,12px,Arial,FF0000,00FF00,", "",
         "<font style=\"FONT-SIZE: 12px; FONT-FAMILY: Arial; COLOR: #FF0000; BACKGROUND-COLOR: #00FF00\">hi</font>"},
        // glow without its colour: red
        {"0,,,,,", "hi", "100,20,2,,,,,", "",
         "<span style=\"FILTER: glow(color=#FF0000,strength=3); DISPLAY: inline-block; LINE-HEIGHT: 1.3em\">hi</span>"},
        {"0,,,,,", "hi", "100,20,1,9pt,,00FF00,0000FF,", "",
         "<DIV style=\"FILTER: shadow(color=#00FF00); WIDTH: 100%; LINE-HEIGHT: 150%; COLOR: #0000FF;FONT-SIZE: 9pt\">hi</DIV>"},
        // link, then bold, italic, underline and strike-through from the inside out
        {"0,,,,,", "hi", "100,20,0,,,,,1,1,1,1,", "http://x/",
         "<span style=\"text-decoration: line-through;\"><span style=\"text-decoration: underline;\"><EM><STRONG>"
         "<a href=\"http://x/\" target=\"_blank\">hi</a></STRONG></EM></span></span>"},
        // scrolling: only the items that are set, height before width
        {"1,,,up,,,", "hi", "100,20,0,,,,,", "", "<marquee  direction=\"up\" height=\"20\" width=\"100\">hi</marquee>"},
        {"1,center,scroll,left,2,50,", "hi", "100,20,0,,,,,", "",
         "<marquee behavior=\"scroll\" align=\"center\" direction=\"left\" Scrollamount=\"2\" Scrolldelay=\"50\" height=\"20\" width=\"100\">hi</marquee>"},
        // no text: the template's content stays, link or not
        {"0,,,,,", "", "100,20,0,12px,,,,", "http://x/", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textCode(QString::fromUtf8(c.scrolling), QString::fromUtf8(c.text), QString::fromUtf8(c.style),
                           QString::fromUtf8(c.link)),
                  QString::fromUtf8(c.expected))
            << c.style;
}

// The second slot's fields start five after the first's, at 35. It sets neither behavior nor
// align, so either of them in its tag would have come from slot 0.
TEST(TextSlotRegion, TwoScrollingSlotsEachKeepTheirOwnAttributes)
{
    const QStringList f = MakeRecord({{8, "0,2,0,0"},
                                      {30, "1,left,scroll,,,,"}, {32, "a"}, {33, "10,20,"},
                                      {35, "1,,,right,,,"}, {37, "b"}, {38, "30,40,"}});
    const TemplateRecord r(f);
    EXPECT_EQ(TextSlotCode(r, 0).value_or(""), "<marquee behavior=\"scroll\" align=\"left\" height=\"20\" width=\"10\">a</marquee>");
    EXPECT_EQ(TextSlotCode(r, 1).value_or(""), "<marquee  direction=\"right\" height=\"40\" width=\"30\">b</marquee>");
}

// Unlike a picture slot, a marquee slot gives its marquee for no picture or just one, and never
// wraps it in a table.
TEST(MarqueeRegion, PicturesWithoutTableEvenWhenEmpty)
{
    auto marquee = [](const QString& pictures) {
        const QStringList f = MakeRecord({{8, "0,0,1,0"}, {30, "0,,scroll,up,,,190,300,"}, {31, ",10,500,190,140,"},
                                          {32, pictures}, {33, "l0{,}"}, {34, "t0{,}t1{,}"}});
        return MarqueeCode(TemplateRecord(f), 0).value_or("<none>");
    };
    const QString open = "<marquee behavior=\"scroll\" direction=\"up\" Scrollamount=\"1000\" width=\"190\" height=\"300\">";
    const QString size = " width=\"190\" height=\"140\"";
    // Ten empty entries still make a pictures field, so the bare marquee is built. Only the wholly
    // empty field in the last check gives no code.
    EXPECT_EQ(marquee(Entries({}, 10)), open + "</marquee>");
    EXPECT_EQ(marquee(Entries({"", "p1"}, 10)), open + img("p1", "t1", size) + "</marquee>");
    EXPECT_EQ(marquee(Entries({"p0", "p1"}, 10)),
              open + "<a href=\"l0\" target=\"_blank\">" + img("p0", "t0", size) + "</a>" + img("p1", "t1", size) + "</marquee>");
    EXPECT_EQ(marquee(QString()), "<none>");
}

// A link keeps everything in a single field: picture, address and tip come first, width and height
// are items 6 and 7. Without an address the picture stands alone.
TEST(LinkRegion, PictureLinkedWhenAddressSet)
{
    auto link = [](const QString& field) {
        const QStringList f = MakeRecord({{8, "0,0,0,1"}, {30, field}}, 31);
        return LinkCode(TemplateRecord(f), 0).value_or("<none>");
    };
    EXPECT_EQ(link(Entries({"p", "", "tip", "1", "5", "5", "120", "40"}, 10)), img("p", "tip", " width=\"120\" height=\"40\""));
    EXPECT_EQ(link(Entries({"p", "http://x/", "tip", "1", "5", "5", "", "40"}, 10)),
              "<a href=\"http://x/\" target=\"_blank\">" + img("p", "tip", " height=\"40\"") + "</a>");
    // Empty entries still give an img tag with empty src and alt, since it is the presence of the
    // field that counts.
    EXPECT_EQ(link(Entries({}, 10)), img("", "", ""));
    // A link field the record does not hold leaves the template's picture.
    const QStringList shortRecord = MakeRecord({{8, "0,0,0,2"}}, 31);
    // The record has 31 fields, 0 to 30. Link 0 would take field 30, so link 1 falls just past the
    // end even though two links are counted.
    EXPECT_FALSE(LinkCode(TemplateRecord(shortRecord), 1));
}

// A quote left as it is would end the attribute early, so it becomes &quot; in the address, the
// source and the tip alike.
TEST(GeneratedCode, QuotesInAttributeValuesAreEscaped)
{
    const QStringList f = pictureSlot("0,,,,,,80,60,", Entries({"a\"b.jpg"}, 5), Entries({"http://x/?q=\"1\""}, 5),
                                      Entries({"春装 \"新款\""}, 5));
    EXPECT_EQ(slotCode(f), "<a href=\"http://x/?q=&quot;1&quot;\" target=\"_blank\">" +
                               img("a&quot;b.jpg", "春装 &quot;新款&quot;") + "</a>");
    // The stored fields keep their quotes.
    EXPECT_EQ(f.at(34), QStringLiteral("春装 \"新款\"{,}{,}{,}{,}{,}"));
    // Text content is HTML and stays as it is; a font family inside the style attribute is escaped.
    EXPECT_EQ(textCode("0,,,,,", "say \"hi\"", "10,10,0,,\"Times New Roman\",,,"),
              "<font style=\"; FONT-FAMILY: &quot;Times New Roman&quot;\">say \"hi\"</font>");
}

// Width and height are judged separately, so one can be left out while the other stays. A written
// 0 would shrink the picture to nothing instead of leaving its own size.
TEST(GeneratedCode, APictureSizeOfZeroOrNothingIsLeftOut)
{
    struct Case { const char* geometry; const char* size; };
    const Case cases[] = {
        {"1,0,0,80,60,", " width=\"80\" height=\"60\""},
        {"1,0,0,0,60,", " height=\"60\""},
        {"1,0,0,80,,", " width=\"80\""},
        {"1,0,0,,0,", ""},
    };
    for (const Case& c : cases) {
        const QStringList f = MakeRecord({{8, "1,0,0,0"}, {31, QString::fromUtf8(c.geometry)}, {32, "p{,}"}});
        EXPECT_EQ(slotCode(f), img("p", "", QString::fromUtf8(c.size))) << c.geometry;
    }
}

// A play count above zero is written bare, while 0 becomes "-1", which repeats without end. Being
// switched off or having no address gives no tag.
TEST(MusicRegion, TagByPlayCount)
{
    EXPECT_EQ(music("1{,}3{,}http://m/a.mp3{,}"), "<bgsound src=\"http://m/a.mp3\" loop=3>");
    EXPECT_EQ(music("1{,}0{,}http://m/a.mp3{,}"), "<bgsound src=\"http://m/a.mp3\" loop=\"-1\">");
    EXPECT_EQ(music("0{,}3{,}http://m/a.mp3{,}"), "<none>");
    EXPECT_EQ(music("1{,}3{,}{,}"), "<none>");
    EXPECT_EQ(music(""), "<none>");
    // Anything but a number of plays is quoted, so it cannot run into the tag.
    EXPECT_EQ(music("1{,}3 autostart{,}http://m/a.mp3{,}"), "<bgsound src=\"http://m/a.mp3\" loop=\"3 autostart\">");
    EXPECT_EQ(music("1{,}{,}http://m/a.mp3{,}"), "<bgsound src=\"http://m/a.mp3\" loop=\"\">");
}
