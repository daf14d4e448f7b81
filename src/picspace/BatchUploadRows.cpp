/*
 * Decides what happens to a row before and after its upload. The file's type sets the kind, the
 * kind and the row's settings set the plan, and the outcome then feeds both the row's face and the
 * run's tally. Apart from ForgetAlbumListStamp, which writes to the shared LoginInfo, the results
 * depend only on the arguments and the tally's own counts.
 */
#include "picspace/BatchUploadRows.h"

#include "picspace/UploadRules.h"
#include "platform/core/Numbers.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/TextHelpers.h"

RowFileKind RowFileKindOf(const QString& path)
{
    const QString type = LastFour(path);
    if (IsOneOf(type, {".swf", ".png"}))
        return RowFileKind::Icon;
    if (IsOneOf(type, {".jpg", ".bmp"}))
        return RowFileKind::Picture;
    if (type == QLatin1String(".gif"))
        return RowFileKind::Gif;
    return RowFileKind::Ignored;
}

QString ChoiceOversizeMessage(const QString& path, RowFileKind kind)
{
    const QString head = QStringLiteral("错误！文件：") + path + QStringLiteral(" 的大小超出500K。") + QStringLiteral("\r\r");
    switch (kind) {
    case RowFileKind::Icon: return head + QStringLiteral("无法上传此文件。");
    case RowFileKind::Gif: return head + kOversizeAdvice;
    case RowFileKind::Picture:
    case RowFileKind::Ignored: break;
    }
    return {};
}

RowUploadPlan PlanRowUpload(const QString& path, bool watermarkAndBorder, int turns, qint64 sizeFigure)
{
    RowUploadPlan plan;
    const bool turnable = RowFileKindOf(path) == RowFileKind::Picture;
    plan.prepared = turnable && watermarkAndBorder;
    // Four quarter turns bring the picture back to its start, so 4 sends the file as it is while 5
    // makes a turned one.
    plan.turned = turnable && !plan.prepared && turns % 4 != 0;
    // A prepared or turned picture becomes another file, so the size of the chosen one says
    // nothing about it.
    plan.tooLarge = !plan.prepared && !plan.turned && IsTooLargeToUpload(sizeFigure);
    return plan;
}

RowFace RowFaceAfter(const RowOutcome& outcome, RowUploadRoad road)
{
    RowFace face;
    if (outcome.ok) {
        face.status = kStatusUploaded;
        face.commandEnabled = false;
        face.toStrip = true;
        return face;
    }
    face.status = outcome.status;
    // A run offers a retry where the outcome allows it; a single row changes its caption only when
    // the answer leaves open whether the picture was stored.
    if (road == RowUploadRoad::Run) {
        if (outcome.offerRetry)
            face.caption = kRowRetryCaption;
    } else if (IsUploadNotKnownAnswer(outcome.answer)) {
        // A retry offered here could store the picture twice.
        face.caption = kRowCancelCaption;
    }
    return face;
}

void UploadTally::add(const RowOutcome& outcome)
{
    if (outcome.ok) {
        ++succeeded;
        return;
    }
    // Tested before counting a failure, so a lost answer is not reported as failed; each outcome
    // raises exactly one counter.
    if (const std::optional<QString> until = UploadNotKnownUntil(outcome.answer)) {
        ++unsure;
        landsUntil = *until;
        return;
    }
    ++failed;
}

QString UploadTally::summary() const { return UploadSummary(succeeded, failed, unsure, landsUntil); }

void ForgetAlbumListStamp(RowUploadRoad road)
{
    constexpr int kStampField = 7;
    // Field 7 exists only when the list has at least 8 entries.
    if (LoginInfo.size() <= kStampField)
        LoginInfo.resize(kStampField + 1);
    LoginInfo[kStampField] = road == RowUploadRoad::SingleRow ? QStringLiteral("1900-01-01 01:01:01") : QString();
}

StripPlace NextStripPlace(const QString& counter)
{
    // Tiles fill from right to left: "0" gives tile 9 and the counter "1", "9" gives tile 0 and
    // the counter "0" again.
    int n = int(Numbers::wrap16(int64_t(Numbers::val(counter))));
    if (n < 0 || n > 9)
        n = 0;
    return {9 - n, n + 1 == 10 ? QStringLiteral("0") : QString::number(n + 1)};
}
