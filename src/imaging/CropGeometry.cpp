/*
 * Computes where the crop frame, canvas and picture lie as the member moves, zooms, turns, fits
 * and previews. Load must come first: it resets the state and sets the frame that the later steps
 * measure against. Move and MouseMove shift the picture, while Zoom, Slide and ShowTurned resize
 * and centre it. Only Load and ShowTurned set the base size, so Slide ignores earlier zooms. The
 * text parsers at the top turn box contents into numbers or a refusal, and the pixel getters at
 * the end give the capture rectangle.
 */
#include "imaging/CropGeometry.h"

#include "platform/core/Numbers.h"
#include "platform/forms/Twips.h"

#include <cmath>

namespace {

// A box's text as the single-precision number it holds; none unless it is a
// finite number above 0.
std::optional<double> positiveSingle(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    // The narrowing comes before the checks, so a number too small for single precision becomes 0
    // and is refused too.
    const float value = float(Numbers::val(text.trimmed()));
    if (!std::isfinite(value) || value <= 0)
        return std::nullopt;
    return double(value);
}

double wholeTwips(double v) { return double(Numbers::roundHalfEven(v)); }

bool sizeFits(double w, double h)
{
    return std::isfinite(w) && std::isfinite(h) && w <= CropGeometry::kLargestTwips &&
           h <= CropGeometry::kLargestTwips;
}

}  // namespace

int CropGeometry::FramePixels(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return 0;
    const double v = Numbers::val(text.trimmed());
    // Bounding the value first keeps the conversion to int in range. The extra 1 leaves the border
    // to the rounding: 4096.5 rounds to 4096 and passes, 4096.6 rounds to 4097 and gives 0.
    if (!std::isfinite(v) || v <= 0 || v > kLargestFrame + 1)
        return 0;
    const int pixels = int(Numbers::roundHalfEven(v));
    return pixels <= kLargestFrame ? pixels : 0;
}

std::optional<double> CropGeometry::MoveStepTwips(const QString& text)
{
    const auto mm = positiveSingle(text);
    if (!mm)
        return std::nullopt;
    // 1 mm is 56.7 twips and gives 56. A step of 0.01 mm gives 0, which is still a valid step:
    // Move returns true and the picture stays put.
    const double twips = std::floor(*mm * kTwipsPerMm);
    if (!std::isfinite(twips) || twips > kLargestTwips)
        return std::nullopt;
    return twips;
}

std::optional<double> CropGeometry::ZoomFactor(const QString& text) { return positiveSingle(text); }

int CropGeometry::NextTurnCount(int count, int step)
{
    const int next = count + step;
    return next >= 4 || next <= -4 ? 0 : next;
}

void CropGeometry::Load(int frameWidthPx, int frameHeightPx, QSize picturePx)
{
    m_frame = {0, 0, double(Twips::fromPixels(frameWidthPx)), double(Twips::fromPixels(frameHeightPx))};
    m_canvas = {0, 0, kWorkWidth, kWorkHeight};
    m_scrWEnabled = m_scrHEnabled = false;
    m_scrWMax = m_scrHMax = 0;
    const double pw = picturePx.isEmpty() ? 0 : double(Twips::fromPixels(picturePx.width()));
    const double ph = picturePx.isEmpty() ? 0 : double(Twips::fromPixels(picturePx.height()));
    m_picture = {0, 0, pw, ph};

    // A frame 950 pixels wide is 14250 twips, more than 12840 - 60, so the canvas grows to 14310
    // and the scroll maximum is the excess, 1470. Centred, the frame then keeps 30 twips on each
    // side.
    if (m_canvas.width - kMargin < m_frame.width) {
        m_canvas.width = m_frame.width + kMargin;
        m_scrWEnabled = true;
        m_scrWMax = int(Numbers::roundHalfEven(m_canvas.width - kWorkWidth));
    }
    if (m_canvas.height - kMargin < m_frame.height) {
        m_canvas.height = m_frame.height + kMargin;
        m_scrHEnabled = true;
        m_scrHMax = int(Numbers::roundHalfEven(m_canvas.height - kWorkHeight));
    }
    m_frame.left = (m_canvas.width - m_frame.width) / 2;
    m_frame.top = (m_canvas.height - m_frame.height) / 2;

    // Shrink only, keeping the aspect ratio, so that the picture just covers the frame.
    if (m_frame.width > 0 && m_frame.height > 0 && pw > 0 && ph > 0) {
        const double rw = pw / m_frame.width;
        const double rh = ph / m_frame.height;
        // The side with the smaller ratio is matched to the frame, so the other overhangs. For a
        // 3000 x 1500 frame and a 12000 x 4500 picture the ratios are 4 and 3: the height becomes
        // 1500 and the width 4000. A picture whose smaller ratio is 1 or less keeps its natural
        // size.
        if (rh < rw && ph > m_frame.height) {
            m_picture.height = wholeTwips(m_frame.height);
            m_picture.width = wholeTwips(pw * (m_frame.height / ph));
        } else if (rh >= rw && pw > m_frame.width) {
            m_picture.width = wholeTwips(m_frame.width);
            m_picture.height = wholeTwips(ph * (m_frame.width / pw));
        }
    }
    m_baseWidth = m_picture.width;
    m_baseHeight = m_picture.height;
    centrePicture();
    m_turnCount = 0;
    m_dragging = false;
    m_fitted = false;
    m_frameVisible = m_pictureVisible = true;
    m_previewVisible = m_previewing = false;
}

