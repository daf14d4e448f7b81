#pragma once
// A publish sends the whole site, so it goes out only over the site its
// tables were built on: before the upload the site on the service is read and
// held against what the program last knew it held (PublishRecord::KnownSite).
// Another desk of the same member, a late landing or another client may have
// changed it since; sending then would take their change off the site
// without a word. Only the publish road (site/Publish.cpp) calls the door.
#include <QString>

#include <functional>
#include <optional>

#include "platform/core/Ahead.h"
#include "site/SiteDownload.h"

// What the reading found.
struct SiteCheck {
    bool mayPublish = false;
    QString refusal;       // why nothing may be sent, for the member ("" when it may)
    bool adopted = false;  // the tables, site.dat and the area pages took the site the service holds
};

// What reading the site on the service decides:
// - it holds what the program knew: the publish may go out;
// - it holds another site, or a site while the program knew of none (it
//   could not be read before): the tables take it in (AdoptSiteText), the
//   program knows it, what shows the site is shown again, nothing is sent,
//   and the refusal says that it changed elsewhere (the commit tells it only
//   where the change collides with what changed);
// - it answered with a site the program cannot read: when the program knew
//   of none readable either (the member was told so at the opening, or
//   after an earlier publish whose fate could not be learnt), the publish
//   may go out over it; otherwise the member is told once that it can no
//   longer be read and that publishing again will replace it, and the
//   program knows of no site any more;
// - the service could not be reached, or refused the reading: nothing may
//   be sent, and the member is told why.
//
// The door's reading, right before every upload: the site is read anew each
// time, never an earlier reading taken for it. A site taken in here replaces
// the tables, the road's change with them: the commit (site/SiteCommit.h)
// writes the change again onto it, or refuses it where it collides.
SiteCheck CheckSiteAtDoor();

// The door's reading, begun: the call leaves now (after the test hook below)
// and is answered on another thread, so that the publish builds what it
// sends meanwhile; CheckSiteAtDoor(read) waits for it and decides. Nothing
// is decided on an earlier reading: each publish begins its own, after its
// guard and before its record and upload.
class DoorRead {
public:
    DoorRead();
    SiteRead take() { return m_read->take(); }

private:
    std::optional<Ahead<SiteRead>> m_read;
};
SiteCheck CheckSiteAtDoor(DoorRead& read);

// An unsettled publish was settled just now (PublishGuard): when it found
// that what the site holds cannot be learnt, the member was told that this
// publish goes out over it. The door then sends it although its own
// reading fails, while the program knows of no site; once.
void SettledOverAnUnreadSite();

// Tests land another desk's publish on the service right before the door
// reads it; empty: nothing.
void SetBeforeDoorReadHook(std::function<void()> hook);
