/*
 * Answers where the canvas's boxes and buttons go, from constant tables and a few exceptions by
 * area number. Places count from a container's corner, not always the canvas's, so a box's place
 * means nothing without the container given with it. No state is kept: each call builds its list
 * or place anew, and the caller may change what it gets.
 */
#include "website/CanvasPlaces.h"

namespace {

constexpr BoxContainer C = BoxContainer::Canvas;
constexpr BoxContainer S = BoxContainer::ShopFrame;
// The container decides where left and top count from: box 10 at 450, 450 inside box 9, itself at
// 3390, 6690, lies at 3840, 7140 on the canvas. Moving box 9 therefore moves boxes 10 to 15 with
// it.
constexpr BoxContainer M = BoxContainer::MiddleBlock;

// Box 9 before the boxes inside it, box 8's frame before box 8.
constexpr AreaBoxPlace kBoxes[kCanvasBoxes] = {
    {{390, 0, 14250, 2250}, C},     {{2790, 225, 1800, 1800}, C},    {{5340, 1425, 4500, 600}, C},
    {{390, 2250, 14250, 375}, C},   {{390, 2625, 4200, 3150}, C},    {{4590, 2625, 5250, 3150}, C},
    {{9840, 2625, 4800, 3150}, C},  {{390, 5775, 14250, 750}, C},    {{15, 15, 2820, 7470}, S},
    {{3390, 6690, 11250, 7500}, C}, {{450, 450, 2550, 1950}, M},     {{3450, 450, 2550, 1950}, M},
    {{450, 2850, 2550, 1950}, M},   {{3450, 2850, 2550, 1950}, M},   {{6450, 450, 4350, 4350}, M},
    {{450, 5250, 10350, 1800}, M},  {{390, 14340, 14250, 750}, C},   {{390, 15090, 14250, 750}, C},
    {{390, 15840, 14250, 4350}, C}, {{390, 20190, 14250, 750}, C},   {{390, 20940, 1500, 1050}, C},
    {{1890, 20940, 2400, 1050}, C}, {{4290, 20940, 10350, 1050}, C}, {{390, 21990, 1500, 6600}, C},
    {{390, 28710, 1500, 6600}, C},  {{1905, 22005, 2370, 13185}, C}, {{4290, 21990, 10350, 13200}, C},
    {{390, 35475, 14245, 750}, C},  {{15, 0, 375, 20925}, C},        {{14640, 0, 375, 20925}, C},
    {{15, 20925, 375, 15300}, C},   {{14640, 20925, 375, 15300}, C}, {{0, 36225, 15030, 420}, C},
    {{435, 37575, 14250, 1500}, C},
};

QString face(int area, const char* words) { return QString::number(area) + QString::fromUtf8(words); }

}  // namespace

// The area number is the row's position in kBoxes, so rows cannot be reordered. A number outside 0
// to 33 gives a place of zero size in the canvas instead of reading past the table.
AreaBoxPlace AreaBoxOf(int area) { return area >= 0 && area < kCanvasBoxes ? kBoxes[area] : AreaBoxPlace{}; }

TwipsPlace EditButtonOf(int area)
{
    // The common place is the box's top left corner; the cases change only what differs, and areas
    // without a case keep all four values.
    TwipsPlace p{0, 0, 1380, 330};
    switch (area) {
    case 6: p.top = 450; break;
    case 9: p.top = 15; break;
    case 21:
    case 22: p.left = -15; break;
    case 23: p.left = -15, p.top = -15; break;
    // Boxes 28 to 31 are strips 375 wide, too narrow for the common 1380, so their buttons stand
    // upright, 315 wide.
    case 28: p = {75, 3165, 315, 2490}; break;
    case 29: p = {15, 3165, 315, 2490}; break;
    case 30: p = {75, 3765, 315, 2745}; break;
    case 31: p = {15, 3765, 315, 2745}; break;
    // Same left and width as the last of ColourButtons, which stands further down at 36945.
    case 32: p.left = 6570, p.width = 2580; break;
    case 33: p.width = 1050; break;
    default: break;
    }
    return p;
}

bool EditButtonShown(int area) { return area != 33; }

// The areas with a show button all have the common edit button, which ends at 1380, so a cross
// starting at 1440 leaves a gap of 60.
TwipsPlace HideCrossPlace() { return {1440, 30, 285, 285}; }

std::vector<CanvasButton> ShowButtons()
{
    std::vector<CanvasButton> out;
    // These places are not read from kBoxes and some differ slightly from it: area 1's button has
    // top 210, its box 225. A box that is moved there needs its button moved here too.
    const std::pair<int, std::pair<int, int>> places[] = {{1, {2790, 210}},  {2, {5340, 1440}}, {10, {480, 450}},
                                                          {11, {3450, 450}}, {12, {450, 2850}}, {13, {3450, 2850}},
                                                          {14, {6450, 450}}, {15, {450, 5250}}};
    for (const auto& [area, at] : places)
        out.push_back({area, area, {at.first, at.second, 1380, 330}, face(area, ".显示"), {}});
    return out;
}

std::vector<CanvasButton> UploadButtons()
{
    // Element index and area differ: element 3 belongs to area 23. Each button keeps clear of its
    // area's edit button, and in areas 2 and 15 also of the hide cross, which ends at 1725.
    return {{0, 2, {1950, 0, 1755, 330}, face(2, ".上传图片"), {}},
            {1, 5, {0, 420, 1755, 330}, face(5, ".上传图片"), {}},
            {2, 15, {2115, 135, 1755, 330}, face(15, ".上传图片"), {}},
            {3, 23, {0, 495, 315, 1770}, face(23, ".上传图片"), {}},
            {4, 24, {0, 495, 315, 1770}, face(24, ".上传图片"), {}}};
}

std::vector<CanvasButton> AreaCommandButtons()
{
    // Every index is 0 here; the object name is what tells these buttons apart.
    return {{0, 6, {0, 915, 2550, 330}, face(6, ".热点关注设置"), QStringLiteral("cmdHot")},
            {0, 8, {0, 435, 1755, 330}, face(8, ".分店设置"), QStringLiteral("cmdSetShops")},
            {0, 18, {0, 435, 2580, 330}, face(18, ".推荐商品设置"), QStringLiteral("cmdSetTJGoods")},
            {0, 25, {0, 465, 2280, 330}, face(25, ".商品小分类设置"), QStringLiteral("cmdSetGoodsType")},
            {0, 26, {15, 480, 1755, 330}, face(26, ".商品设置"), QStringLiteral("cmdSetGoods")}};
}

std::vector<CanvasButton> ColourButtons()
{
    // Area -1 means that no single area owns the button, so its face is written out instead of
    // being built by face().
    return {{0, -1, {2940, 11040, 315, 2745}, QStringLiteral("分店围框颜色"), {}},
            {1, -1, {3255, 7620, 315, 2745}, QStringLiteral("8~15区围框颜色"), {}},
            {2, -1, {3960, 24135, 315, 2745}, QStringLiteral("商品围框颜色"), {}},
            {3, -1, {6570, 36945, 2580, 330}, QStringLiteral("网站首页背景色设置"), {}}};
}

// Area 19's box ends at 20190 + 750 = 20940. The usual bar, from 20490 to 20940, would cover its
// lower part, so the bar moves below it.
int CategoryBarTop(int editedArea) { return editedArea == 19 ? 21270 : kCategoryBarPlace.top; }
