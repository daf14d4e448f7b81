/*
 * Stores a member's pictures: the files and their thumbnails under "space/", and the tables that
 * list them under "records/". DirInfo has one row per album, and each album has a FileInfo table
 * named after its folder. The methods find the album, change its files and its table, and, where
 * sizes change, end in touch, which brings the album's row and the member's row up to date with a
 * new stamp. Refusals come back as answer texts, while failures on disk are thrown as FileError.
 */
#include "localservice/PictureStore.h"

#include "platform/system/Paths.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUrl>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

#include "localservice/Members.h"
#include "platform/system/Paths.h"
#include "store/RecordTable.h"

namespace localservice {

namespace {

// Lower case and with the dot, so an extension is folded before it is looked up; ".jpeg" is not
// among them.
const QStringList kExtensions = {QStringLiteral(".jpg"), QStringLiteral(".gif"), QStringLiteral(".png"),
                                 QStringLiteral(".bmp"), QStringLiteral(".swf")};
constexpr int kThumbSide = 100;

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Albums with these beginnings are created by the first upload into them; store refuses an upload
// to any other album that does not exist.
bool isSystemAlbum(const QString& name)
{
    const QString n = name.toLower();
    return n.startsWith(QLatin1String("www")) || n.startsWith(QLatin1String("dadivir"));
}

}  // namespace

// On white where the picture is transparent.
QByteArray MakeThumbnail(const QImage& picture)
{
    QImage small = picture;
    // The longer side is brought down to 100: 400x300 becomes 100x75 and 300x400 becomes 75x100. A
    // picture with both sides at most 100 keeps its size.
    if (small.width() >= small.height() && small.width() > kThumbSide)
        small = small.scaledToWidth(kThumbSide, Qt::SmoothTransformation);
    else if (small.height() > kThumbSide)
        small = small.scaledToHeight(kThumbSide, Qt::SmoothTransformation);
    // JPEG has no transparency, so the picture is painted over white. The fill is needed because a
    // new QImage starts with undefined pixels.
    QImage flat(small.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter p(&flat);
        p.drawImage(0, 0, small);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "JPG", 85);
    return bytes;
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too, so a full disk is reported and not taken for success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw FileError(path, f.errorString());
}

void writeTable(const Table& table, const QString& path, const QString& name)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A table without rows is kept as no file at all, so removing an album's last picture also
    // removes its list.
    if (table.isEmpty()) {
        QFile::remove(path);
        return;
    }
    // Comes before WriteTable, so a value with a marker is refused while the old file is still
    // whole.
    RequireWholeValues(table, path);
    if (!WriteTable(table, path, name))
        throw FileError(path, QStringLiteral("a value holds a record marker"));
}

Table readTable(const QString& path, const QString& name)
{
    const Table t = ReadTable(path, name);
    return IsNullTable(t) ? Table() : t;
}

}  // namespace

// The member's row is held as a copy. touch changes that copy and writes the whole row back, so a
// change made to the stored row elsewhere while this object lives would be overwritten.
PictureStore::PictureStore(ServiceState& state, const QStringList& member) : m_state(state), m_member(member) {}

QString PictureStore::recordsDir() const
{
    return m_state.path(QStringLiteral("records/") + m_member.value(MemberField::PictureFolder));
}

Table PictureStore::albums() const { return readTable(recordsDir() + QStringLiteral("/DirInfo.dat"), QStringLiteral("DirInfo")); }

