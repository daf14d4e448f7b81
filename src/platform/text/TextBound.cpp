#include "platform/text/TextBound.h"

qsizetype TextBound::length(const QString& text) const { return measure ? measure(text) : text.size(); }

namespace {

// A cut before `n` that leaves no half of a pair and no lone CR of a CR LF.
qsizetype wholeCut(const QString& text, qsizetype n)
{
    if (n <= 0 || n >= text.size())
        return qBound(qsizetype(0), n, text.size());
    if (text.at(n).isLowSurrogate() && text.at(n - 1).isHighSurrogate())
        --n;
    else if (text.at(n) == u'\n' && text.at(n - 1) == u'\r')
        --n;
    return n;
}

}  // namespace

qsizetype FittingLength(const TextBound& bound, const QString& before, const QString& offered, const QString& after)
{
    if (!bound.bounded())
        return offered.size();
    const auto fits = [&](qsizetype n) { return bound.length(before + offered.left(n) + after) <= bound.limit; };
    // Every character counts at least one: no more than the limit fits, so
    // the search never measures more than the box can hold.
    qsizetype low = 0;
    qsizetype high = qMin(offered.size(), bound.limit);
    if (fits(high))
        return wholeCut(offered, high);
    // The longest length that fits lies in [low, high).
    while (high - low > 1) {
        const qsizetype mid = low + (high - low) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid;
    }
    return fits(low) ? wholeCut(offered, low) : 0;
}

QString PasteCutMessage(const TextBound& bound, qsizetype kept)
{
    return QStringLiteral("粘贴的文字太长：此处最多只能有%1%2，只粘贴了前%3个字，其余的没有粘贴。")
        .arg(bound.limit)
        .arg(bound.unit)
        .arg(kept);
}
