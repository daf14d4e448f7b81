#pragma once
// The text layer of a designed area: the member's text placed in a table by
// its four margins, aligned, decorated, lettered and optionally scrolling.
// The shop sign and the site's areas build it the same way; the area form
// adds a link and a scrolling box and keeps two layouts' own bytes.
#include <QString>

#include <optional>

// The largest margin, in pixels either way, whose guide-line offset (15 twips
// a pixel) still fits a 16-bit number of twips.
inline constexpr int kLargestMargin = 2184;

// A margin box's text: the margin as a whole number of pixels (rounded, a half
// to the even neighbour), or nothing when the trimmed text is not a number or
// lies beyond kLargestMargin either way.
std::optional<int> MarginPixels(const QString& text);

// The member's text as the page shows it: "&", "<", ">" and blanks escaped,
// active tag names disarmed, CR LF as "<br>".
QString EscapeText(const QString& text);

// A picture's address for a page in the member's temp folder: a web (or
// relative) address as it is, a local file as a file address that finds the
// file whatever its name holds. "" for none.
QString PictureAddress(const QString& picture);

// A picture as an attribute value: a web address as it is, a local file as a
// file address that finds the file whatever its name holds; '"' and '&'
// escaped. "" for none.
QString PictureAttributeValue(const QString& background);

// The lettering around already decorated text: 1 shadow, 2 glow, else a plain
// font span (with the background colour when there is one). The effects fall
// back to "#FF0000" (shadow) and "#00CCCC" (glow) without a background colour.
QString LetteringHtml(int effect, const QString& font, const QString& size, const QString& colour,
                      const QString& backColour, const QString& inner);

// The live values the text layer is built from.
struct TextLayerValues {
    int width = 0;
    int height = 0;
    QString text;          // line breaks as CR LF
    int horizontal = 0;    // 0 centre, 1 left, 2 right
    int vertical = 0;      // 0 middle, 1 top, 2 bottom
    QString top = QStringLiteral("0"), bottom = QStringLiteral("0");
    QString left = QStringLiteral("0"), right = QStringLiteral("0");
    bool strikethru = false;
    bool underline = false;
    int fontStyle = 0;     // 0 regular, 1 italic, 2 bold, 3 bold italic
    QString font;
    QString size;
    int effect = 0;        // 0 none, 1 shadow, 2 glow
    QString textColour;    // a "#" is put in front when missing
    QString backColour;    // "" none; a "#" is put in front when missing
    // The area form only.
    QString link;          // the text's link, "" for none
    int scroll = 0;        // 0 none, 1 to the left, 2 to the right, 3 up, 4 down
    QString speed;         // the scroll step's text, "" for "1"
};

enum class TextLayerForm {
    // A margin that is no number, or a size beyond 16 bits, gives nothing.
    Sign,
    // Margins that are no number or below zero count as 0; the link and the
    // scrolling box apply; two layouts keep the blanks the stored areas have.
    Area,
};

// The text layer: the inner table with the styled text in its text cell, or
// the escaped text alone (inside its link) when the text is blank. Puts a "#"
// in front of the two colours when they lack one.
std::optional<QString> TextLayerHtml(TextLayerValues& layer, TextLayerForm form);
