/*
 * Works out which list rows a thumbnail page shows, which paging commands and tips go with it, and
 * where each thumbnail is cached, fetched from and decoded. Rows and pages count from 1, and the
 * paging functions return a first row that RowsOfPage turns back into a page. For thumbnails, the
 * length announced by the album listing decides both whether a cache file may be used and how long
 * a download may be. The one running state is in ThumbnailPageBounds, which serves a single page
 * and is asked once per download, in page order.
 */
#include "picspace/ThumbnailPages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/forms/PictureBound.h"
#include "platform/system/Paths.h"
#include "shell/ShellPages.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

int PageOfRow(int firstRow)
{
    // Division rounded up: row 15 gives 15 / 15 = 1, while row 16 leaves a remainder and gives 1 +
    // 1 = 2.
    return firstRow % kTilesPerPage > 0 ? firstRow / kTilesPerPage + 1 : firstRow / kTilesPerPage;
}

int PageCount(int files) { return files / kTilesPerPage + (files % kTilesPerPage > 0 ? 1 : 0); }

PageRows RowsOfPage(int firstRow, int files)
{
    PageRows r;
    r.page = PageOfRow(firstRow);
    r.pages = PageCount(files);
    // The row passed in may lie anywhere on the page. With 32 files, row 20 gives page 2 with rows
    // 16 to 30, and row 31 gives page 3, where 31 + 15 exceeds 32, so the last row is 32.
    r.first = (r.page - 1) * kTilesPerPage + 1;
    r.last = r.first + kTilesPerPage > files ? files : r.first + kTilesPerPage - 1;
    return r;
}

PageNavigation NavigationOf(int page, int pages)
{
    PageNavigation n;
    if (pages < 2)
        return n;
    n = {true, true, true, true, true};
    // At least two pages exist here, so the first page is never also the last and one of the two
    // pairs always stays on.
    if (page == 1)
        n.top = n.up = false;
    else if (page == pages)
        n.down = n.end = false;
    return n;
}

int FirstRowOfFirstPage() { return 1; }
// Page 3 gives (3 - 2) * 15 + 1 = 16. Page 1 would give -14, so this is for page 2 onwards;
// NavigationOf hides the command on page 1.
int FirstRowOfPreviousPage(int page) { return (page - 2) * kTilesPerPage + 1; }
int FirstRowOfNextPage(int page) { return page * kTilesPerPage + 1; }
// The 1 taken off first keeps a full last page: 30 files give 15 * (29 / 15) + 1 = 16, where 30 /
// 15 would lead to row 31, past the end.
int FirstRowOfLastPage(int files) { return files < 1 ? 1 : kTilesPerPage * ((files - 1) / kTilesPerPage) + 1; }

std::optional<int> FirstRowOfEnteredPage(const QString& entry, int pages)
{
    const QString text = entry.trimmed();
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    const double entered = Numbers::val(text);
    // Compared before any rounding, so that no entry can overflow.
    if (!(entered >= 0.5 && entered <= pages + 0.5))
        return std::nullopt;
    // The 1 is subtracted before rounding, which decides where halves go: 1.5 becomes 0.5, then 0,
    // so page 1, while 2.5 becomes 1.5, then 2, so page 3.
    const int page = int(Numbers::roundHalfEven(entered - 1)) + 1;
    // Still needed after the range test: with 2 pages, an entry of 2.5 passes that test but rounds
    // to page 3.
    if (page < 1 || page > pages)
        return std::nullopt;
    return (page - 1) * kTilesPerPage + 1;
}

const ManagerTip& ChooseAlbumTip()
{
    // Each tip is a static object built on first use, so the pointers TipsOfPage returns stay
    // valid after the call.
    static const ManagerTip tip{43, 1, 2340, 1875, QStringLiteral("提示：请您先在左边选择一个需要管理的相册。")};
    return tip;
}

const ManagerTip& DeleteTip()
{
    static const ManagerTip tip{
        44, 2, 8160, 1875,
        QStringLiteral("提示：您若想删除图片文件，可先选择要删除的文件(用鼠标点图片左下角的小方框[打勾])，"
                       "然后再点击此处的“删除选定的文件”按钮。")};
    return tip;
}

const ManagerTip& ManyPagesTip()
{
    static const ManagerTip tip{
        45, 2, 2040, 1875,
        QStringLiteral("提示：当前文件夹的文件较多，将分成多页来显示(每页最多显示15个)，您可点击此处的“下一页”"
                       "查看更多的图片。注：图片是按上传的时间排序，最后上传的排在最前面。")};
    return tip;
}

const ManagerTip& InsertTip()
{
    static const ManagerTip tip{
        46, 0, 510, 2145,
        QStringLiteral("提示：您只需要点击图片下方的“插入”按钮便可完成把图片插入或导入到相关编辑界面的操作。")};
    return tip;
}

QList<const ManagerTip*> TipsOfPage(int pages, bool pageDownShown, bool pickMode,
                                    const std::function<QString(int)>& setting)
{
    // Anything but "1" leaves a tip on, including a setting that is still empty.
    auto on = [&](const ManagerTip& t) { return setting(t.setting) != QLatin1String("1"); };
    QList<const ManagerTip*> tips;
    // The text points at the next-page command, so the tip is left out where that command is not
    // shown.
    if (pages > 1 && pageDownShown && on(ManyPagesTip()))
        tips << &ManyPagesTip();
    if (on(DeleteTip()))
        tips << &DeleteTip();
    if (pickMode && on(InsertTip()))
        tips << &InsertTip();
    return tips;
}