int PictureStore::findAlbum(const Table& albums, const QString& name) const
{
    for (int i = 0; i < albums.size(); ++i)
        if (albums.at(i).value(DirField::Name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Callers tell a missing album by -1 and must check it before they use the index.
    return -1;
}

Table PictureStore::files(const QString& albumFolder) const
{
    // The list is named by the album's folder, such as "d3.dat", and not by the album's name, so
    // the name never has to be fit for a path.
    return readTable(recordsDir() + QLatin1Char('/') + albumFolder + QStringLiteral(".dat"), QStringLiteral("FileInfo"));
}

void PictureStore::saveAlbums(const Table& albums) const
{
    writeTable(albums, recordsDir() + QStringLiteral("/DirInfo.dat"), QStringLiteral("DirInfo"));
}

void PictureStore::saveFiles(const QString& albumFolder, const Table& files) const
{
    writeTable(files, recordsDir() + QLatin1Char('/') + albumFolder + QStringLiteral(".dat"), QStringLiteral("FileInfo"));
}

int PictureStore::createAlbum(Table& albums, const QString& name)
{
    // One more than the highest number in use, so that two albums never share a folder: "d1" and
    // "d3" give "d4". A folder without a number after its first letter counts as 0.
    int next = 1;
    for (const QStringList& row : albums)
        next = qMax(next, row.value(DirField::Folder).mid(1).toInt() + 1);
    QStringList row(DirField::Count, QString());
    row[DirField::Name] = name;
    row[DirField::Folder] = QStringLiteral("d") + QString::number(next);
    row[DirField::FileCount] = QStringLiteral("0");
    row[DirField::SizeKB] = QStringLiteral("0");
    row[DirField::Created] = now();
    row[DirField::Stamp] = m_state.newStamp();
    albums.append(row);
    // Saved at once, so the new album stays even when the upload that asked for it fails
    // afterwards.
    saveAlbums(albums);
    // The new row was appended, so its index is the last one.
    return int(albums.size() - 1);
}

QString PictureStore::touch(Table& albums, int row, const Table& files)
{
    // Counted afresh from the rows instead of adjusted by a difference, so the album's figures
    // agree with its list after each change. The caller must pass the complete list, not just the
    // changed rows.
    qint64 albumKB = 0;
    for (const QStringList& f : files)
        albumKB += f.value(FileField::SizeKB).toLongLong();
    // One stamp goes into both the album's row and the member's AlbumStamp, so the two match after
    // a change.
    const QString stamp = m_state.newStamp();
    QStringList& album = albums[row];
    album[DirField::FileCount] = QString::number(files.size());
    album[DirField::SizeKB] = QString::number(albumKB);
    album[DirField::Stamp] = stamp;
    saveAlbums(albums);

    // The member's total is the sum over the album rows, the changed one included: albums of 120
    // and 30 KB give 150. This is the figure that store and replace hold against the limit.
    qint64 usedKB = 0;
    for (const QStringList& a : albums)
        usedKB += a.value(DirField::SizeKB).toLongLong();
    m_member[MemberField::AlbumStamp] = stamp;
    m_member[MemberField::SpaceUsedKB] = QString::number(usedKB);
    UpdateMember(m_state, m_member);
    return stamp;
}

namespace {

// A fixed name the member's program chooses, such as a goods area's
// "shopb女装20": letters of any script, digits, "_" and "-", so no separator,
// ".." or control character reaches the path; with its extension and the
// thumbnail's ".jpg" it must still fit one file-system name.
bool isFixedPictureName(const QString& name, const QString& extension)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            return false;
    // Counted in UTF-8 bytes, not characters: "shopb女装20" takes 5 + 6 + 2 = 13, and ".jpg" twice
    // makes 21. With a four-character extension, 247 bytes remain for the name.
    return (name + extension + QStringLiteral(".jpg")).toUtf8().size() <= 255;
}

}  // namespace

PictureStore::Stored PictureStore::store(const QString& album, const QString& fixedName, const QString& fileName,
                                         const QString& ext, const QString& memo, const QByteArray& bytes)
{
    Stored out;
    const QString extension = ext.toLower();
    const bool flash = extension == QLatin1String(".swf");
    // Filled by the check below for everything but Flash, whose bytes are stored undecoded and
    // whose width and height are recorded as 0.
    QImage picture;
    // A memo that would come back split in the file list is refused before
    // the picture takes space.
    if (!kExtensions.contains(extension) || bytes.isEmpty() || !ComesBackWhole({memo})
        || (!flash && !picture.loadFromData(bytes))) {
        out.refusal = kBadFileAnswer;
        return out;
    }
    // Rounded up to whole KB: 1 byte and 1024 bytes both count as 1, 1025 bytes as 2.
    const qint64 sizeKB = (bytes.size() + 1023) / 1024;
    // Filling the space exactly is allowed: with 990 of 1000 KB used, a picture of 10 KB goes in
    // and one of 11 KB is refused.
    if (m_member.value(MemberField::SpaceUsedKB).toLongLong() + sizeKB > m_member.value(MemberField::SpaceLimitKB).toLongLong()) {
        out.refusal = kSpaceFullAnswer;
        return out;
    }
    // Looked up after the checks of content and space, so a picture refused by those does not
    // leave a new album behind.
    Table albumList = albums();
    int row = findAlbum(albumList, album);
    if (row < 0) {
        if (!isSystemAlbum(album)) {
            out.refusal = kNoAlbumAnswer;
            return out;
        }
        row = createAlbum(albumList, album);
    }
    const QString folder = albumList.at(row).value(DirField::Folder);
    const QString spaceDir = QStringLiteral("space/") + m_member.value(MemberField::PictureFolder) + QLatin1Char('/') + folder;

    QString name;
    // "1" asks for the caller's own name, so uploading it again overwrites the same address.
    // Otherwise the name is made from the time.
    if (fixedName == QLatin1String("1")) {
        if (!isFixedPictureName(fileName, extension)) {
            out.refusal = kBadFileAnswer;
            return out;
        }
        name = fileName + extension;
    } else {
        const QString base = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        name = base + extension;
        // Two uploads can fall into the same millisecond; the later one then gets "_1", "_2" and
        // so on before its extension.
        for (int n = 1; QFile::exists(m_state.path(spaceDir + QLatin1Char('/') + name)); ++n)
            name = base + QLatin1Char('_') + QString::number(n) + extension;
    }

    // A picture without its row would be invisible yet take space, and each
    // retry would leave another: a new file goes again on a failure.
    const QString stored = m_state.path(spaceDir + QLatin1Char('/') + name);
    // Has to be asked before the write, after which the file exists in either case.
    const bool replacing = QFile::exists(stored);
    Table list;
    try {
        writeFile(stored, bytes);
        // Stays empty for Flash, which gets no ".jpg" beside it and a ThumbLength of 0.
        QByteArray thumb;
        if (!flash) {
            thumb = MakeThumbnail(picture);
            writeFile(stored + QStringLiteral(".jpg"), thumb);
        }

        list = files(folder);
        // Drops the older row of a name that is uploaded again, so the file is listed once and
        // moves to the front.
        list.removeIf([&](const QStringList& f) { return f.value(FileField::FileName).compare(name, Qt::CaseInsensitive) == 0; });
        QStringList file(FileField::Count, QString());
        // Four parts with a leading slash, such as "/space/F/d1/a.jpg": the form StoredFilePath
        // takes apart again and replace compares with.
        file[FileField::Address] = QLatin1Char('/') + spaceDir + QLatin1Char('/') + name;
        file[FileField::Memo] = memo;
        file[FileField::SizeKB] = QString::number(sizeKB);
        file[FileField::Uploaded] = now();
        file[FileField::ThumbLength] = QString::number(thumb.size());
        file[FileField::Flash] = flash ? QStringLiteral("1") : QStringLiteral("0");
        file[FileField::Type] = extension.mid(1);
        file[FileField::Width] = QString::number(flash ? 0 : picture.width());
        file[FileField::Height] = QString::number(flash ? 0 : picture.height());
        file[FileField::FileName] = name;
        // The list runs from newest to oldest; addFiles keeps the same order.
        list.prepend(file);
        saveFiles(folder, list);
    } catch (const FileError&) {
        // A replaced file stays, because the row from its earlier upload still names it.
        if (!replacing) {
            QFile::remove(stored);
            QFile::remove(stored + QStringLiteral(".jpg"));
        }
        throw;
    }

    // Outside the try on purpose of order: by now the saved list names the file, so a failure here
    // must not remove it.
    out.stamp = touch(albumList, row, list);
    out.folder = folder;
    out.fileName = name;
    return out;
}

QString PictureStore::deleteFiles(const QString& album, const QStringList& names, QString& stamp)
{
    Table albumList = albums();
    const int row = findAlbum(albumList, album);
    if (row < 0)
        return kNoAlbumAnswer;
    const QString folder = albumList.at(row).value(DirField::Folder);
    Table list = files(folder);
    // Searches the list as it is at the moment of the call, so it also sees the rows removed by
    // the loop below.
    auto indexOf = [&](const QString& name) {
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).value(FileField::FileName).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // The names are all checked before the first removal, so one unknown name leaves the whole
    // album untouched.
    for (const QString& name : names)
        if (indexOf(name) < 0)
            return kBadFileAnswer;
    const QString spaceDir = QStringLiteral("space/") + m_member.value(MemberField::PictureFolder) + QLatin1Char('/') + folder;
    for (const QString& name : names) {
        const int i = indexOf(name);
        if (i < 0)
            continue;  // named twice
        // The name is taken from the row, not from the request, which may differ in letter case
        // and would then miss the file on a case-sensitive disk.
        const QString stored = list.at(i).value(FileField::FileName);
        // A stored name that fails the check is not made into a path, but its row is removed all
        // the same.
        if (Paths::isPlainName(stored)) {
            QFile::remove(m_state.path(spaceDir + QLatin1Char('/') + stored));
            QFile::remove(m_state.path(spaceDir + QLatin1Char('/') + stored + QStringLiteral(".jpg")));
        }
        list.removeAt(i);
    }
    saveFiles(folder, list);
    // The stamp is set on success alone; an empty return value means that the files were deleted.
    stamp = touch(albumList, row, list);
    return {};
}

QString PictureStore::editMemo(const QString& album, const QString& fileName, const QString& memo)
{
    // Refused before anything is read, since a memo with a marker would split its row when the
    // list comes back.
    if (!ComesBackWhole({memo}))
        return kBadFileAnswer;
    const Table albumList = albums();
    const int row = findAlbum(albumList, album);
    if (row < 0)
        return kNoAlbumAnswer;
    const QString folder = albumList.at(row).value(DirField::Folder);
    Table list = files(folder);
    for (QStringList& f : list)
        if (f.value(FileField::FileName).compare(fileName, Qt::CaseInsensitive) == 0) {
            f[FileField::Memo] = memo;
            saveFiles(folder, list);
            // An empty text means success here, as in deleteFiles.
            return {};
        }
    return kBadFileAnswer;
}

PictureStore::Replaced PictureStore::replace(const QString& album, const QString& address, const QString& ext,
                                             const QByteArray& bytes)
{
    Replaced out;
    Table albumList = albums();
    const int row = findAlbum(albumList, album);
    if (row < 0) {
        out.refusal = kNoAlbumAnswer;
        return out;
    }
    const QString folder = albumList.at(row).value(DirField::Folder);
    Table list = files(folder);
    // The address may come whole ("http://<host>/space/...") or as its path.
    const QString path = address.contains(QLatin1String("://")) ? QUrl(address).path() : address;
    qsizetype at = -1;
    // An empty path is not searched for, as it would match a row that has no address. The
    // comparison is exact, letter case included.
    for (qsizetype i = 0; i < list.size() && !path.isEmpty(); ++i)
        if (list.at(i).value(FileField::Address) == path) {
            at = i;
            break;
        }
    // Empty when no row has the address or when its file is gone from the disk; both get the same
    // answer as a missing album.
    const QString stored = at < 0 ? QString() : StoredFilePath(m_state, path);
    if (stored.isEmpty()) {
        out.refusal = kNoAlbumAnswer;
        return out;
    }

    // The new bytes must be of the stored file's own type, or the address
    // would name a file of another kind.
    const QString type = QFileInfo(stored).suffix().toLower();
    const bool flash = type == QLatin1String("swf");
    QImage picture;
    // The given extension carries a dot and the suffix does not: a stored "a.png" takes ".png" or
    // ".PNG", but not ".jpg".
    bool fits = !bytes.isEmpty() && ext.toLower() == QLatin1Char('.') + type;
    if (fits && flash) {
        // The three signatures a Flash file can begin with: uncompressed, zlib and LZMA. Nothing
        // beyond them is examined.
        fits = bytes.startsWith("FWS") || bytes.startsWith("CWS") || bytes.startsWith("ZWS");
    } else if (fits) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format();
        // Qt calls the format "jpeg" where the stored files say "jpg", hence the table.
        static const QHash<QString, QByteArray> formats = {{QStringLiteral("jpg"), "jpeg"},
                                                           {QStringLiteral("gif"), "gif"},
                                                           {QStringLiteral("png"), "png"},
                                                           {QStringLiteral("bmp"), "bmp"}};
        // The format found in the bytes must match the suffix, so a PNG sent as ".jpg" is refused.
        // The picture is then decoded in full, since its size and thumbnail are needed below.
        fits = format == formats.value(type) && reader.read(&picture);
    }
    if (!fits) {
        out.refusal = kBadFileAnswer;
        return out;
    }
    const qint64 sizeKB = (bytes.size() + 1023) / 1024;
    const qint64 oldKB = list.at(at).value(FileField::SizeKB).toLongLong();
    // The old file's size is taken off first: with 500 KB used and a limit of 520, replacing 40 KB
    // by 60 KB gives exactly 520 and is accepted.
    if (m_member.value(MemberField::SpaceUsedKB).toLongLong() - oldKB + sizeKB >
        m_member.value(MemberField::SpaceLimitKB).toLongLong()) {
        out.refusal = kSpaceFullAnswer;
        return out;
    }

    // Written over the same path, so the address, file name and memo in the row remain valid.
    writeFile(stored, bytes);
    QByteArray thumb;
    if (!flash) {
        thumb = MakeThumbnail(picture);
        writeFile(stored + QStringLiteral(".jpg"), thumb);
    }
    QStringList& file = list[at];
    // A row read from disk may be shorter than the current layout, and indexing past its end is
    // not allowed.
    if (file.size() < FileField::Count)
        file.resize(FileField::Count);
    file[FileField::SizeKB] = QString::number(sizeKB);
    file[FileField::ThumbLength] = QString::number(thumb.size());
    file[FileField::Width] = QString::number(flash ? 0 : picture.width());
    file[FileField::Height] = QString::number(flash ? 0 : picture.height());
    saveFiles(folder, list);

    out.sizeKB = file[FileField::SizeKB];
    out.thumbLength = file[FileField::ThumbLength];
    out.width = file[FileField::Width];
    out.height = file[FileField::Height];
    // Comes after saveFiles and gets the whole list, so the totals include the new size.
    out.stamp = touch(albumList, row, list);
    return out;
}

