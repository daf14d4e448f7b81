#pragma once
// One member's picture space on the service: the album list (table DirInfo of
// records/<folder>/DirInfo.dat), each album's file list (table FileInfo of
// records/<folder>/<album folder>.dat) and the stored files below
// space/<folder>/<album folder>/, each picture with its thumbnail beside it
// (the picture's name + ".jpg"). Every change gives the album a new stamp,
// which also becomes the member's album-list stamp.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "localservice/State.h"
#include "store/Table.h"

namespace localservice {

namespace DirField {
enum { Name = 0, Folder = 1, FileCount = 2, SizeKB = 3, Created = 4, Memo = 5, Stamp = 6, Count = 7 };
}
namespace FileField {
// Address holds the path below the picture host ("/space/..."); the answers
// put "http://" and the host in front.
enum { Address = 0, Memo = 1, SizeKB = 2, Uploaded = 3, ThumbLength = 4, Flash = 5, Type = 6, Width = 7,
       Height = 8, FileName = 9, Count = 10 };
}

// The answers of a refused upload.
inline const QString kNoAlbumAnswer = QStringLiteral("Error_0002");
inline const QString kBadFileAnswer = QStringLiteral("Error_0003");
inline const QString kSpaceFullAnswer = QStringLiteral("Error_0004");

class PictureStore {
public:
    PictureStore(ServiceState& state, const QStringList& member);

    // The album list; empty when the member has none.
    Table albums() const;
    // The row of the album (name in any letter case), or -1.
    int findAlbum(const Table& albums, const QString& name) const;
    // The album's file list, latest first; empty when it has none.
    Table files(const QString& albumFolder) const;

    struct Stored {
        QString refusal;  // empty when stored
        QString stamp;
        QString folder;
        QString fileName;
    };
    // Stores one upload. Albums of the system ("www…", "dadivir…") are made on
    // their first upload; other albums must exist. With the fixed-name flag "1"
    // the file is stored as fileName + ext, replacing a file of that name.
    Stored store(const QString& album, const QString& fixedName, const QString& fileName, const QString& ext,
                 const QString& memo, const QByteArray& bytes);

    struct Replaced {
        QString refusal;  // empty when replaced
        QString sizeKB;
        QString thumbLength;
        QString width;
        QString height;
        QString stamp;
    };
    // Puts new bytes in place of the album's file that the address names (its
    // path below the picture host, or the whole address): the address, name,
    // memo and upload time stay; the size, thumbnail and measures are new.
    // The bytes must be a picture of the stored file's type, named by `ext`.
    Replaced replace(const QString& album, const QString& address, const QString& ext, const QByteArray& bytes);

    // Makes an album (for the seed and for system albums); returns its row.
    int createAlbum(Table& albums, const QString& name);

    // Deletes files of an album by name (in any letter case): their stored
    // files and thumbnails and their list rows. Nothing is removed when the
    // album is unknown (kNoAlbumAnswer) or a name is not in it
    // (kBadFileAnswer); otherwise `stamp` takes the album's new stamp.
    QString deleteFiles(const QString& album, const QStringList& names, QString& stamp);
    // Stores a file's memo. The album's stamp stays as it was. The same
    // refusals as deleteFiles.
    QString editMemo(const QString& album, const QString& fileName, const QString& memo);

    // One file of a bulk fill. A file without bytes is listed but not stored;
    // a thumbnail is stored only when it has bytes, while the list announces
    // `thumbLength` (the thumbnail's own length when negative).
    struct NewFile {
        QString name;  // with its extension; stored as given
        QString memo;
        QByteArray bytes;
        QByteArray thumb;
        qint64 thumbLength = -1;
        qint64 sizeKB = 1;
        int width = 0;
        int height = 0;
    };
    // Adds the files to an album (made when missing) in their order, the last
    // listed first, with one write of the file list and one new stamp; returns
    // the stamp. For seeds and benchmarks: names are taken as plain names.
    QString addFiles(const QString& album, const QList<NewFile>& newFiles);

private:
    QString recordsDir() const;
    void saveAlbums(const Table& albums) const;
    void saveFiles(const QString& albumFolder, const Table& files) const;
    QString touch(Table& albums, int row, const Table& files);

    ServiceState& m_state;
    QStringList m_member;
};

// The service's thumbnail of a picture: a JPEG that fits in 100 x 100 pixels.
QByteArray MakeThumbnail(const QImage& picture);

// The real path of a stored file for a "/space/..." address path, or "" when
// the path does not name a stored file.
QString StoredFilePath(ServiceState& state, const QString& addressPath);

}  // namespace localservice
