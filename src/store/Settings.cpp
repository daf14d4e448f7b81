#include "store/Settings.h"

#include <QDir>
#include <QFileInfo>

#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

constexpr qsizetype kRows = 501;
constexpr int kUsable = 500;  // row 500 carries no number, so 0..499 can be read back

struct SettingsFile {
    QString path;
    QString tableName;
    bool (*create)();
};

Table freshTable()
{
    Table t = MakeTable(kRows, 2);
    for (int i = 0; i < kUsable; ++i)
        t[i][0] = QString::number(i);
    return t;
}

// The member name becomes a folder name; one that would leave UserData (or
// name UserData itself) has no folder of its own.
bool memberNameUsable()
{
    return Paths::isPlainName(CurrentUser);
}

QString memberFolder() { return Paths::data(QStringLiteral("\\UserData\\") + CurrentUser); }

SettingsFile globalFile()
{
    return {Paths::data(QStringLiteral("\\data\\g0.dat")), QStringLiteral("GCS"), &CreateGlobalSettings};
}

SettingsFile userFile()
{
    return {Paths::data(QStringLiteral("\\UserData\\") + CurrentUser + QStringLiteral("\\u0.dat")),
            QStringLiteral("UCS"), &CreateUserSettings};
}

// The row a setting lives in: the first one, the last row excepted, whose
// number field holds the number. Reads and writes both go through here, so a
// table with a row missing or out of order never sends a write to a row that
// the read does not look at.
qsizetype findSettingRow(const Table& t, int n)
{
    const QString number = QString::number(n);
    for (qsizetype r = 0; r + 1 < t.size(); ++r)  // the last row carries no number
        if (t[r].value(0) == number)
            return r;
    return -1;
}

QStringList getSettings(const SettingsFile& file, const QList<int>& numbers)
{
    QStringList values(numbers.size());
    if (!QFileInfo::exists(file.path) && !file.create())
        return values;
    const Table t = ReadTable(file.path, file.tableName);
    if (IsNullTable(t))
        return values;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const qsizetype r = findSettingRow(t, numbers.at(i));
        if (r >= 0)
            values[i] = t[r].value(1);
    }
    return values;
}

QString getSetting(const SettingsFile& file, int n) { return getSettings(file, {n}).constFirst(); }

bool setSetting(const SettingsFile& file, int n, const QString& value)
{
    if (n < 0 || n >= kUsable)
        return false;
    if (!QFileInfo::exists(file.path) && !file.create())
        return false;
    Table t = ReadTable(file.path, file.tableName);
    if (IsNullTable(t)) {
        // Damaged beyond reading: writing the "null" table back would lose
        // every setting for good, so start again from a fresh table.
        t = freshTable();
    } else {
        const Table fresh = freshTable();
        for (qsizetype r = t.size(); r < kRows; ++r)
            t.append(fresh[r]);
        for (QStringList& row : t)
            while (row.size() < 2)
                row.append(QString());
    }
    qsizetype r = findSettingRow(t, n);
    if (r < 0) {
        // A number no row holds gets a row of its own, before the last row,
        // which the reads pass over.
        if (!t.last().value(0).isEmpty())
            t.append({QString(), QString()});
        r = t.size() - 1;
        t.insert(r, {QString::number(n), QString()});
    }
    t[r][1] = value;
    return WriteTable(t, file.path, file.tableName);
}

}  // namespace

bool CreateGlobalSettings()
{
    const SettingsFile file = globalFile();
    QDir().mkpath(QFileInfo(file.path).absolutePath());
    return WriteTable(freshTable(), file.path, file.tableName);
}

bool CreateUserSettings()
{
    if (!memberNameUsable() || !QFileInfo(memberFolder()).isDir())
        return false;
    const SettingsFile file = userFile();
    return WriteTable(freshTable(), file.path, file.tableName);
}

QString GetGlobalSetting(int n) { return getSetting(globalFile(), n); }
bool SetGlobalSetting(int n, const QString& value) { return setSetting(globalFile(), n, value); }

QString GetUserSetting(int n) { return memberNameUsable() ? getSetting(userFile(), n) : QString(); }
bool SetUserSetting(int n, const QString& value) { return memberNameUsable() && setSetting(userFile(), n, value); }

QStringList GetUserSettings(const QList<int>& numbers)
{
    return memberNameUsable() ? getSettings(userFile(), numbers) : QStringList(numbers.size());
}
