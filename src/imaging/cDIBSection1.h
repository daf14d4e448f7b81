#pragma once
// The 32-bit picture: four bytes per pixel (blue, green, red and one byte
// without colour), rows stored bottom-up without pad bytes. Pictures are
// loaded from files in this form, copied with halftone stretching, turned
// (cDIBProcess) and painted into picture boxes.
#include "imaging/DibPicture.h"

#include <QImage>
#include <QString>

class cDIBSection1 : public DibPicture {
public:
    cDIBSection1() : DibPicture(32) {}

    // Loads a BMP, GIF, JPEG or PNG file at its own size. False, leaving what
    // the object held untouched, for a missing file, an icon or any other
    // format, a damaged file or a picture too large to hold; the reason is in
    // LoadError().
    bool CreateFromFile(const QString& sFileName);
    QString LoadError() const { return m_loadError; }

    // A new picture from the lSrcWidth x lSrcHeight rectangle at (lSrcLeft,
    // lSrcTop) of the bitmap; a negative width or height takes the whole
    // bitmap at its own size.
    bool CreateFromHandle(const QImage& hBmp, int lSrcLeft = 0, int lSrcTop = 0, int lSrcWidth = -1,
                          int lSrcHeight = -1);

    // Transfers from a surface into the picture; a negative width or height
    // stands for the picture's own.
    void LoadPictureBlt(const PixelDC* lSrcDC, int lDestLeft = 0, int lDestTop = 0,
                        int lDestWidth = -1, int lDestHeight = -1, int lSrcLeft = 0,
                        int lSrcTop = 0, uint32_t eRop = SRCCOPY);

    // Draws the picture into a surface; a negative size stands for the
    // picture's own. APIProc 1: block copy; 2: copy of the rows, the source
    // rectangle counted from the bottom-left corner, eRop unused; 3: halftone
    // stretch (the target's stretch mode is put back afterwards); 4: as 3 with
    // the source rectangle counted from the bottom-left. Any other mode draws
    // nothing. True when the drawing call succeeded.
    bool PaintPicture(PixelDC* lhDC, int APIProc = 1, int lDestLeft = 0, int lDestTop = 0,
                      int lDestWidth = -1, int lDestHeight = -1, int lSrcLeft = 0, int lSrcTop = 0,
                      int lSrcWidth = -1, int lSrcHeight = -1, uint32_t eRop = SRCCOPY) const;

private:
    QString m_loadError;
};