QString PictureStore::addFiles(const QString& album, const QList<NewFile>& newFiles)
{
    Table albumList = albums();
    int row = findAlbum(albumList, album);
    // Unlike store, this creates whatever album is missing. Names, types and the space limit are
    // taken as given, so the caller must have settled them.
    if (row < 0)
        row = createAlbum(albumList, album);
    const QString folder = albumList.at(row).value(DirField::Folder);
    const QString spaceDir = QStringLiteral("space/") + m_member.value(MemberField::PictureFolder) + QLatin1Char('/') + folder;
    Table list = files(folder);
    // Gathered apart from the existing rows, so that the list is saved once and one stamp covers
    // the whole batch.
    Table added;
    added.reserve(newFiles.size());
    const QString when = now();
    for (const NewFile& f : newFiles) {
        const bool flash = f.name.right(4).compare(QLatin1String(".swf"), Qt::CaseInsensitive) == 0;
        // A file without bytes gets just its row, with the sizes the caller gives for it.
        if (!f.bytes.isEmpty())
            writeFile(m_state.path(spaceDir + QLatin1Char('/') + f.name), f.bytes);
        if (!f.thumb.isEmpty())
            writeFile(m_state.path(spaceDir + QLatin1Char('/') + f.name + QStringLiteral(".jpg")), f.thumb);
        QStringList file(FileField::Count, QString());
        file[FileField::Address] = QLatin1Char('/') + spaceDir + QLatin1Char('/') + f.name;
        file[FileField::Memo] = f.memo;
        file[FileField::SizeKB] = QString::number(f.sizeKB);
        file[FileField::Uploaded] = when;
        // A negative thumbLength means that the length is that of the thumbnail passed in;
        // otherwise the given number is recorded, even if no thumbnail came.
        file[FileField::ThumbLength] = QString::number(f.thumbLength < 0 ? f.thumb.size() : f.thumbLength);
        file[FileField::Flash] = flash ? QStringLiteral("1") : QStringLiteral("0");
        file[FileField::Type] = QFileInfo(f.name).suffix().toLower();
        file[FileField::Width] = QString::number(f.width);
        file[FileField::Height] = QString::number(f.height);
        file[FileField::FileName] = f.name;
        added.append(file);
    }
    // Puts the last file first, as storing them one by one would: a and b added to a list holding
    // x give b, a, x.
    std::reverse(added.begin(), added.end());
    added.append(list);
    saveFiles(folder, added);
    return touch(albumList, row, added);
}

QString StoredFilePath(ServiceState& state, const QString& addressPath)
{
    // "/space/F/d1/a.png" splits into "space", "F", "d1" and "a.png". Empty parts are skipped, so
    // doubled slashes do not matter, but any other number of parts is refused.
    const QStringList parts = addressPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 4 || parts.at(0) != QLatin1String("space"))
        return {};
    // Each part must be a plain name before it is joined into a path on disk.
    for (const QString& p : parts)
        if (!Paths::isPlainName(p))
            return {};
    const QString path = state.path(parts.join(QLatin1Char('/')));
    // Only an existing file gives a path, so callers can take an empty result for "not there". A
    // thumbnail, "a.png.jpg", is found in the same way as its picture.
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace localservice
