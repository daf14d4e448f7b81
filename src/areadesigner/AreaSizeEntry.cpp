#include "areadesigner/AreaSizeEntry.h"

#include "platform/core/Numbers.h"

qint64 AreaSizeEntry::pixels(const QString& text)
{
    return Numbers::isNumeric(text) ? Numbers::roundHalfEven(Numbers::valHeld(text)) : -1;
}

bool AreaSizeEntry::taken(const QString& text, const QString& areaSize)
{
    const qint64 value = pixels(text);
    return value > 0 && value <= Numbers::val(areaSize);
}

void AreaSizeEntry::typed(Side side, const QString& text, const QString& areaSize)
{
    if (taken(text, areaSize))
        m_good[side] = text;
}

QString AreaSizeEntry::restored(Side side, const QString& areaSize) const
{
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
        return now >= 0 && now != inEffect;
    };
    return differs(width, m_inEffect[Width]) || differs(height, m_inEffect[Height]);
}
