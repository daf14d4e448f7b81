#include "imageeditor/WriteTextRules.h"

#include "imageeditor/AdvertStrips.h"
#include "imaging/CropGeometry.h"
#include "platform/core/Numbers.h"
#include "platform/system/Paths.h"

bool WriteTextRules::isBackground(const QString& flag) { return flag == QLatin1String("0"); }

std::optional<QString> WriteTextRules::ResultFile(const QString& userDataPath, const QString& flag,
                                                  const QString& area)
{
    if (!Paths::isPlainName(area))
        return std::nullopt;
    return Paths::resolve(userDataPath, (isBackground(flag) ? QStringLiteral("\\temp\\shopb")
                                                            : QStringLiteral("\\temp\\shopp")) +
                                            area + QStringLiteral(".jpg"));
}

int WriteTextRules::ResultItem(const QString& flag) { return isBackground(flag) ? 3 : 4; }

QString WriteTextRules::AdvertAddress(const QDate& today)
{
    return AdvertPages::Address(QStringLiteral("/shop2/"), QStringLiteral("setpic1.html"), today);
}

bool WriteTextRules::fitsLimit(const QSize& sizePx)
{
    // An empty or invalid size is refused too, as its sides are 0 or negative.
    return sizePx.width() > 0 && sizePx.height() > 0 && sizePx.width() <= CropGeometry::kLargestFrame &&
           sizePx.height() <= CropGeometry::kLargestFrame;
}

std::optional<QSize> WriteTextRules::StretchSize(const QString& flag, const QString& widthText,
                                                 const QString& heightText)
{
    if (flag != QLatin1String("1") || !Numbers::isNumeric(widthText) || !Numbers::isNumeric(heightText))
        return std::nullopt;
    const double w = Numbers::val(widthText.trimmed());
    const double h = Numbers::val(heightText.trimmed());
    // Written as a negation so that NaN fails as well; the bound comes before the conversion to
    // int.
    if (!(w > 0 && h > 0 && w <= CropGeometry::kLargestFrame && h <= CropGeometry::kLargestFrame))
        return std::nullopt;
    // Through twips as the designer counts them, 15 a pixel.
    const QSize twips(int(Numbers::roundHalfEven(w * 15)), int(Numbers::roundHalfEven(h * 15)));
    // Part pixels are dropped here: 100.5 gives 1507.5 twips, rounded to 1508, and so 100 pixels.
    // 0.5 gives 8 twips and 0 pixels, which fitsLimit then refuses.
    const QSize px(twips.width() / 15, twips.height() / 15);
    if (!fitsLimit(px))
        return std::nullopt;
    return px;
}

QString WriteTextRules::DefaultFont(const QStringList& entries)
{
    for (const QString& name : {QStringLiteral("华文新魏"), QStringLiteral("宋体")})
        if (entries.contains(name))
            return name;
    return QString();
}

WaterMarkPlaces::Place WaterMarkPlaces::Line0(const Frame& frame)
{
    return {frame.left + frame.width / 4, frame.top + frame.height / 2};
}

WaterMarkPlaces::Place WaterMarkPlaces::Line1(const Frame& frame, const Place& line0, double line0Height)
{
    return {frame.left + frame.width / 5, line0.top + line0Height + 60};
}

WaterMarkPlaces::Place WaterMarkPlaces::Cleared(const Frame& frame)
{
    const Place start = Line0(frame);
    return {start.left + 100, start.top + 100};
}
