#pragma once
// The shop sign without its window: the text attributes and how loading reads
// them, the margin rule, the text layer and the preview page, the background
// file rule, the save name and the service pages the designer shows. The
// designer window holds the live values and calls these.
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include "store/TextHelpers.h"
#include "store/TextLayer.h"

namespace Sign {

inline constexpr int kWidth = 950;
inline constexpr int kHeight = 150;
using ::kLargestMargin;

inline const QString kInitialText = QStringLiteral("此处输入您的网店名称");
inline const QString kMarginMessage = QStringLiteral("边距必须是数字，请您重请设输入。");
inline const QString kDefaultSaveName = QStringLiteral("店铺招牌.jpg");
inline const QString kDefaultBackgroundPath = QStringLiteral("/shop00000000/shopb0_0.jpg");
inline const QString kSignPage = QStringLiteral("Sign.html");
// The size of a stored sign whose size field is empty, or no size the lettering can use.
inline const QString kDefaultFontSize = QStringLiteral("12");
inline const QString kCropOutput = QStringLiteral("sign.jpg");
// The caller code of the designer in a crop request.
inline const QString kCropCaller = QStringLiteral("4");

// The size box as stored attributes open it: the stored size when the box
// can hold it, else kDefaultFontSize and `replaced`, what the member is told
// once as the designer opens ("" when the stored size is shown).
struct OpenedFontSize {
    QString size;
    QString replaced;
};
OpenedFontSize OpenFontSize(const QString& stored);

// The attribute text the designer starts with, for the font selected at load.
QString InitialAttributes(const QString& fontName);

// Field numbers of the attribute list.
enum Field {
    Position = 1,
    Margins = 2,
    FontSize = 3,
    FontName = 4,
    TextColour = 5,
    BackColour = 6,
    FontStyle = 7,
    Underline = 8,
    Strikethru = 9,
    Effect = 10,
};

// Splits the attribute text into its 15 fields. Fields 0 to 12 are cut one
// after the other at the first ","; a field with no "," after it comes out
// empty, and an empty field takes its default (fields 5 to 9 stay empty: the
// colour rule fills 5 and 6). An empty text gives the designer's initial
// fields with `selectedFont`.
QStringList SplitAttributes(const QString& attributes, const QString& selectedFont);

// The margins of field 2 ("top/bottom/left/right/"): four texts, "0" for an
// empty part.
QStringList SplitMargins(const QString& field);

// The list index of a position code character ("0" left or top, "1" centre,
// "2" right or bottom) in the lists that put "居中" first; nothing for any
// other character.
std::optional<int> PositionIndex(QChar code);
// The style list index for field 7: 1 italic, 2 bold, 3 bold italic, else 0.
int FontStyleIndex(const QString& field);
// The effect list index for field 10; nothing when it is not a whole number
// of the list (0 none, 1 shadow, 2 glow).
std::optional<int> EffectIndex(const QString& field);

// What the colour rule leaves: fields 5 and 6 filled in place, and what the
// two swatches and the "no background colour" box show.
struct Colours {
    QString textSwatch;                 // always a colour
    std::optional<QString> backSwatch;  // nothing: the swatch keeps its colour
    bool noBackColour = false;          // cheBackStyle ticked
};
Colours ApplyColourRule(QStringList& fields);

using ::FontEntries;
// The entry the list selects at load: "华文彩云", else "宋体", else none ("").
QString DefaultFont(const QStringList& entries);

// The background as the cell's attribute value.
inline QString BackgroundAttribute(const QString& background) { return PictureAttributeValue(background); }
using ::EscapeText;
using ::MarginPixels;

// The live values the text layer is built from, at the sign's size.
struct TextLayer : TextLayerValues {
    TextLayer()
    {
        width = kWidth;
        height = kHeight;
    }
};

// The sign's text layer; nothing when a margin is not a number or a margin or
// a computed size leaves the 16-bit range.
inline std::optional<QString> TextLayerHtml(TextLayer& layer)
{
    return ::TextLayerHtml(layer, TextLayerForm::Sign);
}

// The whole preview page, lines ended by CR, none after the last. `domain`
// is the service's domain name for the title.
QString ViewHtml(const QString& domain, int width, int height, const QString& background, const QString& textLayer);

// What a chosen background file gets.
enum class FileRule { Refuse, Measure, TakeAsIs };
// By the last four characters of the trimmed path and the file's length.
FileRule BackgroundFileRule(const QString& path, qint64 lengthInBytes);
QString TooLargeMessage(const QString& trimmedPath);

// The name the save box offers: the last saved file while it exists.
QString OfferedSaveName(const QString& lastSaved, bool lastSavedExists);

// The advert page: "http://" + host + "/shop2/" + yy + week + "/setpic.html" + keys.
QString AdvertUrl(const QString& host, const QDate& today, const QString& keys);
// The question-and-answer page: "http://" + host + "/setsign.html?k1=" + k1 + "&k2=" + k2.
QString HelpUrl(const QString& host, const QString& k1, const QString& k2);

}  // namespace Sign
