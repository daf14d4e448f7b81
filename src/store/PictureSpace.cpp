#include "store/PictureSpace.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <chrono>

#include "platform/core/Numbers.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PictureBound.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

Table AlbumList;
Table AlbumFiles;

namespace {

QString downDirFlag = QStringLiteral("0");

const QString kService = QStringLiteral("shopimgser001");
const QString kDirInfo = QStringLiteral("DirInfo");
const QString kFileInfo = QStringLiteral("FileInfo");
const QString kDirTime = QStringLiteral("DirTime");
const QString kPictureWindow = QStringLiteral("frmMyUploadFiles");
const QString kNotKnownLead = QStringLiteral("没有收到服务器的回答，不能确定图片是否已经上传。");
const QString kClockFormat = QStringLiteral("HH:mm:ss");

const QString kRetryAddsCopy = QStringLiteral("此前重新上传可能会多出一份");
const QString kRetryIsOverwritten = QStringLiteral("此前重新上传的图片可能被它换掉");
const QString kRetryEither = QStringLiteral("此前重新上传可能会多出一份，或重新上传的图片被它换掉");

QString retrySentence(UploadRetry retry)
{
    switch (retry) {
    case UploadRetry::AddsCopy: return kRetryAddsCopy;
    case UploadRetry::IsOverwritten: return kRetryIsOverwritten;
    case UploadRetry::Either: break;
    }
    return kRetryEither;
}

// One of the texts, as a pattern.
QString eitherOf(const QStringList& texts)
{
    QStringList escaped;
    for (const QString& t : texts)
        escaped << QRegularExpression::escape(t);
    return QStringLiteral("(?:") + escaped.join(QLatin1Char('|')) + QLatin1Char(')');
}

// UploadLandingAdvice for any of `pictures`, the time it names captured
// once and required to be the same in both places.
QString landingAdvicePattern(const QStringList& pictures)
{
    const QString time = QStringLiteral("\x01"), what = QStringLiteral("\x02");
    QString advice = UploadLandingAdvice(time, what);
    advice.replace(kRetryAddsCopy, QStringLiteral("\x03"));
    const QStringList parts = advice.split(QRegularExpression(QStringLiteral("[\x01-\x03]")));
    return QRegularExpression::escape(parts.value(0)) + QStringLiteral("([0-2][0-9]:[0-5][0-9]:[0-5][0-9])") +
           QRegularExpression::escape(parts.value(1)) + eitherOf(pictures) + QRegularExpression::escape(parts.value(2)) +
           eitherOf({kRetryAddsCopy, kRetryIsOverwritten, kRetryEither}) + QRegularExpression::escape(parts.value(3)) +
           QStringLiteral("\\1") + QRegularExpression::escape(parts.value(4));
}

constexpr int kAlbumStamp = 6;
constexpr int kListStamp = 7;  // login field

// A file of the member's data folder.
QString cacheFile(const QString& name) { return Paths::resolve(UserDataPath, QStringLiteral("data/") + name); }

bool exists(const QString& path) { return QFileInfo(path).isFile(); }

QList<QVariant> memberArgs(std::initializer_list<QVariant> more)
{
    QList<QVariant> args{CurrentUser, LoginField(5), LoginField(6)};
    args.append(more);
    return args;
}

QString pictureServiceUrl() { return ServiceWsdlUrl(ServiceHost(HostRole::Picture), kService); }

CallOutcome callPictureService(const QString& method, const QList<QVariant>& args)
{
    return CallService(pictureServiceUrl(), method, args);
}

// The row of `table` whose field 0 equals the name (exactly, or ignoring case), or -1.
int findRow(const Table& table, const QString& name, Qt::CaseSensitivity cs)
{
    if (IsNullTable(table))
        return -1;
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i).value(0).compare(name, cs) == 0)
            return i;
    return -1;
}

using SteadyTime = std::chrono::steady_clock::time_point;

