#include "site/SiteOnService.h"

#include <chrono>
#include <exception>
#include <optional>

#include "platform/forms/MsgBox.h"
#include "site/PublishRecord.h"
#include "site/SiteDownload.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

const QString kChangedElsewhere =
    QStringLiteral("抱歉！网站在这里上次读取之后，又在别处（例如另一台电脑上）修改过。"
                   "这里已按网站现在的内容更新，这次的修改没有发布，请您再操作一次。");
const QString kNowUnreadable =
    QStringLiteral("抱歉！服务上的网站数据现在无法读取（可能在别处修改过，或已经损坏），这次的修改没有发布。"
                   "如果您再操作一次，服务上的网站将换成这里显示的内容。");
const QString kNotRead = QStringLiteral("抱歉！发布前要先读取服务上的网站，确认它没有在别处修改过，"
                                        "但现在无法读取，这次的修改没有发布，请您稍后再试。");

qint64 doorClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The guard's last reading that found the site as the program knew it.
struct GuardRead {
    QString member;  // the member's data it was made for
    QString known;   // what the program knew then
    qint64 at = 0;   // steady clock
};

std::optional<GuardRead>& guardRead()
{
    static std::optional<GuardRead> read;
    return read;
}

// A site the door took in while a road had its change in the tables: the
// road then puts the values it kept back over it, so the next guard takes
// it in again before anything is kept.
struct TakeInAgain {
    QString member;
    QString site;
};

std::optional<TakeInAgain>& takeInAgain()
{
    static std::optional<TakeInAgain> again;
    return again;
}

bool isKnownSite(const QString& site)
{
    const QString known = PublishRecord::KnownSite();
    if (known.isEmpty())
        return false;
    if (site == known)
        return true;
    if (!PublishRecord::SameSite(site, known))
        return false;
    // The same tables in the service's own spelling: compared as text next time.
    PublishRecord::SetKnownSite(site);
    return true;
}

// The tables, site.dat and the area pages take `site`; false when it does
// not load, every table as it was.
bool takeSiteIn(const QString& site)
{
    try {
        if (!AdoptSiteText(site))
            return false;
    } catch (const std::exception&) {
        // Loaded: only the area pages were not all written again, and every
        // later change writes them.
    }
    PublishRecord::SetKnownSite(site);
    PublishRecord::SiteAdopted();
    return true;
}

SiteCheck readSiteOnService(bool recentGuardRead)
{
    SiteCheck check;
    if (recentGuardRead) {
        std::optional<GuardRead>& g = guardRead();
        const bool holds = g && g->member == UserDataPath && g->known == PublishRecord::KnownSite() &&
                           doorClockMs() - g->at <= kGuardReadHoldsMs;
        g.reset();
        if (holds) {
            check.mayPublish = true;
            return check;
        }
    }
    const SiteRead read = ReadSiteFromService();
    if (!read.outcome.ok || !IsDataSuccess(read.outcome.answer)) {
        // Not reached, or refused: nothing is known of what it holds.
        check.refusal = read.outcome.ok ? kNotRead : CallFailureMessage(kNotRead, read.outcome);
        return check;
    }
    if (read.site && isKnownSite(read.text)) {
        check.mayPublish = true;
        return check;
    }
    if (read.site && takeSiteIn(read.text)) {
        check.adopted = true;
        check.refusal = kChangedElsewhere;
        return check;
    }
    // It holds a site that cannot be read. The member knows that publishing
    // replaces it when the program knew of no readable site either.
    if (PublishRecord::KnownSite().isEmpty()) {
        check.mayPublish = true;
        return check;
    }
    PublishRecord::SetKnownSite(QString());
    check.refusal = kNowUnreadable;
    return check;
}

void markGuardRead() { guardRead() = GuardRead{UserDataPath, PublishRecord::KnownSite(), doorClockMs()}; }

}  // namespace

SiteCheck CheckSiteAtDoor()
{
    const SiteCheck check = readSiteOnService(true);
    if (check.adopted)
        takeInAgain() = TakeInAgain{UserDataPath, PublishRecord::KnownSite()};
    return check;
}

bool GuardSiteOnService()
{
    if (std::optional<TakeInAgain>& again = takeInAgain()) {
        const TakeInAgain site = *again;
        again.reset();
        // Only while nothing newer was learnt of the site since.
        if (site.member == UserDataPath && PublishRecord::KnownSite() == site.site)
            takeSiteIn(site.site);
    }
    const SiteCheck check = readSiteOnService(false);
    if (!check.mayPublish) {
        MsgBox::info(check.refusal);
        return false;
    }
    markGuardRead();
    return true;
}

void SiteReadBySettling() { markGuardRead(); }

void SiteTakenInKept() { takeInAgain().reset(); }
