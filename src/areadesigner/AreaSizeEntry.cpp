/*
 * Judges what is typed into the two foreground size boxes and remembers, for each side, the last
 * text the area took and the pixels in effect. judge() returns a verdict and the box's next text
 * but changes no state; typed() and settle() do that. The checks and the comparison with the size
 * in effect all go through pixels(), so they round alike.
 */
#include "areadesigner/AreaSizeEntry.h"

#include "areadesigner/AreaDesign.h"
#include "platform/core/Numbers.h"
#include "store/TextHelpers.h"

// The rounded number is what counts: "0.4" becomes 0 and is refused, while "400.4" still fits an
// area of 400.
qint64 AreaSizeEntry::pixels(const QString& text)
{
    return Numbers::isNumeric(text) ? Numbers::roundHalfEven(Numbers::valHeld(text)) : -1;
}

bool AreaSizeEntry::taken(const QString& text, const QString& areaSize)
{
    const qint64 value = pixels(text);
    return value > 0 && value <= Numbers::val(areaSize);
}

QString AreaSizeEntry::word(Side side) { return side == Width ? QStringLiteral("宽度") : QStringLiteral("高度"); }

AreaSizeEntry::Judgement AreaSizeEntry::judge(Side side, const QString& text, const QString& areaSize)
{
    Judgement j;
    const QString t = TrimBlanks(text);
    if (t.isEmpty() || t == QLatin1String("-"))
        return j;
    if (!Numbers::isNumeric(text)) {
        j.verdict = Verdict::Repair;
        j.message = ForegroundSizeRefusal(text, word(side));
        // One character goes per check: "12ab" becomes "12a", and the next check makes it "12".
        j.boxText = TrimBlanks(text.left(text.size() - 1));
        return j;
    }
    // A size of 0 or below would reach the page as it is.
    if (pixels(text) <= 0) {
        j.verdict = Verdict::Restore;
        j.message = ForegroundSizeRefusal(text, word(side));
        return j;
    }
    if (pixels(text) > Numbers::val(areaSize)) {
        j.verdict = Verdict::AreaSize;
        j.message = QStringLiteral("错误！") + word(side) + QStringLiteral("不能大于当前设置区域的") + word(side) +
                    QStringLiteral("（") + areaSize + QStringLiteral("）。");
        j.boxText = areaSize;
        return j;
    }
    j.verdict = Verdict::Take;
    return j;
}

QString AreaSizeEntry::pasteRefusal(Side side, const QString& whole)
{
    // The area's own size does not matter here: a number larger than it is taken as the area's.
    const Judgement j = judge(side, whole, QString());
    // Wait passes as well, so a lone "-" may be pasted; leftRefusal() catches it when the box is
    // left.
    return j.verdict == Verdict::Repair || j.verdict == Verdict::Restore ? j.message : QString();
}

QString AreaSizeEntry::leftRefusal(Side side, const QString& text)
{
    return TrimBlanks(text) == QLatin1String("-") ? ForegroundSizeRefusal(text, word(side)) : QString();
}

void AreaSizeEntry::typed(Side side, const QString& text, const QString& areaSize)
{
    if (taken(text, areaSize))
        m_good[side] = text;
}

QString AreaSizeEntry::restored(Side side, const QString& areaSize) const
{
    // Checked again because the area may have changed: a kept "300" gives way to the area's "200".
    return taken(m_good[side], areaSize) ? m_good[side] : areaSize;
}

void AreaSizeEntry::settle(const QString& width, const QString& height)
{
    m_inEffect[Width] = pixels(width);
    m_inEffect[Height] = pixels(height);
}

bool AreaSizeEntry::differsFromInEffect(const QString& width, const QString& height) const
{
    const auto differs = [](const QString& text, qint64 inEffect) {
        const qint64 now = pixels(text);
        // A text that is no number gives -1 and counts as no change.
        return now >= 0 && now != inEffect;
    };
    return differs(width, m_inEffect[Width]) || differs(height, m_inEffect[Height]);
}
