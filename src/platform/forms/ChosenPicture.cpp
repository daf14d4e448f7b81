#include "platform/forms/ChosenPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PictureBound.h"
#include "platform/forms/WaitCursor.h"
#include "platform/http/Http.h"

namespace {

QList<const PictureRoad*>& roads()
{
    static QList<const PictureRoad*> all;
    return all;
}

QList<const PictureRoad*> taken;

QString refusal(const QString& path, const QString& why)
{
    return QStringLiteral("无法打开图像文件“") + path + QStringLiteral("”：") + why;
}

// The formats a chosen picture may be: those whose size and decode are read
// here from the bytes, which a browser shows too.
bool readableFormat(const QByteArray& format, bool icons)
{
    static const QList<QByteArray> pictures = {"bmp", "gif", "jpeg", "jpg", "png"};
    return pictures.contains(format) || (icons && (format == "ico" || format == "cur"));
}

QString titleOf(const PictureRoad& road)
{
    return road.options.title.isEmpty() ? MsgBox::kTitle : road.options.title;
}

}  // namespace

PictureRoad::PictureRoad(const char* form_, const char* control_, Options options_)
    : form(QString::fromUtf8(form_)), control(QString::fromUtf8(control_)), options(std::move(options_))
{
    roads().append(this);
}

PictureRoad::PictureRoad(Unlisted, Options options_) : options(std::move(options_)) {}

QList<const PictureRoad*> PictureRoads() { return roads(); }

qint64 MostUploadFileBytes() { return Http::kMostUploadFileBytes; }

QString ChosenPictureRefusal(const PictureRoad& road, const QString& path, QImage* picture, bool* deferred)
{
    // An unlisted road lives only while its box is answered.
    if (!road.form.isEmpty())
        taken.append(&road);
    const QFileInfo info(path);
    if (!info.isFile())
        return refusal(path, QStringLiteral("文件不存在。"));
    // Said before a byte is read: the service takes no larger request, and
    // the road may take less.
    const qint64 size = info.size();
    if (road.options.upload && size > MostUploadFileBytes())
        return refusal(path, Http::uploadTooLarge(size));
    if (road.options.sizeRule)
        if (QString refused = road.options.sizeRule(path, size); !refused.isEmpty())
            return refused;
    if (road.options.asIs.contains(path.trimmed().right(4).toLower()) ||
        road.options.asIs.contains(QLatin1Char('.') + info.suffix().toLower()))
        return {};
    if (size == 0)
        return refusal(path, QStringLiteral("文件是空的。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusal(path, QStringLiteral("无法读取文件（%1）。").arg(file.errorString()));
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format().toLower();
    if (!readableFormat(format, road.options.icons))
        return refusal(path, road.options.icons ? QStringLiteral("它不是 JPG、GIF、PNG、BMP 或图标图片。")
                                                : QStringLiteral("它不是 JPG、GIF、PNG 或 BMP 图片。"));
    if (const QSize tooLarge = RefusedPictureSize(reader); tooLarge.isValid())
        return PictureTooLargeMessage(path, tooLarge);
    // Mapped, not read: only the pages looked at are loaded.
    const uchar* bytes = file.map(0, size);
    const bool whole = bytes && PictureBytesAreWhole(bytes, size);
    if (bytes)
        file.unmap(const_cast<uchar*>(bytes));
    if (!whole)
        return refusal(path, QStringLiteral("图片不完整，文件在图像结束之前就结束了。"));
    // A road that needs no pixels has a JPEG decoded to an eighth of each
    // side: that reads every scan the whole decode reads, and fails where it
    // fails, for a part of the work.
    const bool probeOnly = road.options.sizeOnly && (format == "jpeg" || format == "jpg");
    if (probeOnly)
        if (const QSize full = reader.size(); full.isValid())
            reader.setScaledSize(QSize((full.width() + 7) / 8, (full.height() + 7) / 8));
    QSize tooLarge;
    const QImage decoded = [&] {
        const WaitCursor wait;
        return ReadBoundedPicture(reader, &tooLarge);
    }();
    if (tooLarge.isValid())
        return PictureTooLargeMessage(path, tooLarge);
    if (decoded.isNull())
        return refusal(path, QStringLiteral("图片已损坏，无法读取。"));
    if (picture && !probeOnly)
        *picture = decoded;
    if (deferred)
        *deferred = probeOnly;
    return {};
}

ChosenPicture OpenChosenPicture(const PictureRoad& road, const QString& path)
{
    ChosenPicture out;
    out.refusal = ChosenPictureRefusal(road, path, &out.picture, &out.deferred);
    if (out.refusal.isEmpty())
        out.path = path;
    else
        MsgBox::show(out.refusal, MsgBox::Icon::Information, titleOf(road));
    return out;
}

bool PutChosenPicture(ImageControl* control, const ChosenPicture& chosen)
{
    if (chosen.deferred)
        return control->setPictureFileDeferred(chosen.path);
    control->setPicture(chosen.picture);
    return true;
}

QList<const PictureRoad*> PictureRoadsTaken() { return taken; }
void ClearPictureRoadsTaken() { taken.clear(); }
