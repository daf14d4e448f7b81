#include "areadesigner/AreaUpdateRun.h"

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaSiteMoves.h"
#include "areadesigner/AreaUpdateMessages.h"
#include "platform/forms/MsgBox.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"

namespace {

bool lastAreaRunCommitted = false;

// One layer's pending upload; true when the picture was stored. `failed`
// is set when one was pending and was not stored, `unsure` when its answer
// was lost and it may have been.
bool uploadAreaLayer(int row, AreaLayer layer, QString& messages, bool& failed, bool& unsure)
{
    if (UploadList.size() <= row || UploadList[row].value(0) != QLatin1String("1"))
        return false;
    const QStringList r = UploadList[row];
    const QString answer = UploadPicture01(r.value(1), r.value(2), QStringLiteral("1"), r.value(3), QString());
    messages += AreaUploadMessage(layer, answer);
    const UploadAnswer read = ReadUploadAnswer(answer, StampAnswer::Whole);
    if (!read.ok) {
        (IsUploadNotKnownAnswer(answer) ? unsure : failed) = true;
        return false;
    }
    ApplyAlbumStamp(r.value(2), read.stamp);
    DialogResult = 99;
    return true;
}

}  // namespace

bool LastAreaRunCommitted() { return lastAreaRunCommitted; }

AreaRunResult RunAreaUpdate(const AreaRunInputs& in)
{
    lastAreaRunCommitted = false;
    AreaRunResult out{in.backgroundFlag, in.foregroundFlag, QString()};
    // Nothing is uploaded for a site that cannot be published.
    if (!SiteBaseGuard(in.base))
        return out;
    const int area = DialogParams.value(0).toInt();
    const int b = GetAreaFieldBase(area);

    QString messages;
    bool layerFailed = false;
    bool layerUnsure = false;
    if (uploadAreaLayer(0, AreaLayer::Background, messages, layerFailed, layerUnsure)) {
        out.backgroundFlag = QStringLiteral("0");
        SetSiteField(WorkingVersion, b, UploadList[0].value(1));
        SetSiteField(PublishVersion, b, UploadList[0].value(4));
    }
    if (in.progress)
        in.progress(1);
    const bool foregroundPending = UploadList.size() > 1 && UploadList[1].value(0) == QLatin1String("1");
    const bool foregroundStored = uploadAreaLayer(1, AreaLayer::Foreground, messages, layerFailed, layerUnsure);
    if (foregroundStored) {
        out.foregroundFlag = QStringLiteral("0");
        SetSiteField(WorkingVersion, b + 1, UploadList[1].value(1));
        SetSiteField(PublishVersion, b + 1, UploadList[1].value(4));
        for (int k = 2; k <= 4; ++k) {
            SetSiteField(WorkingVersion, b + k, DialogParams.value(k + 3));
            SetSiteField(PublishVersion, b + k, DialogParams.value(k + 3));
        }
    }
    if (in.progress)
        in.progress(2);

    const QStringList kept = KeepAreaFields(area);
    const QString keptState = SiteField(PublishVersion, kPublishStateField);
    AreaMoveInputs move;
    move.backgroundFlag = out.backgroundFlag;
    move.foregroundFlag = out.foregroundFlag;
    move.foregroundShown = in.foregroundShown;
    move.foregroundUploadFailed = foregroundPending && !foregroundStored;
    MoveAreaFields(area, DialogParams, move);

    QString result;
    if (!SiteVersionsDiffer(PublishVersion, AcceptedVersion)) {
        DialogResult = 99;
        out.committed = true;
        result = kAreaPublishedText;
    } else {
        const bool goods = IsGoodsArea(area);
        if (goods)
            MirrorGoodsArea();
        const SiteSend send = SendSite();
        const auto putBack = [&] {
            PutAreaFieldsBack(area, kept);
            SetSiteField(PublishVersion, kPublishStateField, keptState);
            if (goods)
                MirrorGoodsArea();
        };
        if (!send.sent || !send.outcome.ok) {
            // Nothing reached the service: the moved values must not ride
            // along with the next publish of another window.
            putBack();
            if (!send.sent && !send.refusal.isEmpty())
                MsgBox::info(send.refusal);
            else if (send.sent)
                ReportCallFailure(send.outcome);
            return out;
        }
        const QString answer = send.outcome.answer;
        result = AreaPublishResult(answer);
        if (answer == QLatin1String("OK_0001")) {
            DialogResult = 99;
            out.committed = true;
            SetSiteField(WorkingVersion, kPublishStateField, QStringLiteral("2"));
            out.backgroundFlag = FlagAfterAcceptedPublish(out.backgroundFlag);
            out.foregroundFlag = FlagAfterAcceptedPublish(out.foregroundFlag);
            for (int f = 0; f < kSiteFields; ++f)
                SetSiteField(AcceptedVersion, f, SiteField(PublishVersion, f));
        } else if (answer == QLatin1String("Error_0006")) {
            SetSiteField(WorkingVersion, kPublishStateField, QStringLiteral("2"));
        } else {
            putBack();
        }
    }
    lastAreaRunCommitted = out.committed;
    // A picture that did not go up is not on the site: the rest being
    // published is no success of the whole.
    if (layerFailed && result == kAreaPublishedText)
        result = kAreaPartlyPublishedText;
    else if (layerUnsure && result == kAreaPublishedText)
        result = kAreaPictureNotShownText;
    out.message = AreaRunMessage(messages, result);
    MsgBox::info(out.message);
    return out;
}
