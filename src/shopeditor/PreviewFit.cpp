#include "shopeditor/PreviewFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Numbers.h"
#include "shopeditor/TemplateRecord.h"

namespace {

// A number read from a text for the preview arithmetic; anything else is 0.
double numberOf(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return 0.0;
    const double v = Numbers::val(text);
    return std::isfinite(v) ? v : 0.0;
}

// The text of a quotient rounded down, held within the range page sizes use.
QString flooredText(double v)
{
    constexpr double kLimit = 1e15;
    return QString::number(Numbers::floorPart(std::clamp(v, -kLimit, kLimit)));
}

}  // namespace

FittedSize FitIntoBox(const QString& width, const QString& height, int box)
{
    FittedSize s{width, height};
    const QString boxText = QString::number(box);
    if (WholeNumber(s.width) > box) {
        s.height = flooredText(numberOf(s.height) / (numberOf(s.width) / box));
        s.width = boxText;
    }
    if (WholeNumber(s.height) > box) {
        s.width = flooredText(numberOf(s.width) / (numberOf(s.height) / box));
        s.height = boxText;
    }
    return s;
}