// What the service may hold that the caches cannot tell by their stamps: an
// upload it took, or may still take, into an album. Some roads keep no stamp
// of their own, and the list's stamp they leave in login field 7 may be the
// one F02 already holds (a member with no album yet has an empty one), so the
// caches would keep serving the list and the album's page from before the
// upload. Each entry lasts until a fetch asked after its time: the time of
// the answer, or the end of the time in which a lost answer's picture may
// still land.
struct OutdatedReads {
    std::optional<SteadyTime> list;
    QHash<QString, SteadyTime> albums;  // by the album's name in lower case
};
OutdatedReads outdated;

// The album's page is always read again; the list only when it lacks the
// album (the service makes an album at its first upload). A list that
// holds it shows it already, and its stamp is the roads' to keep.
void markOutdated(const QString& album, SteadyTime until)
{
    if (findRow(AlbumList, album, Qt::CaseInsensitive) < 0)
        outdated.list = std::max(outdated.list.value_or(until), until);
    SteadyTime& kept = outdated.albums[album.toLower()];
    kept = std::max(kept, until);
}

// A fetch asked at `asked` settles what was outdated before it.
void listRead(SteadyTime asked)
{
    if (outdated.list && *outdated.list < asked)
        outdated.list.reset();
}

void albumRead(const QString& album, SteadyTime asked)
{
    const QString key = album.toLower();
    if (const auto it = outdated.albums.constFind(key); it != outdated.albums.cend() && *it < asked)
        outdated.albums.remove(key);
}

// A failure inside the refreshes: the network-error window or the general message.
void reportFailure(const CallOutcome& outcome) { ReportCallFailure(outcome, kUnexpectedErrorMessage); }

void reportLocalFailure(const QString& what)
{
    CallOutcome o;
    o.failure = CallOutcome::Other;
    o.error = what;
    reportFailure(o);
}

// A cache file or an answer that cannot be read or written: the general
// message, with the file or answer named and what is wrong with it.
void reportLocalFailure(const FileError& e)
{
    QString cause = e.path() + QStringLiteral("：") + e.reason();
    if (!cause.endsWith(u'。'))
        cause += u'。';
    MsgBox::info(kUnexpectedErrorMessage + QStringLiteral("\r\r原因：") + cause);
}

// Records the album's stamp in F03: the album's row updated, or added to a
// rewritten table, or a new file; a file without a DirTime table stays as it is.
void recordAlbumStamp(const QString& album, const QString& stamp)
{
    const QString f03 = cacheFile(QStringLiteral("F03.dat"));
    if (!exists(f03)) {
        SaveDataFile(album + QStringLiteral("</F>") + stamp + QStringLiteral("</F><//R>DirTime<///T>"), f03);
        return;
    }
    Table times = ReadTable(f03, kDirTime);
    if (IsNullTable(times))
        return;
    const int row = findRow(times, album, Qt::CaseSensitive);
    if (row >= 0) {
        // A row cut short in the file still takes the stamp.
        if (times[row].size() < 2)
            times[row].resize(2);
        times[row][1] = stamp;
        WriteTable(times, f03, kDirTime);
        return;
    }
    Table rewritten;
    for (const QStringList& r : times)
        rewritten.append({r.value(0), r.value(1), QString()});
    rewritten.append({album, stamp, QString()});
    WriteTable(rewritten, f03, kDirTime);
}

bool fileListIsCurrent(const QString& album, const QString& albumFile, const QString& stamp)
{
    const QString f03 = cacheFile(QStringLiteral("F03.dat"));
    if (!exists(albumFile) || !exists(f03))
        return false;
    const Table times = ReadTable(f03, kDirTime);
    const int row = findRow(times, album, Qt::CaseSensitive);
    return row >= 0 && times.at(row).value(1) == stamp;
}

QString uploadPicture(const QString& method, const QString& path, const QString& album, const QString& fixedName,
                      const QString& fileName, const QString& memo)
{
    if (!QFileInfo::exists(path.trimmed()))
        return QStringLiteral("文件不存在，上传失败！");
    static const QStringList kTypes = {QStringLiteral(".jpg"), QStringLiteral(".gif"), QStringLiteral(".png"),
                                       QStringLiteral(".bmp"), QStringLiteral(".swf")};
    const QString ext = path.right(4).toLower();
    if (!kTypes.contains(ext))
        return QStringLiteral("不支持此文件类型上传。");
    QByteArray bytes;
    if (QString refusal; !ReadUploadFile(path, &bytes, &refusal))
        return refusal;
    // No read-back: the service names a new file itself, and a fixed name
    // ("1") replaces a file that may have been there before.
    return UploadCallAnswer(CallAlbumUpload(method, album, {fixedName, fileName, ext, memo, bytes}), kLocalFailure,
                            fixedName == QLatin1String("1") ? UploadRetry::Either : UploadRetry::AddsCopy);
}

