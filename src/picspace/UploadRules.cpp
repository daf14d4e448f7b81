/*
 * Decides, without opening a window, what the upload dialogs do with chosen files, picture sizes,
 * quarter turns and service answers. The functions share no changing state: each turns its
 * arguments into a value for the dialog to use, and only RemoveFileIfThere changes anything on
 * disk. A single answer becomes a row's status in UploadStatusForAnswer, while the counts of a run
 * become text in UploadSummary.
 */
#include "picspace/UploadRules.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/core/Numbers.h"
#include "store/PictureSpace.h"

PlacedFiles PlaceChosenFiles(const QStringList& rowPaths, const QStringList& files)
{
    PlacedFiles out;
    out.chosen = files.size();
    qsizetype next = 0;
    // The row index and `next` advance separately, so an occupied row is passed over without using
    // up a file. With rows "", "a.jpg", "" and three files, rows 0 and 2 take the first two files
    // and the message reports 2 places for 3 files.
    for (int row = 0; row < rowPaths.size() && next < files.size(); ++row) {
        if (!rowPaths.at(row).isEmpty())
            continue;
        out.rows << row;
        out.files << files.at(next++);
    }
    const qsizetype placed = out.rows.size();
    if (placed < out.chosen)
        out.message = QStringLiteral("您选择了 ") + QString::number(out.chosen) + QStringLiteral(" 个文件，但当前只有 ") +
                      QString::number(placed) + QStringLiteral(" 个上传位置可供使用，") + QStringLiteral("\r\r") +
                      QStringLiteral("将选择其中的 ") + QString::number(placed) +
                      QStringLiteral(" 个文件上传，其余文件请在下次上传。");
    return out;
}

QSizeF FitToBox(double w, double h, int box)
{
    if (w <= box && h <= box)
        return {w, h};
    // The width is tried first and kept only if the scaled height fits too. For a box of 4500,
    // 6000 x 3000 gives 4500 x 2250; 5000 x 6000 would give a height of 5400, so the last line
    // fits the height instead and gives 3750 x 4500.
    if (w > box) {
        const double scaledH = double(Numbers::roundHalfEven(h * box / w));
        if (scaledH <= box)
            return {double(box), scaledH};
    }
    return {double(Numbers::roundHalfEven(w * box / h)), double(box)};
}

QSize PreviewFitSize(int width, int height, int boxPixels)
{
    if (width <= 0 || height <= 0 || boxPixels <= 0)
        return {};
    // The scale is kept in single precision, as the preview has always been drawn.
    const float a = float(width > height ? width : height) / float(boxPixels);
    // Each side is at least 1 pixel: 2000 x 2 in a box of 100 has scale 20 and becomes 100 x 1,
    // not 100 x 0.
    const auto side = [a](int v) { return int(std::max<int64_t>(1, Numbers::roundHalfEven(double(v) / double(a)))); };
    return {side(width), side(height)};
}

int NextTurns(int turns, int step)
{
    const int next = turns + step;
    return next <= -4 || next >= 4 ? 0 : next;
}

RowUploadStatus UploadStatusForAnswer(const QString& answer)
{
    if (IsUploadSuccess(answer))
        return {true, kStatusUploaded, false};
    // A retry offered here could store the picture twice. The row says it
    // in a few words that fit its cell; the summary says until when.
    if (IsUploadNotKnownAnswer(answer))
        return {false, kStatusNotKnown, false};
    static const struct {
        const char* code;
        const char* text;
        bool retry;
    } table[] = {
        {"Error_0000", "错误 0000，上传失败：网络中断，请稍候再试。", true},
        {"Error_0001", "错误 0001，上传失败。", true},
        {"Error_0002", "错误 0002，上传失败。", true},
        {"Error_0003", "错误 0003，上传失败。", true},
        {"Error_0004", "错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。", false},
        {"文件不存在，上传失败！", "文件不存在，上传失败！", false},
        {"不支持此文件类型上传。", "不支持此文件类型上传，上传失败！", false},
    };
    // The table needs an exact match. An answer that is neither listed nor a size refusal ends as
    // the unexpected error, with a retry offered.
    for (const auto& row : table)
        if (answer == QString::fromUtf8(row.code))
            return {false, QString::fromUtf8(row.text), row.retry};
    if (IsUploadTooLargeAnswer(answer))
        return {false, answer, false};
    return {false, kStatusUnexpected, true};
}

QString UploadSummary(int succeeded, int failed, int unsure, const QString& landsUntil)
{
    const QString counts = QStringLiteral("成功：") + QString::number(succeeded) + QStringLiteral(" 个，失败：") +
                           QString::number(failed) + QStringLiteral(" 个");
    if (unsure <= 0)
        return QStringLiteral("上传完成，") + counts + QStringLiteral("。");
    // "Done" would be untrue while a picture may still be stored.
    QString summary = QStringLiteral("上传结果未能全部确定，") + counts + QStringLiteral("，不能确定是否已上传：") +
                      QString::number(unsure) + QStringLiteral(" 个。");
    if (landsUntil.isEmpty())
        return summary + QStringLiteral("请您稍后先到图片空间查看，再决定是否重新上传。");
    return summary + UploadLandingAdvice(landsUntil, kUploadedPictures);
}

QString LastFour(const QString& text) { return text.right(4).toLower(); }

void RemoveFileIfThere(const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}
