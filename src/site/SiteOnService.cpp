#include "site/SiteOnService.h"

#include <exception>
#include <functional>
#include <thread>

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

// The member's data whose settling told the member that the next publish
// goes out over a site it could not read (site/Publish.h, SettlePublish).
QString& overUnreadSite()
{
    static QString member;
    return member;
}

std::function<void()>& beforeDoorRead()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

DoorRead::DoorRead()
{
    if (const std::function<void()> hook = beforeDoorRead())
        hook();
    m_read.emplace([call = SiteReadCallNow()] { return ReadSite(call); });
    // The reading is what the publish waits for: its thread goes first,
    // rather than once this one next waits, the page built.
    std::this_thread::yield();
}

SiteCheck CheckSiteAtDoor()
{
    DoorRead read;
    return CheckSiteAtDoor(read);
}

SiteCheck CheckSiteAtDoor(DoorRead& door)
{
    SiteCheck check;
    const bool settledOverUnread = overUnreadSite() == UserDataPath;
    overUnreadSite().clear();
    const SiteRead read = door.take();
    if (!read.outcome.ok || !IsDataSuccess(read.outcome.answer)) {
        // Not reached, or refused: nothing is known of what it holds. Only
        // the publish the settling promised goes out over it.
        if (settledOverUnread && PublishRecord::KnownSite().isEmpty()) {
            check.mayPublish = true;
            return check;
        }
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

void SettledOverAnUnreadSite() { overUnreadSite() = UserDataPath; }

void SetBeforeDoorReadHook(std::function<void()> hook) { beforeDoorRead() = std::move(hook); }
