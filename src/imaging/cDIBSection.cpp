#include "imaging/cDIBSection.h"

#include <QColor>

#include "imaging/Picture.h"

void cDIBSection::CreateFromPicture(const QImage& picThis)
{
    if (!Create(picThis.width(), picThis.height()))
        return;
    // Row by row into the stored byte order, bottom row first, with no
    // picture in between: a pixel-by-pixel blit and every extra copy of the
    // picture cost more than the JPEG itself.
    const QImage source = picThis.hasAlphaChannel() ? CreateBitmapPicture(picThis)
                                                    : picThis.convertToFormat(QImage::Format_RGB32);
    const int w = Width(), h = Height();
    const size_t stride = size_t(BytesPerScanLine());
    uint8_t* bits = DIBSectionBitsPtr();
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uint8_t* out = bits + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x, out += 3) {
            out[0] = uint8_t(qBlue(in[x]));
            out[1] = uint8_t(qGreen(in[x]));
            out[2] = uint8_t(qRed(in[x]));
        }
    }
}

void cDIBSection::LoadPictureBlt(const PixelDC* lhDC, int lSrcLeft, int lSrcTop, int lSrcWidth,
                                 int lSrcHeight, uint32_t eRop)
{
    BitBlt(hDC(), 0, 0, lSrcWidth < 0 ? Width() : lSrcWidth, lSrcHeight < 0 ? Height() : lSrcHeight,
           lhDC, lSrcLeft, lSrcTop, eRop);
}
