#include "site/MusicArea.h"

QString CreateMusicAreaHtml(int version, int mode)
{
    return QString();
}
