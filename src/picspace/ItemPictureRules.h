#pragma once
// The rules of the item-picture upload that need no window: the three lists
// the editor hands over, the memo sent with a picture, the frame a wide
// picture is cropped to, and the preview's fitting.
#include <QSize>
#include <QString>
#include <QStringList>

// The album the item pictures go to.
inline const QString kItemPictureAlbum = QStringLiteral("wwwgoods");
// Pictures wider than this are cropped first.
inline constexpr int kItemPictureWidth = 600;
inline constexpr int kItemPreviewBox = 150;

// A "{,}" list split into its entries, with the empty piece after the last
// separator; padded with empty entries so that `index` is an entry before
// that last piece.
QStringList SplitItemList(const QString& list, int index);
// The entries but the last, each followed by "{,}".
QString JoinItemList(const QStringList& entries);

// The memo sent with the picture: the trimmed caption, its first 27
// characters + "..." when it is longer than 30, "商品图片" when empty.
QString ItemPictureMemo(const QString& caption);

// The height of the crop frame for a picture of w x h pixels wider than the
// frame: the whole part of h / (w / 600).
int ItemCropHeight(int width, int height);

// The preview's size in the 150-pixel frame: a width over 150 becomes 150 and
// the height its whole part in proportion; then the same for the height.
QSize ItemPreviewSize(int width, int height);
