/*
 * Keeps the text, slider value and line size of each dimension in agreement. Typed text, slider
 * moves and turning the tool on all pass through SetText(), whose change handling checks the text
 * and, if it is accepted, sets slider and line from the whole millimetres. Refused text is
 * shortened until it is accepted or empty.
 */
#include "imageeditor/CaptionNumbers.h"

#include "platform/core/Numbers.h"
#include "store/InputChecks.h"
#include "store/TextHelpers.h"

#include <algorithm>
#include <cmath>

// A millimetre is 56.7 twips; whole numbers keep the floors exact (20 mm is
// 1134 twips, not 1133 through a rounding of 56.7).
int CaptionNumbers::millimetresOf(int sliderValue) { return int(Numbers::floorPart(sliderValue * 10.0 / 567.0)); }

int CaptionNumbers::sliderOf(int millimetres)
{
    return int(Numbers::floorPart(double(qint64(millimetres) * 567) / 10.0));
}

CaptionNumbers::Check CaptionNumbers::checkText(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty() || !Numbers::isNumeric(trimmed))
        return {Verdict::NotNumber, 0};
    const double value = Numbers::val(trimmed);
    // Tested before rounding, so that the value fits the 64-bit whole number.
    if (!std::isfinite(value) || value > 1e9)
        return {Verdict::TooLarge, 0};
    // The sliders cannot take a negative size.
    if (value < 0)
        return {Verdict::NotNumber, 0};
    // Halves go to the even number: 158.5 becomes 158 and passes, 158.6 becomes 159 and is too
    // large.
    const int64_t whole = Numbers::roundHalfEven(value);
    if (whole > kLargestMillimetres)
        return {Verdict::TooLarge, 0};
    return {Verdict::Accepted, sliderOf(int(whole))};
}

QString CaptionNumbers::messageFor(Box box, Verdict verdict)
{
    const bool width = box == Box::Width;
    if (verdict == Verdict::NotNumber)
        return width ? QStringLiteral("宽度必须是数字！") : QStringLiteral("高度必须是数字！");
    if (verdict == Verdict::TooLarge)
        return width ? QStringLiteral("宽度不能大于158毫米。") : QStringLiteral("高度不能大于158毫米。");
    return {};
}

void CaptionNumbers::SetText(Box box, const QString& text)
{
    const QString held = text.left(kMaxBoxChars);
    if (held == textRef(box))
        return;
    textRef(box) = held;
    changed(box);
}

void CaptionNumbers::changed(Box box)
{
    const Check check = checkText(textRef(box));
    // An emptied box leaves slider and line at their last size.
    if (check.verdict == Verdict::Empty)
        return;
    if (check.verdict == Verdict::Accepted) {
        sliderRef(box) = check.sliderValue;
        lineRef(box) = check.sliderValue;
        return;
    }
    if (onMessage)
        onMessage(messageFor(box, check.verdict));
    // The shorter text is checked again, so "1x" ends as "1" after one message.
    SetText(box, textRef(box).chopped(1));
}

void CaptionNumbers::SliderScrolled(Box box, int value)
{
    sliderRef(box) = std::clamp(value, 0, kSliderMax);
    SetText(box, QString::number(millimetresOf(sliderRef(box))));
    // Needed when the text stays the same and changed() does not run: with the box at 17, a move
    // from 963 to 970 reaches the line only here.
    lineRef(box) = sliderRef(box);
    if (box == Box::Width)
        m_entryWidth = m_lineWidth + kEntryScrollRoom;
}

void CaptionNumbers::TurnOn(const Frame& frame)
{
    // Frames from about 900 pixels would give a line beyond the sliders' range.
    m_lineWidth = std::min<int>(int(Numbers::floorPart(frame.width * 2 / 3)), kSliderMax);
    m_widthSlider = m_lineWidth;
    SetText(Box::Width, QString::number(millimetresOf(m_widthSlider)));
    m_entryWidth = m_lineWidth + kEntryScrollRoom;
    m_lineHeight = std::min<int>(int(Numbers::floorPart(frame.height / 5)), kSliderMax);
    m_heightSlider = m_lineHeight;
    SetText(Box::Height, QString::number(millimetresOf(m_heightSlider)));
    // Must follow both SetText() calls, which can still shrink the line: a frame 7500 wide gives
    // 5000, shown as 88, which sets the line to 4989.
    m_lineLeft = frame.left + frame.width - m_lineWidth - kCornerInset;
    m_lineTop = frame.top + frame.height - m_lineHeight - kCornerInset;
}
