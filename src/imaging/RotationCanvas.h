#pragma once
// The hidden rotation canvas of the crop dialog and of the upload
// preparation: it shows the source picture unturned or turned by an angle,
// keeping what it shows in its own image (pixels) so that the image can be
// saved or handed on. Its place is kept in twips and only its centre
// matters: every resize keeps the centre where it was.
#include "imaging/CropGeometry.h"
#include "imaging/cDIBSection1.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class RotationCanvas {
public:
    // The design place of the canvas.
    static constexpr TwipsRect kDesignPlace{8430, 1530, 4500, 4500};

    std::shared_ptr<cDIBSection1> SourcePicture;
    std::shared_ptr<cDIBSection1> ShownPicture;
    std::shared_ptr<cDIBSection1> TurnedPicture;

    // Loads SourcePicture afresh from a file. False, with SourcePicture as it
    // was, when the file cannot be read; the reason is in `error`.
    bool LoadSource(const QString& path, QString* error = nullptr);

    // Copies SourcePicture (an empty one when there is none) into a new
    // ShownPicture of its size and shows it unturned. False when the copy
    // cannot be made.
    bool ShowSourcePic();
    // Shows ShownPicture turned by `angle` degrees (positive clockwise; 0
    // unturned) on `backColor` (a stored colour value), building
    // TurnedPicture for a non-zero angle. False when the turned picture
    // cannot be made; the canvas then keeps what it showed.
    bool RotatePic(float angle, uint32_t backColor);

    // What the canvas shows (RGB32), or a null image before anything was shown.
    const QImage& Image() const { return m_image; }
    const TwipsRect& place() const { return m_place; }

private:
    // Resizes around the centre to w x h pixels.
    void resize(int w, int h);
    bool show(const cDIBSection1& picture, int mode);

    TwipsRect m_place = kDesignPlace;
    QImage m_image;
};
