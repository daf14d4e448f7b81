/*
 * Keeps the editor's layout in twips and works out where the crop frame and the picture lie on the
 * canvas. Sizes flow from the window to the area, the viewport and the canvas width, so the
 * window's size has to be known before anything is centred. Choosing a frame size, zooming and
 * sliding check the new size before storing it, and a refused size returns false with the old one
 * kept. Capturing swaps in a second layout and later puts the saved one back. The last functions
 * turn frame and picture into pixels.
 */
#include "imageeditor/EditorGeometry.h"

#include "platform/core/Numbers.h"
#include "platform/forms/Twips.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int whole(double v)
{
    // Halves go to the even number, so 2.5 becomes 2 and 3.5 becomes 4; results beyond the int
    // range stop at its ends.
    const int64_t r = Numbers::roundHalfEven(v);
    return int(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

}  // namespace

EditorGeometry::EditorGeometry() { m_border = m_frame; }

bool EditorGeometry::fits(double width, double height)
{
    return std::isfinite(width) && std::isfinite(height) && width >= 0 && height >= 0 &&
           width <= CropGeometry::kLargestTwips && height <= CropGeometry::kLargestTwips;
}

void EditorGeometry::Load(int twipsPerPx, double windowOuterWidth, double windowOuterHeight)
{
    m_twipsPerPx = twipsPerPx;
    WindowResized(windowOuterWidth, windowOuterHeight);
    // WindowResized() lays out only when the area's size changed; this call makes sure the canvas
    // width is set before the frame is centred in it.
    AreaResized();
    m_canvas.height = windowOuterHeight;
    m_frame.width = m_frame.height = double(int16_t(twipsPerPx * 500));
    m_frame.left = (m_canvas.width - m_frame.width) / 2;
    m_frame.top = (m_canvas.height - m_frame.height) / 2;
    m_border = m_frame;
    centreCanvas();
    // Run again because the scroll range depends on the canvas height, which was set after the
    // first layout.
    AreaResized();
}

bool EditorGeometry::WindowResized(double outerWidth, double outerHeight)
{
    // Stored before AreaResized() runs, since the advert column's height is taken from the window.
    // A window of 12000 by 9000 gives an area of 9705 by 6195.
    m_windowWidth = outerWidth;
    m_windowHeight = outerHeight;
    const double width = outerWidth - 2295;
    const double height = outerHeight - 2805;
    const bool changed = width != m_area.width || height != m_area.height;
    m_area = {kAreaLeft, kAreaTop, width, height};
    if (changed)
        AreaResized();
    return changed;
}

void EditorGeometry::AreaResized()
{
    if (m_layoutBusy)
        return;
    // The order matters: the canvas width and the scroll bar follow from the viewport. An area
    // 9705 wide gives a viewport of 7470 and a canvas of 7230.
    m_viewport.height = m_area.height - 465;
    m_viewport.width = m_area.width - 2235;
    m_canvas.width = m_viewport.width - 240;
    m_scroll.left = m_viewport.width - m_scroll.width - 30;
    m_scroll.height = m_viewport.height;
    m_scrollMax = whole(m_canvas.height - m_viewport.height);
    m_toolbarWidth = m_area.width - 75;
    m_frame.left = (m_canvas.width - m_frame.width) / 2;
    // A set flag spares the picture's left edge for one layout and is then cleared. The picture's
    // top is not touched here in either case.
    if (m_cutBusy)
        m_cutBusy = false;
    else
        m_picture.left = (m_canvas.width - m_picture.width) / 2;
    m_border.left = m_frame.left;
    m_border.top = m_frame.top;
    m_adColumnHeight = m_windowHeight - 900;
    m_adStripWidth = m_area.width;
}

void EditorGeometry::EnterCaptureLayout()
{
    // Each rectangle is saved as whole twips before it is overwritten. RestoreLayout() must come
    // before the next call, or the capture layout itself would be saved.
    m_layoutBusy = true;
    m_saved[0] = {whole(m_area.width), whole(m_area.height)};
    m_saved[1] = {whole(m_area.left), whole(m_area.top)};
    m_area = {0, 0, m_windowWidth - 300, m_windowHeight - 855};
    m_saved[2] = {whole(m_viewport.width), whole(m_viewport.height)};
    m_saved[3] = {whole(m_viewport.left), whole(m_viewport.top)};
    m_viewport = {0, 0, m_area.width, m_area.height};
    m_saved[4] = {whole(m_frame.left), whole(m_frame.top)};
    m_saved[5] = {whole(m_canvas.left), whole(m_canvas.top)};
    m_saved[6] = {whole(m_canvas.width), whole(m_canvas.height)};
    m_canvas = captureCanvas();
    m_layoutBusy = false;
    m_frameVisible = false;
    m_captureLayout = true;
}

TwipsRect EditorGeometry::captureCanvas() const
{
    const double left = whole(m_frame.left);
    const double top = whole(m_frame.top);
    // The canvas moves by the frame's offset, which brings the frame's corner to the area's
    // corner, and grows by as much to reach the far edges. With a window 12000 wide and the frame
    // at 1000, it starts at -1000, is 12700 wide and ends at 11700.
    return {-left, -top, m_windowWidth - 300 + left, m_windowHeight - 855 + top};
}

void EditorGeometry::RestoreLayout()
{
    // Without a capture layout the saved values would be stale or not yet set.
    if (!m_captureLayout)
        return;
    m_layoutBusy = true;
    m_area = {double(m_saved[1].first), double(m_saved[1].second), double(m_saved[0].first),
              double(m_saved[0].second)};
    m_viewport = {double(m_saved[3].first), double(m_saved[3].second), double(m_saved[2].first),
                  double(m_saved[2].second)};
    m_canvas = {double(m_saved[5].first), double(m_saved[5].second), double(m_saved[6].first),
                double(m_saved[6].second)};
    m_frameVisible = true;
    m_layoutBusy = false;
    m_captureLayout = false;
}

void EditorGeometry::centreCanvas()
{
    m_canvas.top = (m_viewport.height - m_canvas.height) / 2 - 30;
    // The scroll value is the canvas top with its sign turned: a viewport of 5730 and a canvas of
    // 9000 give a top of -1665 and a value of 1665.
    m_scrollValue = whole(-m_canvas.top);
}

void EditorGeometry::centrePicture()
{
    m_picture.left = (m_canvas.width - m_picture.width) / 2;
    m_picture.top = (m_canvas.height - m_picture.height) / 2;
}

void EditorGeometry::PlaceFrame(bool clampToCanvas)
{
    m_frame.left = (m_canvas.width - m_frame.width) / 2;
    m_frame.top = (m_canvas.height - m_frame.height) / 2;
    // A frame 9000 wide on a canvas of 7230 would start at -885; clamped, it starts at 0 and only
    // its far side runs over.
    if (clampToCanvas) {
        m_frame.left = std::max(0.0, m_frame.left);
        m_frame.top = std::max(0.0, m_frame.top);
    }
    m_border = m_frame;
    centreCanvas();
    m_frameVisible = true;
}

bool EditorGeometry::ChoosePreset(int widthPx, int heightPx)
{
    const double width = double(m_twipsPerPx) * widthPx;
    const double height = double(m_twipsPerPx) * heightPx;
    if (widthPx <= 0 || heightPx <= 0 || !fits(width, height))
        return false;
    m_frame.width = width;
    m_frame.height = height;
    PlaceFrame(false);
    return true;
}

bool EditorGeometry::ChooseFreeSize(int widthPx, int heightPx)
{
    const double width = 15.0 * widthPx;
    const double height = 15.0 * heightPx;
    if (widthPx <= 0 || heightPx <= 0 || !fits(width, height))
        return false;
    m_frame.width = width;
    m_frame.height = height;
    PlaceFrame(true);
    return true;
}

void EditorGeometry::OpenPicture(double naturalWidth, double naturalHeight)
{
    m_picture.width = naturalWidth;
    m_picture.height = naturalHeight;
    centrePicture();
    centreCanvas();
    // Slide() scales from this size, so it stays as opened while zooming changes the picture's
    // own.
    m_naturalWidth = naturalWidth;
    m_naturalHeight = naturalHeight;
}

void EditorGeometry::Cropped()
{
    // Taking the frame's whole rectangle makes the two equal, and MouseDown() then starts no drag.
    m_picture = m_frame;
    m_naturalWidth = m_frame.width;
    m_naturalHeight = m_frame.height;
}

bool EditorGeometry::Move(Direction direction, const QString& stepText)
{
    // The frame is shown again even when the step text is refused; Zoom() and Slide() do the same.
    m_frameVisible = true;
    const auto step = CropGeometry::MoveStepTwips(stepText);
    if (!step)
        return false;
    switch (direction) {
    case Direction::Left:
        m_picture.left -= *step;
        break;
    case Direction::Right:
        m_picture.left += *step;
        break;
    case Direction::Up:
        m_picture.top -= *step;
        break;
    case Direction::Down:
        m_picture.top += *step;
        break;
    }
    return true;
}

bool EditorGeometry::Zoom(bool in, const QString& factorText)
{
    m_frameVisible = true;
    const auto factor = CropGeometry::ZoomFactor(factorText);
    if (!factor)
        return false;
    // Works on the present size, so steps add up: at a factor of 1.5, 3000 becomes 4500 and
    // zooming out brings it back.
    const double width = in ? m_picture.width * *factor : m_picture.width / *factor;
    const double height = in ? m_picture.height * *factor : m_picture.height / *factor;
    if (!fits(width, height))
        return false;
    m_picture.width = width;
    m_picture.height = height;
    // Centring drops any earlier move or drag of the picture.
    centrePicture();
    return true;
}

bool EditorGeometry::Slide(int value)
{
    m_frameVisible = true;
    // Turns -100 to 100 into a percentage from 0 to 200: a value of 50 makes a natural width of
    // 3000 into 4500, whatever zoom came before.
    const int32_t scale = int32_t(std::clamp(value, -100, 100)) + 100;
    // The natural size as a 32-bit whole, times the scale in 64 bits so that
    // a large picture does not wrap; divided as a double.
    const double width = double(int64_t(whole(m_naturalWidth)) * scale) / 100;
    const double height = double(int64_t(whole(m_naturalHeight)) * scale) / 100;
    if (!fits(width, height))
        return false;
    m_picture.width = width;
    m_picture.height = height;
    centrePicture();
    return true;
}

bool EditorGeometry::MouseDown()
{
    m_dragging = !(m_picture == m_frame);
    return m_dragging;
}

bool EditorGeometry::MouseMove(double x, double y)
{
    if (!m_dragging)
        return false;
    // Brings the picture's centre to the point x, y counted from its own corner: at a width of
    // 4500, an x of 3000 shifts it by 750.
    m_picture.left += x - m_picture.width / 2;
    m_picture.top += y - m_picture.height / 2;
    return true;
}

// The frame's pixels by the rule that places every control on the canvas: a
// frame and a picture given the same twips cover the same pixels, also where
// a centring leaves half a pixel.
int EditorGeometry::frameLeftPx() const { return Twips::toPixels(m_frame.left); }
int EditorGeometry::frameTopPx() const { return Twips::toPixels(m_frame.top); }
int EditorGeometry::frameWidthPx() const { return Twips::toPixels(m_frame.width); }
int EditorGeometry::frameHeightPx() const { return Twips::toPixels(m_frame.height); }

QRect EditorGeometry::picturePx() const
{
    // A picture moved without bound stays at the end of the int range.
    const auto from = [](int framePx, double offset) {
        // Added in 64 bits, because the sum of two ints can exceed the int range before it is
        // clamped.
        return int(std::clamp<int64_t>(int64_t(framePx) + Twips::toPixels(offset), INT_MIN, INT_MAX));
    };
    // The distance from the frame is converted, not the picture's own place, so equal places give
    // a distance of 0 and the same pixel.
    return {from(frameLeftPx(), m_picture.left - m_frame.left), from(frameTopPx(), m_picture.top - m_frame.top),
            Twips::toPixels(m_picture.width), Twips::toPixels(m_picture.height)};
}
