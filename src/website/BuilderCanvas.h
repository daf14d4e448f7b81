#pragma once
// The builder's canvas: the home page drawn as a box per area, each showing
// its area's page in a view with the buttons that act on the area, over the
// frames behind the areas, in a frame that scrolls it; the goods category
// bar; and the upkeep of the views: their colours, the goods section shown
// or not, and which views a change left showing an old page. The builder
// wires the buttons to its commands; the places are CanvasPlaces'.
#include <QByteArray>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "website/BuilderLayout.h"
#include "website/CanvasPlaces.h"

class ClickLabel;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class ScrollBar;
class WebView;

class BuilderCanvas {
public:
    // Builds the canvas in `window`. The area views start out of sight (see
    // putViewsInPlace), so that the window is up before any page engine starts.
    explicit BuilderCanvas(QWidget* window);
    ~BuilderCanvas();

    QFrame* frame;      // picFrame: the part of the window the canvas scrolls in
    QFrame* canvas;     // picWeb
    ScrollBar* scroll;  // vscWeb, over the canvas
    ControlArray<QFrame> boxes;                // picPage
    ControlArray<QPushButton> editButtons;     // cmdEdit
    ControlArray<ClickLabel> hideCrosses;      // picCloseArea
    ControlArray<QPushButton> showButtons;     // cmdShowArea
    ControlArray<QPushButton> uploadButtons;   // cmdUploadAreaPic
    ControlArray<QPushButton> colourButtons;   // cmdSetColor
    // The named area commands, by area (6, 8, 18, 25, 26); null for others.
    std::array<QPushButton*, kCanvasBoxes> commands{};
    QFrame* shopBack;      // picA8Back
    QFrame* middleBack;    // picMidBack
    QFrame* goodsBack;     // picGoodsBack
    WebView* pageView;     // webBack
    WebView* shopView;     // webShopBorder
    WebView* middleView;   // webMidBack
    WebView* goodsView;    // webGoodsBack
    QFrame* categoryBar;   // picA20ToA26
    QLabel* categoryLabel;
    QComboBox* categories;
    QPushButton* addCategory;
    QPushButton* manageCategories;

    WebView* areaView(int area) const { return m_views[size_t(area)]; }
    // The four frame views, in the order the builder reloads them.
    std::array<WebView*, 4> backViews() const { return {pageView, middleView, goodsView, shopView}; }

    // The opening: every view on its page file (ShownPageFiles), the boxes
    // of the areas the site hides hidden and their show buttons shown, and
    // the goods section as the site has it.
    void showOpening(const std::array<AreaOpening, kCanvasBoxes - 1>& areas, bool goodsSection);
    // The same for a site read anew while the builder is open: a box the
    // site shows is shown again and its show button hidden.
    void showSiteAgain(const std::array<AreaOpening, kCanvasBoxes - 1>& areas, bool goodsSection);

    // Every view where the opening leaves it: the area views stay out of
    // sight until putViewsInPlace.
    void resetPlaces();
    void putViewsInPlace();

    // The resize: what it measures of the canvas, and what it sets.
    void measure(BuilderLayoutInput& in) const;
    void apply(const BuilderLayout& out);

    // A view's page reloaded from disk.
    static void refresh(WebView* view);
    // Every area view, then the four frame views.
    void refreshAll();
    // The page file of each view refreshAll reloads, with what it holds now.
    std::vector<std::pair<WebView*, QByteArray>> shownPages() const;
    // Reloads only the views whose page no longer holds what `before` did.
    void refreshChanged(const std::vector<std::pair<WebView*, QByteArray>>& before);

    // The canvas and frame colours from the site's colour fields: the page's
    // background as published, the frames as the builder edits them.
    void applySiteColours();
    // Every area view stands on what lies behind its area on the site: the
    // page colour the canvas shows, or white for the branch shops, whose
    // cell on the site is white.
    void followPageColour();
    // The goods section's boxes (those the site shows), its frame and its
    // colour button.
    void showGoodsSection(bool shown);

private:
    void buildAreaBox(int area);

    std::array<WebView*, kCanvasBoxes> m_views{};
};
