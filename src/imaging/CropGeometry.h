#pragma once
// The geometry of the crop dialog without any window: the fixed frame, the
// white canvas it lies on, the picture under it, the picture's base size (what
// the slider scales), the geometry saved by the fit, the scroll bars' maxima
// and the quarter-turn count. Everything is in twips (15 to a pixel) as
// doubles, in the canvas's coordinates; the canvas's own place is in the work
// area's. The dialog is a thin view over this: it lays its widgets from these
// values through Twips::toPixels and hands the member's commands in.
//
// Sizes are not held to 16 bits: a picture zoomed past 32767 twips keeps its
// exact size, and a size that would outgrow what a widget can measure is
// refused instead.
#include <QSize>
#include <QString>

#include <optional>

#include "platform/text/NumberRule.h"

// What the step boxes of the crop window and the picture editor take: a zoom
// factor, and a move step in millimetres.
inline NumberRule ZoomStepRule()
{
    return {0.1, 10, 2, QStringLiteral("缩放倍数必须是0.1到10之间的数字，请重新输入。")};
}
inline NumberRule MoveStepRule()
{
    return {0.1, 100, 2, QStringLiteral("每次移动距离必须是0.1到100之间的数字（毫米），请重新输入。")};
}

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipsRect&) const = default;
};

class CropGeometry {
public:
    // The work area the canvas lies in, and the canvas margin the frame keeps.
    static constexpr double kWorkWidth = 12840;
    static constexpr double kWorkHeight = 9945;
    static constexpr double kMargin = 60;
    // A millimetre in twips.
    static constexpr double kTwipsPerMm = 56.7;
    // The largest side a widget can have (16777215 pixels), in twips.
    static constexpr double kLargestTwips = 16777215.0 * 15;

    enum class Direction { Left, Right, Up, Down };

    // The largest frame side in pixels: the canvas is rendered whole for a
    // capture, so its size is bounded (the openers ask for at most 950).
    static constexpr int kLargestFrame = 4096;

    // A frame side from its request text: the number rounded to a whole pixel,
    // halves to even; 0 for a text that is not a number, not above 0 or
    // larger than kLargestFrame.
    static int FramePixels(const QString& text);
    // A move step box's text as whole twips (millimetres x 56.7, rounded
    // down); none for a text that is not a positive number.
    static std::optional<double> MoveStepTwips(const QString& text);
    // A zoom factor box's text; none for a text that is not a positive number.
    static std::optional<double> ZoomFactor(const QString& text);
    // The turn count after one turn (+1 clockwise, -1 counter-clockwise):
    // always -3 to 3, a count that reaches 4 or -4 becoming 0.
    static int NextTurnCount(int count, int step);

    // Lays the frame of w x h pixels and a picture of its natural size in
    // pixels (an empty size for none): canvas growth, scroll maxima, the
    // frame centred, the shrinking fit, the base size, the picture centred.
    void Load(int frameWidthPx, int frameHeightPx, QSize picturePx);

    const TwipsRect& frame() const { return m_frame; }
    const TwipsRect& canvas() const { return m_canvas; }
    const TwipsRect& picture() const { return m_picture; }
    // The base size the slider works from (the labels labImgW and labImgH).
    double baseWidth() const { return m_baseWidth; }
    double baseHeight() const { return m_baseHeight; }
    // The geometry the last fit saved (labW, labH, labL, labT).
    const TwipsRect& savedFit() const { return m_saved; }

    bool scrWEnabled() const { return m_scrWEnabled; }
    bool scrHEnabled() const { return m_scrHEnabled; }
    int scrWMax() const { return m_scrWMax; }
    int scrHMax() const { return m_scrHMax; }

    // Moves by the step box's text; false (nothing moved) for a bad step.
    bool Move(Direction direction, const QString& stepText);

    // A press on the picture starts a drag unless the picture lies exactly on
    // the frame. A move while dragging puts the picture's centre under the
    // pointer (x, y in twips from the picture's corner).
    bool MouseDown();
    bool MouseMove(double x, double y);
    void MouseUp() { m_dragging = false; }
    bool dragging() const { return m_dragging; }

    // Zooms by the factor box's text and centres the picture. False, with the
    // size kept (and still centred), for a bad factor or a size too large.
    bool Zoom(bool in, const QString& factorText);
    // The slider's value, -100 to 100: the base size times (v + 100) / 100, centred.
    void Slide(int value);
    // Stretches the picture onto the frame, saving its geometry; undo puts the
    // saved geometry back, each value rounded to a whole twip.
    void Fit();
    void UndoFit();
    bool fitted() const { return m_fitted; }

    // The scroll bars: the canvas's left or top becomes minus the value.
    void ScrollW(int value) { m_canvas.left = -value; }
    void ScrollH(int value) { m_canvas.top = -value; }

    int turnCount() const { return m_turnCount; }
    void setTurnCount(int count) { m_turnCount = count; }
    // Takes a turned picture of the natural size in pixels: limited to twice
    // the frame (by height for a frame taller than wide, else by width), made
    // the new base size and centred.
    void ShowTurned(QSize turnedPx);

    // Visibility of the frame, the picture and the preview image, and the
    // preview toggle (true while imgCancelView shows).
    bool frameVisible() const { return m_frameVisible; }
    bool pictureVisible() const { return m_pictureVisible; }
    bool previewVisible() const { return m_previewVisible; }
    bool previewing() const { return m_previewing; }
    // The frame is hidden for a capture and shown again after it.
    void setFrameVisible(bool on) { m_frameVisible = on; }
    void StartPreview();
    void EndPreview();

    // The frame as whole pixels of the canvas: what OK and the preview capture.
    int frameLeftPx() const;
    int frameTopPx() const;
    int frameWidthPx() const;
    int frameHeightPx() const;

private:
    void centrePicture();

    TwipsRect m_frame;
    TwipsRect m_canvas{0, 0, kWorkWidth, kWorkHeight};
    TwipsRect m_picture;
    TwipsRect m_saved;
    double m_baseWidth = 0;
    double m_baseHeight = 0;
    bool m_scrWEnabled = false;
    bool m_scrHEnabled = false;
    int m_scrWMax = 0;
    int m_scrHMax = 0;
    bool m_dragging = false;
    bool m_fitted = false;
    int m_turnCount = 0;
    bool m_frameVisible = true;
    bool m_pictureVisible = true;
    bool m_previewVisible = false;
    bool m_previewing = false;
};
