/*
 * Fills a 32-bit picture from a file, a bitmap or a surface, and draws it onto a surface. Loading
 * a file runs down a chain: CreateFromFile decodes it, CreateFromHandle sizes the picture and
 * LoadPictureBlt copies the pixels. PaintPicture goes the other way and leaves the picture
 * unchanged.
 */
#include "imaging/cDIBSection1.h"

#include "imaging/Picture.h"

#include <QFileInfo>

bool cDIBSection1::CreateFromFile(const QString& sFileName)
{
    m_loadError.clear();
    const QImage bitmap = LoadPicture(sFileName, &m_loadError);
    if (bitmap.isNull())
        return false;
    // Load into a new picture first, so that a failure keeps what is held.
    cDIBSection1 loaded;
    if (!loaded.CreateFromHandle(bitmap, 0, 0, -1, -1)) {
        m_loadError = QStringLiteral("picture too large: %1 x %2").arg(bitmap.width()).arg(bitmap.height());
        return false;
    }
    // Moves the pixels alone: the cast picks the base class's assignment, so m_loadError keeps the
    // empty text set at the start.
    static_cast<DibPicture&>(*this) = std::move(loaded);
    return true;
}

bool cDIBSection1::CreateFromHandle(const QImage& hBmp, int lSrcLeft, int lSrcTop, int lSrcWidth,
                                    int lSrcHeight)
{
    const bool whole = lSrcWidth < 0 || lSrcHeight < 0;
    if (!Create(whole ? hBmp.width() : lSrcWidth, whole ? hBmp.height() : lSrcHeight))
        return false;
    const QImage bitmap = CreateBitmapPicture(hBmp);
    const PixelDC source = PixelDC::forReading(bitmap);
    LoadPictureBlt(&source, 0, 0, lSrcWidth, lSrcHeight, lSrcLeft, lSrcTop, SRCCOPY);
    return true;
}

void cDIBSection1::LoadPictureBlt(const PixelDC* lSrcDC, int lDestLeft, int lDestTop, int lDestWidth,
                                  int lDestHeight, int lSrcLeft, int lSrcTop, uint32_t eRop)
{
    BitBlt(hDC(), lDestLeft, lDestTop, lDestWidth < 0 ? Width() : lDestWidth,
           lDestHeight < 0 ? Height() : lDestHeight, lSrcDC, lSrcLeft, lSrcTop, eRop);
}

bool cDIBSection1::PaintPicture(PixelDC* lhDC, int APIProc, int lDestLeft, int lDestTop,
                                int lDestWidth, int lDestHeight, int lSrcLeft, int lSrcTop,
                                int lSrcWidth, int lSrcHeight, uint32_t eRop) const
{
    // Target and source sizes default separately. In modes 3 and 4 a 50 x 50 source rectangle of a
    // 100 x 100 picture, with no target size given, is drawn at twice its size.
    const int w = lDestWidth < 0 ? Width() : lDestWidth;
    const int h = lDestHeight < 0 ? Height() : lDestHeight;
    const int sw = lSrcWidth < 0 ? Width() : lSrcWidth;
    const int sh = lSrcHeight < 0 ? Height() : lSrcHeight;
    const PixelDC* self = hDC();
    // Modes 2 and 4 read the rows as stored, where the origin is the
    // bottom-left corner; the surfaces count from the top-left.
    auto fromBottom = [&](int top, int rows) { return Height() - (top + rows); };
    switch (APIProc) {
    case 1:
        return BitBlt(lhDC, lDestLeft, lDestTop, w, h, self, lSrcLeft, lSrcTop, eRop);
    case 2:
        // In a picture of 100 rows, 30 rows starting 10 above the bottom begin at row 100 - (10 +
        // 30) = 60 from the top.
        return BitBlt(lhDC, lDestLeft, lDestTop, w, h, self, lSrcLeft, fromBottom(lSrcTop, h), SRCCOPY);
    case 3:
    case 4: {
        const int before = SetStretchBltMode(lhDC, HALFTONE);
        // The flip counts source rows (sh), since a stretch may draw a different number of target
        // rows.
        const int top = APIProc == 3 ? lSrcTop : fromBottom(lSrcTop, sh);
        const bool ok = StretchBlt(lhDC, lDestLeft, lDestTop, w, h, self, lSrcLeft, top, sw, sh, eRop);
        // Zero is taken to mean that there is no earlier mode to put back.
        if (before)
            SetStretchBltMode(lhDC, before);
        return ok;
    }
    default:
        return false;
    }
}
