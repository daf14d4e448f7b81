#pragma once
// A member's published website as the service keeps it: the eight site tables
// (one local record text), the home page and the upload flag of the last
// publish, all in one file, records/<picture folder>/site.dat, so that one
// publish replaces all three at once or nothing at all.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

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

// A site as its upload carries it, both texts UTF-8 pieces of the request:
// the tables in wire form with every apostrophe doubled, the page with "<"
// and ">" written "&x_;" and "&d_;".
struct UploadedSite {
    QByteArrayView wireTables;
    QByteArrayView wirePage;
    QString flag;
};
enum class UploadedText { Tables, Page };
// Restoring goes a piece of about this many bytes at a time.
inline constexpr qsizetype kRestoredPieceBytes = 64 * 1024;
// Calls fn with the local text of an upload's tables (apostrophes single,
// markers and angle brackets restored) or page (angle brackets restored), a
// piece at a time: the pieces joined are the whole text restored at once,
// which is never held.
void ForEachRestoredPiece(QByteArrayView wire, UploadedText kind, const std::function<void(QStringView)>& fn,
                          qsizetype pieceBytes = kRestoredPieceBytes);
// Whether the client reads an upload's tables back whole: the check the
// site download makes (SiteTextCheck in store/SiteTextCheck.h), of the tables
// restored, read a piece at a time.
bool IsReadableUploadedSite(QByteArrayView wireTables, qsizetype pieceBytes = kRestoredPieceBytes);
// Stores an upload as StoreMemberSite stores a site, its texts restored
// piece by piece on their way to the file. False, and nothing stored, when
// the client would not read its tables back whole (IsReadableUploadedSite).
bool StoreUploadedSite(ServiceState& state, const QString& member, const UploadedSite& site);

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
