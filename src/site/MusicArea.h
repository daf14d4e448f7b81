#pragma once
// The background-music area (4): the player and the scrolling lyrics.
#include <QString>

// The block of area 4 in SiteInfo version `version`. `mode` 1 also writes the
// area's preview page "4.html" (when page files are written); write failures
// are ignored.
QString CreateMusicAreaHtml(int version, int mode);
