#pragma once
// The background-music area (4): the player and the scrolling lyrics.
#include <QString>
#include <QStringList>

// The cell fragment of area 4 in SiteInfo version `version` (">" when the area
// is hidden); `mode` is the lyrics player's autostart flag. Writes the area's
// page "4.html" when page files are written; a failed write is ignored.
QString CreateMusicAreaHtml(int version, int mode);

// The music dialog's 15 items from working fields 341 to 346.
QStringList MusicDialogItems();
