#pragma once
// Storing the music dialog's items in the working and published versions of
// the site and publishing the whole site by the one commit.
#include <QStringList>
#include "site/SiteVersion.h"

enum class MusicPublishOutcome {
    Unchanged,  // the accepted site already holds these settings; nothing sent, the member told so
    Accepted,   // the service took the site
    Refused,    // the service answered something else, or the call failed
    NotAllowed, // the builder has no registered sub-domain yet, or an earlier publish is not settled; nothing stored
};

// Fields 341 to 346 of versions 0 and 1 from the items, committed made from
// `base` (site/SiteCommit.h). Tells the member the outcome (a failed call, a
// refusal and a collision are told by the commit).
MusicPublishOutcome PublishMusicSettings(const QStringList& items, const SiteBase& base);
