#pragma once
// The background-music area (4): the player and the scrolling lyrics.
#include <QString>

// The cell fragment of area 4 in SiteInfo version `version` (">" when the area
// is hidden); `mode` is the lyrics player's autostart flag. Writes the area's
// page "4.html" when page files are written; a failed write is ignored.
QString CreateMusicAreaHtml(int version, int mode);
