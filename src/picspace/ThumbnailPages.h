#pragma once
// The arithmetic of the manager's thumbnail pages, its one-time tips, its
// advert address and where a tile's thumbnail comes from: everything the
// window decides without a widget. Rows are the list grid's rows, from 1.
#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

inline constexpr int kTilesPerPage = 15;

// The page that holds a first row (firstRow >= 1), and the number of pages of
// n files. Plain int throughout: an album of any size pages correctly.
int PageOfRow(int firstRow);
int PageCount(int files);

// The rows a page shows: from its first row to at most its 15th, never past
// the last file; empty (last < first) for a page beyond the files.
struct PageRows {
    int page = 1;
    int pages = 0;
    int first = 1;
    int last = 0;
};
PageRows RowsOfPage(int firstRow, int files);

// Which navigation commands a page shows. `others` stands for "转到第 页", the
// page list and its button, which show together.
struct PageNavigation {
    bool top = false, up = false, down = false, end = false, others = false;
    bool operator==(const PageNavigation&) const = default;
};
PageNavigation NavigationOf(int page, int pages);

// The first rows the paging commands hand to the page display, for the page
// shown and n files.
int FirstRowOfFirstPage();
int FirstRowOfPreviousPage(int page);
int FirstRowOfNextPage(int page);
int FirstRowOfLastPage(int files);
// "确定" beside the page list: the first row of the page entered, or nothing
// for an entry that is not a whole number from 1 to the page count (a number
// with a fraction is rounded half to even first, as the list's text may be
// typed).
std::optional<int> FirstRowOfEnteredPage(const QString& entry, int pages);

// The manager's tips: the member settings that switch each off, their texts
// and the panels and places (twips) they show in.
struct ManagerTip {
    int setting;
    int panel;
    int left;
    int top;
    QString text;
};
const ManagerTip& ChooseAlbumTip();   // 43, on opening
const ManagerTip& DeleteTip();        // 44
const ManagerTip& ManyPagesTip();     // 45
const ManagerTip& InsertTip();        // 46, pick modes

// The tips a page shows, in the order they are shown: the many-pages tip, then
// the delete tip in the same panel over it, then the insert tip. `setting`
// reads a member setting; a tip is left out when its setting is "1".
QList<const ManagerTip*> TipsOfPage(int pages, bool pageDownShown, bool pickMode,
                                    const std::function<QString(int)>& setting);

// "http://" + advert host + "/shop2/" + yy + week + "/picmanage.html?k1=" +
// member key + "&k2=" + host prefix + "&k3=" + version.
QString ManagerAdvertUrl(const QDate& today);
// The week folder alone: 25 May 2011 gives "1122".
QString AdvertWeekFolder(const QDate& today);

// Where a list row's thumbnail is kept: the album's folder below the member's
// "UpLoadPicture" folder (found without regard to case), and the file name
// without its four-character extension, lower-cased, + ".dat". Empty when the
// album or the file name cannot be a file name there.
QString ThumbnailCachePath(const QString& userDataPath, const QString& album, const QString& fileName);
// The same inside an album folder found already (AlbumCacheFolder).
QString ThumbnailCacheFile(const QString& albumFolder, const QString& fileName);
// The folder of an album's thumbnails and previews; empty for an album whose
// name cannot be a folder name.
QString AlbumCacheFolder(const QString& userDataPath, const QString& album);
// The thumbnail address: the address with its trailing file name replaced by
// the file name of the row, then ".jpg".
QString ThumbnailUrl(const QString& address, const QString& fileName);
// The longest a thumbnail is taken to be when the album listing gives no
// length: the service's are JPEGs of at most 100 x 100 pixels, mostly a few
// kilobytes, so this leaves room many times over.
inline constexpr qint64 kMostThumbnailBytes = 64 * 1024;
// The most a page's thumbnails take together: as many as fit on a page of
// that length each. With the bound of each download it is what keeps a
// page's wait on a slow service to minutes (see Http::Timeouts).
inline constexpr qint64 kMostThumbnailPageBytes = kTilesPerPage * kMostThumbnailBytes;
// The longest answer a thumbnail's download accepts: the length the album
// listing gives it (a thumbnail with metadata may be longer than
// kMostThumbnailBytes), up to kMostThumbnailPageBytes; kMostThumbnailBytes
// when it gives none, or more.
qint64 ThumbnailDownloadBound(const QString& announcedLength);
// The bounds of one page's downloads, in page order: each as above, but one
// longer than kMostThumbnailBytes only while the page's bounds together stay
// within kMostThumbnailPageBytes (kMostThumbnailBytes otherwise), so that a
// listing cannot make a page wait longer than a page of thumbnails of that
// length would.
class ThumbnailPageBounds {
public:
    qint64 next(const QString& announcedLength);

private:
    qint64 m_left = kMostThumbnailPageBytes;
};
// True when the cache file exists and its length equals the announced length
// (a whole decimal number).
bool ThumbnailCacheUsable(const QString& path, const QString& announcedLength);
// The cache file's bytes when it is usable as above (the length is checked on
// the file opened, so the bytes read are the bytes checked); nothing else.
std::optional<QByteArray> ReadUsableThumbnail(const QString& path, const QString& announcedLength);
// A thumbnail's picture from its bytes. The service sends JPEG, which is
// decoded as such at once; other bytes are recognised by their content.
QImage DecodeThumbnail(const QByteArray& bytes);
// The same from a file; a null picture when it cannot be read.
QImage LoadThumbnail(const QString& path);
