#include "imageeditor/PictureAreaLayout.h"

#include <algorithm>

#include "platform/forms/Twips.h"

namespace {

// The caption panel's width and the help button's and close picture's
// smallest places, in twips.
constexpr double kCaptionWidth = 10755;
constexpr int kHelpLeft = 975;
constexpr double kBackWidth = 1140;

}  // namespace

QRect PictureAreaLayout::Pixels(const TwipsRect& r)
{
    return {Twips::toPixels(r.left), Twips::toPixels(r.top), Twips::toPixels(r.width), Twips::toPixels(r.height)};
}

QRect PictureAreaLayout::Canvas(const EditorGeometry& geo)
{
    const TwipsRect& c = geo.canvas();
    int width = Twips::toPixels(c.width);
    if (!geo.inCaptureLayout()) {
        const int bar = Twips::toPixels(geo.scrollBar().left) - Twips::toPixels(c.left);
        width = std::max(0, std::min(width, bar));
    }
    return {Twips::toPixels(c.left), Twips::toPixels(c.top), width, Twips::toPixels(c.height)};
}

PictureAreaLayout::Places PictureAreaLayout::Lay(const EditorGeometry& geo, int saveRight, QSize holder)
{
    Places p;
    p.area = Pixels(geo.area());
    p.viewport = Pixels(geo.viewport());
    p.canvas = Canvas(geo);
    p.scrollBar = Pixels(geo.scrollBar());
    p.scrollMin = std::min(0, geo.scrollMax());
    p.scrollMax = std::max(0, geo.scrollMax());
    p.toolbarWidth = int(geo.toolbarWidth());
    // The help button follows the toolbar's own buttons, however wide the
    // style makes them.
    p.helpLeft = std::max(Twips::toPixels(kHelpLeft), saveRight + 1 + 4);
    // The close picture keeps its place, or comes left so that it stays in
    // the picture area of a narrower window.
    p.back = {std::min(kBackLeft, geo.area().width - geo.viewport().left - kBackWidth - 45), 15, kBackWidth, 390};
    p.frame = QRect(geo.frameLeftPx(), geo.frameTopPx(), geo.frameWidthPx(), geo.frameHeightPx());
    p.frameShown = geo.frameVisible();
    p.border = geo.border();
    p.picture = geo.picture();
    const double column = geo.adColumnHeight();
    p.columnSize = QSize(2160, int(column));
    p.columnBar = QPoint(-30, int(column - 405));
    const double strip = geo.adStripWidth();
    p.stripSize = QSize(int(strip), 1905);
    p.stripBar = QPoint(int(strip - 405), -30);
    // The caption panel lies over the top strip and keeps clear of the
    // strip's arrows in a narrower window.
    p.captionPanel = QPoint(int(std::min(kCaptionLeft, EditorGeometry::kAreaLeft + strip - 405 - kCaptionWidth - 15)),
                            int(EditorGeometry::kAreaTop - kCaptionHeight));
    // The status bar runs along the window's bottom edge at any size.
    p.statusBar = QRect(0, holder.height() - Twips::toPixels(405), holder.width(), Twips::toPixels(405));
    p.toolsShown = !geo.inCaptureLayout();
    return p;
}

int PictureAreaLayout::Resize(EditorGeometry& geo, double outerWidth, double outerHeight)
{
    const bool follow = !geo.inCaptureLayout() && !geo.layoutBusy();
    const int frameLeft = geo.frameLeftPx();
    geo.WindowResized(outerWidth, outerHeight);
    return follow ? geo.frameLeftPx() - frameLeft : 0;
}
