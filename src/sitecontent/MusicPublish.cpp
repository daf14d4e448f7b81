/*
 * Stores the dialog's items as site fields through one site commit and turns the commit's result
 * into an outcome for the caller. It works on a padded copy of the items, and it shows the member
 * a message on success, on an exception and on a refusal that carries an answer.
 */
#include "sitecontent/MusicPublish.h"

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "sitecontent/MusicSettings.h"

namespace {

constexpr int kFirstMusicField = 341;
constexpr int kLastMusicField = 346;
const QString kMusicUpdated = QStringLiteral("网站更新成功！");
const QString kMusicUpdateFailed = QStringLiteral("抱歉！网站更新失败，请您稍后再试...");

}  // namespace

MusicPublishOutcome PublishMusicSettings(const QStringList& given, const SiteBase& base)
{
    QStringList items = given;
    while (items.size() < kMusicItemCount)
        items << QString();
    SiteChange change(base);
    // The order here is the field order: 341 takes item 9, 344 takes item 12, 345 the joined
    // options and 346 the lyrics. The loop below indexes by field number, so the array and the two
    // limits must change together.
    const QString values[] = {items[9], items[10], items[11], items[12], MusicOptions(items), items[13]};
    for (int f = kFirstMusicField; f <= kLastMusicField; ++f)
        change.fields.append({f, values[f - kFirstMusicField]});
    change.everyField = true;

    SiteCommitResult commit;
    try {
        commit = CommitSite(change, nullptr);
    } catch (...) {
        // Whatever the commit throws ends here as a refusal, so the caller gets an outcome instead
        // of an exception.
        MsgBox::info(Forms::kUnexpectedError);
        return MusicPublishOutcome::Refused;
    }
    if (commit.unchanged)
        return MusicPublishOutcome::Unchanged;
    if (commit.published()) {
        MsgBox::info(kMusicUpdated);
        return MusicPublishOutcome::Accepted;
    }
    // An empty answer: the commit told why nothing was published.
    if (!commit.answer.isEmpty())
        MsgBox::info(kMusicUpdateFailed);
    return commit.guarded ? MusicPublishOutcome::NotAllowed : MusicPublishOutcome::Refused;
}
