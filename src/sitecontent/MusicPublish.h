#pragma once
// Storing the music dialog's items in the working and published versions of
// the site and publishing the whole site; the fields go back to what they
// were when the service did not take them.
#include <QStringList>
#include "site/SiteVersion.h"

enum class MusicPublishOutcome {
    Unchanged,  // the accepted site already holds these settings; nothing sent
    Accepted,   // the service took the site
    Refused,    // the service answered something else, or the call failed
    NotAllowed, // the builder has no registered sub-domain yet; nothing stored
};

// Fields 341 to 346 of versions 0 and 1 from the items, then the commit rule.
// Tells the member the outcome (a failed call is told by the call itself).
// Refused, nothing stored, when the site changed since `base` was read
// (SiteBaseGuard).
MusicPublishOutcome PublishMusicSettings(const QStringList& items, const SiteBase& base = SiteBase::now());
