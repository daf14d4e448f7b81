#pragma once
// Publishing the hosted site: every change sends the whole site (the eight
// tables and the home page of version 1) to the service in one call. Windows
// hand their changes to the one commit (site/SiteCommit.h), which alone calls
// the publish here.
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

#include "store/ServiceCall.h"
#include "site/SiteVersion.h"
#include "store/Table.h"

class WaitPanel;

// The site data text: version 1 of SiteInfo and the other seven tables, every
// record (spares included) with all its fields, GoodsAreaMode record 0 only,
// in wire form with "<", ">" and "'" written "&x_;", "&d_;" and "''".
QString CreateSiteData();

// The check value sent with a page: characters 8 to 19 of the MD5 digest of
// the page's length, in UTF-16 code units, without its leading and trailing
// spaces (U+0020 only).
QString PublishToken(const QString& page);

// The first value of the site to publish that holds a record marker or a wire
// escape, which would break the tables or come back changed; "" when none.
// The text is a message for the member naming the value's place
// (SiteValuePlace).
QString SiteMarkerProblem();

// Every opening of the builder gets the whole site back in one answer, which
// the program reads only up to Soap::kMaxDocumentBytes. "" when the answer
// for this site data (as CreateSiteData gives it) stays within the bound;
// otherwise a message for the member with the site's size and the table,
// record and field of its largest value.
QString SiteSizeProblem(const QString& siteData);

// What SendSite did.
struct SiteSend {
    bool sent = false;    // the call was made; outcome tells how it went
    CallOutcome outcome;
    QString refusal;      // why nothing was sent, for the member ("" when already told)
    QString sentSite;     // the tables sent, as the service keeps them (a local record text)
    // Nothing was sent: the site on the service was not the one the tables
    // were built on, and the tables took it in (site/SiteOnService.h). They
    // hold it, not the road's change.
    bool siteTakenIn = false;
};

// A publish can end without an answer (a time-out, a connection that broke
// after the request went) and still be carried out by the service, until
// Http::kLateLandingMs after the program gave up on it. SendSite then reads
// the site back at once: when it holds what was sent, the outcome is an
// accepted publish; otherwise a failure whose cause says what the site holds
// (what it held before, or something else), or that it cannot be read, and
// until when the publish may still land. Such a publish stays unsettled, and
// no publish goes out meanwhile. Its record in the member's data is written
// before the request leaves (without an end, which the give-up sets), so
// that a run that ends while it waits, and every other run on the member's
// data, knows of it; the answer, or a reading that settles it, removes it.
// The wait is measured on the boot clock, also across restarts of one boot
// (site/PublishClock.h): a wall clock set back or forward neither stretches
// nor shortens it.
//
// SettlePublish, at the start of every road that publishes (PublishGuard),
// before the road keeps any value, reads the site: true when nothing is
// unsettled, when the window has passed and the site holds what it held
// before (the member told that the publish never landed), or when the
// window has passed and the site cannot be read (the member told that the
// earlier publish's fate is not known and that the site will hold what this
// one sends). When the publish has landed, or the window has passed and the
// site holds something else, the tables, site.dat and the area pages take
// the site, DialogResult becomes 99, the adopted-site hook runs and the
// member is told; false then. Inside the window the member is told when to
// try again and that this change was neither published nor kept; false.
//
// A road whose window shows rows read from the tables hands `tell`: the
// settling that took a site in calls it with what it has to say in place of
// showing it, so that the window shows the site first and the member reads
// one message with what its reload had to add. Empty: shown as it stands.
using SiteTakenInTeller = std::function<void(const QString& told)>;
bool SettlePublish(const SiteTakenInTeller& tell);
bool PublishUnsettled();
// The wall-clock time, rounded up to the second, by which the wait for the
// unsettled publish has surely ended (the time the member is told), in ms
// since the epoch; 0 when there is none.
qint64 UnsettledPublishEnds();
// Whether no publish is kept back any more by an unsettled one.
bool PublishWaitOver();
// The site download has loaded `site`, which the program takes as what the
// service holds. What the member is to be told of the unsettled publish: that
// it has landed (settled); inside the window, once in a run, that it may
// still land and until when; once it can no longer land, that it never did
// and what the site holds (settled too); "" when there is nothing new to tell.
QString SettledByDownload(const QString& site);
// What a restart does: the program forgets what it knows of the site; an
// unsettled publish is read again from the member's data.
void ForgetUnsettledPublish();
// Tests shorten the window; 0 puts Http::kLateLandingMs back.
void SetLateLandingWindow(qint64 ms);
// Tests set the wall clock this many ms off, as a clock set by hand or by a
// time service is.
void SetWallClockSkew(qint64 ms);
// What shows the site (the builder's canvas) is shown again when SettlePublish
// took the site from the service. Empty: nothing.
void SetSiteAdoptedHook(std::function<void()> hook);

// Whether the program knows what the site on the service holds: it read it
// or the service took a publish of it. A site it could not read, or none,
// is replaced by the next publish whatever the tables hold.
bool SiteOnServiceKnown();

// Publishes the site without asking whether it may, but only over the site
// the tables were built on: right before the upload the site on the service
// is read and held against what
// the program last knew it held; when it is another, nothing is sent, the
// tables take it in and the refusal says so (site/SiteOnService.h). Every
// value of the site tables made a site text (FitSiteTables), version 1 field
// 340 set to "2", the site data and the page of version 1 (no preview files
// written), the token and the twelve-argument UploadWebsite call. Unless the
// answer is exactly "OK_0001" (or the site was taken in), version 1 is left
// as it was before (the state field and whatever the page build loaded into
// it), made fit. Shows nothing itself.
SiteSend SendSite();

// The tables published as they are, without a change of its own: refused
// while the member has no registered sub-domain (PublishGuard), then
// SendSite with its failures reported. The service's answer, "OK_0001" when
// accepted, or "" when nothing was published. No window publishes this way:
// every change goes by the commit (site/SiteCommit.h).
QString UpdateWebsite();

// What a window says when its publish (`answer`, as UpdateWebsite or
// CommitSiteChange gave it) did not go through: `message` when the service
// answered and refused it; nothing when the answer is "", for the road that
// published has told the member already why nothing was published, or what
// became of a publish without an answer, and a second box would say
// otherwise.
void TellNotPublished(const QString& answer, const QString& message);

// The guards of every site window. SiteDomainGuard: without a registered
// sub-domain the member is told so and the registration opens; false then.
// PublishGuard: while the builder shows its sub-domain entry box (no
// sub-domain registered yet) a publish is refused with a message; false then.
// Otherwise SettlePublish's answer. The site on the service is read by the
// door alone, right before the upload (SendSite).
bool SiteDomainGuard();
bool PublishGuard(const SiteTakenInTeller& tell);

// After the service took the site: version 0 field 340 becomes "2", and the
// given fields of version 1 go into version 2 together with field 340, which
// the publish set in the site the service now holds.
void AcceptPublishedFields(const QList<int>& fields);