// The table of a data answer of the picture service, nothing for any other answer.
std::optional<Table> answerTable(const CallOutcome& outcome, const QString& tableName)
{
    if (!outcome.ok || !IsDataSuccess(outcome.answer))
        return std::nullopt;
    try {
        return ParseTable(tableName, RestoreWireText(outcome.answer, WirePrefix::Data, false));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void unloadPictureWindow()
{
    if (Forms::isLoaded(kPictureWindow))
        Forms::unload(kPictureWindow);
}

}  // namespace

QString UploadTooLargeAnswer(qint64 bytes)
{
    return QStringLiteral("文件太大，上传失败：") + Http::uploadTooLarge(bytes);
}

bool IsUploadTooLargeAnswer(const QString& answer) { return answer.startsWith(QStringLiteral("文件太大，上传失败：")); }

bool ReadUploadFile(const QString& path, QByteArray* bytes, QString* refusal)
{
    // The size the file has now, not when it was chosen: a file that grew, or
    // one prepared on the way, is refused before a byte is read.
    if (const qint64 size = QFileInfo(path).size(); size > Http::kMostUploadFileBytes) {
        *refusal = UploadTooLargeAnswer(size);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *refusal = kLocalFailure;
        return false;
    }
    // One byte past the bound tells a file that grew after it was measured.
    *bytes = file.read(Http::kMostUploadFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *refusal = kLocalFailure;
        return false;
    }
    if (bytes->size() > Http::kMostUploadFileBytes) {
        *refusal = UploadTooLargeAnswer(qMax(file.size(), qint64(bytes->size())));
        bytes->clear();
        return false;
    }
    return true;
}

QString DownDirFlag() { return downDirFlag; }

void SetDownDirFlag(const QString& value)
{
    if (value == downDirFlag)
        return;
    downDirFlag = value;
    Q_EMIT DownDirFlagChanges().changed(value);
}

DownDirFlagNotifier& DownDirFlagChanges()
{
    static DownDirFlagNotifier notifier;
    return notifier;
}

void ResetPictureSpace()
{
    AlbumList.clear();
    AlbumFiles.clear();
    outdated = {};
    SetDownDirFlag(QStringLiteral("0"));
}

bool RefreshAlbumInfo()
{
    if (UserDataPath.isEmpty()) {
        reportLocalFailure(QStringLiteral("no member is logged in"));
        return false;
    }
    const QString f01 = cacheFile(QStringLiteral("F01.dat"));
    const QString f02 = cacheFile(QStringLiteral("F02.dat"));
    try {
        bool current = DownDirFlag() != QLatin1String("0") && !outdated.list && exists(f01) && exists(f02);
        if (current) {
            const Table time = ReadTable(f02, kDirTime);
            current = !IsNullTable(time) && time.at(0).value(0) == LoginField(kListStamp);
        }
        if (current) {
            AlbumList = ReadTable(f01, kDirInfo);
            return false;
        }
        const SteadyTime asked = std::chrono::steady_clock::now();
        const CallOutcome outcome = callPictureService(QStringLiteral("GetDirInfo"), memberArgs({}));
        if (!outcome.ok) {
            reportFailure(outcome);
            return false;
        }
        if (!IsDataSuccess(outcome.answer)) {
            MsgBox::info(QStringLiteral("读取相册信息失败！无法获得最新的相册信息，请您稍后再试。"));
            if (exists(f01))
                AlbumList = ReadTable(f01, kDirInfo);
            return false;
        }
        const QString data = RestoreWireText(outcome.answer, WirePrefix::Data, false);
        AlbumList = ParseTable(kDirInfo, data, QStringLiteral("服务器送来的相册列表"));
        // A list that could not be stored (reported) must not get the stamp
        // that would let the former F01 pass for it: the next call fetches again.
        if (!SaveDataFile(data, f01))
            return true;
        listRead(asked);
        SaveDataFile(LoginField(kListStamp) + QStringLiteral("</F><//R>DirTime<///T>"), f02);
        SetDownDirFlag(QStringLiteral("1"));
        return true;
    } catch (const FileError& e) {
        reportLocalFailure(e);
        return false;
    }
}

bool RefreshAlbumFiles(const QString& album)
{
    const int row = findRow(AlbumList, album.toLower(), Qt::CaseInsensitive);
    if (row < 0 || UserDataPath.isEmpty())
        return false;
    const QString stamp = AlbumList.at(row).value(kAlbumStamp);
    // A name that cannot be a cache file is fetched every time and never cached.
    const bool cacheable = IsSafeCacheName(album);
    const QString albumFile = cacheable ? cacheFile(album + QStringLiteral(".dat")) : QString();
    try {
        if (cacheable && !outdated.albums.contains(album.toLower()) && fileListIsCurrent(album, albumFile, stamp)) {
            AlbumFiles = ReadTable(albumFile, kFileInfo);
            return false;
        }
        const SteadyTime asked = std::chrono::steady_clock::now();
        const CallOutcome outcome = callPictureService(QStringLiteral("GetDirFileInfo"), memberArgs({album}));
        if (!outcome.ok) {
            reportFailure(outcome);
            return false;
        }
        if (!IsDataSuccess(outcome.answer)) {
            MsgBox::info(QStringLiteral("读取文件信息失败！无法获得最新的文件信息，请您稍后再试。"));
            if (cacheable && exists(albumFile))
                AlbumFiles = ReadTable(albumFile, kFileInfo);
            return false;
        }
        const QString data = RestoreWireText(outcome.answer, WirePrefix::Data, false);
        AlbumFiles = ParseTable(kFileInfo, data, QStringLiteral("服务器送来的文件列表"));
        albumRead(album, asked);
        if (cacheable && SaveDataFile(data, albumFile))
            recordAlbumStamp(album, stamp);
        return true;
    } catch (const FileError& e) {
        reportLocalFailure(e);
        return false;
    }
}

QString UploadLandingAdvice(const QString& landsUntil, const QString& pictures, UploadRetry retry)
{
    return QStringLiteral("服务器在 ") + landsUntil + QStringLiteral(" 之前仍可能存入") + pictures +
           QStringLiteral("，") + retrySentence(retry) + QStringLiteral("；请您在 ") + landsUntil +
           QStringLiteral(" 之后先到图片空间查看，再决定是否重新上传。");
}

QString UploadNotKnownAnswer(const QString& landsUntil, UploadRetry retry)
{
    return kNotKnownLead + UploadLandingAdvice(landsUntil, kOneUploadedPicture, retry);
}

std::optional<QString> UploadNotKnownUntil(const QString& answer)
{
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kNotKnownLead) + landingAdvicePattern({kOneUploadedPicture})));
    const QRegularExpressionMatch m = whole.match(answer);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

