#pragma once
// The rules the picture slots of the site's content dialogs share, without
// widgets: the preview page of one slot, the byte limits of names, tips and
// titles, and the price format.
#include <QString>
#include <optional>

// The preview page of one slot: the picture at the frame size (width and
// height as the dialog holds them), or no picture when `picture` is empty. A
// local file goes in as its file address, so a path holding "#", "%" or a
// quote still shows; every address is escaped for its attribute.
QString SlotPreviewPageText(const QString& picture, const QString& width, const QString& height);

// Writes that page to `pagePath` in the site's code page, without a mark and
// without a final line break. A page that cannot be written leaves the older
// one: the preview then shows that, which is all the member loses.
void WriteGoodsPreviewPage(const QString& picture, const QString& pagePath, const QString& width,
                           const QString& height);
// The hot-attention panel's name for the same page.
inline void CreateHotPicViewHtml(const QString& picture, const QString& pagePath, const QString& width,
                                 const QString& height)
{
    WriteGoodsPreviewPage(picture, pagePath, width, height);
}

// The text a byte-limited box must take instead of `text`, or nothing when
// the trimmed text fits in `limit` bytes of the code page. The cut is the
// longest prefix of the trimmed text made of whole characters that fits: a
// surrogate pair is never split.
std::optional<QString> ByteLimitCut(const QString& text, qsizetype limit);

// A price as the box shows it once left: a number with two decimals, halves
// away from zero ("12.5" -> "12.50"); any other text unchanged.
QString PriceText(const QString& text);
