#pragma once
// Replacing one file of the picture space: the type the replacement must have,
// the call that sends it, the answer read back into the local lists, and the
// message each failure answer gives. No windows.
#include <QString>

#include <optional>

// The type of the replaced file: the last three characters of its address,
// lower-cased ("jpg").
QString ReplacedFileType(const QString& address);
// The file dialog's filter for that type.
QString ReplaceFileFilter(const QString& type);
// Whether a chosen path has the replaced file's type (its last four
// characters, lower-cased, are "." + type).
bool HasReplacedType(const QString& path, const QString& type);

inline const QString kReplaceTypeNote = QStringLiteral("注：重新上传的文件的格式必须与所更新的文件的格式一致。");
inline const QString kReplaceSucceeded = QStringLiteral("上传成功!");

// Sends the file at `path` in place of the album's file at `fileURL`: the
// service's answer, "文件不存在，上传失败！" or "不支持此文件类型上传。"
// (nothing sent), or "Error_0000" for any failure on the way.
QString ReplaceFileUpload(const QString& path, const QString& album, const QString& fileName,
                          const QString& fileURL);

// The message a failure answer gives, by an exact comparison.
QString ReplaceAnswerMessage(const QString& answer);

// Table NewFile of a success answer.
struct NewFileValues {
    QString sizeKB;
    QString thumbLength;
    QString width;
    QString height;
    QString stamp;
};
// The values of a success answer; nothing when the answer holds no NewFile row.
// A damaged NewFile table throws FileError naming the answer.
std::optional<NewFileValues> ReadNewFile(const QString& answer);

// Stores the values in the local lists: while the album list was fetched in
// this run, the stamp in the album's row (name in any letter case) and F01;
// the new size, thumbnail length and measures in the row of AlbumFiles whose
// address is `fileURL`, and the album's list cache. Rows shorter than a field
// are widened. An album whose name cannot be a cache file keeps no cache.
void StoreReplacedFile(const QString& album, const QString& fileURL, const NewFileValues& values);

// The cached thumbnail of the replaced file in the member's folder, or empty
// when the album or the name cannot be a file name there.
QString ReplacedThumbnailPath(const QString& album, const QString& fileName, const QString& ext);
