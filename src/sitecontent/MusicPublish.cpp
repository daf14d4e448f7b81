#include "sitecontent/MusicPublish.h"

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "sitecontent/MusicSettings.h"
#include "store/DialogExchange.h"

namespace {

constexpr int kFirstMusicField = 341;
constexpr int kLastMusicField = 346;
const QString kMusicUpdated = QStringLiteral("网站更新成功！");
const QString kMusicUpdateFailed = QStringLiteral("抱歉！网站更新失败，请您稍后再试...");

}  // namespace

MusicPublishOutcome PublishMusicSettings(const QStringList& given, const SiteBase& base)
{
    if (!SiteBaseGuard(base))
        return MusicPublishOutcome::NotAllowed;
    QStringList items = given;
    while (items.size() < kMusicItemCount)
        items << QString();

    // The publish state is kept too: a site the service did not take must
    // not look as if it had been sent.
    QStringList backup;
    for (int f = kPublishStateField; f <= kLastMusicField; ++f)
        backup << SiteField(PublishVersion, f);

    const QString values[] = {items[9], items[10], items[11], items[12], MusicOptions(items), items[13]};
    for (int f = kFirstMusicField; f <= kLastMusicField; ++f) {
        SetSiteField(WorkingVersion, f, values[f - kFirstMusicField]);
        SetSiteField(PublishVersion, f, values[f - kFirstMusicField]);
    }

    if (!SiteVersionsDiffer(PublishVersion, AcceptedVersion)) {
        MsgBox::info(kMusicUpdated);
        return MusicPublishOutcome::Unchanged;
    }

    QString answer;
    bool told = false;
    try {
        answer = UpdateWebsite();
        told = answer.isEmpty();  // the publish reported why nothing went out
    } catch (...) {
        answer.clear();
    }

    if (answer == QLatin1String("OK_0001")) {
        DialogResult = 99;
        SetSiteField(WorkingVersion, kPublishStateField, QStringLiteral("2"));
        MsgBox::info(kMusicUpdated);
        for (int f = 0; f < kSiteFields; ++f)
            SetSiteField(AcceptedVersion, f, SiteField(PublishVersion, f));
        return MusicPublishOutcome::Accepted;
    }

    for (int f = kPublishStateField; f <= kLastMusicField; ++f)
        SetSiteField(PublishVersion, f, backup[f - kPublishStateField]);
    for (int f = kFirstMusicField; f <= kLastMusicField; ++f)
        SetSiteField(WorkingVersion, f, SiteField(PublishVersion, f));
    if (!told)
        MsgBox::info(answer.isEmpty() ? Forms::kUnexpectedError : kMusicUpdateFailed);
    return MusicPublishOutcome::Refused;
}
