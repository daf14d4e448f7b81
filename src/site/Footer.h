#pragma once
// The page footer under the home page and every area preview.
#include <QString>

// The footer block for SiteInfo version `version`. `area` 33 is the footer
// itself; its preview file "33.html" is written when page files are written.
// Throws FileError when that file cannot be written.
QString CreateFootHtml(int area, int version);