QString AdvertWeekFolder(const QDate& today)
{
    // The year is padded to two digits but the week is not: week 9 of 2011 gives "119".
    return QString::number(today.year() % 100).rightJustified(2, QLatin1Char('0')) +
           QString::number(GetWeekOfYear(today));
}

QString ManagerAdvertUrl(const QDate& today)
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop2/") +
           AdvertWeekFolder(today) + QStringLiteral("/picmanage.html") + PageKeys();
}

QString AlbumCacheFolder(const QString& userDataPath, const QString& album)
{
    if (userDataPath.isEmpty() || !IsSafeCacheName(album))
        return {};
    return Paths::resolve(userDataPath, QStringLiteral("UpLoadPicture/") + album);
}

QString ThumbnailCachePath(const QString& userDataPath, const QString& album, const QString& fileName)
{
    // A refused album gives an empty folder, which ThumbnailCacheFile turns into an empty path, so
    // one test by the caller covers both.
    return ThumbnailCacheFile(AlbumCacheFolder(userDataPath, album), fileName);
}

QString ThumbnailCacheFile(const QString& folder, const QString& fileName)
{
    const QString name = fileName.left(fileName.size() - 4).toLower() + QStringLiteral(".dat");
    // A name of four characters or fewer would leave nothing before the extension. "Photo.JPG"
    // passes and is kept as "photo.dat".
    if (folder.isEmpty() || fileName.size() <= 4 || !IsSafeCacheName(name))
        return {};
    return folder + QLatin1Char('/') + name;
}

QString ThumbnailUrl(const QString& address, const QString& fileName)
{
    // Only the length of the row's name is used to cut the address, so its last part must be
    // equally long: "x/A.JPG" with "a.jpg" gives "x/a.jpg.jpg".
    return address.left(address.size() - fileName.size()) + fileName + QStringLiteral(".jpg");
}

namespace {

bool lengthAnnounced(qint64 length, const QString& announcedLength)
{
    return Numbers::isNumeric(announcedLength) && double(length) == Numbers::val(announcedLength);
}

}  // namespace

qint64 ThumbnailDownloadBound(const QString& announcedLength)
{
    if (!Numbers::isNumeric(announcedLength))
        return kMostThumbnailBytes;
    const double announced = Numbers::val(announcedLength);
    // Only a whole length can be a file's; anything else announces none.
    const bool whole = announced >= 1 && announced <= double(kMostThumbnailPageBytes) && announced == std::floor(announced);
    // The conversion cannot overflow, because a whole length lies between 1 and 983040. Zero, a
    // fraction or a larger number falls back to 65536.
    return whole ? qint64(announced) : kMostThumbnailBytes;
}

qint64 ThumbnailPageBounds::next(const QString& announcedLength)
{
    qint64 bound = ThumbnailDownloadBound(announcedLength);
    // Only bounds above 65536 depend on what is left. Of two thumbnails announced at 500000, the
    // first leaves 483040, so the second is cut to 65536 and leaves 417504.
    if (bound > kMostThumbnailBytes && bound > m_left)
        bound = kMostThumbnailBytes;
    m_left = std::max<qint64>(0, m_left - bound);
    return bound;
}

bool ThumbnailCacheUsable(const QString& path, const QString& announcedLength)
{
    if (path.isEmpty())
        return false;
    if (!Numbers::isNumeric(announcedLength))
        return false;
    const QFileInfo info(path);
    // Only the length is compared; the content is not read, so a file of the right length with
    // other bytes also passes.
    return info.isFile() && lengthAnnounced(info.size(), announcedLength);
}

std::optional<QByteArray> ReadUsableThumbnail(const QString& path, const QString& announcedLength)
{
    if (path.isEmpty() || !Numbers::isNumeric(announcedLength))
        return std::nullopt;
    QFile file(path);
    // A folder does not open; a pipe or device would never end.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.isSequential())
        return std::nullopt;
    const qint64 length = file.size();
    if (!lengthAnnounced(length, announcedLength))
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    // A short read means the file changed or failed after it was measured; the rest of the buffer
    // would be uninitialised, so nothing is returned.
    if (file.read(bytes.data(), length) != length)
        return std::nullopt;
    return bytes;
}

QImage DecodeThumbnail(const QByteArray& bytes)
{
    // Whatever the file announces, the picture decoded stays within the bound.
    const auto decode = [&](const QByteArray& format) {
        // Each attempt gets its own buffer and reader, so the second starts at the first byte
        // again and not where the JPEG attempt stopped.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        return ReadBoundedPicture(reader);
    };
    // These three bytes open a JPEG file. If decoding it as one fails, the bytes still get the
    // general attempt below.
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        QImage image = decode("JPEG");
        if (!image.isNull())
            return image;
    }
    // An empty format lets QImageReader recognise the type from the content.
    return decode({});
}

QImage LoadThumbnail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return {};
    return DecodeThumbnail(file.readAll());
}
