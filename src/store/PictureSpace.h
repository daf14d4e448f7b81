#pragma once
// The client side of the member's picture space: the album list and the file
// list of one album, each cached in the member's data folder and fetched again
// only when a stamp says the cache is out of date, and the uploads of one
// picture. Every caller that changes an album applies the album-stamp rule
// with the stamp the service answered.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "store/ServiceCall.h"
#include "store/Table.h"

// Table DirInfo, one row per album: field 0 the name, field 6 the album's stamp.
// Empty before the first load; the "null" table when the member has no album.
extern Table AlbumList;
// Table FileInfo of the album loaded last.
extern Table AlbumFiles;
// The album-list flag, "0" when the program starts and "1" once the album list
// has been fetched from the service. Kept here, below the windows; the main
// window's hidden label labDownDirFlag shows this value and follows every
// change of it.
QString DownDirFlag();
void SetDownDirFlag(const QString& value);

// Tells whoever shows the flag that it changed.
class DownDirFlagNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed(const QString& value);
};
DownDirFlagNotifier& DownDirFlagChanges();

// Back to the state at start-up (tests call this between cases).
void ResetPictureSpace();

// True when the album list was fetched from the service; false when it came
// from the cache or the fetch failed (failures are reported here).
bool RefreshAlbumInfo();
// True when the album's file list was fetched from the service. An album that
// is not in AlbumList gives false without a call or a message.
bool RefreshAlbumFiles(const QString& album);

// What the service holds now, read without touching the caches or telling
// the member anything, for finding out whether a change whose answer was
// lost was made: the album's file list (table FileInfo: field 1 the memo,
// field 9 the file's name) and the album's stamp (field 6 of its row of
// DirInfo, found by its name in any letter case). Nothing when the service
// gave no list.
std::optional<Table> ReadAlbumFiles(const QString& album);
std::optional<QString> ReadAlbumStamp(const QString& album);

// What sending a picture again does while an earlier upload of it may still
// land: the service names each new file itself, so a second copy is stored
// (AddsCopy); a replacement keeps the file's name, so the late landing would
// put the earlier picture back over the later one (IsOverwritten); a name
// the caller gives may be the same next time or a new one (Either).
enum class UploadRetry { AddsCopy, IsOverwritten, Either };

// What the upload roads answer for an upload whose answer was lost: the
// service may have stored the picture, or may still store it until a late
// landing can no longer come (Http::kLateLandingMs after the program gave
// up), and sending it again before then is not safe (`retry`). It is neither
// a success nor a failure. The text is what the member is told, in place of
// the road's failure; it names the time of day (`landsUntil`, "HH:mm:ss")
// after which the album shows for certain whether it holds the picture.
QString UploadNotKnownAnswer(const QString& landsUntil, UploadRetry retry = UploadRetry::AddsCopy);
// Its advice, for `pictures` (kOneUploadedPicture, kUploadedPictures): they
// may still be stored until `landsUntil`, what a retry before then does, and
// that the member looks in the album after it.
QString UploadLandingAdvice(const QString& landsUntil, const QString& pictures,
                            UploadRetry retry = UploadRetry::AddsCopy);
inline const QString kOneUploadedPicture = QStringLiteral("这张图片");
inline const QString kUploadedPictures = QStringLiteral("这些图片");
// The time of day such an answer names; nothing for any other text.
std::optional<QString> UploadNotKnownUntil(const QString& answer);
inline bool IsUploadNotKnownAnswer(const QString& answer) { return UploadNotKnownUntil(answer).has_value(); }
// The times of day named by every UploadLandingAdvice a text the member
// reads holds (such an answer in a road's line or box, a batch's summary),
// in order.
QStringList UploadLandingTimesIn(const QString& text);
// When a request given up on `sinceGaveUpMs` ago can no longer land, on the
// wall clock whose now is `wallNow`: the rest of the window, counted on the
// monotonic clock, rounded up to the whole second so that the wait has
// ended by the time a member reads as "HH:mm:ss".
QDateTime LateLandingEnd(qint64 sinceGaveUpMs, const QDateTime& wallNow);
// The answer of one upload call made with CallChange: the service's answer,
// UploadNotKnownAnswer when it may have been carried out (with the end of
// the window counted from when the call ended), else `failure`.
QString UploadCallAnswer(const CallOutcome& outcome, const QString& failure, UploadRetry retry);

// Every upload into an album goes by this call: `method` of the picture
// service with the member's three arguments, the album, then `rest`. An
// upload the service took, or whose answer was lost so that it may still
// take it, leaves the album's file list, and the album list when it does
// not hold the album, to be fetched again at their next refresh, whatever
// their stamps say, until a fetch asked after it (after the end of the time
// a lost upload may still land).
CallOutcome CallAlbumUpload(const QString& method, const QString& album, const QList<QVariant>& rest);

// One local picture into an album: the service's answer unchanged, or
// "文件不存在，上传失败！", "不支持此文件类型上传。", UploadTooLargeAnswer
// (nothing sent), UploadNotKnownAnswer when the answer was lost, or
// "Error_0000" for any other failure on the way. Shows nothing.
QString UploadPicture01(const QString& path, const QString& album, const QString& fixedName,
                        const QString& fileName, const QString& memo);
