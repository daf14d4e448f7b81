#pragma once
// The one road of every change to the site. A window, or a command of the
// builder, hands the commit its change (what it writes, as a function that
// writes the new values into the tables) and the base it read (SiteVersion.h);
// the commit alone guards, writes the change onto the tables as they are,
// holds it against what changed since the base, publishes (the door reads
// the site on the service right before the upload, site/SiteOnService.h),
// puts the tables back when the service did not take it, writes the change
// again onto a site the door took in, and shows the window the site as it is.
// No window sends the site, reads it from the service or puts values back.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

#include "site/SiteVersion.h"

class WaitPanel;

// One change of the site, made from `base`.
struct SiteChange {
    // A base is required: a change made from a base never read is refused.
    explicit SiteChange(SiteBase from) : base(std::move(from)) {}

    SiteBase base;
    QList<QPair<int, QString>> fields;   // SiteInfo field and its new value, for versions 0 and 1
    bool everyField = false;             // the publish accepts every field of version 1
    bool acceptFields = true;            // false: version 2 takes none of `fields`, only the publish state
    // Writes the new values into the tables. It runs over the tables as they
    // are when the change goes out, once more after the door took in a site,
    // so it reads what it keeps from the tables at the time, by name where a
    // record may have moved.
    std::function<void()> changeTables;
    // What the road has to tell of its own work on the way (the pictures it
    // uploaded before the change), put before the commit's word that nothing
    // changed, so that the member reads one message.
    QString toldFirst;
    // Answers on which the written values stay in the tables although the
    // service did not take the site.
    QStringList keptOnAnswers;
    // What of the rows the change acts on the tables no longer hold, as the
    // member names it ("分类“夏装”"); "" when they hold them all. Asked before
    // each writing: a change whose row went elsewhere collides there, even
    // where what it writes comes out the same.
    std::function<QString()> missing;
};

struct SiteCommitResult {
    // The service's answer, "OK_0001" when it took the site; "" when nothing
    // was sent or the call failed, the member told why.
    QString answer;
    // The change leaves the site as the service took it last: nothing sent,
    // the member told so once (SiteUnchangedMessage), whatever the road.
    bool unchanged = false;
    bool guarded = false;    // the guard stopped it (SiteChangeMayBegin), nothing written; told
    // The window was shown the site as it is now: the change collided, or
    // the tables took a site in on its way. Nothing of it may be written again.
    bool reloaded = false;
    bool published() const;
};

// The guard of a road that does work of its own (picture uploads) before its
// change: the sub-domain and an unsettled publish (PublishGuard). True when
// the road may go on; the member was told otherwise, in one message with
// what the window's reload (of `base`) had to say when the guard took in a
// site that landed late.
bool SiteChangeMayBegin(const SiteBase& base);

// Commits `change`: the guard; the change written onto the tables as they
// are; when it leaves the site as the service took it last, nothing sent
// and the member told so once; refused, told once naming what changed, the tables as they were and
// the window's reload run, when a record (SiteInfo: a field) it writes
// differs from its base; otherwise published with `panel` shown (when given).
// When the door took a newer site in, the change is written again onto it
// and held against the base again. On "OK_0001" DialogResult is 99, the
// written fields are accepted (AcceptPublishedFields), the base stands on
// the published tables, and a window whose base was older is shown the site
// as it is now. On any other outcome the tables are as they were (but for a
// site taken in, which stays, and keptOnAnswers).
SiteCommitResult CommitSite(const SiteChange& change, WaitPanel* panel);
// The same, for a window that tells the member the answer itself.
QString CommitSiteChange(const SiteChange& change, WaitPanel* panel);

// What a road tells when its change left the site as it was.
QString SiteUnchangedMessage();

// A window whose subject changed since `base` (`what` names it): its reload
// runs and the member is told once.
void TellChangedSince(const SiteBase& base, const QString& what);