QStringList UploadLandingTimesIn(const QString& text)
{
    static const QRegularExpression anywhere(landingAdvicePattern({kOneUploadedPicture, kUploadedPictures}));
    QStringList times;
    for (const QRegularExpressionMatch& m : anywhere.globalMatch(text))
        times << m.captured(1);
    return times;
}

QDateTime LateLandingEnd(qint64 sinceGaveUpMs, const QDateTime& wallNow)
{
    const qint64 rest = std::max<qint64>(0, Http::kLateLandingMs - std::max<qint64>(0, sinceGaveUpMs));
    qint64 ms = wallNow.toMSecsSinceEpoch() + rest;
    // "HH:mm:ss" drops the part of a second: a time read as the end must
    // not come before it.
    if (const qint64 part = ms % 1000; part != 0)
        ms += part > 0 ? 1000 - part : -part;
    return QDateTime::fromMSecsSinceEpoch(ms, wallNow.timeZone());
}

QString UploadCallAnswer(const CallOutcome& outcome, const QString& failure, UploadRetry retry)
{
    if (outcome.ok)
        return outcome.answer;
    if (!outcome.changes || !outcome.outcomeUnknown)
        return failure;
    const qint64 since = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - outcome.ended)
                             .count();
    return UploadNotKnownAnswer(LateLandingEnd(since, QDateTime::currentDateTime()).toString(kClockFormat), retry);
}

