/*
 * Turns the size list's entries and the typed free size into whole pixels. A preset is known by
 * its text alone: one function writes the entry for the list and is compared with it again at
 * lookup, so the two cannot drift apart. The free size passes three stages in order, and a stage
 * that fails stops the check with its complaints gathered in one message.
 */
#include "imageeditor/FrameSizes.h"

#include "platform/core/Numbers.h"

#include <cmath>

namespace FrameSizes {

namespace {

struct Preset {
    int width;
    int height;
};

// The first three places are tied to EntryForShape, which returns indexes into this order: square,
// wider, taller. An 800 x 600 picture gets 1, which is 600 x 450 here.
constexpr Preset kPresets[] = {{600, 600}, {600, 450}, {450, 600}, {500, 500}, {500, 375}, {375, 500},
                               {500, 250}, {350, 210}, {300, 300}, {250, 185}, {160, 160}, {150, 115},
                               {139, 120}, {115, 150}, {100, 100}, {80, 80}};

QString presetText(const Preset& p)
{
    return QString::number(p.width) + QStringLiteral("×") + QString::number(p.height) + QStringLiteral(" (像素)");
}

// A box's trimmed text as a number, or none. A number past the double range
// is as large as a double goes, so that it is too large rather than nothing.
std::optional<double> number(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    const double v = Numbers::valHeld(text.trimmed());
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

QString message(QString list)
{
    // Each complaint ends in a full-width semicolon; the last one is dropped because the closing
    // words begin with a comma.
    list.chop(1);
    return QStringLiteral("错误：") + list + QStringLiteral("，请您重新输入。");
}

}  // namespace

QStringList Entries()
{
    QStringList entries;
    for (const Preset& p : kPresets)
        entries << presetText(p);
    entries << kOther;
    return entries;
}

std::optional<QSize> PresetPixels(const QString& entry)
{
    for (const Preset& p : kPresets)
        if (presetText(p) == entry)
            return QSize(p.width, p.height);
    return std::nullopt;
}

int EntryForShape(double width, double height)
{
    if (height > width)
        return 2;
    if (height < width)
        return 1;
    return 0;
}

QString MaxText(double pixels) { return QString::number(pixels, 'g', 15); }

FreeSize CheckFreeSize(const QString& widthText, const QString& heightText, const QString& maxWidthText,
                       const QString& maxHeightText)
{
    FreeSize result;
    result.widthText = widthText.trimmed();
    result.heightText = heightText.trimmed();
    const auto w = number(result.widthText);
    const auto h = number(result.heightText);
    QString list;
    if (!w)
        list += QStringLiteral("宽度必须是数字；");
    if (!h)
        list += QStringLiteral("高度必须是数字；");
    if (!list.isEmpty()) {
        result.message = message(list);
        return result;
    }
    // From here on only whole pixels count: a typed 499.7 becomes 500, and since the maxima are
    // rounded by the same rule, 500 passes a maximum of 499.7.
    const int64_t width = Numbers::roundHalfEven(*w);
    const int64_t height = Numbers::roundHalfEven(*h);
    const auto maxWidth = number(maxWidthText);
    const auto maxHeight = number(maxHeightText);
    // A maximum text that is no number refuses every size.
    if (!maxWidth || Numbers::roundHalfEven(*maxWidth) < width)
        list += QStringLiteral("宽度不能大于") + maxWidthText + QStringLiteral("；");
    if (!maxHeight || Numbers::roundHalfEven(*maxHeight) < height)
        list += QStringLiteral("高度不能大于") + maxHeightText + QStringLiteral("；");
    if (!list.isEmpty()) {
        result.message = message(list);
        return result;
    }
    // A frame of no size or less cannot be drawn or saved.
    if (width <= 0)
        list += QStringLiteral("宽度必须大于0；");
    if (height <= 0)
        list += QStringLiteral("高度必须大于0；");
    if (!list.isEmpty()) {
        result.message = message(list);
        return result;
    }
    result.accepted = true;
    result.width = int(width);
    result.height = int(height);
    return result;
}

}  // namespace FrameSizes
