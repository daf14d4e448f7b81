#include "imaging/cDIBSection.h"

#include "imaging/Picture.h"

void cDIBSection::CreateFromPicture(const QImage& picThis)
{
    if (!Create(picThis.width(), picThis.height()))
        return;
    const QImage bitmap = CreateBitmapPicture(picThis);
    const PixelDC source = PixelDC::forReading(bitmap);
    LoadPictureBlt(&source, 0, 0, -1, -1, SRCCOPY);
}

void cDIBSection::LoadPictureBlt(const PixelDC* lhDC, int lSrcLeft, int lSrcTop, int lSrcWidth,
                                 int lSrcHeight, uint32_t eRop)
{
    BitBlt(hDC(), 0, 0, lSrcWidth < 0 ? Width() : lSrcWidth, lSrcHeight < 0 ? Height() : lSrcHeight,
           lhDC, lSrcLeft, lSrcTop, eRop);
}
