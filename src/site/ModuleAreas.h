#pragma once
// The album-module areas: 2, 15, 16 and the goods areas 20 to 26, framed
// widget pages of the member's albums.
#include <QString>

// The block of module area `area` in SiteInfo version `version`; ">" when the
// area is hidden. Writes "«area».html" when page files are written and throws
// FileError when it cannot.
QString CreateModuleAreaHtml(int area, int version);
