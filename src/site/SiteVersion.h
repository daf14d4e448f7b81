#pragma once
// Which state of the site tables a change was made from. The tables carry a
// version that every load of a site text (the download, and the adoption of
// a site that changed on the service) and every publish the service took
// moves on. A window that changes the site reads its rows together with the
// version (a SiteBase) and hands it to the one door that commits
// (SiteBaseGuard, called by CommitSiteChange and by every road that
// publishes through UpdateWebsite): a change made from an older version is
// refused there, told once, and the window shows the current tables again,
// so that nothing it did not see is written over.
#include <QString>

#include <functional>
#include <memory>

// The version of the site tables now.
quint64 SiteTablesVersion();
// The tables were loaded from a site text: every base read before is old.
void SiteTablesLoaded();
// The service took a publish of the tables: every base read before is old,
// but the one that passed the door last (the window whose change this is),
// which now stands on the new version.
void SiteTablesCommitted();

// What a window's reload has to say in the door's one message.
struct SiteReload {
    // The member's changes it could not keep, said whole
    // ("分类“夏装”已在别处删除……").
    QString lost;
    // The window's subject, named, when the tables no longer hold it: the
    // window closed.
    QString subjectGone;
};

// The rows a window shows and the version they were read from. `reload`
// shows the window's rows again from the current tables (and reads its base
// again); the door calls it when it refuses the change.
class SiteBase {
public:
    SiteBase() = default;
    // The version now, for a window whose rows `reload` reads again.
    static SiteBase read(std::function<void()> reload);
    // The same, for a reload that may have something to say.
    static SiteBase readTelling(std::function<SiteReload()> reload);
    // For a command that acts on the tables as they are when it runs and
    // keeps no rows of its own (the builder's): current whatever the tables
    // took in before it acts.
    static SiteBase now()
    {
        SiteBase base = read({});
        base.m_followsTables = true;
        return base;
    }

    bool isRead() const { return m_version != nullptr; }
    bool current() const { return m_followsTables || (m_version && *m_version == SiteTablesVersion()); }

private:
    friend bool SiteBaseGuard(const SiteBase& base);
    friend void ShowCurrentTables(const SiteBase& base);
    // Runs the reload, when there is one.
    SiteReload reload() const;
    friend void SiteTablesCommitted();
    bool m_followsTables = false;
    // Shared, so that the door can move the base of the change it let pass
    // on to the version its own publish made, whoever holds a copy.
    std::shared_ptr<quint64> m_version;
    std::function<SiteReload()> m_reload;
};

// What a window is told when its change was made from tables that changed
// since it opened.
QString SiteChangedSinceOpenedMessage();
// The same with what the window's reload said: what it could not keep, or
// that its subject is gone and it closed.
QString SiteChangedSinceOpenedMessage(const SiteReload& told);

// The door before a change is kept or published: PublishGuard (the
// sub-domain and an unsettled publish, which may take a landed site into the
// tables), then the base. A base that is not current (or was never read) is
// refused: the window shows the current tables again (its reload) and the
// member is told once, by the guard when it took the site in, otherwise
// here. True when the change may go ahead.
bool SiteBaseGuard(const SiteBase& base);

// The tables took in a site while a change was on its way (the publish found
// the site changed elsewhere, and the member was told): the window shows the
// current tables again, without a word of its own.
void ShowCurrentTables(const SiteBase& base);
