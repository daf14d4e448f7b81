#pragma once
// The album-module areas: 2, 15, 16 and the goods areas 20 to 26, framed
// widget pages of the member's albums.
#include <QString>

// The block of module area `area` in SiteInfo version `version`; ">" when the
// area is hidden. Writes "«area».html" when page files are written and throws
// FileError when it cannot.
QString CreateModuleAreaHtml(int area, int version);

// The album widget frame of area 2, 5, 15, 23 or 24 ("" for another area),
// with `category` naming the album of the goods slides (23 and 24) and
// `blanks` blanks before its "scrolling" attribute.
QString AlbumWidgetFrame(int area, const QString& category, int blanks);

// A module area's page around its cell: the two layer rules ("" for none),
// what follows the height in the cell's opening tag, and the cell's content.
QString ModulePageText(const QString& rule1, const QString& rule2, int width, int height, const QString& cellAttributes,
                       const QString& content);
