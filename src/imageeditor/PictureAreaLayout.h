#pragma once
// Where the image editor's picture area puts its controls, in pixels, from
// the geometry and the few sizes only the window knows: no widget here. The
// window lays its controls from these places and nothing else.
#include <QPoint>
#include <QRect>
#include <QSize>

#include "imageeditor/EditorGeometry.h"

class PictureAreaLayout {
public:
    // The close picture's place on the toolbar and the caption panel's left
    // at the design size, in twips.
    static constexpr double kBackLeft = 9780;
    static constexpr double kCaptionLeft = 3630;
    static constexpr double kCaptionHeight = 1890;

    struct Places {
        QRect area, viewport, canvas, scrollBar;
        // The bar's range holds 0 either way, so that minus the canvas's top
        // never clamps.
        int scrollMin = 0, scrollMax = 0;
        int toolbarWidth = 0;  // twips
        int helpLeft = 0;      // pixels, on the toolbar
        TwipsRect back;        // the close picture, on the toolbar
        QRect frame;
        bool frameShown = true;
        TwipsRect border, picture;
        QSize columnSize, stripSize;  // twips
        QPoint columnBar, stripBar;   // twips, the arrows' bars
        QPoint captionPanel;          // twips
        QRect statusBar;
        bool toolsShown = true;
    };

    // `saveRight` is the right edge of the toolbar's Save button and
    // `holder` the size the status bar runs along the bottom of, in pixels.
    static Places Lay(const EditorGeometry& geo, int saveRight, QSize holder);

    // A rectangle in twips as the widgets take it.
    static QRect Pixels(const TwipsRect& r);
    // The canvas ends at the scroll bar, which is stacked above it, so that a
    // repaint of the picture does not repaint the bar too; the capture layout
    // has no bar and takes it whole.
    static QRect Canvas(const EditorGeometry& geo);

    // The window took a new outer size. The layout re-centres the frame across
    // the canvas; the member's overlays keep their place on it, so the pixels
    // they move by. The capture layout moves nothing of the member's.
    static int Resize(EditorGeometry& geo, double outerWidth, double outerHeight);
};
