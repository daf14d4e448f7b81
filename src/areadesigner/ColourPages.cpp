/*
 * Normalises typed colour codes and picks a preview's colour, with the home background as
 * fallback.
 */
#include "areadesigner/ColourPages.h"

#include "site/PageColours.h"

std::optional<QString> NormalisedColourCode(const QString& typed)
{
    QString t = typed.trimmed();
    if (t.isEmpty())
        return QString();
    if (!IsColourCode(t))
        return std::nullopt;
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    // Doubles each digit: "#f90" arrives here as "f90", becomes "ff9900" and is returned as
    // "#FF9900".
    if (t.size() == 3)
        t = QString(t[0]) + t[0] + t[1] + t[1] + t[2] + t[2];
    return QLatin1Char('#') + t.toUpper();
}

QString PreviewColour(const QString& value, const QString& field, const QString& homeBackground)
{
    if (!value.isEmpty())
        return value;
    // Field "331" is excluded so it never falls back to itself.
    if (!homeBackground.isEmpty() && field != QLatin1String("331"))
        return homeBackground;
    return QString();
}

