/*
 * Supplies the fixed settings and Chinese texts of the picture uploads, one row for each button
 * number. AreaUploadRows fills the row by position, in the order of the struct's fields, with two
 * helpers for the wording that rows share.
 */
#include "site/AreaUploadRows.h"
#include "site/SiteConstants.h"

namespace {

// The explanation of the three-picture slides; `size` is the largest picture in pixels.
QString threePictures(const QString& size)
{
    return QStringLiteral("说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。"
                          "若上传的图像大于") +
           size + QStringLiteral("(像素)，则上传时会弹出操作界面让您选择缩小和剪载成") + size +
           QStringLiteral("(像素)的图像。");
}

// Shows the bare title, without the prefix that the row's album name carries.
QString albumLine(const QString& title) { return QStringLiteral("上传到相册 [") + title + QLatin1Char(']'); }

}  // namespace

AreaUploadRow AreaUploadRows(int member, const QString& category)
{
    // An unknown member leaves this default untouched, so callers can tell it by area -1.
    AreaUploadRow row;
    switch (member) {
    case 0:
        // Twips are 15 to the pixel here: 1500 by 600 is the 100×40 named in the explanation.
        // Change the two together.
        row = {2, QStringLiteral("1500"), QStringLiteral("600"), QStringLiteral("dadivir网店官网六图滚动"),
               albumLine(QStringLiteral("网店官网六图滚动")),
               QStringLiteral("网店官网六图滚动") + CR + CR +
                   QStringLiteral("说明：您可以上传 6 张图片,6张图片在此区域连续滚动显示,若上传的图片多于6张则滚动显示最后上传的6张。"
                                  "若上传的图像大于100×40(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×40(像素)的图像。")};
        break;
    case 1:
        row = {5, QStringLiteral("5250"), QStringLiteral("3150"), QStringLiteral("dadivir网店官网三图滚动"),
               albumLine(QStringLiteral("网店官网三图滚动")),
               QStringLiteral("网店官网三图滚动设置") + CR + CR + threePictures(QStringLiteral("350×210"))};
        break;
    case 2:
        row = {15, QStringLiteral("1500"), QStringLiteral("1500"), QStringLiteral("dadivir网店官网十图滚动"),
               albumLine(QStringLiteral("网店官网十图滚动")),
               QStringLiteral("上传文件到相册[网店官网十图滚动](若上传的图片多于10张则显示最后上传的10张)。")};
        break;
    case 3:
    case 4: {
        // One title feeds the album name, the album line and the explanation, so the three agree.
        // The category goes in as given, stray spaces included.
        const QString title = category + (member == 3 ? QStringLiteral("三图滚动_上") : QStringLiteral("三图滚动_下"));
        row = {member == 3 ? 23 : 24, QStringLiteral("1500"), QStringLiteral("6600"), QStringLiteral("dadivir") + title,
               albumLine(title),
               QLatin1Char('[') + title + QStringLiteral("]设置") + CR + CR + threePictures(QStringLiteral("100×440"))};
        break;
    }
    default:
        break;
    }
    return row;
}
