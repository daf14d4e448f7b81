/*
 * Turns the sign's stored texts into values that list boxes, swatches and the page can take, and
 * builds the preview page, file names and service addresses from plain arguments. SplitAttributes
 * comes first for a stored sign: its numbered fields are what SplitMargins, FontStyleIndex,
 * EffectIndex and ApplyColourRule read. No function keeps state between calls. Only
 * ApplyColourRule changes what it is handed, by filling colour fields in the caller's list.
 */
#include "widgets/SignDesign.h"

#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/text/NumberRule.h"
#include "site/SiteConstants.h"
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
        // A field counts only when a separator follows it. Once none is left the rest of the text
        // stays uncut, so each further field is empty: "a/b" cut three times at "/" gives "a", ""
        // and "", and the "b" is lost.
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

}  // namespace

OpenedFontSize OpenFontSize(const QString& stored)
{
    if (LetteringSizeRule().usable(stored))
        return {stored, {}};
    return {kDefaultFontSize,
            StoredValueReplaced(LetteringSizeRule(), QStringLiteral("此店招保存的字号"), stored, kDefaultFontSize)};
}

QString InitialAttributes(const QString& fontName)
{
    // The commas place the values: the six after the font leave fields 5 to 9 empty and put the
    // "2" in field 10. The comma after the last "0" is needed too, as field 12 would otherwise be
    // cut as empty.
    return QStringLiteral("2,11,0/0/0/0/,30,") + fontName + QStringLiteral(",,,,,,2,0,0,,");
}

QStringList SplitAttributes(const QString& attributes, const QString& selectedFont)
{
    QStringList f(15);
    // Only a wholly empty text takes the selected font and size 30. A text with single empty
    // fields gets the defaults below, with size 12 and a fixed font.
    if (attributes.isEmpty()) {
        f[0] = QStringLiteral("2");
        f[1] = QStringLiteral("11");
        f[2] = QStringLiteral("0/0/0/0/");
        f[3] = QStringLiteral("30");
        f[4] = selectedFont;
        f[10] = f[11] = f[12] = QStringLiteral("0");
        return f;
    }
    // The null entry stands for the font name, whose default is filled in separately below.
    // Thirteen fields are cut and fields 13 and 14 stay empty. "1,22," gives field 1 as "22", but
    // "1,22" gives the default "11", because no comma ends it.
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
    // The closing "/" matters: "5/6/" gives 5, 6, 0, 0, while "5/6" gives 5, 0, 0, 0. The parts
    // are not checked to be numbers here.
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
    // The text is compared exactly, so "01" or " 1" falls through to 0.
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
    // Infinite, NaN and huge values are turned away before rounding, so the result fits a qint64.
    // The list's range is tested after rounding: "1.4" gives 1 and "2.6" gives nothing.
    if (!std::isfinite(v) || std::fabs(v) > 1e6)
        return std::nullopt;
    const qint64 i = Numbers::roundHalfEven(v);
    if (i < 0 || i > 2)
        return std::nullopt;
    return int(i);
}

Colours ApplyColourRule(QStringList& fields)
{
    // Pads the caller's own list, so that the field numbers used below are valid indexes even for
    // a short list.
    while (fields.size() < 15)
        fields << QString();
    Colours c;
    // Any text but "0" counts as an effect, an empty field included. An effect needs both colours,
    // so white on red fills whichever is missing and the back swatch is set in every case.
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
    // Without an effect only the text colour is filled in. An empty back colour is a valid choice
    // and stays empty in the list, with backSwatch left unset.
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

QString DefaultFont(const QStringList& entries)
{
    // The order of the names is the order of preference.
    for (const char* name : {"华文彩云", "宋体"})
        if (entries.contains(QString::fromUtf8(name)))
            return QString::fromUtf8(name);
    return QString();
}

QString ViewHtml(const QString& domain, int width, int height, const QString& background, const QString& textLayer)
{
    // Worked out once, because an empty value leaves the whole background attribute out of the
    // cell. The text layer goes into the cell as it is, so it has to be finished markup.
    const QString bg = BackgroundAttribute(background);
    QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        PageCharsetLine(),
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
    // Four characters are compared, dot included: "A.JPG" is measured, but "a.jpeg" ends in "jpeg"
    // and is taken as it is or refused by size.
    const QString ext = TrimBlanks(path).right(4).toLower();
    const bool picture = ext == QLatin1String(".jpg") || ext == QLatin1String(".bmp");
    // The size limit applies only to the other files; a .jpg or .bmp goes on to be measured
    // whatever its length.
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
    // The keys follow ".html" directly, so they must bring their own leading "?" if one is wanted.
    return QStringLiteral("http://") + host + QStringLiteral("/shop2/") + YearWeek(today) + QStringLiteral("/setpic.html") +
           keys;
}

QString HelpUrl(const QString& host, const QString& k1, const QString& k2)
{
    return QStringLiteral("http://") + host + QStringLiteral("/setsign.html?k1=") + k1 + QStringLiteral("&k2=") + k2;
}

}  // namespace Sign
