#pragma once
// The 24-bit picture: three bytes per pixel (blue, green, red), rows padded to
// 4 bytes and stored bottom-up. It is the one picture the JPEG writer takes:
// a window that saves a JPEG copies what it shows into a new cDIBSection with
// CreateFromPicture and hands it to SaveJPG.
#include "imaging/DibPicture.h"

#include <QImage>

class cDIBSection : public DibPicture {
public:
    cDIBSection() : DibPicture(24) {}

    // Replaces the contents with a copy of the picture at its own size. A
    // null picture leaves the object empty.
    void CreateFromPicture(const QImage& picThis);

    // Copies the lSrcWidth x lSrcHeight rectangle at (lSrcLeft, lSrcTop) of the
    // surface to the picture's top-left corner; a negative width or height
    // stands for the picture's own.
    void LoadPictureBlt(const PixelDC* lhDC, int lSrcLeft = 0, int lSrcTop = 0, int lSrcWidth = -1,
                        int lSrcHeight = -1, uint32_t eRop = SRCCOPY);
};
