#pragma once
// A publish sends the whole site, so it goes out only over the site its
// tables were built on: before the upload the site on the service is read and
// held against what the program last knew it held (PublishRecord::KnownSite).
// Another desk of the same member, a late landing or another client may have
// changed it since; sending then would take their change off the site
// without a word. Only the publish road (site/Publish.cpp) calls these.
#include <QString>

// What the reading found.
struct SiteCheck {
    bool mayPublish = false;
    QString refusal;       // why nothing may be sent, for the member ("" when it may)
    bool adopted = false;  // the tables, site.dat and the area pages took the site the service holds
};

// What reading the site on the service decides (the door's and the guard's
// reading alike):
// - it holds what the program knew: the publish may go out;
// - it holds another site, or a site while the program knew of none (it
//   could not be read before): the tables take it in (AdoptSiteText), the
//   program knows it, what shows the site is shown again, and the member is
//   told that it changed elsewhere and that this change was not published;
// - it answered with a site the program cannot read: when the program knew
//   of none readable either (the member was told so at the opening, or
//   after an earlier publish whose fate could not be learnt), the publish
//   may go out over it; otherwise the member is told once that it can no
//   longer be read and that publishing again will replace it, and the
//   program knows of no site any more;
// - the service could not be reached, or refused the reading: nothing may
//   be sent, and the member is told why.
//
// The door's reading, right before the upload. A reading that the road's
// own guard made a moment ago (at most kGuardReadHoldsMs) and found as known
// stands for it, so that a publish reads the site once. A site taken in here
// lands in tables that hold the road's change, which the road then puts back
// over it: the next guard takes it in again.
SiteCheck CheckSiteAtDoor();

// The guard's reading, the member told of a refusal here; true when the
// road may go on. Made before the road keeps any value, so that a site taken
// in is what the road then changes. A site the door took in is taken in
// again here first, without a word.
bool GuardSiteOnService();

// The road whose publish the door refused kept the site the door took in
// (it put nothing of its own back over it): the next guard need not take it
// in again.
void SiteTakenInKept();

// The guard's reading was made by the settling of an earlier publish, just
// now (SettlePublish read the site and settled with what it found).
void SiteReadBySettling();

inline constexpr qint64 kGuardReadHoldsMs = 2000;
