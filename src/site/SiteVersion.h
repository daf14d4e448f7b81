#pragma once
// Which state of the site tables a change was made from. The tables carry a
// version that every load of a site text (the download, and the adoption of
// a site that changed on the service) and every publish the service took
// moves on. A window that changes the site reads its rows together with the
// tables as they are then (a SiteBase) and hands it with its change to the
// one commit (site/SiteCommit.h), which holds what the change writes against
// what changed since the base and refuses only a collision.
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "store/Table.h"

// The version of the site tables now.
quint64 SiteTablesVersion();
// The tables were loaded from a site text: every base read before is old.
void SiteTablesLoaded();
// The service took a publish of the tables: every base read before is old.
void SiteTablesCommitted();
// SiteInfo's version 1 as the tables held it at the last of those two: the
// row the service took last, also where version 2 keeps fields of its own.
QStringList SiteInfoAsTaken();

// What a window's reload has to say in the commit's one message.
struct SiteReload {
    // The member's changes it could not keep, said whole
    // ("分类“夏装”已在别处删除……").
    QString lost;
    // The window's subject, named, when the tables no longer hold it: the
    // window closed.
    QString subjectGone;
};

// The eight site tables, in SiteTables() order (copies share their rows
// with the tables until either changes).
using SiteSnapshot = QList<Table>;
SiteSnapshot SnapshotSiteTables();
// Puts the tables back to a snapshot.
void RestoreSiteTables(const SiteSnapshot& tables);

// The rows a window shows and the tables they were read from. `reload`
// shows the window's rows again from the current tables (and reads its base
// again); the commit calls it when it refuses the change, and after it put
// the change onto a site newer than the base.
class SiteBase {
public:
    SiteBase() = default;
    // The tables now, for a window whose rows `reload` reads again.
    static SiteBase read(std::function<void()> reload);
    // The same, for a reload that may have something to say.
    static SiteBase readTelling(std::function<SiteReload()> reload);
    // For a command that acts on the tables as they are when it runs and
    // keeps no rows of its own (the builder's): current whatever the tables
    // took in before it acts.
    static SiteBase now();

    bool isRead() const { return m_state != nullptr; }
    bool followsTables() const { return m_followsTables; }
    bool current() const;
    // The tables as they were read; empty for a base that follows the tables
    // or was never read.
    SiteSnapshot tables() const;
    // Shows the window's rows again from the current tables, with what the
    // window has to say of it.
    SiteReload reload() const;
    // The change made from this base reached the site: every copy of it now
    // stands on the tables as they are.
    void standOnCurrentTables() const;

private:
    struct State {
        quint64 version = 0;
        SiteSnapshot tables;
    };
    bool m_followsTables = false;
    // Shared, so that the commit can move the base of the change it
    // published on to the tables its publish made, whoever holds a copy.
    std::shared_ptr<State> m_state;
    std::function<SiteReload()> m_reload;
};

// What a window is told when its change collides with one made since it
// opened (the commit adds what changed).
QString SiteChangedSinceOpenedMessage();
// The same with what the window's reload said: what it could not keep, or
// that its subject is gone and it closed.
QString SiteChangedSinceOpenedMessage(const SiteReload& told);
