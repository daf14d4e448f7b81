#include "imaging/SaveJPG.h"

#include "store/FileReplace.h"
#include "imaging/Picture.h"
#include "imaging/cDIBSection.h"
#include "platform/jpeg/JpegEncoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kJpegErrorNumber = 26001;

QString errorSource()
{
    const QString program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                : QStringLiteral("velmora");
    return program + QStringLiteral(".mIntelJPEGLibrary");
}

bool fail(JpegError* error, int code, const QString& description, const QString& reason, int systemError = 0)
{
    if (error)
        *error = {kJpegErrorNumber, errorSource(), description.arg(code), reason, code, systemError};
    return false;
}

}  // namespace

namespace {
bool saveJpegRows(const Jpeg::Pixels& pixels, const QString& path, int quality, JpegError* error);

// One encoder for the thread's life: setting one up and growing its output
// buffer again for every picture would cost more than the file.
Jpeg::Encoder& threadEncoder()
{
    thread_local Jpeg::Encoder encoder;
    return encoder;
}
}  // namespace

void PrepareSaveJPG(int width, int height)
{
    // Beyond what a window composes at once the buffer is left to the save.
    constexpr qint64 kLargestPrepared = qint64(16) << 20;
    if (width > 0 && height > 0 && qint64(width) * height * 3 <= kLargestPrepared)
        threadEncoder().reserve(width, height);
}

bool SaveJPG(const QImage& picture, const QString& path, int quality, JpegError* error)
{
    // Rows of four bytes, blue first in memory, as the encoder reads them.
    const QImage rows = picture.format() == QImage::Format_RGB32 ? picture
                                                                 : CreateBitmapPicture(picture);
    Jpeg::Pixels pixels;
    pixels.bits = rows.constBits();
    pixels.width = rows.width();
    pixels.height = rows.height();
    pixels.stride = int(rows.bytesPerLine());
    pixels.order = Jpeg::PixelOrder::Bgrx;
    pixels.bottomUp = false;
    return saveJpegRows(pixels, path, quality, error);
}

bool SaveJPG(const cDIBSection& picture, const QString& path, int quality, JpegError* error)
{
    // The pixel rows go to the encoder where they are, pad bytes and all.
    Jpeg::Pixels pixels;
    pixels.bits = picture.DIBSectionBitsPtr();
    pixels.width = picture.Width();
    pixels.height = picture.Height();
    pixels.stride = picture.BytesPerScanLine();
    pixels.order = Jpeg::PixelOrder::Bgr;
    pixels.bottomUp = true;
    return saveJpegRows(pixels, path, quality, error);
}

namespace {

bool saveJpegRows(const Jpeg::Pixels& pixels, const QString& path, int quality, JpegError* error)
{
    Jpeg::Encoder& encoder = threadEncoder();
    if (encoder.initStatus() != Jpeg::Ok)
        return fail(error, encoder.initStatus(), QStringLiteral("Failed to initialise the IJL library: %1"),
                    encoder.errorText());

    const int status = encoder.encode(pixels, quality);
    if (status != Jpeg::Ok)
        return fail(error, status, QStringLiteral("Failed to save to JPG %1"), encoder.errorText());

    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    const bool replacing = ::stat(name.constData(), &old) == 0 && S_ISREG(old.st_mode);
    QString reason;
    int code = JpgCannotCreate;
    int systemError = 0;
    const bool written = ReplaceFileContents(
        path,
        [&](QIODevice& out) {
            code = JpgWriteFailed;
            return out.write(reinterpret_cast<const char*>(encoder.data()), qint64(encoder.size())) ==
                   qint64(encoder.size());
        },
        &reason, ReplaceSync::ToDisk, &systemError);
    if (!written)
        return fail(error, code, QStringLiteral("Failed to save to JPG %1"), reason, systemError);

    if (replacing) {
        // The replacement hands on the old file's permissions; its times are
        // handed on here, a courtesy whose failure does not undo the picture.
        const struct timespec times[2] = {old.st_atim, old.st_mtim};
        ::utimensat(AT_FDCWD, name.constData(), times, 0);
    }
    return true;
}

}  // namespace

QString SaveFailureMessage(const QString& path, const JpegError& error)
{
    const bool file = error.Code == JpgCannotCreate || error.Code == JpgWriteFailed;
    return QStringLiteral("无法保存图像文件“") + path + QStringLiteral("”：") +
           (file ? WriteFailureReason(path, error.SystemError, error.Reason) : QStringLiteral("图像无法编码为 JPEG 格式")) +
           QStringLiteral("。");
}

QString SaveTarget(const QString& chosen)
{
    if (chosen.right(4).toLower() == QLatin1String(".jpg"))
        return chosen;
    return chosen + QStringLiteral(".jpg");
}
