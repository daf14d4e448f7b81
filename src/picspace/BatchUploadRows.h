#pragma once
// The batch upload's rows as logic, no windows: what a row's file is, how a
// row is prepared for its upload, what a row shows after it, the tally and
// summary of a run, and where the strip of recent uploads puts the next
// picture. The window (frm上传特定) shows what these decide.
#include <QString>

// A row's file by its type (LastFour of its path).
enum class RowFileKind {
    Icon,      // ".swf" or ".png": shown as the type's icon, never turned
    Picture,   // ".jpg" or ".bmp": shown, cropped to the module, turned
    Gif,       // ".gif": shown and cropped, never turned
    Ignored,   // any other type: the row keeps the path and shows nothing
};
RowFileKind RowFileKindOf(const QString& path);

// The message when a row's file is over the upload size at the choice,
// "" when the choice does not check the size for this kind (.jpg and .bmp
// are checked at the upload, where a prepared picture may be smaller).
QString ChoiceOversizeMessage(const QString& path, RowFileKind kind);

// How a row goes up: a ".jpg" or ".bmp" with watermark and border goes
// through the compression window (`prepared`), one with quarter turns and no
// watermark is turned into a new file (`turned`); a file sent as it is may
// not be over the upload size (`tooLarge`: refused before anything is sent).
struct RowUploadPlan {
    bool prepared = false;
    bool turned = false;
    bool tooLarge = false;
};
RowUploadPlan PlanRowUpload(const QString& path, bool watermarkAndBorder, int turns, qint64 sizeFigure);

// What uploading a row gave: whether it is stored, the row's status text,
// whether a retry may be offered, and the service's answer.
struct RowOutcome {
    bool ok = false;
    QString status;
    bool offerRetry = false;
    QString answer;
};

// Which command sent the row: the run over all rows, or the row's own
// command (a single-row upload).
enum class RowUploadRoad { Run, SingleRow };

// What a row shows after its upload. `caption` is the row command's new
// caption, "" to keep it.
struct RowFace {
    QString status;
    bool commandEnabled = true;
    QString caption;
    bool toStrip = false;  // the row's picture goes to the strip of recent uploads
};
RowFace RowFaceAfter(const RowOutcome& outcome, RowUploadRoad road);

inline const QString kRowCancelCaption = QStringLiteral("取 消");
inline const QString kRowRetryCaption = QStringLiteral("重新上传");

// The rows of one run (or one single-row upload) counted as they go: stored,
// failed, or unsure (the answer lost, UploadNotKnownUntil); `landsUntil` the
// time the last unsure answer names, the latest, since rows go one after
// another.
struct UploadTally {
    int succeeded = 0;
    int failed = 0;
    int unsure = 0;
    QString landsUntil;

    void add(const RowOutcome& outcome);
    // Whether the album may hold a new picture: its list is then fetched again.
    bool albumMayHaveChanged() const { return succeeded > 0 || unsure > 0; }
    QString summary() const;
};

// After an upload that may have put a picture into the album: the album
// list's stamp (login field 7) is forgotten, so that the list is fetched
// again. The single-row road sets it to a time before any album's, the run
// empties it.
void ForgetAlbumListStamp(RowUploadRoad road);

// The strip of recent uploads: ten tiles, the newest at the left. From the
// counter the window keeps as text (labPX; anything but 0 to 9 counts as
// 0), the tile the next picture takes and the counter after it.
struct StripPlace {
    int tile = 9;
    QString nextCounter;
};
StripPlace NextStripPlace(const QString& counter);
