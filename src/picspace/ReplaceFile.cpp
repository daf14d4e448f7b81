/*
 * Sends a local file in place of one already in an album, then brings the local lists into line
 * with the answer. ReplaceFileUpload checks and reads the file and returns an answer string,
 * whether or not anything was sent. A success answer goes through ReadNewFile, whose values
 * StoreReplacedFile writes into the shared tables AlbumList and AlbumFiles and their cache files;
 * a failure answer becomes a message in ReplaceAnswerMessage.
 */
#include "picspace/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

// This text and the two below are both answers of ReplaceFileUpload and keys in
// ReplaceAnswerMessage. "Error_0000" is written out again there, so a change here must be made
// there too, or the failure falls to the general message.
const QString kReplaceLocalFailure = QStringLiteral("Error_0000");
const QString kMissing = QStringLiteral("文件不存在，上传失败！");
const QString kUnsupported = QStringLiteral("不支持此文件类型上传。");
constexpr int kAlbumStampField = 6;
// Zero-based columns of a row in AlbumFiles; column 0 holds the file's address.
enum FileField { kSize = 2, kThumbLength = 4, kWidth = 7, kHeight = 8 };

void setField(QStringList& row, int field, const QString& value)
{
    // Indexing past the end of a row is not allowed, so a short row is first widened with empty
    // cells.
    if (row.size() <= field)
        row.resize(field + 1);
    row[field] = value;
}

}  // namespace

QString ReplacedFileType(const QString& address) { return address.right(3).toLower(); }

QString ReplaceFileFilter(const QString& type)
{
    return QStringLiteral("图像文件(*.") + type + QStringLiteral(")|*.") + type;
}

bool HasReplacedType(const QString& path, const QString& type)
{
    // Only the path is lower-cased, so the type must come in lower case, as ReplacedFileType
    // returns it. Without the test for an empty type, the path "." would match.
    return !type.isEmpty() && path.trimmed().right(4).toLower() == QLatin1Char('.') + type;
}

QString ReplaceFileUpload(const QString& path, const QString& album, const QString& fileName, const QString& fileURL)
{
    const QString file = path.trimmed();
    // A folder fails this test as well as a missing path.
    if (!QFileInfo(file).isFile())
        return kMissing;
    const QString ext = file.right(4).toLower();
    static const QStringList kTypes = {QStringLiteral(".jpg"), QStringLiteral(".gif"), QStringLiteral(".png"),
                                       QStringLiteral(".bmp"), QStringLiteral(".swf")};
    if (!kTypes.contains(ext))
        return kUnsupported;
    QByteArray bytes;
    // The refusal text takes the place of a service answer, so the caller handles both in the same
    // way.
    if (QString refusal; !ReadUploadFile(file, &bytes, &refusal))
        return refusal;
    // No read-back: the file keeps its address, and its new size can match the old.
    const CallOutcome outcome = CallAlbumUpload(QStringLiteral("UploadFile02"), album, {fileName, ext, fileURL, bytes});
    return UploadCallAnswer(outcome, kReplaceLocalFailure, UploadRetry::IsOverwritten);
}

QString ReplaceAnswerMessage(const QString& answer)
{
    static const QList<QPair<QString, QString>> kMessages = {
        {QStringLiteral("Error_0000"), QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。")},
        {QStringLiteral("Error_0001"), QStringLiteral("错误 0001，上传失败。")},
        {QStringLiteral("Error_0002"), QStringLiteral("错误 0002，上传失败。")},
        {QStringLiteral("Error_0003"), QStringLiteral("错误 0003，上传失败。")},
        {QStringLiteral("Error_0004"), QStringLiteral("错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。")},
        {kMissing, kMissing},
        {kUnsupported, QStringLiteral("不支持此文件类型上传，上传失败！")},
    };
    for (const auto& [code, message] : kMessages)
        if (answer == code)
            return message;
    // These two answers are returned unchanged as the message; any other unlisted text gets the
    // general message below.
    if (IsUploadTooLargeAnswer(answer) || IsUploadNotKnownAnswer(answer))
        return answer;
    return QStringLiteral("错误 0006：上传失败！意外错误，请您重新登录本软件再试。");
}

std::optional<NewFileValues> ReadNewFile(const QString& answer)
{
    if (!IsUploadSuccess(answer))
        return std::nullopt;
    // The status is cut off by its length, as every upload answer is read,
    // so that a lower-case status does not stay in the first field.
    QString text = ReadUploadAnswer(answer, StampAnswer::Whole).data;
    // The leading status is already gone; this removes any further copy of the marker, which would
    // otherwise end up inside a field.
    text.remove(QStringLiteral("OK_0001_"));
    // The field, row and table ends arrive in braces and are put into angle brackets before the
    // text is parsed.
    text.replace(QStringLiteral("{/F}"), QStringLiteral("</F>"));
    text.replace(QStringLiteral("{//R}"), QStringLiteral("<//R>"));
    text.replace(QStringLiteral("{///T}"), QStringLiteral("<///T>"));
    const Table table = ParseTable(QStringLiteral("NewFile"), text, QStringLiteral("服务器送来的替换结果"));
    if (IsNullTable(table) || table.isEmpty())
        return std::nullopt;
    const QStringList& row = table.at(0);
    // Only the first row counts, and value() gives an empty string for a missing column, so a
    // short row leaves its later values empty.
    return NewFileValues{row.value(0), row.value(1), row.value(2), row.value(3), row.value(4)};
}

void StoreReplacedFile(const QString& album, const QString& fileURL, const NewFileValues& values)
{
    // A stamp the caches cannot keep is not stored anywhere, as when the list
    // was not fetched in this run.
    if (DownDirFlag() == QLatin1String("1") && IsStorableStamp(values.stamp) && !IsNullTable(AlbumList)) {
        for (QStringList& row : AlbumList) {
            if (row.value(0).compare(album, Qt::CaseInsensitive) != 0)
                continue;
            setField(row, kAlbumStampField, values.stamp);
            try {
                // The list in memory already has the new stamp; if the file cannot be written, the
                // error is dropped and the stamp still holds for this run.
                WriteTable(AlbumList, Paths::resolve(UserDataPath, QStringLiteral("data/F01.dat")),
                           QStringLiteral("DirInfo"));
            } catch (const FileError&) {
            }
            break;
        }
    }
    if (IsNullTable(AlbumFiles))
        return;
    for (QStringList& row : AlbumFiles) {
        // The address must match exactly, letter case included, unlike the album name above.
        if (row.value(0) != fileURL)
            continue;
        setField(row, kSize, values.sizeKB);
        setField(row, kThumbLength, values.thumbLength);
        setField(row, kWidth, values.width);
        setField(row, kHeight, values.height);
        // The album name becomes part of a path here. When it cannot be a file name only the write
        // is skipped, since the row in memory is already changed.
        if (IsSafeCacheName(album)) {
            try {
                WriteTable(AlbumFiles, Paths::resolve(UserDataPath, QStringLiteral("data/") + album + QStringLiteral(".dat")),
                           QStringLiteral("FileInfo"));
            } catch (const FileError&) {
            }
        }
        return;
    }
}

QString ReplacedThumbnailPath(const QString& album, const QString& fileName, const QString& ext)
{
    const QString name = fileName + ext;
    // The checks come before the path is put together, and a refusal gives an empty string. The
    // path is only composed, so the file it names need not exist.
    if (!IsSafeCacheName(album) || !Paths::isPlainName(name) || fileName.contains(QLatin1String("..")))
        return {};
    return Paths::resolve(UserDataPath, QStringLiteral("UpLoadPicture/") + album + QLatin1Char('/') + name);
}
