/*
 * Plain calculations on text and sizes, keeping no state between calls.
 */
#include "picspace/ItemPictureRules.h"

#include <cmath>

#include "store/TextHelpers.h"

namespace {
const QString kSeparator = QStringLiteral("{,}");
}

QStringList SplitItemList(const QString& list, int index)
{
    // For index 2, "a{,}" splits into "a" and the empty tail and is padded to four entries, the
    // tail still last.
    QStringList entries = SplitText(list, kSeparator);
    // The last entry is the piece after the last separator.
    while (entries.size() < qsizetype(index) + 2)
        entries.insert(entries.size() - 1, QString());
    return entries;
}

QString JoinItemList(const QStringList& entries)
{
    QString joined;
    for (qsizetype i = 0; i + 1 < entries.size(); ++i)
        joined += entries.at(i) + kSeparator;
    return joined;
}

QString ItemPictureMemo(const QString& caption)
{
    const QString memo = caption.trimmed();
    if (memo.isEmpty())
        return QStringLiteral("商品图片");
    // 27 characters and the three dots keep a cut memo at 30.
    if (memo.size() > 30)
        return memo.left(27) + QStringLiteral("...");
    return memo;
}

// 1200 x 900 gives 900 / (1200 / 600) = 450; the width must not be 0.
int ItemCropHeight(int width, int height)
{
    return int(std::floor(double(height) / (double(width) / kItemPictureWidth)));
}

QSize ItemPreviewSize(int width, int height)
{
    double w = width, h = height;
    if (w > kItemPreviewBox) {
        h = std::floor(h / (w / kItemPreviewBox));
        w = kItemPreviewBox;
    }
    // Tests the height already scaled: 300 x 600 becomes 150 x 300, then 75 x 150. Smaller
    // pictures are not enlarged.
    if (h > kItemPreviewBox) {
        w = std::floor(w / (h / kItemPreviewBox));
        h = kItemPreviewBox;
    }
    return {int(w), int(h)};
}
