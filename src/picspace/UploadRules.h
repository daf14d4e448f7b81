#pragma once
// The rules the upload dialogs share: placing several chosen files into the
// free rows, fitting a picture into a box in twips, the size of the turned
// preview, and the status a row shows for the service's answer. No windows.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The last four characters of a path, lower-cased: its extension with the dot
// for the picture types the dialogs take.
QString LastFour(const QString& text);
// Removes a file the dialog wrote; nothing for an empty path or a folder.
void RemoveFileIfThere(const QString& path);

// Files placed into the rows that are free (an empty path box), in row order.
struct PlacedFiles {
    QList<int> rows;       // the rows that take the files, in order
    QStringList files;     // the file each of those rows takes
    qsizetype chosen = 0;  // how many files the member chose
    // Shown when fewer files could be placed than were chosen; empty otherwise.
    QString message;
};
// `rowPaths` holds the text of every row's path box, row 0 first.
PlacedFiles PlaceChosenFiles(const QStringList& rowPaths, const QStringList& files);

// The boxes the dialogs fit their pictures into, in twips.
// What the batch and single uploads advise for a file over the size limit.
inline const QString kOversizeAdvice =
    QStringLiteral("请您先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再上传。");

inline constexpr int kRowThumbBox = 600;      // a row's thumbnail in the batch upload
inline constexpr int kBigPreviewBox = 4500;   // the batch upload's large preview
inline constexpr int kReplacePreviewBox = 1500;  // the replace dialog's preview
// The boxes of the turned preview, in pixels.
inline constexpr int kBatchTurnBoxPixels = 300;
inline constexpr int kReplaceTurnBoxPixels = 100;

// A picture of w x h twips shown in a square box: at its own size when it
// fits, else with its longer side at the box and the other scaled alike,
// rounded to whole twips (halves to even). Never enlarged.
QSizeF FitToBox(double w, double h, int box);
// Where a picture of `size` sits, centred, in a box of boxW x boxH twips (not rounded).
inline double CentreOffset(double box, double size) { return (box - size) / 2; }

// The size in pixels of the turned preview of a W x H picture: its longer side
// at `boxPixels` (small pictures are enlarged), the other scaled alike, halves
// to even.
QSize PreviewFitSize(int width, int height, int boxPixels);

// Quarter turns after a turn command: -3 to 3, a fourth turn in one direction
// giving 0.
int NextTurns(int turns, int step);

// A row's upload status for the service's answer.
struct RowUploadStatus {
    bool ok = false;
    QString text;
    // Whether the row's button should offer "重新上传" afterwards; false keeps
    // the caption it had.
    bool offerRetry = false;
};
RowUploadStatus UploadStatusForAnswer(const QString& answer);

inline const QString kStatusUploading = QStringLiteral("            正在上传...");
inline const QString kStatusUploaded = QStringLiteral("            上传成功!");
inline const QString kStatusTooLarge = QStringLiteral(
    "上传失败！文件的大小超出500K，请先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再试。");
inline const QString kStatusNotKnown = QStringLiteral("不能确定是否已上传");
inline const QString kStatusMissing = QStringLiteral("文件不存在，上传失败！");
inline const QString kStatusUnexpected = QStringLiteral("错误 0006：上传失败！意外错误，请您重新登录本软件再试。");

// The summary after a run or a single-row upload; rows whose answer was lost
// (`unsure`, UploadNotKnownAnswer) are counted apart, neither stored nor
// failed, and the summary then says that not every outcome is known and
// names `landsUntil`, the latest time those answers name.
QString UploadSummary(int succeeded, int failed, int unsure = 0, const QString& landsUntil = {});
