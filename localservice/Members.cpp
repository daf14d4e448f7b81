/*
 * Keeps the member table on disk and checks member calls against it. No copy is held in memory: a
 * lookup reads the file again, and UpdateMember reads, changes and writes the whole table. Nothing
 * here takes the state's lock, so callers must hold it across a lookup and the update that
 * follows.
 */
#include "localservice/Members.h"

#include <QDir>
#include <QFileInfo>

#include "store/RecordTable.h"

namespace localservice {

namespace {

QString membersPath(ServiceState& state) { return state.path(QStringLiteral("records/members.dat")); }

}  // namespace

bool ComesBackWhole(const QStringList& values)
{
    for (const QString& value : values)
        if (!RecordMarkerIn(value).isEmpty() || !WireMarkerIn(value).isEmpty())
            return false;
    return true;
}

void RequireWholeValues(const Table& table, const QString& path)
{
    for (const QStringList& row : table)
        if (!ComesBackWhole(row))
            throw FileError(path, QStringLiteral("a value holds a record marker"));
}

Table ReadMembers(ServiceState& state)
{
    const Table t = ReadTable(membersPath(state), QStringLiteral("Members"));
    return IsNullTable(t) ? Table() : t;
}

void WriteMembers(ServiceState& state, const Table& members)
{
    const QString path = membersPath(state);
    // Checked before anything is written, so a refused value leaves the stored table as it was.
    RequireWholeValues(members, path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!WriteTable(members, path, QStringLiteral("Members")))
        throw FileError(path, QStringLiteral("a member value holds a record marker"));
}

std::optional<QStringList> FindMember(ServiceState& state, const QString& name)
{
    for (const QStringList& row : ReadMembers(state))
        if (row.value(MemberField::Name).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

void UpdateMember(ServiceState& state, const QStringList& row)
{
    Table members = ReadMembers(state);
    // Compared exactly, unlike in FindMember, so the row must carry the name as stored. Without a
    // match the table is written back unchanged.
    for (QStringList& r : members)
        if (r.value(MemberField::Name) == row.value(MemberField::Name))
            r = row;
    WriteMembers(state, members);
}

std::optional<QStringList> CheckMemberCall(ServiceState& state, const MethodCall& call)
{
    std::optional<QStringList> member = FindMember(state, call.text(0));
    if (!member || member->value(MemberField::Digest) != call.text(1))
        return std::nullopt;
    const QString prefix = member->value(MemberField::HostPrefix).toLower();
    // Argument and host must both agree: for a stored "www12" the argument "WWW12" passes, and a
    // request to "img12" passes too, since its memberPrefix is "www12".
    if (call.text(2).toLower() != prefix || call.host.memberPrefix != prefix)
        return std::nullopt;
    return member;
}

}  // namespace localservice
