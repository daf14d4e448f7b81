/*
 * Takes the slots in order, sends each pending picture to the service and collects one report line
 * per attempt. The slots are reached only through the hooks, so the pass itself holds no state but
 * the report.
 */
#include "site/SlotUploads.h"

#include "site/SiteConstants.h"
#include "store/PictureSpace.h"

QString SlotPictureAddress(const QString& album, const QString& fileName, const QString& localPath)
{
    return PictureSpaceAddress(album, fileName + ChosenExtension(localPath)).value_or(QString());
}

QString UploadSlotPictures(const SlotUploadRow& row, const SlotUploadHooks& hooks)
{
    QString report;
    for (int i = 0; i < hooks.slots; ++i) {
        const QString path = hooks.pending(i);
        if (path.isEmpty())
            continue;
        const QString name = row.fileName(i);
        const QString answer = UploadPicture01(path, row.album, QStringLiteral("1"), name, row.memo(i));
        const QString address = SlotPictureAddress(row.album, name, path);
        // An answer that reads as success still counts as a failure when no address could be
        // formed, so the uploaded hook never gets an empty address.
        const bool ok = IsUploadSuccess(answer) && !address.isEmpty();
        if (ok) {
            ApplyAlbumStampFromAnswer(row.album, answer, StampAnswer::Whole);
            hooks.uploaded(i, address);
        }
        const QString ending = ok                              ? row.successEnding
                               : IsUploadNotKnownAnswer(answer) ? QStringLiteral(" 图片：") + answer
                                                                : row.failureEnding;
        report += row.linePrefix + QString::number(i + 1) + ending + CR;
    }
    return report;
}
