/*
 * Turns a picture by quarter turns, either for a preview that fits a square box or for a new file.
 * Both paths load a cDIBSection1, pass it through turned() and copy the result into a QImage with
 * toImage. The preview turns a copy already fitted to the box, while the file is made from the
 * picture at full size. Failures come back as a null image or false.
 */
#include "picspace/TurnedPicture.h"

#include <memory>

#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/cDIBProcess.h"
#include "imaging/cDIBSection.h"
#include "imaging/cDIBSection1.h"
#include "picspace/UploadRules.h"

namespace {

constexpr uint32_t kBlack = 0;

// In this file mode 1 goes with a target of the picture's own size and mode 3 with a target that
// may differ from it.
QImage toImage(const cDIBSection1& dib, int width, int height, int mode)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::black);
    PixelDC dc = PixelDC::forImage(image);
    if (!dib.PaintPicture(&dc, mode, 0, 0, width, height))
        return {};
    return image;
}

// The turned copy of `picture`; the picture itself when there is nothing to turn.
std::shared_ptr<cDIBSection1> turned(const std::shared_ptr<cDIBSection1>& picture, int turns)
{
    // Brings any count, negative ones too, into 0 to 3: -1 becomes 3, a turn of 270 degrees, and 5
    // becomes 1.
    const int quarter = ((turns % 4) + 4) % 4;
    if (quarter == 0)
        return picture;
    // RotateDIB works through this copy of the pointer, so the caller's own pointer keeps its
    // picture. Its outcome is judged by the callers, which test for a null or empty result.
    auto out = picture;
    float angle = float(quarter * 90);
    cDIBProcess process;
    process.RotateDIB(out, angle, kBlack);
    return out;
}

}  // namespace

QImage TurnedPreview(const cDIBSection1& source, int turns, int boxPixels)
{
    if (source.isEmpty())
        return {};
    const QSize fit = PreviewFitSize(source.Width(), source.Height(), boxPixels);
    if (fit.isEmpty())
        return {};
    auto fitted = std::make_shared<cDIBSection1>();
    if (!fitted->Create(fit.width(), fit.height()))
        return {};
    source.PaintPicture(fitted->hDC(), 3, 0, 0, fit.width(), fit.height());
    const auto shown = turned(fitted, turns);
    if (!shown || shown->isEmpty())
        return {};
    // The same pointer means that nothing was turned, so the fitted copy already has the right
    // size.
    if (shown == fitted)
        return toImage(*fitted, fit.width(), fit.height(), 1);
    // A quarter turn swaps width and height, so the size is fitted to the box again.
    const QSize size = PreviewFitSize(shown->Width(), shown->Height(), boxPixels);
    return toImage(*shown, size.width(), size.height(), 3);
}

QImage TurnedPreviewFromFile(const QString& path, int turns, int boxPixels, QString* error)
{
    cDIBSection1 source;
    if (!source.CreateFromFile(path)) {
        // The text is set only when loading fails; a null image from TurnedPreview leaves it
        // untouched.
        if (error)
            *error = source.LoadError();
        return {};
    }
    return TurnedPreview(source, turns, boxPixels);
}

bool WriteTurnedPicture(const QString& source, int turns, const QString& target, TurnedFileFormat format,
                        QString* error)
{
    auto picture = std::make_shared<cDIBSection1>();
    if (!picture->CreateFromFile(source)) {
        if (error)
            *error = picture->LoadError();
        return false;
    }
    const auto shown = turned(picture, turns);
    if (!shown || shown->isEmpty()) {
        if (error)
            *error = QStringLiteral("out of memory while turning the picture");
        return false;
    }
    // The measures are read after the turn, so a picture of 800 x 600 turned once is written as
    // 600 x 800.
    const QImage image = toImage(*shown, shown->Width(), shown->Height(), 1);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("out of memory while turning the picture");
        return false;
    }
    if (format == TurnedFileFormat::Bitmap)
        return SavePicture(image, target, error);
    cDIBSection jpeg;
    jpeg.CreateFromPicture(image);
    JpegError failure;
    if (SaveJPG(jpeg, target, 95, &failure))
        return true;
    // The reason is preferred, with the description as the fallback when it is empty.
    if (error)
        *error = failure.Reason.isEmpty() ? failure.Description : failure.Reason;
    return false;
}
