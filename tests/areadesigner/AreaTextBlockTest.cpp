// The area's text layer as the designer builds it from its controls: the
// sixteen margin layouts (with the blanks the stored areas carry), links,
// escaping, decoration, lettering, colours and the scrolling boxes.
#include <gtest/gtest.h>

#include <QStringList>

#include "areadesigner/AreaTextBlock.h"
#include "platform/text/CodePage.h"

namespace {

const QString CR = QStringLiteral("\r");
const QString kMiddle = QStringLiteral(" align=\"center\" valign=\"middle\"");

// Joins with CR between the lines and none after the last, so callers that put pieces together
// have to add the CR at each seam themselves.
QString lines(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out << QString::fromUtf8(s);
    return out.join(CR);
}

// Byte for byte as the pages carry it.
void expectPage(const QString& actual, const QString& expected)
{
    // Compares the encoded bytes, since those are what a page holds. The unencoded texts are
    // printed on failure so that the difference can be read.
    EXPECT_EQ(CodePage::encode(actual), CodePage::encode(expected)) << actual.toStdString() << "\n--- expected ---\n"
                                                                     << expected.toStdString();
}

// The common starting point: no margins, links, decoration, lettering or scrolling are set here.
// Each test changes only what it examines, so a change to these values alters kPlainAbc and the
// sizes expected in most tests.
AreaTextInputs plain(const char* text = "abc")
{
    AreaTextInputs in;
    in.text = QString::fromUtf8(text);
    in.width = 950;
    in.height = 150;
    in.font = QStringLiteral("宋体");
    in.size = QStringLiteral("12");
    in.colour = QStringLiteral("#000000");
    return in;
}

// What plain() yields inside the text cell for "abc". It has to stay in step with the font, size
// and colour set there, and the order of the style properties counts because the comparison is
// exact.
const QString kPlainAbc =
    QStringLiteral("<font style=\"FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 12px\">abc</font>");

// One row of the layout table as the layouts are written down: cells split
// by "|", each "-" (empty), or its attributes "w=.. h=.." with "T" first for
// the text cell.
QString row(const QString& cells, const QString& content, const QString& close = QStringLiteral("  </tr>"))
{
    QStringList out{QStringLiteral("  <tr>")};
    for (const QString& cell : cells.split(u'|')) {
        // An empty cell is written without any attributes, unlike a cell such as "w=40", which is
        // also empty but carries its width.
        if (cell == QLatin1String("-")) {
            out << QStringLiteral("    <td></td>");
            continue;
        }
        QString td = QStringLiteral("    <td");
        bool text = false;
        // Attributes come out in the order they are listed, so "w=30 h=10" and "h=10 w=30" give
        // different bytes. "T" only sets a flag, and its position in the cell does not matter.
        for (const QString& part : cell.split(u' ', Qt::SkipEmptyParts)) {
            if (part == QLatin1String("T"))
                text = true;
            else if (part.startsWith(QLatin1String("w=")))
                td += QStringLiteral(" width=\"") + part.mid(2) + QLatin1Char('"');
            else if (part.startsWith(QLatin1String("h=")))
                td += QStringLiteral(" height=\"") + part.mid(2) + QLatin1Char('"');
        }
        // The alignment follows the sizes whatever the order in the notation, and only the text
        // cell has it.
        td += text ? kMiddle + QLatin1Char('>') + content + QStringLiteral("</td>") : QStringLiteral("></td>");
        out << td;
    }
    out << close;
    return out.join(CR);
}

}  // namespace

