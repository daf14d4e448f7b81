#pragma once
// The area designer's rules without a window: the position codes, the area's
// style, text and link values both ways, which panels an area offers, the
// preview's layout, the advert address and the upload rows of an apply.
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// A position box's list index as its code digit: the boxes list the centre
// first, so 0 is "1", 1 is "0", 2 is "2"; anything else (nothing selected) "1".
QString AlignCode(int index);
// A code digit as the list index; nothing for any other character.
std::optional<int> AlignIndex(QChar digit);

// What the opening takes from an AreaCode: the position from its last two
// characters (vertical first), the Flash mode from a code of three or more.
struct AreaCodeReading {
    std::optional<int> vertical;      // list index of the vertical box
    std::optional<int> horizontal;    // list index of the horizontal box
    std::optional<bool> transparent;  // Flash with a transparent background
};
AreaCodeReading ReadAreaCode(const QString& code);
// "1", the Flash mode ("0" transparent), then the vertical and horizontal digits.
QString ComposeAreaCode(bool transparent, int verticalIndex, int horizontalIndex);

// A foreground that is a Flash movie: its name ends in ".swf", any letter case.
bool IsFlashFile(const QString& name);

// The 15 style fields of an AreaStyle with the defaults applied (13 and 14
// stay empty).
inline constexpr int kStyleFieldCount = 15;
QStringList ReadStyleFields(const QString& style);

// The style controls' values as an apply stores them.
struct AreaStyleControls {
    int layer = 0;            // cobTC index
    int horizontal = 0;       // cobTxtSP index
    int vertical = 0;         // cobTxtCZ index
    QString top, bottom, left, right;  // margin boxes
    QString fontSize;
    QString font;
    QString colour;           // StyleFields 5
    QString backColour;       // StyleFields 6
    int fontStyle = 0;        // cobFontType index
    bool underline = false;
    bool strikethru = false;
    int art = 0;              // cobTX1 index
    int moving = 0;           // cobTX2 index
    int speed = 0;            // cobSpeed index
};
// Thirteen values each followed by ",", then five more "," (a list without a
// selection, index -1, gives -1).
QString ComposeAreaStyle(const AreaStyleControls& c);

// A margin field ("5//3/") cut into top, bottom, left and right; an empty or
// missing number is "0".
QStringList MarginBoxes(const QString& margins);

// A margin box's text as pixels: a whole number from 0 to the largest margin
// whose guide line still fits 16-bit twips; nothing for any other text.
std::optional<int> AreaMarginPixels(const QString& text);
// What is wrong with a margin box's text, as the member is told it; "" when
// AreaMarginPixels takes it.
QString AreaMarginRefusal(const QString& text);
inline const QString kAreaMarginNotNumber = QStringLiteral("边距必须是数字，请您重请设输入。");

// What is wrong with a foreground size box's text ("宽度" or "高度" as
// `word`); "" for a whole number of pixels above 0 (the area's own limit is
// checked beside it).
QString ForegroundSizeRefusal(const QString& text, const QString& word);

// The designer's help page on the pages host, with the member's keys.
QString AreaHelpUrl(const QString& k1, const QString& k2);

// A font size box's text that may be stored: a whole number from 1 to 200.
bool IsFontSizeText(const QString& text);

// The links field: the foreground link, then the text link, each followed by
// ","; a comma inside a link is written "%2C" so the next opening reads it whole.
QString ComposeLinks(const QString& foreground, const QString& text);
struct AreaLinks {
    QString foreground;
    QString text;
};
AreaLinks ReadLinks(const QString& links);

// The text as stored (item 9): "&", "<", ">" as entities ("&" first), line breaks as "<br>". ShownText reverses it, "&amp;"
// last, so older texts without it read as before.
QString StoredAreaText(const QString& typed);
QString ShownAreaText(const QString& stored);

// What the designer offers for an area.
struct AreaKind {
    bool background = true;       // picSetBJ and its badge
    bool foreground = true;       // picSetQJ
    bool text = true;             // picText
    bool musicNotice = false;     // picSetTextInfo
    bool foregroundNotice = false;  // picSet12QJ with upload button 3
    int backgroundNotice = -1;    // picSetBJInfo with this upload button, -1 none
};
// The music area's player and lyrics from SiteInfo fields 341 to 346.
bool MusicPlayerOn(const QString& f341, const QString& f342, const QString& f343);
bool LyricsOn(const QString& f344, const QString& f346);
AreaKind AreaKindOf(int area, bool playerOn, bool lyricsOn);

// The areas whose HTML the content dialogs write: their text layer is field
// b + 5 of version 1 and the text and style stay as they are.
bool IsContentArea(int area);
// Goods areas: "|20|" to "|26|".
bool IsGoodsArea(int area);

// The preview's layout in twips.
struct PreviewPane {
    int paneWidth = 0;    // hscPic's width
    int paneHeight = 0;   // vscPic's height
    int infoHeight = 0;   // picPicInfo's height
    int canvasWidth = 0;  // picFrame as designed
    int canvasHeight = 0;
    int areaTop = 0;      // picView's top as designed
};
struct Rect15 {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect15&) const = default;
};
struct PreviewLayout {
    int canvasWidth = 0, canvasHeight = 0;
    bool hScroll = false, vScroll = false;
    int hMax = 0, vMax = 0;
    Rect15 area;       // picView on the canvas
    Rect15 view;       // webView inside picView
    Rect15 lineTop, lineBottom, lineLeft, lineRight;
};
PreviewLayout LayoutPreview(int widthPixels, int heightPixels, const PreviewPane& pane);

// "/shop2/" + year and week + "/setpic.html?k1=…&k2=…&k3=…" on the pages host.
QString AdvertPath(const QDate& day, const QString& k1, const QString& k2, const QString& k3);
QString AdvertUrl(const QDate& day, const QString& k1, const QString& k2, const QString& k3);

// An upload row of an apply: stem "shopb" (background) or "shopp"
// (foreground) + the category for a goods area + the area number, with the
// picture's own extension in lower case.
struct AreaPictureUpload {
    QString flag = QStringLiteral("0");
    QString album, name, address;
};
AreaPictureUpload AreaPictureUploadFor(bool waiting, const QString& stem, int area, const QString& category,
                               const QString& picture);
