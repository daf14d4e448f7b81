#include "areadesigner/ColourPages.h"

namespace {

bool allHex(const QString& s)
{
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

}  // namespace

std::optional<QString> NormalisedColourCode(const QString& typed)
{
    QString t = typed.trimmed();
    if (t.isEmpty())
        return QString();
    const bool hash = t.startsWith(u'#');
    if (hash)
        t.remove(0, 1);
    if (!allHex(t))
        return std::nullopt;
    if (hash && t.size() == 3)
        t = QString(t[0]) + t[0] + t[1] + t[1] + t[2] + t[2];
    else if (t.size() != 6)
        return std::nullopt;
    return QLatin1Char('#') + t.toUpper();
}

QString PreviewColour(const QString& value, const QString& field, const QString& homeBackground)
{
    if (!value.isEmpty())
        return value;
    if (!homeBackground.isEmpty() && field != QLatin1String("331"))
        return homeBackground;
    return QString();
}

