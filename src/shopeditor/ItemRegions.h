#pragma once
// The regions of item-description pages: the table of item pictures
// ("BBPic_Code"), the description ("BBText_Code") and the purchase notes
// ("Notes_Code"). No value means the region keeps the template's own content; an
// empty text removes the region.
#include <QString>

#include <optional>

#include "shopeditor/TemplateRecord.h"

// « width="…" height="…"» for a picture stored with that "width,height" size,
// scaled down to the maximum width and, when one is set, the maximum height
// (rounded half to even). Empty when the picture fits, or when a dimension or the
// maximum width is missing, zero or not a number.
QString ItemPictureSize(const QString& size, const QString& maxWidth, const QString& maxHeight);

std::optional<QString> ItemPictureCode(const TemplateRecord& r);
std::optional<QString> ItemDescriptionCode(const TemplateRecord& r);
std::optional<QString> NotesCode(const TemplateRecord& r);
