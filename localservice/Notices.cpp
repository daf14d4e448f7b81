/*
 * Keeps the system notices in a small table and fills in page addresses when the notices are asked
 * for. Both public functions start from readNotices, which completes an empty or short table in
 * memory; SetSystemNotice alone writes it back.
 */
#include "localservice/Notices.h"

#include <QDir>
#include <QFileInfo>

#include "store/RecordTable.h"

namespace localservice {

namespace {

QString noticesPath(ServiceState& state) { return state.path(QStringLiteral("records/sysinfo.dat")); }

// What each row says when it is switched on without a text of its own.
QString defaultText(int row)
{
    switch (row) {
    case 0: return QStringLiteral("{home}/notice/notice0.html");
    case 1: return QStringLiteral("本软件已停止服务，请您到Velmora官方网站下载新版本。");
    case 2: return QStringLiteral("系统将于今晚23:00至次日1:00进行维护，届时将暂停服务。");
    case 3: return QStringLiteral("{home}/notice/notice3.html");
    default: return QStringLiteral("欢迎使用Velmora软件！您的图片空间已升级。");
    }
}

Table readNotices(ServiceState& state)
{
    Table t = ReadTable(noticesPath(state), QStringLiteral("SysInfo"));
    if (IsNullTable(t))
        t.clear();
    // A stored table of two rows gains rows 2, 3 and 4, inactive and with their default texts.
    while (t.size() < kNoticeRows)
        t.append({QString::number(t.size()), QStringLiteral("0"), defaultText(int(t.size())), QString()});
    return t;
}

}  // namespace

void SetSystemNotice(ServiceState& state, int row, bool active, const QString& text)
{
    // Held from the read to the write, so that two changes cannot overwrite each other.
    // SystemNotices takes no lock itself.
    QMutexLocker lock(&state.mutex());
    Table t = readNotices(state);
    if (row < 0 || row >= t.size())
        return;
    t[row][1] = active ? QStringLiteral("1") : QStringLiteral("0");
    // An empty text brings back the row's default, also when the row is being switched off.
    t[row][2] = text.isEmpty() ? defaultText(row) : text;
    const QString path = noticesPath(state);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!WriteTable(t, path, QStringLiteral("SysInfo")))
        throw FileError(path, QStringLiteral("a notice holds a record marker"));
}

Table SystemNotices(ServiceState& state, const QString& homeUrl)
{
    Table t = readNotices(state);
    // Changes the returned copy; the stored rows keep "{home}" and so fit whichever host is asked.
    for (QStringList& row : t)
        row[2].replace(QStringLiteral("{home}"), homeUrl);
    return t;
}

}  // namespace localservice
