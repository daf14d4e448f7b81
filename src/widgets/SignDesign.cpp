#include "widgets/SignDesign.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <limits>

#include "platform/core/Numbers.h"
#include "platform/system/Paths.h"
#include "store/InputChecks.h"
#include "store/PictureSpace.h"
#include "store/TextHelpers.h"

namespace Sign {

namespace {

const QString kCr = QStringLiteral("\r");

// Cuts `count` fields off the front of `text`, each up to the first `sep`.
QStringList cutFields(QString text, int count, QChar sep)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = text.indexOf(sep);
        if (at < 0) {
            out << QString();
            continue;
        }
        out << text.left(at);
        text.remove(0, at + 1);
    }
    return out;
}

QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

bool fits16(qint64 v) { return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max(); }

// A margin box for the text layer: its trimmed text and its value.
struct Margin {
    QString text;
    qint64 value = 0;
    bool set() const { return value >= 1; }
};

std::optional<Margin> readMargin(const QString& box)
{
    Margin m;
    m.text = trimBlanks(box);
    if (!Numbers::isNumeric(m.text))
        return std::nullopt;
    const double v = Numbers::val(m.text);
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return std::nullopt;
    m.value = Numbers::roundHalfEven(v);
    if (!fits16(m.value))
        return std::nullopt;
    return m;
}

QString attr(const char* name, const QString& value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

struct Cell {
    QString width, height;
    bool text = false;
};

}  // namespace

QString InitialAttributes(const QString& fontName)
{
    return QStringLiteral("2,11,0/0/0/0/,30,") + fontName + QStringLiteral(",,,,,,2,0,0,,");
}

QStringList SplitAttributes(const QString& attributes, const QString& selectedFont)
{
    QStringList f(15);
    if (attributes.isEmpty()) {
        f[0] = QStringLiteral("2");
        f[1] = QStringLiteral("11");
        f[2] = QStringLiteral("0/0/0/0/");
        f[3] = QStringLiteral("30");
        f[4] = selectedFont;
        f[10] = f[11] = f[12] = QStringLiteral("0");
        return f;
    }
    static const char* const defaults[13] = {"1", "11", "0/0/0/0/", "12", nullptr, "", "", "", "", "", "0", "0", "0"};
    const QStringList cut = cutFields(attributes, 13, u',');
    for (int i = 0; i < 13; ++i) {
        f[i] = cut[i];
        if (f[i].isEmpty())
            f[i] = defaults[i] ? QString::fromUtf8(defaults[i]) : QStringLiteral("宋体");
    }
    return f;
}

QStringList SplitMargins(const QString& field)
{
    QStringList parts = cutFields(field, 4, u'/');
    for (QString& p : parts)
        if (p.isEmpty())
            p = QStringLiteral("0");
    return parts;
}

std::optional<int> PositionIndex(QChar code)
{
    switch (code.unicode()) {
    case u'0': return 1;
    case u'1': return 0;
    case u'2': return 2;
    default: return std::nullopt;
    }
}

int FontStyleIndex(const QString& field)
{
    if (field == QLatin1String("1"))
        return 1;
    if (field == QLatin1String("2"))
        return 2;
    if (field == QLatin1String("3"))
        return 3;
    return 0;
}

std::optional<int> EffectIndex(const QString& field)
{
    if (!Numbers::isNumeric(field))
        return std::nullopt;
    const double v = Numbers::val(field);
    if (!std::isfinite(v) || std::fabs(v) > 1e6)
        return std::nullopt;
    const qint64 i = Numbers::roundHalfEven(v);
    if (i < 0 || i > 2)
        return std::nullopt;
    return int(i);
}

Colours ApplyColourRule(QStringList& fields)
{
    while (fields.size() < 15)
        fields << QString();
    Colours c;
    if (fields[Effect] != QLatin1String("0")) {
        if (fields[TextColour].isEmpty())
            fields[TextColour] = QStringLiteral("#FFFFFF");
        if (fields[BackColour].isEmpty())
            fields[BackColour] = QStringLiteral("#FF0000");
        c.textSwatch = fields[TextColour];
        c.backSwatch = fields[BackColour];
        c.noBackColour = false;
        return c;
    }
    if (fields[TextColour].isEmpty())
        fields[TextColour] = QStringLiteral("#000000");
    c.textSwatch = fields[TextColour];
    if (!fields[BackColour].isEmpty()) {
        c.backSwatch = fields[BackColour];
        c.noBackColour = false;
    } else {
        c.noBackColour = true;
    }
    return c;
}

