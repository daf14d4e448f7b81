#pragma once
// Where the builder's canvas puts each area's box, the frames behind them and
// the buttons over them, in twips, as the site's home page lays the areas
// out. Plain values; the canvas builds its widgets from them.
#include <QString>

#include <vector>

inline constexpr int kCanvasBoxes = 34;  // areas 0 to 32 and the footer

// How much larger than its box an area view is, so that its border and
// scroll bars fall outside the box.
inline constexpr int kAreaViewMargin = 1000;

struct TwipsPlace {
    int left = 0, top = 0, width = 0, height = 0;
};

// What a box lies in: the canvas itself, the branch-shop frame behind box 8,
// or box 9, the middle block that holds boxes 10 to 15.
enum class BoxContainer { Canvas, ShopFrame, MiddleBlock };

struct AreaBoxPlace {
    TwipsPlace place;  // in its container
    BoxContainer container = BoxContainer::Canvas;
};
AreaBoxPlace AreaBoxOf(int area);

// The area's "n.设置" button, in its box; the footer's stays hidden.
TwipsPlace EditButtonOf(int area);
bool EditButtonShown(int area);

// The red cross that hides an area with a show button, in its box.
TwipsPlace HideCrossPlace();

// A button over the canvas: its element (or the area it belongs to), its
// face and its place.
struct CanvasButton {
    int index = 0;
    int area = 0;
    TwipsPlace place;
    QString face;
    QString name;  // the named commands' object names
};

// The "n.显示" buttons that stand for hidden areas, where their boxes are:
// in the canvas, or in box 9 for areas 10 to 15. Element index = area.
std::vector<CanvasButton> ShowButtons();
// The upload buttons of the album areas, in their boxes; element index 0 to 4.
std::vector<CanvasButton> UploadButtons();
// The named commands of the content areas (hot panel, branch shops,
// recommended goods, goods categories, goods), in their boxes.
std::vector<CanvasButton> AreaCommandButtons();
// The four colour buttons, in the canvas; element index 0 to 3, the third
// belonging to the goods section.
std::vector<CanvasButton> ColourButtons();

// The frames behind the areas, in the canvas: the page's own background
// view, the middle block's, the goods section's and the branch shops'.
inline constexpr TwipsPlace kPageBackPlace{16900, 180, 17000, 42500};
inline constexpr TwipsPlace kMiddleBackPlace{390, 6525, 14250, 7815};
inline constexpr TwipsPlace kGoodsBackPlace{390, 21990, 14250, 13320};
inline constexpr TwipsPlace kShopBackPlace{390, 6690, 2850, 7500};
// The goods category bar, above area 20, or above area 19's box when that
// area is being edited.
inline constexpr TwipsPlace kCategoryBarPlace{390, 20490, 9285, 450};
int CategoryBarTop(int editedArea);

// The site's areas of the goods section, which show only with a category.
inline bool IsGoodsSectionArea(int area) { return area >= 20 && area <= 26; }
