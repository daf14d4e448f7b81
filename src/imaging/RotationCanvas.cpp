/*
 * Carries a picture from file to displayed image in stages, each kept in its own shared section:
 * LoadSource fills SourcePicture, ShowSourcePic copies it to ShownPicture, and RotatePic turns
 * that into TurnedPicture. Both showing methods end in show, which paints the section into a new
 * QImage and resizes the place around its centre. ShowSourcePic has to run before RotatePic, which
 * fails without a filled ShownPicture.
 */
#include "imaging/RotationCanvas.h"

#include "imaging/cDIBProcess.h"
#include "platform/core/Numbers.h"
#include "platform/forms/Twips.h"

bool RotationCanvas::LoadSource(const QString& path, QString* error)
{
    // Loading into a separate object lets a failed read leave SourcePicture alone.
    auto loaded = std::make_shared<cDIBSection1>();
    if (!loaded->CreateFromFile(path)) {
        if (error)
            *error = loaded->LoadError();
        return false;
    }
    SourcePicture = std::move(loaded);
    return true;
}

bool RotationCanvas::ShowSourcePic()
{
    if (!SourcePicture)
        SourcePicture = std::make_shared<cDIBSection1>();
    const int w = SourcePicture->Width();
    const int h = SourcePicture->Height();
    auto shown = std::make_shared<cDIBSection1>();
    // An empty source counts as success: the place shrinks to nothing at its centre and the image
    // becomes null.
    if (SourcePicture->isEmpty() || w <= 0 || h <= 0) {
        ShownPicture = shown;
        resize(0, 0);
        m_image = QImage();
        return true;
    }
    if (!shown->Create(w, h) || !SourcePicture->PaintPicture(shown->hDC(), 3, 0, 0, w, h))
        return false;
    ShownPicture = std::move(shown);
    return show(*ShownPicture, 1);
}

bool RotationCanvas::RotatePic(float angle, uint32_t backColor)
{
    if (!ShownPicture || ShownPicture->isEmpty())
        return false;
    if (angle == 0)
        return show(*ShownPicture, 1);
    if (TurnedPicture)
        TurnedPicture->ClearUp();
    // Each turn starts from ShownPicture, not from the previous TurnedPicture.
    std::shared_ptr<cDIBSection1> dib = ShownPicture;
    cDIBProcess process;
    process.RotateDIB(dib, angle, backColor);
    if (!dib || dib->isEmpty())
        return false;
    TurnedPicture = std::move(dib);
    return show(*TurnedPicture, 3);
}

bool RotationCanvas::show(const cDIBSection1& picture, int mode)
{
    const int w = picture.Width();
    const int h = picture.Height();
    // Memory got as a picture's: a turned photo of some megapixels is written
    // at every turn, and fresh memory in small pages costs more to touch than
    // the turn. Nothing is filled first: the picture is drawn at its own size,
    // which writes every pixel.
    QImage image;
    try {
        image = DibPicture::NewImageForOverwrite(w, h, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (image.isNull())
        return false;
    PixelDC dc = PixelDC::forImage(image);
    if (!picture.PaintPicture(&dc, mode, 0, 0, w, h))
        return false;
    // Place and image change only after painting succeeded, so a failure above leaves both as they
    // were.
    resize(w, h);
    m_image = std::move(image);
    return true;
}

void RotationCanvas::resize(int w, int h)
{
    const int64_t oldLeft = Numbers::roundHalfEven(m_place.left);
    const int64_t oldTop = Numbers::roundHalfEven(m_place.top);
    const int64_t oldWidth = Numbers::roundHalfEven(m_place.width);
    const int64_t oldHeight = Numbers::roundHalfEven(m_place.height);
    const int64_t newWidth = int64_t(w) * Twips::kPerPixel;
    const int64_t newHeight = int64_t(h) * Twips::kPerPixel;
    // Half the size difference shifts the corner: going from 4500 to 3000 twips wide moves left
    // from 8430 to 9180, and the centre stays at 10680.
    m_place = {double(oldLeft + (oldWidth - newWidth) / 2), double(oldTop + (oldHeight - newHeight) / 2),
               double(newWidth), double(newHeight)};
}
