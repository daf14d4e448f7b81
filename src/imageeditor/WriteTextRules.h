#pragma once
// The write-text tool's rules without any window: which file and which item
// of the opener's parameters take the result, the band's page, the size the
// picture is stretched to, and where the editor's watermark lines start.
#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace WriteTextRules {

// "0" asks for an area's background, anything else for its foreground.
bool isBackground(const QString& flag);
// The member's "\temp\shopb" or "\temp\shopp" + area + ".jpg"; none when
// the area is not a plain name, so nothing lands outside the temp folder.
std::optional<QString> ResultFile(const QString& userDataPath, const QString& flag, const QString& area);
// The parameter item that takes the result file: 3 for a background, 4 else.
int ResultItem(const QString& flag);

// The band's page under the week's folder of the pages host.
QString AdvertAddress(const QDate& today);

// The foreground size typed in the designer, in pixels (15 twips a pixel,
// halves to even), when the flag is "1" and both texts are numbers; none
// otherwise, and none for a side the editor cannot hold.
std::optional<QSize> StretchSize(const QString& flag, const QString& widthText, const QString& heightText);
// True when a picture of this size in pixels can be written at all.
bool fitsLimit(const QSize& sizePx);

// The font the tool's list selects at load: "华文新魏", else "宋体", else none ("").
QString DefaultFont(const QStringList& entries);

}  // namespace WriteTextRules

namespace WaterMarkPlaces {
struct Place {
    double left = 0, top = 0;
};
struct Frame {
    double left = 0, top = 0, width = 0, height = 0;
};
// Line 0 starts a quarter in and halfway down the crop frame.
Place Line0(const Frame& frame);
// Line 1 starts a fifth in, 60 twips under line 0 of that height.
Place Line1(const Frame& frame, const Place& line0, double line0Height);
// "清除" puts either line 100 twips right of and below line 0's start.
Place Cleared(const Frame& frame);
}  // namespace WaterMarkPlaces