QString UploadPicture03(const QString& path, const QString& album, const QString& fixedName,
                        const QString& fileName, const QString& memo);

// A file larger than one upload sends (Http::kMostUploadFileBytes), said
// with its size before it is read: "文件太大，上传失败：文件的大小是 …".
// A file that grew since it was chosen is held to the same bound.
QString UploadTooLargeAnswer(qint64 bytes);
bool IsUploadTooLargeAnswer(const QString& answer);
// The file's bytes for an upload: false with `refusal` set when it is larger
// than one upload sends (never read past the bound), "Error_0000" when it
// cannot be read.
bool ReadUploadFile(const QString& path, QByteArray* bytes, QString* refusal);

// Why a picture memo cannot be sent as typed, for the member, or "" when it can.
// The service keeps a memo in its record files and sends it back in its file
// lists, so a record marker in either spelling would split the file's row.
QString MemoMarkerRefusal(const QString& memo);

// The album-stamp rule: when the list was fetched in this run and holds the
// album (exact name), the album's stamp becomes `stamp` and the list cache is
// rewritten; otherwise login field 7 becomes `stamp` and an open picture-space
// window is closed, so that the list is fetched again next time.
void ApplyAlbumStamp(const QString& album, const QString& stamp);

// A stamp the caches can keep: at most kMaxStampLength characters and no
// record marker. The changing calls' answers bring stamps; one that fails
// this is not stored, and the list is fetched again instead.
inline constexpr qsizetype kMaxStampLength = 64;
bool IsStorableStamp(const QString& stamp);

// Where an answer carries the stamp: the whole data (UploadFile01, DelFile) or
// its first "{,}" item (UploadFile03).
enum class StampAnswer { Whole, FirstItem };

// An answer of the picture space's changing calls (uploads, delete, replace),
// read as their callers read it: a success when its first eight characters,
// upper-cased, are "OK_0001_"; the data is the rest from the ninth character.
struct UploadAnswer {
    bool ok = false;
    QString data;
    QString stamp;     // the album's new stamp, where `form` says it stands
    QString folder;    // UploadFile03: the stored file's folder ("{,}" item 1)
    QString fileName;  // UploadFile03: the stored file's name ("{,}" item 2)
};
bool IsUploadSuccess(const QString& answer);
UploadAnswer ReadUploadAnswer(const QString& answer, StampAnswer form);

// Applies the rule when the answer is a success by the rule above; returns whether it did.
bool ApplyAlbumStampFromAnswer(const QString& album, const QString& answer, StampAnswer form);

// The size figure of a local file for the upload roads: its length in bytes
// / 1024 - 1, rounded to the nearest whole number, a half to the even
// neighbour (513,536 bytes give 500, 513,537 bytes 501).
qint64 UploadSizeFigure(qint64 lengthInBytes);
// The same for a file on disk; -1 (the figure of 0 bytes) when there is none.
qint64 FileSizeFigure(const QString& path);
// The figure above which the upload roads refuse a file (the messages say "500K").
inline constexpr qint64 kUploadSizeLimit = 500;
inline bool IsTooLargeToUpload(qint64 sizeFigure) { return sizeFigure > kUploadSizeLimit; }

// What becomes of a local file the member chose for a picture slot.
enum class ChosenFile {
    TooLarge,        // refused with SizeRefusal
    CompareWithArea, // a .jpg or .bmp: loaded, and cropped when larger than the area
    Pending,         // anything else within the size limit: pending as chosen
};
// `limitK` is the size figure above which a file other than JPEG or BMP is
// refused (500 for most slots, 100 for the site's hot-attention panel).
ChosenFile ClassifyChosenFile(const QString& path, qint64 lengthInBytes, qint64 limitK = kUploadSizeLimit);
// The last four characters of the trimmed path, lower-cased.
QString ChosenExtension(const QString& path);
QString SizeRefusal(const QString& path, qint64 limitK = kUploadSizeLimit);
// SizeRefusal for a file ClassifyChosenFile refuses; "" for any other.
QString ChosenFileSizeRefusal(const QString& path, qint64 lengthInBytes, qint64 limitK = kUploadSizeLimit);

// A name from the service that may become a cache file name below the member's
// data folder: not empty, no path separator, no "..", no control character,
// not the name of a list cache (F01, F02, F03 in any letter case), and short
// enough for the file system with the caches' suffixes (239 bytes in the
// file-name encoding).
bool IsSafeCacheName(const QString& name);

// A name from an answer that becomes one step of an address: not empty, no
// "/", "\\", "..", "?", "#", "%" or control character (and so no record
// marker).
bool IsPlainServiceName(const QString& name);

// The address of a picture the service stored: "http://" + picture host +
// "/space/" + the member's picture folder (login field 10) + "/" + folder +
// "/" + file name. Nothing when the folder or the file name is not a plain
// name: such an answer must not count as a stored picture, since it would
// point into another folder or cut the address short.
std::optional<QString> PictureSpaceAddress(const QString& folder, const QString& fileName);

// Shown when a file the member chose for an upload cannot be read as a
// picture. When its header announces a picture larger than the program opens
// (the reason it was not read), the message gives that size instead.
QString UnreadablePictureMessage(const QString& path);
