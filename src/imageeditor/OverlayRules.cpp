/*
 * Turns what the option boxes hold into font values and back, and works out overlay places, in
 * plain functions that share no state. StyleOfEntry and EntryOfStyle use the same four words, so
 * the entry written for a line's style, applied to that same line, changes nothing.
 */
#include "imageeditor/OverlayRules.h"

#include "imaging/SystemColor.h"
#include "platform/core/Numbers.h"
#include "store/TextHelpers.h"

namespace OverlayRules {

std::optional<FontStyle> StyleOfEntry(const QString& entry, FontStyle now)
{
    const QString t = TrimBlanks(entry);
    if (t == QStringLiteral("常规"))
        return FontStyle{false, false};
    if (t == QStringLiteral("斜体"))
        return FontStyle{now.bold, true};
    if (t == QStringLiteral("粗体"))
        return FontStyle{true, now.italic};
    if (t == QStringLiteral("粗斜体"))
        return FontStyle{true, true};
    return std::nullopt;
}

QString EntryOfStyle(FontStyle style)
{
    return style.bold && style.italic ? QStringLiteral("粗斜体")
           : style.italic             ? QStringLiteral("斜体")
           : style.bold               ? QStringLiteral("粗体")
                                      : QStringLiteral("常规");
}

std::optional<double> PointsOfEntry(const QString& entry)
{
    const QString t = TrimBlanks(entry);
    if (!Numbers::isNumeric(t))
        return std::nullopt;
    return Numbers::val(t);
}

int DialogColour(uint32_t value)
{
    const QRgb rgb = ColorFromValue(value);
    // QRgb keeps red in the high byte, here it goes lowest: red 255, green 128, blue 0 gives 255 +
    // 32768 = 33023.
    return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16;
}

Place Dragged(const Place& corner, double width, double height, double x, double y)
{
    return {corner.left + x - width / 2.0, corner.top + y - height / 2.0};
}

Place CentredOn(const TwipsRect& frame, double width, double height)
{
    return {frame.left + (frame.width - width) / 2, frame.top + (frame.height - height) / 2};
}

}  // namespace OverlayRules