std::optional<Table> ReadAlbumFiles(const QString& album)
{
    return answerTable(callPictureService(QStringLiteral("GetDirFileInfo"), memberArgs({album})), kFileInfo);
}

std::optional<QString> ReadAlbumStamp(const QString& album)
{
    const std::optional<Table> albums =
        answerTable(callPictureService(QStringLiteral("GetDirInfo"), memberArgs({})), kDirInfo);
    if (!albums)
        return std::nullopt;
    const int row = findRow(*albums, album, Qt::CaseInsensitive);
    if (row < 0)
        return std::nullopt;
    return albums->at(row).value(kAlbumStamp);
}

CallOutcome CallAlbumUpload(const QString& method, const QString& album, const QList<QVariant>& rest)
{
    QList<QVariant> args = memberArgs({album});
    args.append(rest);
    const CallOutcome outcome = CallChange(pictureServiceUrl(), method, args);
    if (outcome.ok && IsUploadSuccess(outcome.answer))
        markOutdated(album, outcome.ended);
    else if (!outcome.ok && outcome.changes && outcome.outcomeUnknown)
        markOutdated(album, outcome.ended + std::chrono::milliseconds(Http::kLateLandingMs));
    return outcome;
}

QString UploadPicture01(const QString& path, const QString& album, const QString& fixedName, const QString& fileName,
                        const QString& memo)
{
    return uploadPicture(QStringLiteral("UploadFile01"), path, album, fixedName, fileName, memo);
}

QString UploadPicture03(const QString& path, const QString& album, const QString& fixedName, const QString& fileName,
                        const QString& memo)
{
    return uploadPicture(QStringLiteral("UploadFile03"), path, album, fixedName, fileName, memo);
}

bool IsStorableStamp(const QString& stamp)
{
    return stamp.size() <= kMaxStampLength && !stamp.contains(QLatin1String("</F>")) &&
           !stamp.contains(QLatin1String("<//R>")) && !stamp.contains(QLatin1String("<///T>"));
}

void ApplyAlbumStamp(const QString& album, const QString& stamp)
{
    if (!IsStorableStamp(stamp)) {
        // Neither the list cache nor login field 7 may keep it (F02 is written
        // from that field): the list counts as not fetched in this run, so the
        // next opening fetches it anew.
        SetDownDirFlag(QStringLiteral("0"));
        unloadPictureWindow();
        return;
    }
    const int row = DownDirFlag() == QLatin1String("1") ? findRow(AlbumList, album, Qt::CaseSensitive) : -1;
    if (row >= 0) {
        // The service's rows may stop before the stamp field.
        if (AlbumList[row].size() <= kAlbumStamp)
            AlbumList[row].resize(kAlbumStamp + 1);
        AlbumList[row][kAlbumStamp] = stamp;
        bool written = false;
        try {
            written = WriteTable(AlbumList, cacheFile(QStringLiteral("F01.dat")), kDirInfo);
        } catch (const FileError&) {
        }
        // A list cache that kept the old stamp would later serve the album's
        // old file list: fall through and have the whole list fetched again.
        if (written)
            return;
    }
    if (LoginInfo.size() <= kListStamp)
        LoginInfo.resize(kListStamp + 1);
    LoginInfo[kListStamp] = stamp;
    unloadPictureWindow();
}

bool IsUploadSuccess(const QString& answer)
{
    return answer.size() >= kDataOk.size() && answer.left(kDataOk.size()).toUpper() == kDataOk;
}