QStringList FontEntries(const QStringList& screenFonts)
{
    QStringList list = screenFonts;
    list << QString();
    QStringList sorted = SortTextList(list);
    sorted.removeLast();
    return sorted;
}

QString DefaultFont(const QStringList& entries)
{
    for (const char* name : {"华文彩云", "宋体"})
        if (entries.contains(QString::fromUtf8(name)))
            return QString::fromUtf8(name);
    return QString();
}

std::optional<int> MarginPixels(const QString& text)
{
    const QString t = trimBlanks(text);
    if (!Numbers::isNumeric(t))
        return std::nullopt;
    const double v = Numbers::val(t);
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return std::nullopt;
    const qint64 m = Numbers::roundHalfEven(v);
    if (m < -kLargestMargin || m > kLargestMargin)
        return std::nullopt;
    return int(m);
}

QString EscapeText(const QString& text)
{
    QString s = text;
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    s.replace(u' ', QStringLiteral("&nbsp;"));
    FilterActiveTags(s);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return s;
}

std::optional<QString> TextLayerHtml(TextLayer& layer)
{
    const QString escaped = EscapeText(layer.text);
    if (trimBlanks(layer.text).isEmpty())
        return escaped;

    const std::optional<Margin> top = readMargin(layer.top), bottom = readMargin(layer.bottom),
                                left = readMargin(layer.left), right = readMargin(layer.right);
    if (!top || !bottom || !left || !right)
        return std::nullopt;
    const bool T = top->set(), B = bottom->set(), L = left->set(), R = right->set();
    const qint64 textWidth = qint64(layer.width) - (L ? left->value : 0) - (R ? right->value : 0);
    const qint64 textHeight = qint64(layer.height) - (T ? top->value : 0) - (B ? bottom->value : 0);
    if (!fits16(textWidth) || !fits16(textHeight))
        return std::nullopt;
    const QString tw = QString::number(textWidth), th = QString::number(textHeight);

    // Columns: [left] text [right]; rows: [top] text [bottom].
    QList<QList<Cell>> rows;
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
        r[0].height = top->text;
        if (L)
            r[0].width = left->text;
        if (L || R)
            r[textCol].width = tw;
        if (R)
            r.last().width = right->text;
        rows << r;
    }
    {
        QList<Cell> r = row(true);
        r[0].height = th;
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

    for (QString* colour : {&layer.textColour, &layer.backColour})
        if (!colour->isEmpty() && !colour->startsWith(u'#'))
            colour->prepend(u'#');
    const QString& C = layer.textColour;
    const QString& K = layer.backColour;
    const QString& S = layer.size;
    const QString& F = layer.font;
    QString wrapped;
    if (layer.effect == 1) {
        wrapped = QStringLiteral("<DIV style=\"FONT-SIZE: ") + S + QStringLiteral("px; FILTER: shadow(color=") +
                  (K.isEmpty() ? QStringLiteral("#FF0000") : K) + QStringLiteral("); WIDTH: 100%; COLOR: ") + C +
                  QStringLiteral("; LINE-HEIGHT: 150%; FONT-FAMILY: ") + F + QStringLiteral("\">") + styled +
                  QStringLiteral("</DIV>");
    } else if (layer.effect == 2) {
        wrapped = QStringLiteral("<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=") +
                  (K.isEmpty() ? QStringLiteral("#00CCCC") : K) + QStringLiteral(",strength=3); COLOR:") + C +
                  QStringLiteral("; LINE-HEIGHT: 1.3em; FONT-SIZE: ") + S + QStringLiteral("px; FONT-FAMILY: ") + F +
                  QStringLiteral("\">") + styled + QStringLiteral("</SPAN>");
    } else {
        wrapped = QStringLiteral("<font style=\"") +
                  (K.isEmpty() ? QString() : QStringLiteral("BACKGROUND-COLOR: ") + K + QStringLiteral("; ")) +
                  QStringLiteral("FONT-FAMILY: ") + F + QStringLiteral("; COLOR: ") + C + QStringLiteral("; FONT-SIZE: ") +
                  S + QStringLiteral("px\">") + styled + QStringLiteral("</font>");
    }

    QStringList lines;
    lines << QStringLiteral("<table width=\"") + QString::number(layer.width) +
                 QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    for (const QList<Cell>& r : rows) {
        lines << QStringLiteral("  <tr>");
        for (const Cell& c : r) {
            QString line = QStringLiteral("    <td");
            if (!c.width.isEmpty())
                line += attr("width", c.width);
            if (!c.height.isEmpty())
                line += attr("height", c.height);
            if (c.text)
                line += QLatin1Char(' ') + halign + QLatin1Char(' ') + valign + QLatin1Char('>') + wrapped;
            else
                line += QLatin1Char('>');
            line += QStringLiteral("</td>");
            lines << line;
        }
        lines << QStringLiteral("  </tr>");
    }
    lines << QStringLiteral("</table>");
    return lines.join(kCr);
}

