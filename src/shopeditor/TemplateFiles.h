#pragma once
// Template files (*.mb) and the rules of the editor's open, save, library,
// copy and preview commands, without any window: the editor window asks these
// functions and shows what they say.
#include <QString>
#include <QStringList>

#include <optional>

#include "store/Table.h"

namespace TemplateTexts {
inline const QString FileFilter = QStringLiteral("模板文件(*.mb)|*.mb");
inline const QString CannotOpen = QStringLiteral("无法打开文件！");
inline const QString LibraryLoadFailed = QStringLiteral("模板数据加载失败！请您稍后再试...");
inline const QString Saved = QStringLiteral("模板保存成功！");
inline const QString SaveNeedsTemplate =
    QStringLiteral("请您先从“模板库”或“打开模板”功能中调出模板后再进行保存的操作。");
inline const QString CopyNeedsTemplate =
    QStringLiteral("请您先从“模板库”或“打开模板”功能中调出模板后再进行复制代码的操作。");
inline const QString PreviewNeedsTemplate =
    QStringLiteral("请您先从“模板库”或“打开模板”功能中调出模板后再进行预览的操作。");
inline const QString MarkerRefused = QStringLiteral(
    "模板中含有不能保存的标记文字（</F>、<//R> 或 <///T>），模板没有保存。请您修改相关内容后再保存。");
inline const QString NoCodeToCopy = QStringLiteral("当前模板没有可复制的代码，剪贴板中的内容没有改变。");
// Asked before a save replaces an existing file (the path with its ".mb").
QString ReplaceQuestion(const QString& path);
// The not-found message for the chosen path.
QString FileMissing(const QString& path);
// The copy message, with the paste key the member presses.
QString Copied();
}  // namespace TemplateTexts

// The save dialog's default name of kind "1", "2" or "3"; empty for any other.
QString DefaultTemplateFileName(const QString& kind);
// The path with ".mb" appended unless its last three characters are ".mb" in
// any letter case.
QString WithTemplateExtension(const QString& path);

// The member setting (7, 8 or 9) that remembers the last file of kind "1",
// "2" or "3"; 0 for any other kind, which remembers nothing. A settings file
// that cannot be used reads as nothing remembered and takes no new path.
int RememberedFileSetting(const QString& kind);
QString RememberedTemplateFile(const QString& kind);
void RememberTemplateFile(const QString& kind, const QString& path);
// The name the save dialog starts on: the remembered file, else the default.
QString SaveDialogName(const QString& kind);

// The editor's window title.
QString EditorWindowTitle(const QString& titlePrefix, const QString& member);
// What the member is told when a file of kind "1", "2" or "3" is opened in a
// window of another kind; empty for any other kind.
QString KindOpenedMessage(const QString& kind);

// Why a record cannot be taken as the open template.
enum class RecordProblem {
    None,
    NoTemplate,    // no "Template" table, or no row
    UnknownKind,   // header item 3 is not "1", "2" or "3"
    MissingFields  // fewer fields than the counts of field 8 call for
};
RecordProblem CheckTemplateTable(const Table& table);

// Reads table "Template" of a template file. The fields are given only when
// the file exists and holds a usable record.
struct TemplateFileRead {
    enum Status { Ok, Missing, Unusable } status = Missing;
    QStringList fields;
};
TemplateFileRead ReadTemplateFile(const QString& path);
// A template file larger than this is not read at all.
constexpr qint64 kMaxTemplateFileBytes = 64ll * 1024 * 1024;

// The record becomes the open template: EditData is re-created with two rows,
// row 0 the record.
void InstallTemplate(const QStringList& fields);
// A record the template library delivered: installed when it passes the
// record check. False otherwise, with EditData as it was; the library then
// shows TemplateTexts::LibraryLoadFailed.
bool LoadLibraryTemplate(const Table& table);

// The window's change of kind after a file was opened.
struct KindSwitch {
    bool changes = false;
    QString kind;         // the new kind (DialogArgs item 0, labAboutMe)
    QString titlePrefix;  // DialogArgs item 1
    QString message;      // shown before the switch
};
KindSwitch PlanKindSwitch(const QString& windowKind, const QStringList& fields);

// The canvas size of a template in twips, from field 7 ("width,height" in
// pixels); a dimension that is not a number, negative or beyond any page
// stays as the canvas has it.
struct CanvasTwips {
    std::optional<qint32> width, height;
};
CanvasTwips CanvasSizeFor(const QStringList& fields);
constexpr qint32 kMaxPagePixels = 1000000;

// The page view around a canvas of the given size (twips): the browser is
// larger than the canvas, which shows only its top left part; the canvas is
// centred in the view; the scroll bar reaches the canvas's foot.
struct PageViewGeometry {
    qint32 browserWidth = 0, browserHeight = 0, canvasLeft = 0, scrollMax = 0;
};
PageViewGeometry PageViewFor(qint32 canvasWidth, qint32 canvasHeight, qint32 viewWidth, qint32 scrollBarHeight);

// The working page shown after a library load: the template's page text
// without its editing marks.
QString LibraryPageText(const QStringList& fields);

// The record text of a template file: every field followed by "</F>", then
// "<//R>Template<///T>".
QString TemplateRecordText(const QStringList& fields);
// The first field holding a record marker, or -1.
qsizetype FieldWithRecordMarker(const QStringList& fields);
enum class SaveOutcome { Saved, Refused, Failed };
// Writes the record to the path (scrambled, through a temporary file). A
// record with a marker in a field is refused and nothing is written; the
// caller tells the member. A write failure has already been reported.
SaveOutcome SaveTemplateFile(const QStringList& fields, const QString& path);

// The open command after the member chose a path. Nothing changes unless the
// file holds a usable template: a missing file clears the remembered file of
// the window's kind; an unusable one changes nothing at all. An opened file
// becomes EditData and the remembered file of its kind; the window then
// applies the kind switch, rebuilds the page and lays out the buttons.
struct OpenResult {
    enum Status { Opened, Missing, Unusable } status = Unusable;
    QString message;  // the not-found or cannot-open message; empty when opened
    KindSwitch kindSwitch;
    CanvasTwips canvas;
};
OpenResult OpenTemplateFile(const QString& windowKind, const QString& path);

// The save command after the member chose a name (the ".mb" rule is applied
// here as well, for callers that did not ask about the final name).
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString path;     // the path written to
    QString message;  // "模板保存成功！", the refusal, or empty when the write already reported
};
SaveResult SaveOpenTemplate(const QString& kind, const QStringList& fields, const QString& chosenPath);

// What the copy command does with the code of the open template.
struct CopyPlan {
    bool setClipboard = false;
    bool warning = false;  // warning icon, else information
    QString message;
};
CopyPlan PlanCopy(bool templateOpen, const QString& code);

// The browser preview page around the code, and writing it to the member's
// temp\mbtemp.html; the path written, or empty when it could not be written.
QString PreviewPageText(const QString& code);
QString WritePreviewPage(const QString& code);
