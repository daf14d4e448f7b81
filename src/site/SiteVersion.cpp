/*
 * Keeps the version counter of the site tables and the publish row as last taken, and builds the
 * bases that windows compare with them. Loads and accepted publishes both go through taken(),
 * which moves the two together. A SiteBase holds the counter's value beside a snapshot and is
 * current while the two counters are equal.
 */
#include "site/SiteVersion.h"

#include "site/SiteModel.h"

namespace {

quint64 tablesVersion = 1;
QStringList infoAsTaken;

void taken()
{
    // Call this after the tables have their new content, since the row is copied at this moment.
    ++tablesVersion;
    infoAsTaken = SiteInfo.value(PublishVersion);
}

}  // namespace

quint64 SiteTablesVersion() { return tablesVersion; }

void SiteTablesLoaded() { taken(); }

void SiteTablesCommitted() { taken(); }

QStringList SiteInfoAsTaken() { return infoAsTaken; }

SiteSnapshot SnapshotSiteTables()
{
    SiteSnapshot out;
    out.reserve(kSiteTableCount);
    for (int i = 0; i < kSiteTableCount; ++i)
        out.append(*SiteTables()[i].table);
    return out;
}

void RestoreSiteTables(const SiteSnapshot& tables)
{
    // A shorter snapshot leaves the remaining tables alone. The version does not move, so a
    // restore alone makes no base old.
    for (int i = 0; i < kSiteTableCount && i < tables.size(); ++i)
        *SiteTables()[i].table = tables[i];
}

SiteBase SiteBase::read(std::function<void()> reload)
{
    // An empty function is passed on as empty, which reload() tests for; wrapped in the lambda
    // below it would throw when called.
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
    base.m_state = std::make_shared<State>(State{tablesVersion, SnapshotSiteTables()});
    base.m_reload = std::move(reload);
    return base;
}

SiteBase SiteBase::now()
{
    SiteBase base;
    base.m_state = std::make_shared<State>(State{tablesVersion, {}});
    base.m_followsTables = true;
    return base;
}

bool SiteBase::current() const
{
    // A base that was never read has no state and is not current.
    return m_followsTables || (m_state && m_state->version == tablesVersion);
}

SiteSnapshot SiteBase::tables() const { return m_state && !m_followsTables ? m_state->tables : SiteSnapshot(); }

SiteReload SiteBase::reload() const
{
    // A copy: the reload reads the window's base again, which may be this one.
    if (const std::function<SiteReload()> reload = m_reload)
        return reload();
    return {};
}

void SiteBase::standOnCurrentTables() const
{
    if (!m_state || m_followsTables)
        return;
    // Writes into the shared state, so copies of this base move along.
    m_state->version = tablesVersion;
    m_state->tables = SnapshotSiteTables();
}

QString SiteChangedSinceOpenedMessage()
{
    return QStringLiteral("抱歉！这个窗口打开后网站上已有别的修改发布，这里已按网站现在的内容更新。"
                          "这次的修改没有发布，请您再操作一次。");
}

QString SiteChangedSinceOpenedMessage(const SiteReload& told)
{
    // A subject that is gone takes precedence, and `lost` is then left out of the message.
    if (!told.subjectGone.isEmpty())
        return QStringLiteral("抱歉！这个窗口打开后网站上已有别的修改发布：") + told.subjectGone +
               QStringLiteral("已在别处删除，这个窗口的修改无法保留，窗口已关闭。");
    return SiteChangedSinceOpenedMessage() + told.lost;
}
