#pragma once
// The service's members: table "Members" of records/members.dat, one row per
// member in the layout of the login answer's LoginBackInfo row, so that the
// login can answer a member's row as it is stored.
#include <QString>
#include <QStringList>

#include <optional>

#include "localservice/Handlers.h"
#include "store/Table.h"

namespace localservice {

namespace MemberField {
enum {
    Name = 0,          // member name, lower case
    Nick = 1,
    Email = 2,
    Registered = 3,    // registration date; the login answer has the date of the login here
    Level = 4,
    Digest = 5,        // MD5 of the password, which the client sends with every call
    HostPrefix = 6,    // "www" + digits
    AlbumStamp = 7,    // changes with every change of any album
    SpaceUsedKB = 8,
    SpaceLimitKB = 9,
    PictureFolder = 10,
    MemberKey = 11,
    Domain = 12,       // registered sub-domain, empty when none
    DomainExpiry = 13,
    SilenceNotice = 14,
    SiteValue = 15,
    Product = 16,      // "3" for members of this program
    Count = 17
};
}

// Whether values can go into a table the client reads back in an answer. A
// value holding a record marker, or one of the wire forms an answer carries
// the markers in ("{/F}", "{//R}", "{///T}", which ToWireText leaves as they
// are), would come back split: its row widened or cut into rows, past the
// cells the client reads of a table (TableShape) when there are enough of
// them. Rows of values without one come back as stored, as wide as each
// other, always within that bound.
bool ComesBackWhole(const QStringList& values);
// A table of such values, or throws FileError naming `path`.
void RequireWholeValues(const Table& table, const QString& path);

Table ReadMembers(ServiceState& state);
// Throws FileError for a value that would not come back whole (ComesBackWhole).
void WriteMembers(ServiceState& state, const Table& members);

// The member's row, found by name (any letter case).
std::optional<QStringList> FindMember(ServiceState& state, const QString& name);
// Replaces the member's row (found by field Name).
void UpdateMember(ServiceState& state, const QStringList& row);

// The check of a member call: arguments 0, 1 and 2 are a member's name, digest
// and host prefix (prefix in any letter case), and the request came to one of
// that member's hosts. The member's row, or nothing.
std::optional<QStringList> CheckMemberCall(ServiceState& state, const MethodCall& call);

}  // namespace localservice
