#include "imaging/Picture.h"

#include "imaging/FileReplace.h"
#include "imaging/cDIBSection.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

QImage CreateBitmapPicture(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    QImage picture;
    if (bitmap.hasAlphaChannel()) {
        picture = QImage(bitmap.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, bitmap);
    } else {
        picture = bitmap.convertToFormat(QImage::Format_RGB32);
    }
    picture.setDevicePixelRatio(1.0);
    return picture;
}

QImage LoadPicture(const QString& path, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return QImage();
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("file not found: %1").arg(path));

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format().toLower();
    static const QList<QByteArray> bitmaps = {"bmp", "gif", "jpeg", "jpg", "png"};
    if (!bitmaps.contains(format))
        return fail(QStringLiteral("not a BMP, GIF, JPEG or PNG picture: %1").arg(path));
    const QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("%1: %2").arg(path, reader.errorString()));
    return CreateBitmapPicture(image);
}

namespace {

void put16(QByteArray& out, uint16_t v)
{
    const uint16_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, uint32_t v)
{
    const uint32_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

}  // namespace

bool SaveBitmapFile(const cDIBSection& picture, const QString& path, QString* error)
{
    if (picture.isEmpty()) {
        if (error)
            *error = QStringLiteral("no picture to save");
        return false;
    }
    const BitmapInfoHeader& h = picture.header();
    const uint32_t offset = 14 + 40;
    QByteArray head;
    head.append("BM", 2);
    put32(head, offset + h.biSizeImage);
    put32(head, 0);  // two reserved words
    put32(head, offset);
    put32(head, uint32_t(h.biSize));
    put32(head, uint32_t(h.biWidth));
    put32(head, uint32_t(h.biHeight));
    put16(head, h.biPlanes);
    put16(head, h.biBitCount);
    put32(head, h.biCompression);
    put32(head, h.biSizeImage);
    put32(head, uint32_t(h.biXPelsPerMeter));
    put32(head, uint32_t(h.biYPelsPerMeter));
    put32(head, h.biClrUsed);
    put32(head, h.biClrImportant);
    // The rows in memory are already the file's rows: bottom-up, padded to 4.
    return ReplaceFileContents(
        path,
        [&](QIODevice& out) {
            return out.write(head) == head.size() &&
                   out.write(reinterpret_cast<const char*>(picture.DIBSectionBitsPtr()),
                             qint64(h.biSizeImage)) == qint64(h.biSizeImage);
        },
        error);
}

bool SavePicture(const QImage& picture, const QString& path, QString* error)
{
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    return SaveBitmapFile(dib, path, error);
}
