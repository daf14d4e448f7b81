#pragma once
// The geometry of the image editor without any window: the picture area and
// the viewport inside it, the tall canvas with the picture and the crop frame
// on it, the scroll bar, the advert areas' sizes, the capture layout and what
// it saves, and the member's commands (sizes, move, zoom, slider, drag, pan).
// Everything is in twips as doubles; the window lays its widgets from these
// values and hands the commands in.
#include "imaging/CropGeometry.h"

#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <utility>

class EditorGeometry {
public:
    // The window's client area at design, in twips, and the smallest client
    // area, in pixels: wide enough for the largest preset frame (600 pixels)
    // to lie whole on the visible canvas, and with the window's borders
    // still inside a 1024 x 768 screen.
    static constexpr double kClientWidth = 15360;
    static constexpr double kClientHeight = 10680;
    static constexpr double kMinWidthPx = 960;
    static constexpr double kMinHeightPx = 600;
    // The picture area's fixed place: beside the left advert column, below the top strip.
    static constexpr double kAreaLeft = 2160;
    static constexpr double kAreaTop = 1905;
    static constexpr double kScrollWidth = 255;

    enum class Direction { Left, Right, Up, Down };

    EditorGeometry();

    // The window's outer size, the W and H of every rule below.
    double windowWidth() const { return m_windowWidth; }
    double windowHeight() const { return m_windowHeight; }

    // The load: the canvas takes the window's outer height for good, the
    // frame 500 x 500 pixels at twipsPerPx, centred, and the canvas centred
    // in the viewport.
    void Load(int twipsPerPx, double windowOuterWidth, double windowOuterHeight);
    int twipsPerPx() const { return m_twipsPerPx; }

    // The window took a new outer size: the picture area follows and, when
    // its size changed, its layout runs. True when the area changed size.
    bool WindowResized(double outerWidth, double outerHeight);
    // The picture area's layout; nothing while the capture layout is busy.
    void AreaResized();

    void EnterCaptureLayout();
    void RestoreLayout();
    bool inCaptureLayout() const { return m_captureLayout; }
    // The canvas the capture layout would set, from the layout as it is.
    TwipsRect captureCanvas() const;
    // The saved pairs (0 area size, 1 area place, 2 viewport size, 3 viewport
    // place, 4 frame place, 5 canvas place, 6 canvas size).
    using SavedPair = std::pair<int, int>;
    const std::array<SavedPair, 7>& savedLayout() const { return m_saved; }

    // Sizes. A preset in pixels is multiplied by twipsPerPx and centred as it
    // falls; a free size in pixels uses 15 and is held to the canvas's top
    // left. False, with nothing changed, for a size the widgets cannot take.
    bool ChoosePreset(int widthPx, int heightPx);
    bool ChooseFreeSize(int widthPx, int heightPx);
    // The placement common to every size change.
    void PlaceFrame(bool clampToCanvas);

    // A picture of its natural size in twips was opened: centred on the
    // canvas and the canvas centred in the viewport.
    void OpenPicture(double naturalWidth, double naturalHeight);
    // The crop: the picture lies exactly on the frame, and the frame's size
    // becomes its natural size.
    void Cropped();

    // Move by the step box's text; false (only the frame shown) for a bad step.
    bool Move(Direction direction, const QString& stepText);
    // Zoom by the factor box's text from the displayed size, then centred;
    // false (only the frame shown) for a bad factor or a size too large.
    bool Zoom(bool in, const QString& factorText);
    // The slider's value -100 to 100: the natural size x (v + 100) / 100, centred.
    bool Slide(int value);
    // A press starts a drag unless the picture lies exactly on the frame; a
    // move puts the picture's centre under the pointer (twips from its corner).
    bool MouseDown();
    bool MouseMove(double x, double y);
    void MouseUp() { m_dragging = false; }
    bool dragging() const { return m_dragging; }
    // The scroll bar: the canvas's top becomes minus the value.
    void Pan(int value) { m_canvas.top = -value; }

    // The free-size maxima from the window's outer size, in pixels.
    double maxFreeWidth() const { return (m_windowWidth - 330) / 15; }
    double maxFreeHeight() const { return (m_windowHeight - 885) / 15; }

    const TwipsRect& area() const { return m_area; }
    const TwipsRect& viewport() const { return m_viewport; }
    const TwipsRect& canvas() const { return m_canvas; }
    const TwipsRect& frame() const { return m_frame; }
    const TwipsRect& picture() const { return m_picture; }
    const TwipsRect& border() const { return m_border; }
    double naturalWidth() const { return m_naturalWidth; }
    double naturalHeight() const { return m_naturalHeight; }
    void setNatural(double width, double height)
    {
        m_naturalWidth = width;
        m_naturalHeight = height;
    }
    // The scroll bar's place and range; the value the canvas was last centred to.
    const TwipsRect& scrollBar() const { return m_scroll; }
    int scrollMax() const { return m_scrollMax; }
    int scrollValue() const { return m_scrollValue; }
    double toolbarWidth() const { return m_toolbarWidth; }
    // The advert areas: the left column's height and the top strip's width.
    double adColumnHeight() const { return m_adColumnHeight; }
    double adStripWidth() const { return m_adStripWidth; }

    bool frameVisible() const { return m_frameVisible; }
    void setFrameVisible(bool on) { m_frameVisible = on; }
    bool layoutBusy() const { return m_layoutBusy; }
    bool cutBusy() const { return m_cutBusy; }
    void setCutBusy(bool on) { m_cutBusy = on; }

    // The frame as whole pixels: what a capture takes and where the outline
    // lies, rounded as the picture control is placed (halves away from zero).
    int frameLeftPx() const;
    int frameTopPx() const;
    int frameWidthPx() const;
    int frameHeightPx() const;
    // The picture as whole pixels, placed from the frame's pixels by its
    // distance to the frame: the two are centred on the same canvas, and a
    // canvas whose width is odd in half pixels must not round the two apart,
    // so what the frame holds does not depend on the window's width.
    QRect picturePx() const;

private:
    void centreCanvas();
    void centrePicture();
    static bool fits(double width, double height);

    int m_twipsPerPx = 15;
    double m_windowWidth = kClientWidth + 120;
    double m_windowHeight = kClientHeight + 465;
    TwipsRect m_area{kAreaLeft, kAreaTop, 13185, 8385};
    TwipsRect m_viewport{2220, 405, 10950, 7920};
    TwipsRect m_canvas{0, 0, 10680, 20000};
    TwipsRect m_scroll{10665, 0, kScrollWidth, 7935};
    TwipsRect m_frame{0, 0, 7500, 7500};
    TwipsRect m_picture{0, 0, 7500, 7500};
    TwipsRect m_border{0, 0, 0, 0};
    double m_naturalWidth = 0;
    double m_naturalHeight = 0;
    int m_scrollMax = 0;
    int m_scrollValue = 0;
    double m_toolbarWidth = 12975;
    double m_adColumnHeight = 10290;
    double m_adStripWidth = 13200;
    bool m_frameVisible = true;
    bool m_layoutBusy = false;
    bool m_cutBusy = false;
    bool m_captureLayout = false;
    bool m_dragging = false;
    std::array<SavedPair, 7> m_saved{};
};