QString BackgroundAttribute(const QString& background)
{
    if (background.isEmpty())
        return QString();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    QString value = background;
    if (!scheme.match(background).hasMatch())
        value = QUrl::fromLocalFile(Paths::toSlashes(background)).toString(QUrl::FullyEncoded);
    value.replace(u'&', QStringLiteral("&amp;"));
    value.replace(u'"', QStringLiteral("&quot;"));
    return value;
}

QString ViewHtml(const QString& domain, int width, int height, const QString& background, const QString& textLayer)
{
    const QString bg = BackgroundAttribute(background);
    QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Velmora[") + domain + QStringLiteral("]</title>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral("body {"),
        QStringLiteral("    margin-left: 0px;"),
        QStringLiteral("    margin-top: 0px;"),
        QStringLiteral("    margin-right: 0px;"),
        QStringLiteral("    margin-bottom: 0px;"),
        QStringLiteral("}"),
        QStringLiteral("img{border:0}"),
        QStringLiteral("a:link{text-decoration: none}"),
        QStringLiteral("a:hover{text-decoration: none}"),
        QStringLiteral("-->"),
        QStringLiteral("</style></head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table width=\"") + QString::number(width) +
            QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("  <tr>"),
        QStringLiteral("    <td height=\"") + QString::number(height) + QLatin1Char('"') +
            (bg.isEmpty() ? QString() : QStringLiteral(" background=\"") + bg + QLatin1Char('"')) + QLatin1Char('>'),
        QStringLiteral("      ") + textLayer,
        QStringLiteral("    </td>"),
        QStringLiteral("  </tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(kCr);
}

FileRule BackgroundFileRule(const QString& path, qint64 lengthInBytes)
{
    const QString ext = trimBlanks(path).right(4).toLower();
    const bool picture = ext == QLatin1String(".jpg") || ext == QLatin1String(".bmp");
    if (!picture && IsTooLargeToUpload(UploadSizeFigure(lengthInBytes)))
        return FileRule::Refuse;
    return picture ? FileRule::Measure : FileRule::TakeAsIs;
}

QString TooLargeMessage(const QString& trimmedPath)
{
    return QStringLiteral("错误！文件：") + trimmedPath + QStringLiteral(" 的大小超出500K！");
}

QString OfferedSaveName(const QString& lastSaved, bool lastSavedExists)
{
    return !lastSaved.isEmpty() && lastSavedExists ? lastSaved : kDefaultSaveName;
}

QString AdvertUrl(const QString& host, const QDate& today, const QString& keys)
{
    return QStringLiteral("http://") + host + QStringLiteral("/shop2/") + YearWeek(today) + QStringLiteral("/setpic.html") +
           keys;
}

QString HelpUrl(const QString& host, const QString& k1, const QString& k2)
{
    return QStringLiteral("http://") + host + QStringLiteral("/setsign.html?k1=") + k1 + QStringLiteral("&k2=") + k2;
}

}  // namespace Sign
