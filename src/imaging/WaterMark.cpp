/*
 * Turns the watermark and border settings into a scrambled one-row table and back, and holds the
 * rules for reading single fields. Write passes the fields through RecordText and encodes them
 * with the DataKey that Read decodes with, so the two must change together. The remaining
 * functions keep no state: they turn a stored text into a position, a pair of font flags or a
 * colour, and report a text they do not know instead of choosing a default.
 */
#include "imaging/WaterMark.h"

#include "store/FileReplace.h"
#include "platform/core/Numbers.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

#include <cmath>

namespace WaterMark {

QString SettingsPath(const QString& memberFolder) { return Paths::resolve(memberFolder, QStringLiteral("wab.dat")); }

QString WatermarkPicturePath(const QString& memberFolder, const QString& extension)
{
    return Paths::resolve(memberFolder, QStringLiteral("watermark.") + extension);
}

QString BorderPicturePath(const QString& memberFolder)
{
    return Paths::resolve(memberFolder, QStringLiteral("border.gif"));
}

QString RecordText(const QStringList& fields)
{
    QString text;
    // The row gets kFields fields whatever the list's length, as Read refuses another count:
    // missing ones become empty, extra ones are dropped.
    for (int i = 0; i < kFields; ++i)
        text += (i < fields.size() ? fields.at(i) : QString()) + QStringLiteral("</F>");
    return text + QStringLiteral("<//R>") + kTable + QStringLiteral("<///T>");
}

std::optional<QStringList> Read(const QString& path)
{
    const Table table = ReadTableWithKey(path, kTable, QString(), DataKey);
    // Only the reader's own answer for a missing file or table means "none":
    // a stored text of "null" fills a whole row.
    if (table.isEmpty() || (table.size() == 1 && table.first().size() == 1))
        return std::nullopt;
    if (table.first().size() != kFields)
        return std::nullopt;
    return table.first();
}

bool Write(const QString& path, const QStringList& fields, QString* error)
{
    const QByteArray bytes = EncodeText(RecordText(fields), DataKey);
    // A short write counts as a failure.
    return ReplaceFileContents(
        path, [&](QIODevice& d) { return d.write(bytes) == bytes.size(); }, error);
}

std::optional<double> Place(int position, double area, double item)
{
    switch (position) {
    case 0:
        return kEdge;
    case 1:
        // An area of 6000 and an item of 2000 give 2000 here and 3700 at the far edge. An item
        // larger than the area gets a negative place.
        return (area - item) / 2;
    case 2:
        return area - item - kEdge;
    default:
        return std::nullopt;
    }
}

std::optional<double> Place(const QString& field, double area, double item)
{
    const QString t = field.trimmed();
    // Checked before toInt, which gives 0 for a text that is no number and would put the item at
    // the near edge.
    if (t != QLatin1String("0") && t != QLatin1String("1") && t != QLatin1String("2"))
        return std::nullopt;
    return Place(t.toInt(), area, item);
}

bool StyleFlags(const QString& style, bool* bold, bool* italic)
{
    const QString s = style.trimmed();
    if (s == QStringLiteral("常规"))
        *bold = false, *italic = false;
    else if (s == QStringLiteral("斜体"))
        *bold = false, *italic = true;
    else if (s == QStringLiteral("粗体"))
        *bold = true, *italic = false;
    else if (s == QStringLiteral("粗斜体"))
        *bold = true, *italic = true;
    else
        return false;
    return true;
}

QString ExtensionOf(const QString& path) { return path.right(3); }

std::optional<uint32_t> ColorValue(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    const double v = Numbers::val(text.trimmed());
    // The range takes in both signed and unsigned 32-bit numbers. Going through int64_t lets a
    // negative one wrap: "-2147483633" becomes 0x8000000F, system colour 15.
    if (!std::isfinite(v) || v < -2147483648.0 || v > 4294967295.0)
        return std::nullopt;
    return uint32_t(int64_t(std::llround(v)));
}

QString ColorText(uint32_t value) { return QString::number(int32_t(value)); }

}  // namespace WaterMark
