#include "areadesigner/AreaUpdateRun.h"

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaSiteMoves.h"
#include "areadesigner/AreaUpdateMessages.h"
#include "platform/forms/MsgBox.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"

#include <tuple>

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
    if (!SiteChangeMayBegin(in.base))
        return out;
    const int area = DialogParams.value(0).toInt();
    const int b = GetAreaFieldBase(area);

    QString messages;
    bool layerFailed = false;
    bool layerUnsure = false;
    // What a stored picture writes into versions 0 and 1: field and values.
    QList<std::tuple<int, QString, QString>> pictures;
    if (uploadAreaLayer(0, AreaLayer::Background, messages, layerFailed, layerUnsure)) {
        out.backgroundFlag = QStringLiteral("0");
        pictures.append({b, UploadList[0].value(1), UploadList[0].value(4)});
    }
    if (in.progress)
        in.progress(1);
    const bool foregroundPending = UploadList.size() > 1 && UploadList[1].value(0) == QLatin1String("1");
    const bool foregroundStored = uploadAreaLayer(1, AreaLayer::Foreground, messages, layerFailed, layerUnsure);
    if (foregroundStored) {
        out.foregroundFlag = QStringLiteral("0");
        pictures.append({b + 1, UploadList[1].value(1), UploadList[1].value(4)});
        for (int k = 2; k <= 4; ++k)
            pictures.append({b + k, DialogParams.value(k + 3), DialogParams.value(k + 3)});
    }
    if (in.progress)
        in.progress(2);

    AreaMoveInputs move;
    move.backgroundFlag = out.backgroundFlag;
    move.foregroundFlag = out.foregroundFlag;
    move.foregroundShown = in.foregroundShown;
    move.foregroundUploadFailed = foregroundPending && !foregroundStored;
    const QStringList params = DialogParams;
    const bool goods = IsGoodsArea(area);
    const auto writePictures = [pictures] {
        for (const auto& [field, working, published] : pictures) {
            SetSiteField(WorkingVersion, field, working);
            SetSiteField(PublishVersion, field, published);
        }
    };
    SiteChange change(in.base);
    change.everyField = true;
    change.toldFirst = messages;
    // The service stored the page data in part: the moved values stay.
    change.keptOnAnswers = {QStringLiteral("Error_0006")};
    change.changeTables = [writePictures, area, params, move, goods] {
        writePictures();
        MoveAreaFields(area, params, move);
        if (goods)
            MirrorGoodsArea();
    };
    const SiteCommitResult commit = CommitSite(change, nullptr);

    QString result;
    if (commit.unchanged) {
        // The commit told it, after the uploads' lines.
        DialogResult = 99;
        out.committed = true;
        lastAreaRunCommitted = true;
        out.message = AreaRunMessage(messages, SiteUnchangedMessage());
        return out;
    }
    if (commit.answer.isEmpty() || !commit.published()) {
        // A stored picture's address stays in the fields, where the area
        // shows it; the moved values do not ride along with the next publish
        // of another window. Not over a site the window was shown anew.
        if (!commit.reloaded && !commit.guarded && !change.keptOnAnswers.contains(commit.answer)) {
            writePictures();
            const QStringList kept = KeepAreaFields(area);
            MoveAreaFields(area, params, move);
            PutAreaFieldsBack(area, kept);
            if (goods)
                MirrorGoodsArea();
        }
        // The commit told why nothing reached the service.
        if (commit.answer.isEmpty())
            return out;
        result = AreaPublishResult(commit.answer);
        if (commit.answer == QLatin1String("Error_0006"))
            SetSiteField(WorkingVersion, kPublishStateField, QStringLiteral("2"));
    } else {
        result = AreaPublishResult(commit.answer);
        out.committed = true;
        out.backgroundFlag = FlagAfterAcceptedPublish(out.backgroundFlag);
        out.foregroundFlag = FlagAfterAcceptedPublish(out.foregroundFlag);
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
