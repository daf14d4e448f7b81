#include "site/StyleStrings.h"

#include "site/SiteModel.h"

AreaStyleValues ParseAreaStyle(const QString& style)
{
    Q_UNUSED(style);
    return {};
}

LyricsStyleValues ParseLyricsStyle(const QString& style)
{
    Q_UNUSED(style);
    return {};
}

QString CreateTextHtml(int version, const QString& autostart)
{
    Q_UNUSED(version);
    Q_UNUSED(autostart);
    return {};
}