void CropGeometry::centrePicture()
{
    m_picture.left = (m_canvas.width - m_picture.width) / 2;
    m_picture.top = (m_canvas.height - m_picture.height) / 2;
}

bool CropGeometry::Move(Direction direction, const QString& stepText)
{
    m_frameVisible = true;
    const auto step = MoveStepTwips(stepText);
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

bool CropGeometry::MouseDown()
{
    // The comparison is exact, so after Fit a press starts no drag until something moves or
    // resizes the picture.
    if (m_picture.top != m_frame.top || m_picture.left != m_frame.left || m_picture.width != m_frame.width ||
        m_picture.height != m_frame.height)
        m_dragging = true;
    return m_dragging;
}

bool CropGeometry::MouseMove(double x, double y)
{
    if (!m_dragging)
        return false;
    // x counts from the picture's corner, which this line moves, so the next call needs x measured
    // from the new corner. With left 1000, width 400 and x 300, left becomes 1100 and the centre
    // 1300, where the pointer is.
    m_picture.left = m_picture.left + x - m_picture.width / 2;
    m_picture.top = m_picture.top + y - m_picture.height / 2;
    return true;
}

bool CropGeometry::Zoom(bool in, const QString& factorText)
{
    m_frameVisible = true;
    bool ok = false;
    if (const auto f = ZoomFactor(factorText)) {
        const double w = in ? m_picture.width * *f : m_picture.width / *f;
        const double h = in ? m_picture.height * *f : m_picture.height / *f;
        if (sizeFits(w, h)) {
            m_picture.width = w;
            m_picture.height = h;
            ok = true;
        }
    }
    centrePicture();
    m_pictureVisible = true;
    return ok;
}

void CropGeometry::Slide(int value)
{
    m_frameVisible = true;
    // The 64-bit factor keeps the product from overflowing 32 bits for a large base. A base of
    // 4000 at value 25 gives 4000 x 125 / 100 = 5000; at -100 the size is 0.
    const int64_t v = int64_t(value) + 100;
    m_picture.width = double(Numbers::roundHalfEven(m_baseWidth) * v) / 100;
    m_picture.height = double(Numbers::roundHalfEven(m_baseHeight) * v) / 100;
    centrePicture();
    m_pictureVisible = true;
}

void CropGeometry::Fit()
{
    // One geometry is kept, so call UndoFit before another Fit; otherwise the frame's own
    // rectangle replaces the saved one.
    m_saved = m_picture;
    m_picture = m_frame;
    m_fitted = true;
}

void CropGeometry::UndoFit()
{
    m_picture = {wholeTwips(m_saved.left), wholeTwips(m_saved.top), wholeTwips(m_saved.width),
                 wholeTwips(m_saved.height)};
    m_fitted = false;
}

void CropGeometry::ShowTurned(QSize turnedPx)
{
    double w = Twips::fromPixels(turnedPx.width());
    double h = Twips::fromPixels(turnedPx.height());
    if (m_frame.height > m_frame.width) {
        if (h > 2 * m_frame.height) {
            w = wholeTwips(2 * m_frame.height / h * w);
            h = wholeTwips(2 * m_frame.height);
        }
    } else if (w > 2 * m_frame.width) {
        // The height must be worked out before w is overwritten. With a frame 3000 wide, a 12000 x
        // 6000 picture becomes 6000 x 3000. The turn count is left to setTurnCount.
        h = wholeTwips(2 * m_frame.width / w * h);
        w = wholeTwips(2 * m_frame.width);
    }
    m_picture.width = w;
    m_picture.height = h;
    m_baseWidth = w;
    m_baseHeight = h;
    centrePicture();
}

void CropGeometry::StartPreview()
{
    // Only flags change here, so EndPreview brings back the same crop.
    m_frameVisible = false;
    m_pictureVisible = false;
    m_previewVisible = true;
    m_previewing = true;
}

void CropGeometry::EndPreview()
{
    m_frameVisible = true;
    m_previewVisible = false;
    m_pictureVisible = true;
    m_previewing = false;
}

// These count from the canvas's corner, so scrolling does not change them.
int CropGeometry::frameLeftPx() const { return Twips::toPixels(m_frame.left); }
int CropGeometry::frameTopPx() const { return Twips::toPixels(m_frame.top); }
int CropGeometry::frameWidthPx() const { return Twips::toPixels(m_frame.width); }
int CropGeometry::frameHeightPx() const { return Twips::toPixels(m_frame.height); }
