/*
 * Turns a member's text and its box settings into an HTML table in which empty rows and columns
 * stand for the margins. TextLayerHtml escapes the text, reads the margins, lays out the cells,
 * then wraps the text from the inside out in its decorations, its lettering and, for an area, a
 * scrolling box. A margin that rounds to less than 1 gets no row or column. The sign form refuses
 * a margin it cannot use, where the area form falls back to a number. Picture addresses and single
 * margin values are worked out here too, apart from the table.
 */
#include "store/TextLayer.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cmath>
#include <limits>

#include "platform/core/Numbers.h"
#include "platform/system/Paths.h"
#include "store/HtmlEscape.h"
#include "store/InputChecks.h"
#include "store/ScriptLinks.h"
#include "store/TextHelpers.h"

namespace {

// Separates the table's lines: a lone CR, with none after the last line.
const QString kCr = QStringLiteral("\r");

bool fits16(qint64 v) { return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max(); }

// A margin box: its trimmed text and its value.
struct Margin {
    QString text;
    qint64 value = 0;
    bool set() const { return value >= 1; }
};

// Gives nothing only in the sign form; the area form ends with a value from 0 to 32767. The text
// stays as typed even when the value is rounded or replaced, and it is the text that goes into the
// margin's cell.
std::optional<Margin> readMargin(const QString& box, TextLayerForm form)
{
    Margin m;
    m.text = TrimBlanks(box);
    const bool area = form == TextLayerForm::Area;
    if (!Numbers::isNumeric(m.text))
        return area ? std::optional<Margin>(Margin{m.text, 0}) : std::nullopt;
    const double v = Numbers::val(m.text);
    // Bounds the number before it is rounded to an integer. In the area form this makes 2000000000
    // count as 0, while 40000 passes here and is cut to 32767 below.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return area ? std::optional<Margin>(Margin{m.text, 0}) : std::nullopt;
    // Halves go to the even neighbour, so "0.5" becomes 0 and leaves no margin, while "1.5"
    // becomes 2.
    m.value = Numbers::roundHalfEven(v);
    if (!fits16(m.value)) {
        if (!area)
            return std::nullopt;
        m.value = m.value < 0 ? 0 : std::numeric_limits<qint16>::max();
    }
    // A margin below zero would leave the member's text out altogether.
    if (area && m.value < 0)
        m.value = 0;
    return m;
}

// Starts with a blank, so attributes can be appended one after another. The value is written
// unescaped: callers pass a formatted number or a margin text that passed the numeric check.
QString attr(const char* name, const QString& value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// One table cell. An empty width or height leaves that attribute out, and only the cell with text
// set receives the styled text.
struct Cell {
    QString width, height;
    bool text = false;
};

}  // namespace

std::optional<int> MarginPixels(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (!Numbers::isNumeric(t))
        return std::nullopt;
    const double v = Numbers::val(t);
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return std::nullopt;
    const qint64 m = Numbers::roundHalfEven(v);
    // The range applies after rounding, so "2184.5" still passes as 2184. At 15 twips a pixel,
    // 2184 gives 32760, and 2185 would give 32775, above the 16-bit limit of 32767.
    if (m < -kLargestMargin || m > kLargestMargin)
        return std::nullopt;
    return int(m);
}

QString EscapeText(const QString& text)
{
    // Must come first: run later, it would escape the "&" of "&nbsp;" and the brackets of "<br>"
    // as well. "a b", CR LF, "c" ends as "a&nbsp;b<br>c".
    QString s = HtmlText(text);
    s.replace(u' ', QStringLiteral("&nbsp;"));
    FilterActiveTags(s);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return s;
}

QString PictureAddress(const QString& picture)
{
    if (picture.isEmpty())
        return QString();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // The slash form serves the test for an absolute path and the file address; an address
    // returned unchanged keeps its own separators.
    const QString path = Paths::toSlashes(picture);
    // A relative address is the page's own business.
    if (scheme.match(picture).hasMatch() || !path.startsWith(u'/'))
        return picture;
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString PictureAttributeValue(const QString& background) { return HtmlAttributeText(PictureAddress(background)); }

// Only the style values are escaped here. The inner text goes in as it is, so it must already be
// finished HTML. The size is a bare number to which "px" is added.
QString LetteringHtml(int effect, const QString& font, const QString& size, const QString& colour,
                      const QString& backColour, const QString& inner)
{
    // The values come from stored style strings, which the service hands back
    // as stored: each is written as one attribute value, whatever it holds.
    const QString C = HtmlAttributeText(colour);
    const QString K = HtmlAttributeText(backColour);
    const QString f = HtmlAttributeText(font);
    const QString z = HtmlAttributeText(size);
    if (effect == 1)
        return QStringLiteral("<DIV style=\"FONT-SIZE: ") + z + QStringLiteral("px; FILTER: shadow(color=") +
               (K.isEmpty() ? QStringLiteral("#FF0000") : K) + QStringLiteral("); WIDTH: 100%; COLOR: ") + C +
               QStringLiteral("; LINE-HEIGHT: 150%; FONT-FAMILY: ") + f + QStringLiteral("\">") + inner +
               QStringLiteral("</DIV>");
    if (effect == 2)
        return QStringLiteral("<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=") +
               (K.isEmpty() ? QStringLiteral("#00CCCC") : K) + QStringLiteral(",strength=3); COLOR:") + C +
               QStringLiteral("; LINE-HEIGHT: 1.3em; FONT-SIZE: ") + z + QStringLiteral("px; FONT-FAMILY: ") + f +
               QStringLiteral("\">") + inner + QStringLiteral("</SPAN>");
    return QStringLiteral("<font style=\"") +
           (K.isEmpty() ? QString() : QStringLiteral("BACKGROUND-COLOR: ") + K + QStringLiteral("; ")) +
           QStringLiteral("FONT-FAMILY: ") + f + QStringLiteral("; COLOR: ") + C + QStringLiteral("; FONT-SIZE: ") +
           z + QStringLiteral("px\">") + inner + QStringLiteral("</font>");
}

std::optional<QString> TextLayerHtml(TextLayerValues& layer, TextLayerForm form)
{
    const bool area = form == TextLayerForm::Area;
    // The link goes directly around the escaped text, so decorations and lettering added later
    // enclose the link too.
    QString escaped = EscapeText(layer.text);
    // A link that would run script is written as none.
    const QString link = ScriptFreeAddress(layer.link);
    if (area && !link.isEmpty())
        escaped = QStringLiteral("<a href=\"") + HtmlAttributeText(link) + QStringLiteral("\" target=\"_blank\">") +
                  escaped + QStringLiteral("</a>");
    // Tests the raw text, because blanks have become "&nbsp;" in the escaped one. This return
    // comes before the margins are read and the colours completed, so blank text gives a result
    // even with an unusable margin, and leaves the colours as they were.
    if (TrimBlanks(layer.text).isEmpty())
        return escaped;

    const std::optional<Margin> top = readMargin(layer.top, form), bottom = readMargin(layer.bottom, form),
                                left = readMargin(layer.left, form), right = readMargin(layer.right, form);
    if (!top || !bottom || !left || !right)
        return std::nullopt;
    const bool T = top->set(), B = bottom->set(), L = left->set(), R = right->set();
    // What the margins leave for the text: width 200 with left 10 and right 20 gives 170. A sign
    // margin below zero is not set and so takes nothing away. The sum is done in 64 bits, so it
    // cannot overflow an int.
    const qint64 textWidth = qint64(layer.width) - (L ? left->value : 0) - (R ? right->value : 0);
    const qint64 textHeight = qint64(layer.height) - (T ? top->value : 0) - (B ? bottom->value : 0);
    // The limit is on the remaining size, not on the layer's own: a sign 40000 wide is refused
    // without side margins but passes with a left margin of 10000, which leaves 30000.
    if (!area && (!fits16(textWidth) || !fits16(textHeight)))
        return std::nullopt;
    const QString tw = QString::number(textWidth), th = QString::number(textHeight);

    // Columns: [left] text [right]; rows: [top] text [bottom].
    QList<QList<Cell>> rows;
    // Builds each row with the same number of cells, so the columns line up. Without a left margin
    // the text column is the first cell, and without side margins it is the only one.
    const auto row = [&](bool isTextRow) {
        QList<Cell> cells;
        if (L)
            cells << Cell{};
        cells << Cell{};
        cells.last().text = isTextRow;
        if (R)
            cells << Cell{};
        return cells;
    };
    const int textCol = L ? 1 : 0;
    if (T) {
        QList<Cell> r = row(false);
        // The first cell carries the height for its whole row. The typed text is used, so a margin
        // of "10.4" is written like that although 10 was subtracted from the height.
        r[0].height = top->text;
        if (L)
            r[0].width = left->text;
        // The first row sets the column widths for the rows below. With no side margin there is
        // one column, and the table's own width is enough.
        if (L || R)
            r[textCol].width = tw;
        if (R)
            r.last().width = right->text;
        rows << r;
    }
    {
        QList<Cell> r = row(true);
        r[0].height = th;
        // Widths are needed here only when no top row has set them. The text cell gets one beside
        // a side margin or when it stands alone, but not when a bottom margin is the only one.
        if (!T) {
            if (L)
                r[0].width = left->text;
            if (L || R || !B)
                r[textCol].width = tw;
            if (R)
                r.last().width = right->text;
        }
        rows << r;
    }
    if (B) {
        QList<Cell> r = row(false);
        r[0].height = bottom->text;
        rows << r;
    }

    const QString halign = layer.horizontal == 1   ? QStringLiteral("align=\"left\"")
                           : layer.horizontal == 2 ? QStringLiteral("align=\"right\"")
                                                   : QStringLiteral("align=\"center\"");
    const QString valign = layer.vertical == 1   ? QStringLiteral("valign=\"top\"")
                           : layer.vertical == 2 ? QStringLiteral("valign=\"bottom\"")
                                                 : QStringLiteral("valign=\"middle\"");
    // Used for the text cell and again inside the scrolling box, which lays out its content
    // separately.
    const QString align = QLatin1Char(' ') + halign + QLatin1Char(' ') + valign;

    // The styled text, from the inside out.
    QString styled = escaped;
    if (layer.strikethru)
        styled = QStringLiteral("<span style=\"text-decoration: line-through;\">") + styled + QStringLiteral("</span>");
    if (layer.underline)
        styled = QStringLiteral("<span style=\"text-decoration: underline;\">") + styled + QStringLiteral("</span>");
    if (layer.fontStyle == 1)
        styled = QStringLiteral("<EM>") + styled + QStringLiteral("</EM>");
    else if (layer.fontStyle == 2)
        styled = QStringLiteral("<STRONG>") + styled + QStringLiteral("</STRONG>");
    else if (layer.fontStyle == 3)
        styled = QStringLiteral("<STRONG><EM>") + styled + QStringLiteral("</EM></STRONG>");

    // Works on the caller's own values, so "FF0000" is "#FF0000" in the layer afterwards. An empty
    // colour stays empty, since LetteringHtml takes an empty background as a sign to use its
    // fallback or leave it out.
    for (QString* colour : {&layer.textColour, &layer.backColour})
        if (!colour->isEmpty() && !colour->startsWith(u'#'))
            colour->prepend(u'#');
    QString wrapped = LetteringHtml(layer.effect, layer.font, layer.size, layer.textColour, layer.backColour, styled);

    // The range check also guards the lookup in the five directions below, whose first entry only
    // fills index 0.
    if (area && layer.scroll >= 1 && layer.scroll <= 4) {
        const QString v = layer.speed.isEmpty() ? QStringLiteral("1") : layer.speed;
        // Subtracts without asking whether a margin is set, because an area margin is never
        // negative and an unset one is 0. Height 100 with margins 10 and 5 gives 85.
        const qint64 ih = qint64(layer.height) - top->value - bottom->value;
        const qint64 iw = qint64(layer.width) - left->value - right->value;
        static const char* const directions[5] = {"", "left", "right", "up", "down"};
        const QString box = QStringLiteral("<marquee behavior=\"scroll\" direction=\"") +
                            QLatin1String(directions[layer.scroll]) + QStringLiteral("\" height=\"") +
                            QString::number(ih) + QStringLiteral("\" width=\"") + QString::number(iw) +
                            QStringLiteral("\" scrollamount=\"") + v +
                            QStringLiteral("\" onMouseOut=\"this.start()\" onMouseOver=\"this.stop()\">");
        // Sideways scrolling puts the text in a table as high as the box, so the vertical
        // alignment has a height to work in. Scrolling up or down uses a plain div.
        if (layer.scroll <= 2)
            wrapped = box + QStringLiteral("<table height=\"") + QString::number(ih) +
                      QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td") + align +
                      QLatin1Char('>') + wrapped + QStringLiteral("</td></tr></table></marquee>");
        else
            wrapped = box + QStringLiteral("<div") + align + QLatin1Char('>') + wrapped + QStringLiteral("</div></marquee>");
    }

    // The stored areas carry two layouts with their own blanks: bottom and
    // right margins only close the last row with three, top and right
    // margins only close the table with one.
    const bool rowCloseOfThree = area && !T && B && !L && R;
    const bool tableCloseOfOne = area && T && !B && !L && R;

    QStringList lines;
    lines << QStringLiteral("<table width=\"") + QString::number(layer.width) +
                 QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        lines << QStringLiteral("  <tr>");
        for (const Cell& c : rows[i]) {
            QString line = QStringLiteral("    <td");
            if (!c.width.isEmpty())
                line += attr("width", c.width);
            if (!c.height.isEmpty())
                line += attr("height", c.height);
            if (c.text)
                line += align + QLatin1Char('>') + wrapped;
            else
                line += QLatin1Char('>');
            line += QStringLiteral("</td>");
            lines << line;
        }
        lines << ((rowCloseOfThree && i == rows.size() - 1) ? QStringLiteral("   </tr>") : QStringLiteral("  </tr>"));
    }
    lines << (tableCloseOfOne ? QStringLiteral(" </table>") : QStringLiteral("</table>"));
    return lines.join(kCr);
}