UploadAnswer ReadUploadAnswer(const QString& answer, StampAnswer form)
{
    UploadAnswer read;
    if (!IsUploadSuccess(answer))
        return read;
    read.ok = true;
    // The status is cut off by its length, not searched for: a lower-case
    // status must not stay in the stamp, and a stamp that happens to hold the
    // status text must keep it.
    read.data = answer.mid(kDataOk.size());
    if (form == StampAnswer::Whole) {
        read.stamp = read.data;
    } else {
        const QStringList items = read.data.split(QStringLiteral("{,}"));
        read.stamp = items.value(0);
        read.folder = items.value(1);
        read.fileName = items.value(2);
    }
    return read;
}

bool ApplyAlbumStampFromAnswer(const QString& album, const QString& answer, StampAnswer form)
{
    const UploadAnswer read = ReadUploadAnswer(answer, form);
    if (!read.ok)
        return false;
    ApplyAlbumStamp(album, read.stamp);
    return true;
}

qint64 UploadSizeFigure(qint64 lengthInBytes) { return Numbers::roundHalfEven(lengthInBytes / 1024.0 - 1); }

qint64 FileSizeFigure(const QString& path)
{
    const QFileInfo info(path);
    return UploadSizeFigure(info.isFile() ? info.size() : 0);
}

bool IsSafeCacheName(const QString& name)
{
    if (!Paths::isPlainName(name) || name.contains(QLatin1String("..")))
        return false;
    // File systems take names of at most 255 bytes; keep room for what the
    // caches add to the name (".dat", and ".tmp" while a file is replaced).
    constexpr qsizetype kNameMax = 255;
    constexpr qsizetype kSuffixRoom = 16;
    if (QFile::encodeName(name).size() > kNameMax - kSuffixRoom)
        return false;
    for (const char* cache : {"F01", "F02", "F03"})
        if (name.compare(QLatin1String(cache), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

bool IsPlainServiceName(const QString& name)
{
    // A "%" would let an escape stand for what is refused here ("%2e%2e" is
    // ".." to a browser, "%2f" a separator), so no escape passes at all.
    return Paths::isPlainName(name) && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char('?')) &&
           !name.contains(QLatin1Char('#')) && !name.contains(QLatin1Char('%'));
}

std::optional<QString> PictureSpaceAddress(const QString& folder, const QString& fileName)
{
    if (!IsPlainServiceName(folder) || !IsPlainServiceName(fileName))
        return std::nullopt;
    return QStringLiteral("http://") + ServiceHost(HostRole::Picture, LoginField(6)) + QStringLiteral("/space/") +
           LoginField(10) + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
}

QString MemoMarkerRefusal(const QString& memo)
{
    QString mark = RecordMarkerIn(memo);
    if (mark.isEmpty())
        mark = WireMarkerIn(memo);
    if (mark.isEmpty())
        return {};
    return QStringLiteral("抱歉！描述信息中不能含有标记文字“") + mark +
           QStringLiteral("”。\r描述信息中不能含有以下文字：</F>、<//R>、<///T>、{/F}、{//R}、{///T}，请您修改后再试。");
}

QString UnreadablePictureMessage(const QString& path)
{
    if (const QSize refused = RefusedPictureSize(path.trimmed()); refused.isValid())
        return PictureTooLargeMessage(path.trimmed(), refused);
    return QStringLiteral("错误！文件：") + path.trimmed() + QStringLiteral(" 不是可以读取的图片文件，请您另选一张图片。");
}

QString ChosenExtension(const QString& path) { return path.trimmed().right(4).toLower(); }

ChosenFile ClassifyChosenFile(const QString& path, qint64 lengthInBytes, qint64 limitK)
{
    const QString ext = ChosenExtension(path);
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".bmp"))
        return ChosenFile::CompareWithArea;
    if (UploadSizeFigure(lengthInBytes) > limitK)
        return ChosenFile::TooLarge;
    return ChosenFile::Pending;
}

QString ChosenFileSizeRefusal(const QString& path, qint64 lengthInBytes, qint64 limitK)
{
    return ClassifyChosenFile(path, lengthInBytes, limitK) == ChosenFile::TooLarge ? SizeRefusal(path, limitK) : QString();
}

QString SizeRefusal(const QString& path, qint64 limitK)
{
    return QStringLiteral("错误！文件：") + path.trimmed() + QStringLiteral(" 的大小超出") + QString::number(limitK)
           + QStringLiteral("K！");
}