TEST(AreaTextBlock, TheSixteenLayouts)
{
    // A 950 x 150 area, margins top 10, bottom 20, left 30, right 40 where set.
    struct Case {
        // Used only to label a failure. The number is never handed to CreateTxtHtml, which has to
        // find the layout from which of the four margins are set.
        int layout;
        const char* t;
        const char* b;
        const char* l;
        const char* r;
        // The text cell's size is the area less its margins: in layout 1 the width is 950 - 30 -
        // 40 = 880 and the height 150 - 10 - 20 = 120. With neither a left nor a right margin
        // there is a single column, and its cells name a width only in layout 16.
        QStringList rows;
        // Closing tags are spelled out per case because two layouts differ by blanks alone: layout
        // 7 ends its last row with three blanks before the tag, and layout 9 has one blank before
        // the table's end. Making them uniform would break the byte comparison.
        const char* lastRowClose;
        const char* tableClose;
    };
    const char* two = "  </tr>";
    const char* table = "</table>";
    const Case cases[] = {
        {1, "10", "20", "30", "40", {"w=30 h=10|w=880|w=40", "h=120|T|-", "h=20|-|-"}, two, table},
        {2, "0", "20", "30", "40", {"w=30 h=130|T w=880|w=40", "h=20|-|-"}, two, table},
        {3, "10", "0", "30", "40", {"w=30 h=10|w=880|w=40", "h=140|T|-"}, two, table},
        {4, "10", "20", "0", "40", {"w=910 h=10|w=40", "T h=120|-", "h=20|-"}, two, table},
        {5, "10", "20", "30", "0", {"w=30 h=10|w=920", "h=120|T", "h=20|-"}, two, table},
        // The left cell carries the area's height, so the vertical alignment holds.
        {6, "0", "0", "30", "40", {"w=30 h=150|T w=880|w=40"}, two, table},
        {7, "0", "20", "0", "40", {"T w=910 h=130|w=40", "h=20|-"}, "   </tr>", table},
        {8, "0", "20", "30", "0", {"w=30 h=130|T w=920", "h=20|-"}, two, table},
        {9, "10", "0", "0", "40", {"w=910 h=10|w=40", "T h=140|-"}, two, " </table>"},
        {10, "10", "0", "30", "0", {"w=30 h=10|w=920", "h=140|T"}, two, table},
        {11, "10", "20", "0", "0", {"h=10", "T h=120", "h=20"}, two, table},
        {12, "0", "0", "0", "40", {"T w=910 h=150|w=40"}, two, table},
        {13, "0", "0", "30", "0", {"w=30 h=150|T w=920"}, two, table},
        {14, "0", "20", "0", "0", {"T h=130", "h=20"}, two, table},
        // The top-10 case of a 950 x 150 area.
        {15, "10", "0", "0", "0", {"h=10", "T h=140"}, two, table},
        {16, "0", "0", "0", "0", {"T w=950 h=150"}, two, table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        AreaTextInputs in = plain();
        // Margin texts go into the page as typed (trimmed); their values choose.
        in.top = QStringLiteral(" ") + QString::fromUtf8(c.t);
        in.bottom = QString::fromUtf8(c.b);
        in.left = QString::fromUtf8(c.l) + QStringLiteral(" ");
        in.right = QString::fromUtf8(c.r);
        QStringList expected{QStringLiteral("<table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")};
        // Only the last row takes the special closing text. In layout 7 the first row still ends
        // with the usual two blanks.
        for (qsizetype i = 0; i < c.rows.size(); ++i)
            expected << row(c.rows[i], kPlainAbc,
                            i == c.rows.size() - 1 ? QString::fromUtf8(c.lastRowClose) : QStringLiteral("  </tr>"));
        expected << QString::fromUtf8(c.tableClose);
        expectPage(CreateTxtHtml(in).html, expected.join(CR));
    }
}

TEST(AreaTextBlock, GlowExampleOfASmallArea)
{
    AreaTextInputs in = plain("文字");
    in.width = 160;
    in.height = 70;
    in.size = QStringLiteral("16");
    in.colour = QStringLiteral("#FFFF80");
    in.backColour = QStringLiteral("#FF0080");
    // Lettering 2 replaces the font span with a glow SPAN. The background colour then becomes the
    // glow's colour, and no BACKGROUND-COLOR property is written.
    in.artPosition = 2;
    expectPage(CreateTxtHtml(in).html,
               lines({"<table width=\"160\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">", "  <tr>",
                      "    <td width=\"160\" height=\"70\" align=\"center\" valign=\"middle\"><SPAN style=\"DISPLAY: "
                      "inline-block; FILTER: glow(color=#FF0080,strength=3); COLOR:#FFFF80; LINE-HEIGHT: 1.3em; "
                      "FONT-SIZE: 16px; FONT-FAMILY: 宋体\">文字</SPAN></td>",
                      "  </tr>", "</table>"}));
}

TEST(AreaTextBlock, TextAndLinkAsTheCellHoldsThem)
{
    struct Case {
        const char* name;
        const char* text;
        const char* links;
        const char* html;  // the whole result, or the text cell's content inside the plain font span
        // Set for blank or empty text, where no table or font span is built: the result is the
        // bare link, or nothing when there is no link either. The other cases are compared inside
        // a complete 100 x 50 table.
        bool whole;
    };
    // The cases also fix the order of escaping. A typed "&lt;" must come out as "&amp;lt;", while
    // a typed "<" must become "&lt;" and not be escaped a second time, so the ampersand has to be
    // dealt with before the brackets. CR LF counts as one break, and each blank becomes one
    // "&nbsp;", also in text made of blanks only.
    const Case cases[] = {
        {"blank text with a link", "   ", "http://a/,http://shop/?a=1&b=2,",
         "<a href=\"http://shop/?a=1&amp;b=2\" target=\"_blank\">&nbsp;&nbsp;&nbsp;</a>", true},
        {"empty text without a link", "", "", "", true},
        {"no second field gives no link", "", "http://a/", "", true},
        {"angle brackets, blanks and line breaks", "a<b c\r\nd>", "", "a&lt;b&nbsp;c<br>d&gt;", false},
        {"a script tag stays text", "<ScRiPt>x</sCrIpT>", "", "&lt;ScRiPt&gt;x&lt;/sCrIpT&gt;", false},
        {"typed entities show as typed", "&lt;&nbsp;", "", "&amp;lt;&amp;nbsp;", false},
        {"a link cannot leave its attribute", "t", ",http://x/\"><b>,",
         "<a href=\"http://x/&quot;&gt;&lt;b&gt;\" target=\"_blank\">t</a>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaTextInputs in = plain(c.text);
        in.links = QString::fromUtf8(c.links);
        in.width = 100;
        in.height = 50;
        const QString html = CreateTxtHtml(in).html;
        if (c.whole) {
            expectPage(html, QString::fromUtf8(c.html));
            continue;
        }
        // With no margins the table is one row with one cell, so the text cell has the full 100 x
        // 50 size. A link sits inside the font span, around the text.
        expectPage(html, lines({"<table width=\"100\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">", "  <tr>"}) + CR +
                             QStringLiteral("    <td width=\"100\" height=\"50\"") + kMiddle +
                             QStringLiteral("><font style=\"FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 12px\">") +
                             QString::fromUtf8(c.html) + QStringLiteral("</font></td>") + CR +
                             lines({"  </tr>", "</table>"}));
    }
}

TEST(AreaTextBlock, DecorationLetteringAndColours)
{
    struct Case {
        const char* name;
        bool strike, underline;
        // List positions as the controls give them. Style 1 is italic, 2 bold and 3 both; art 1 is
        // shadow and 2 glow. Position 0 means center and middle, 1 left and top, 2 right and
        // bottom.
        int style, art, horizontal, vertical;
        const char* colour;
        const char* back;
        const char* cell;  // the text cell's attributes and content
        // The colours the block hands back beside its html. A missing hash is added, so "FF0000"
        // returns as "#FF0000", but an empty background stays empty even where the lettering fell
        // back on a colour of its own.
        const char* colourAfter;
        const char* backAfter;
    };
    // The nesting is fixed from outside to inside: bold, italic, underline, strike, text. With an
    // empty background the shadow uses #FF0000 and the glow #00CCCC. Only the plain font span
    // turns a background colour into BACKGROUND-COLOR.
    const Case cases[] = {
        {"bold italic around underline around strike", true, true, 3, 0, 0, 0, "#000000", "",
         " align=\"center\" valign=\"middle\"><font style=\"FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 12px\">"
         "<STRONG><EM><span style=\"text-decoration: underline;\"><span style=\"text-decoration: line-through;\">abc"
         "</span></span></EM></STRONG></font>",
         "#000000", ""},
        {"shadow without a background colour", false, false, 1, 1, 1, 1, "#FFFFFF", "",
         " align=\"left\" valign=\"top\"><DIV style=\"FONT-SIZE: 12px; FILTER: shadow(color=#FF0000); WIDTH: 100%; "
         "COLOR: #FFFFFF; LINE-HEIGHT: 150%; FONT-FAMILY: 宋体\"><EM>abc</EM></DIV>",
         "#FFFFFF", ""},
        {"glow without a background colour", false, false, 2, 2, 2, 2, "#FFFFFF", "",
         " align=\"right\" valign=\"bottom\"><SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#00CCCC,strength=3); "
         "COLOR:#FFFFFF; LINE-HEIGHT: 1.3em; FONT-SIZE: 12px; FONT-FAMILY: 宋体\"><STRONG>abc</STRONG></SPAN>",
         "#FFFFFF", ""},
        {"colours written back with their hash", false, true, 0, 0, 0, 0, "FF0000", "00FF00",
         " align=\"center\" valign=\"middle\"><font style=\"BACKGROUND-COLOR: #00FF00; FONT-FAMILY: 宋体; COLOR: #FF0000; "
         "FONT-SIZE: 12px\"><span style=\"text-decoration: underline;\">abc</span></font>",
         "#FF0000", "#00FF00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaTextInputs in = plain();
        in.width = 100;
        in.height = 50;
        in.strikethru = c.strike;
        in.underline = c.underline;
        in.stylePosition = c.style;
        in.artPosition = c.art;
        in.horizontalPosition = c.horizontal;
        in.verticalPosition = c.vertical;
        in.colour = QString::fromUtf8(c.colour);
        in.backColour = QString::fromUtf8(c.back);
        // The block is kept here, where other tests read only its html, because the colours it
        // returns are checked as well.
        const AreaTextBlock block = CreateTxtHtml(in);
        expectPage(block.html, lines({"<table width=\"100\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">", "  <tr>"}) +
                                   CR + QStringLiteral("    <td width=\"100\" height=\"50\"") + QString::fromUtf8(c.cell) +
                                   QStringLiteral("</td>") + CR + lines({"  </tr>", "</table>"}));
        EXPECT_EQ(block.colour, QString::fromUtf8(c.colourAfter));
        EXPECT_EQ(block.backColour, QString::fromUtf8(c.backAfter));
    }
}

TEST(AreaTextBlock, ScrollingBoxesHaveTheAreaLessItsMargins)
{
    const QString inner = kPlainAbc;
    const QString a = kMiddle;
    struct Case {
        int position;
        const char* speed;
        QString box;
    };
    // The box is as large as the text cell: 950 - 10 - 10 = 930 wide and 150 - 10 - 10 = 130 high.
    // %1 is the direction and %2 the speed.
    const QString open = QStringLiteral("<marquee behavior=\"scroll\" direction=\"%1\" height=\"130\" width=\"930\" "
                                        "scrollamount=\"%2\" onMouseOut=\"this.start()\" onMouseOver=\"this.stop()\">");
    // Sideways scrolling wraps the text in a table of the box's height, so the alignment
    // attributes sit on a real cell. They therefore appear twice in the page, on the outer text
    // cell and on this inner one.
    const QString across = QStringLiteral("<table height=\"130\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td") +
                           a + QLatin1Char('>') + inner + QStringLiteral("</td></tr></table></marquee>");
    // Vertical scrolling uses a plain div with the same alignment attributes and no height.
    const QString upDown = QStringLiteral("<div") + a + QLatin1Char('>') + inner + QStringLiteral("</div></marquee>");
    // Positions 1 to 4 run left, right, up and down. An empty speed is written as 1, and the other
    // speeds appear as typed.
    const Case cases[] = {
        {1, "5", open.arg(QStringLiteral("left"), QStringLiteral("5")) + across},
        {2, "30", open.arg(QStringLiteral("right"), QStringLiteral("30")) + across},
        {3, "", open.arg(QStringLiteral("up"), QStringLiteral("1")) + upDown},
        {4, "2", open.arg(QStringLiteral("down"), QStringLiteral("2")) + upDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        AreaTextInputs in = plain();
        // All four margins are set, so the box lands in the middle cell of the three-row layout,
        // and its size shows both pairs of margins being taken off.
        in.top = in.bottom = in.left = in.right = QStringLiteral("10");
        in.scrollPosition = c.position;
        in.speed = QString::fromUtf8(c.speed);
        QStringList expected{QStringLiteral("<table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")};
        // The widths stand in the first row only: 10, 930 and 10. The box is passed to all three
        // rows but used only by the one with the "T" cell.
        expected << row(QStringLiteral("w=10 h=10|w=930|w=10"), c.box) << row(QStringLiteral("h=130|T|-"), c.box)
                 << row(QStringLiteral("h=10|-|-"), c.box) << QStringLiteral("</table>");
        expectPage(CreateTxtHtml(in).html, expected.join(CR));
    }
}

TEST(AreaTextBlock, MarginsBelowZeroOrBeyondTheArea)
{
    struct Case {
        const char* name;
        const char* t;
        const char* b;
        const char* l;
        const char* r;
        QStringList rows;
    };
    // A negative margin is left out of the arithmetic as well as the layout: with left -5 and
    // right 20 the width is 160 - 20 = 140, not 145. Oversized margins are not clamped: 160 - 100
    // - 100 gives -40 and 70 - 50 - 40 gives -20, and the pages carry those numbers.
    const Case cases[] = {
        // A negative margin counts as none: the text stays.
        {"a margin of -1", "-1", "0", "0", "0", {"T w=160 h=70"}},
        {"negative left and right", "0", "0", "-5", "20", {"T w=140 h=70|w=20"}},
        // Sizes past the area are written as they come out.
        {"margins wider than the area", "0", "0", "100", "100", {"w=100 h=70|T w=-40|w=100"}},
        {"margins taller than the area", "50", "40", "0", "0", {"h=50", "T h=-20", "h=40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaTextInputs in = plain();
        in.width = 160;
        in.height = 70;
        in.top = QString::fromUtf8(c.t);
        in.bottom = QString::fromUtf8(c.b);
        in.left = QString::fromUtf8(c.l);
        in.right = QString::fromUtf8(c.r);
        QStringList expected{QStringLiteral("<table width=\"160\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")};
        // These cases use the ordinary row and table endings, because the layouts they fall into
        // have no odd blanks.
        for (const QString& r : c.rows)
            expected << row(r, kPlainAbc);
        expected << QStringLiteral("</table>");
        expectPage(CreateTxtHtml(in).html, expected.join(CR));
    }
}
