#pragma once
// A member's published website as the service keeps it: the eight site tables
// (one local record text), the home page and the upload flag of the last
// publish, all in one file, records/<picture folder>/site.dat, so that one
// publish replaces all three at once or nothing at all.
#include <QString>

#include "localservice/State.h"

namespace localservice {

struct StoredSite {
    bool exists = false;  // false before the member's first publish
    QString recordText;   // the tables, local record text ("</F>", "<//R>", "<///T>")
    QString page;         // the home page, angle brackets restored
    QString flag;         // "0" for a first publish, "1" after one
};

// For handlers, which run under the state's lock:
// The member's stored site; exists is false for an unknown member or one who
// never published. Throws FileError when the file cannot be read or is not a
// stored site.
StoredSite LoadMemberSite(ServiceState& state, const QString& member);
// Replaces the member's stored site in one step: the file is written beside the
// old one, forced to disk and renamed over it, so a failed write leaves the old
// site whole. Throws FileError, or std::invalid_argument for an unknown member.
void StoreMemberSite(ServiceState& state, const QString& member, const StoredSite& site);

// Switches and readers for tests and the command line; each takes the state's
// lock itself, so never call them from a handler.
//
// LoadMemberSite under the lock.
StoredSite ReadStoredSite(ServiceState& state, const QString& member);
// Stores `recordText` as the member's tables as it is, whatever its shape,
// keeping the stored page and flag (an empty page and "0" when none).
void SetStoredSite(ServiceState& state, const QString& member, const QString& recordText);
// Registers `sub` (lower case) as the member's sub-domain, which the login then
// reports in field 12; an empty `sub` takes it away. False for an unknown
// member, or a sub-domain that another member holds.
bool SetMemberDomain(ServiceState& state, const QString& member, const QString& sub);

}  // namespace localservice
