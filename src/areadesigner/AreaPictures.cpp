/*
 * Holds the calculations and fixed tables behind the picture choices: size comparison and GIF
 * fitting, the gallery and album of an area, the slots of a layer and the reading of a stored
 * foreground. The functions open no window and change no shared list; they hand back values that
 * the caller puts into the exchange or the controls. Sizes are in pixels except the album sizes,
 * which are texts in twips.
 */
#include "areadesigner/AreaPictures.h"

#include "areadesigner/AreaDesign.h"

#include "platform/core/Numbers.h"
#include "site/AreaUploadRows.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "store/ServiceCall.h"

bool LargerThanArea(int width, int height, int areaWidth, int areaHeight)
{
    // One side too long is enough; a picture of exactly the area's size is not larger.
    return height > areaHeight || width > areaWidth;
}

namespace {

// Keeps up to 15 significant digits, so the exchange items carry the fraction that the whole-pixel
// sizes drop.
QString quotientText(double value) { return QString::number(value, 'g', 15); }

}  // namespace

// Shrinks in proportion, width first, and never enlarges. A 400×300 GIF in a 200×100 area becomes
// 200×150, then 133×100, with item5 "133.333333333333" and item6 "100". A GIF that fits keeps its
// size and leaves both items empty.
GifFit FitGifToArea(int width, int height, int areaWidth, int areaHeight)
{
    GifFit fit;
    double w = width;
    double h = height;
    if (w > areaWidth) {
        const double q = double(areaWidth) * h / w;
        fit.item5 = QString::number(areaWidth);
        fit.item6 = quotientText(q);
        w = double(Numbers::roundHalfEven(areaWidth));
        h = double(Numbers::roundHalfEven(q));
    }
    // Tests the height the width step left, so both steps can apply; this one then overwrites both
    // items.
    if (h > areaHeight) {
        const double q = double(areaHeight) * w / h;
        fit.item6 = QString::number(areaHeight);
        fit.item5 = quotientText(q);
        w = double(Numbers::roundHalfEven(q));
        h = double(Numbers::roundHalfEven(areaHeight));
    }
    fit.width = int(w);
    fit.height = int(h);
    return fit;
}

int MaterialGalleryNumber(int area)
{
    // Some areas share a gallery: 16, 17, 19 and 27 use number 7, and 11 to 13 use 10. Any other
    // area uses its own number.
    switch (area) {
    case 16:
    case 17:
    case 19:
    case 27:
        return 7;
    case 11:
    case 12:
    case 13:
        return 10;
    default:
        return area;
    }
}

QString MaterialGalleryUrl(int area, bool foreground)
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop/sc01/") +
           (foreground ? QStringLiteral("qj") : QStringLiteral("bj")) + QString::number(MaterialGalleryNumber(area)) +
           QStringLiteral(".aspx");
}

WriteTextLayer WriteTextLayerOf(bool foreground)
{
    // The foreground lives in DialogParams item 4 and UploadList row 1, the background in item 3
    // and row 0; the choosing and marking code writes to these same places.
    if (foreground)
        return {QStringLiteral("1"), 4, 1, 1};
    return {QStringLiteral("0"), 3, 0, 0};
}

QSize WriteTextPageSize(bool foreground, int areaWidth, int areaHeight, const QString& boxWidth,
                        const QString& boxHeight)
{
    if (!foreground)
        return {areaWidth, areaHeight};
    const auto side = [](const QString& box, int fallback) {
        const QString t = box.trimmed();
        if (!Numbers::isNumeric(t))
            return fallback;
        // Rounded before the range test, so "0.4" becomes 0 and falls back to the area's side.
        // Width and height are judged separately, and one bad box leaves the other in force.
        const qint64 v = Numbers::roundHalfEven(Numbers::val(t));
        return v > 0 && v <= 100000 ? int(v) : fallback;
    };
    return {side(boxWidth, areaWidth), side(boxHeight, areaHeight)};
}

namespace {

QString albumCaption(const QString& title) { return QStringLiteral("上传到相册 [") + title + QLatin1Char(']'); }

}  // namespace

AreaAlbumUpload AreaAlbumUploadFor(int index, int area, const QString& category)
{
    // Has to come before the switch, where button 1 would get the three-picture album. Only these
    // two areas use `category`.
    if (index == 1 && (area == 23 || area == 24)) {
        const AreaUploadRow row = AreaUploadRows(area == 23 ? 3 : 4, category);
        return {row.width, row.height, row.album, row.albumLine, row.info};
    }
    switch (index) {
    case 0:
        // The sizes are twips, 15 to a pixel: 1500 by 600 is the 100×40 the text tells the member,
        // so the two must change together.
        return {QStringLiteral("1500"), QStringLiteral("600"), QStringLiteral("dadivir网店官网六图滚动"),
                albumCaption(QStringLiteral("网店官网六图滚动")),
                QStringLiteral("网店首页六图滚动") + CR + CR +
                    QStringLiteral("说明：您可以上传 6 张图片,6张图片在此区域连续滚动显示,若上传的图片多于6张则滚动显示最后上传的6张。"
                                   "若上传的图像大于100×40(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×40(像素)的图像。")};
    case 1:
        return {QStringLiteral("5250"), QStringLiteral("3150"), QStringLiteral("dadivir网店官网三图滚动"),
                albumCaption(QStringLiteral("网店官网三图滚动")),
                QStringLiteral("首页三图滚动设置") + CR + CR +
                    QStringLiteral("说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。"
                                   "若上传的图像大于350×210(像素)，则上传时会弹出操作界面让您选择缩小和剪载成350×210(像素)的图像。")};
    case 2:
        return {QStringLiteral("2250"), QStringLiteral("5400"), QStringLiteral("dadivir网店官网日历"),
                albumCaption(QStringLiteral("网店官网日历")),
                QStringLiteral("日历设置(上传图像到日历里)") + CR + CR +
                    QStringLiteral("说明：您可以向日历里上传31张图片，在不同的日期打开您的网站可看到不同的图片，若上传的的图片多于31张则显示"
                                   "最后上传的31张，若少于31张则循环显示。若上传的图像大于150×360(像素)，则上传时会弹出操作界面让您选择"
                                   "缩小和剪载成150×360(像素)的图像。")};
    case 3:
        return {QStringLiteral("1500"), QStringLiteral("1500"), QStringLiteral("dadivir网店官网十图滚动"),
                albumCaption(QStringLiteral("网店官网十图滚动")),
                QStringLiteral("上传文件到相册[网店官网十图滚动](若上传的图片多于10张则显示最后上传的10张)。")};
    default:
        // An unknown button gets empty texts, which the caller would put into the labels as they
        // are.
        return {};
    }
}

AreaForegroundShown ReadAreaForeground(const QString& picture, const QString& width, const QString& height,
                                       const QString& code, const QString& areaWidth, const QString& areaHeight)
{
    AreaForegroundShown f;
    f.flash = IsFlashFile(picture);
    // Without a picture the stored size and code are not read: the area's size and alignment 0
    // stand in.
    if (picture.isEmpty()) {
        f.width = areaWidth;
        f.height = areaHeight;
        f.vertical = 0;
        f.horizontal = 0;
        return f;
    }
    f.width = width;
    f.height = height;
    // The code as the site stores it, read as the pages read it.
    const AreaCodeReading read = ReadAreaCode(CompletedAreaCode(code));
    f.vertical = read.vertical;
    f.horizontal = read.horizontal;
    // Transparency is taken from the code only for a Flash file; any other picture keeps the
    // struct's default.
    if (f.flash)
        f.transparent = read.transparent;
    return f;
}
