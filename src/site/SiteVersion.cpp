#include "site/SiteVersion.h"

#include "platform/forms/MsgBox.h"
#include "site/Publish.h"

namespace {

quint64 tablesVersion = 1;

// The base of the change that passed the door last: its publish, when the
// service takes it, moves it on with the tables.
std::weak_ptr<quint64>& passedBase()
{
    static std::weak_ptr<quint64> base;
    return base;
}

}  // namespace

quint64 SiteTablesVersion() { return tablesVersion; }

void SiteTablesLoaded()
{
    ++tablesVersion;
    passedBase().reset();
}

void SiteTablesCommitted()
{
    ++tablesVersion;
    if (const std::shared_ptr<quint64> base = passedBase().lock())
        *base = tablesVersion;
}

SiteBase SiteBase::read(std::function<void()> reload)
{
    if (!reload)
        return readTelling({});
    return readTelling([reload = std::move(reload)] {
        reload();
        return SiteReload{};
    });
}

SiteBase SiteBase::readTelling(std::function<SiteReload()> reload)
{
    SiteBase base;
    base.m_version = std::make_shared<quint64>(tablesVersion);
    base.m_reload = std::move(reload);
    return base;
}

SiteReload SiteBase::reload() const
{
    // A copy: the reload reads the window's base again, which may be this one.
    if (const std::function<SiteReload()> reload = m_reload)
        return reload();
    return {};
}

QString SiteChangedSinceOpenedMessage()
{
    return QStringLiteral("抱歉！这个窗口打开后网站上已有别的修改发布，这里已按网站现在的内容更新。"
                          "这次的修改没有发布，请您再操作一次。");
}

QString SiteChangedSinceOpenedMessage(const SiteReload& told)
{
    if (!told.subjectGone.isEmpty())
        return QStringLiteral("抱歉！这个窗口打开后网站上已有别的修改发布：") + told.subjectGone +
               QStringLiteral("已在别处删除，这个窗口的修改无法保留，窗口已关闭。");
    return SiteChangedSinceOpenedMessage() + told.lost;
}

bool SiteBaseGuard(const SiteBase& base)
{
    passedBase().reset();
    // First: a publish found to have landed late puts the site into the
    // tables, and tells the member so.
    const bool mayPublish = PublishGuard();
    if (base.current()) {
        if (mayPublish)
            passedBase() = base.m_version;
        return mayPublish;
    }
    // The window shows the current tables, with the member's own changes
    // put back on them, before he reads that it does.
    const SiteReload told = base.reload();
    if (mayPublish)
        MsgBox::info(SiteChangedSinceOpenedMessage(told));
    return false;
}

void ShowCurrentTables(const SiteBase& base) { base.reload(); }
