#pragma once
// The area designer's preview page without the dialog: the page an area
// previews on, built from the designer's values, and the write that replaces
// the page file whole while the preview view may be reading it.
#include <QString>

struct DesignerValues;

// The preview of area `area`: the album-module areas (2, 5, 23 and 24) show
// theirs in a frame page, every other area in the area's own page.
QString AreaPreviewPageHtml(int area, const DesignerValues& values);

// Writes `page` to `target` through a scratch file beside it that is renamed
// over it, so the view never reads half a page. The page is scratch, made
// again on every change, so it is not forced to disk; a failed write leaves
// the previous page and no scratch file.
void WriteAreaPreviewPage(const QString& target, const QString& page);
// The same for a page read as it is stored (the area's own page, at a reset).
void WriteAreaPreviewPage(const QString& target, const QByteArray& bytes);
