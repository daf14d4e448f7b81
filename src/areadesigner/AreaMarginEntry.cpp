/*
 * Judges a margin box's text as a margin to take, a refusal with its message, or an entry to wait
 * for. Only typed() stores a margin, and lastGood() and effectiveText() read that stored value, so
 * a refusal leaves the earlier margin standing.
 */
#include "areadesigner/AreaMarginEntry.h"

#include "areadesigner/AreaDesign.h"
#include "store/TextHelpers.h"

bool AreaMarginEntry::unfinished(const QString& text)
{
    const QString t = TrimBlanks(text);
    return t.isEmpty() || t == QLatin1String("-");
}

QString AreaMarginEntry::pasteRefusal(const QString& whole)
{
    return unfinished(whole) ? QString() : AreaMarginRefusal(whole);
}

AreaMarginEntry::Outcome AreaMarginEntry::refusal(const QString& text) const
{
    Outcome o;
    o.verdict = Verdict::Refuse;
    o.message = AreaMarginRefusal(text);
    // An outcome that refuses carries a message even for a text AreaMarginRefusal() has none for.
    if (o.message.isEmpty())
        o.message = kAreaMarginNotNumber;
    return o;
}

AreaMarginEntry::Outcome AreaMarginEntry::typed(int which, const QString& text, bool typing)
{
    if (typing && unfinished(text))
        return {};
    const std::optional<int> m = AreaMarginPixels(text);
    if (!m)
        return refusal(text);
    Outcome o;
    o.verdict = Verdict::Take;
    o.pixels = *m;
    int& taken = m_taken[index(which)];
    // Compared before the store: `taken` refers to the stored margin itself.
    o.moved = *m != taken;
    taken = *m;
    return o;
}

AreaMarginEntry::Outcome AreaMarginEntry::left(int, const QString& text, bool typing) const
{
    if (typing && unfinished(text))
        return refusal(text);
    return {};
}

QString AreaMarginEntry::effectiveText(int which, const QString& text, bool typing) const
{
    return typing && unfinished(text) ? QString::number(lastGood(which)) : TrimBlanks(text);
}
