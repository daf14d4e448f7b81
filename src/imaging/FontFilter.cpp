/*
 * Matches on an upper-cased copy of each name, so the names kept retain their own spelling.
 */
#include "imaging/FontFilter.h"

QStringList OfferedFonts(const QStringList& screenFonts)
{
    QStringList fonts;
    for (const QString& name : screenFonts) {
        const QString upper = name.toUpper();
        if (!upper.contains(QLatin1String("CPI")) && !upper.contains(QLatin1String("POINT")))
            fonts << name;
    }
    return fonts;
}
