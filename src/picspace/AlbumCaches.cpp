/*
 * Maintains two table files in the user's data folder. StoreAlbumStamp writes the whole in-memory
 * AlbumList to F01.dat; if that fails at any step, it falls back on ForgetAlbumFileList, which
 * takes the album out of F03.dat.
 */
#include "picspace/AlbumCaches.h"

#include <QFile>
#include <QFileInfo>

#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"

namespace {

QString dataFile(const QString& name) { return Paths::resolve(UserDataPath, QStringLiteral("data/") + name); }

}  // namespace

QString AlbumListCachePath(const QString& album)
{
    // The album's name becomes part of a file name, so an unsafe one gets an empty path.
    if (UserDataPath.isEmpty() || !IsSafeCacheName(album))
        return {};
    return dataFile(album + QStringLiteral(".dat"));
}

void ForgetAlbumFileList(const QString& album)
{
    if (UserDataPath.isEmpty())
        return;
    const QString f03 = dataFile(QStringLiteral("F03.dat"));
    if (!QFileInfo(f03).isFile())
        return;
    try {
        Table times = ReadTable(f03, QStringLiteral("DirTime"));
        if (IsNullTable(times))
            return;
        const qsizetype before = times.size();
        // Removes duplicates as well, not just the first match.
        times.removeIf([&](const QStringList& row) { return row.value(0).compare(album, Qt::CaseInsensitive) == 0; });
        // An unchanged size means no row matched, and the file is left unwritten.
        if (times.size() == before)
            return;
        if (times.isEmpty())
            QFile::remove(f03);
        else
            WriteTable(times, f03, QStringLiteral("DirTime"));
    } catch (const FileError&) {
        // A list cache that cannot be rewritten is dropped whole.
        QFile::remove(f03);
    }
}

bool StoreAlbumStamp(const QString& album, const QString& stamp)
{
    int row = -1;
    if (IsStorableStamp(stamp) && !IsNullTable(AlbumList))
        for (int i = 0; i < AlbumList.size() && row < 0; ++i)
            if (AlbumList.at(i).value(0).compare(album, Qt::CaseInsensitive) == 0)
                row = i;
    bool stored = false;
    if (row >= 0 && !UserDataPath.isEmpty()) {
        // The stamp is the seventh cell, index 6; a shorter row is lengthened first.
        if (AlbumList[row].size() <= 6)
            AlbumList[row].resize(7);
        AlbumList[row][6] = stamp;
        try {
            stored = WriteTable(AlbumList, dataFile(QStringLiteral("F01.dat")), QStringLiteral("DirInfo"));
        } catch (const FileError&) {
        }
    }
    // A false result from WriteTable and a FileError both arrive here with stored still false.
    if (!stored)
        ForgetAlbumFileList(album);
    return stored;
}
