/*
 * Reads, checks, installs and saves template records, and works out the values and messages the
 * editor window shows for them. An open goes through OpenTemplateFile: the file is read and
 * checked, the kind switch and canvas size are computed from the fields just read, and then
 * InstallTemplate replaces the shared EditData. A save takes a field list through the extension
 * rule and the marker check before one record text is written. Both remember the path in a member
 * setting chosen by template kind, and a FileError there is swallowed.
 */
#include "shopeditor/TemplateFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include "platform/core/Numbers.h"
#include "shell/EditorTitles.h"
#include "shopeditor/EditButtonLayout.h"
#include "shopeditor/TemplateRecord.h"
#include "store/DialogExchange.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"

namespace {

// Used both to look the table up when reading and to name it when saving, so changing it would
// leave existing template files without a table this code finds.
const QString kTemplateTable = QStringLiteral("Template");
const QChar kCr(13);

bool isKnownKind(const QString& kind)
{
    return kind == QLatin1String("1") || kind == QLatin1String("2") || kind == QLatin1String("3");
}

// Turns a pixel count into twips at 15 per pixel: "750" gives 11250. The range check comes before
// the multiplication, so the largest result is 1000000 * 15 = 15000000, which fits a qint32. Zero
// is accepted.
std::optional<qint32> pageDimension(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    const qint64 px = RoundedWhole(Numbers::val(text));
    if (px < 0 || px > kMaxPagePixels)
        return std::nullopt;
    return static_cast<qint32>(px * 15);
}

}  // namespace

namespace TemplateTexts {
QString FileMissing(const QString& path)
{
    return QStringLiteral("遇到错误！模板文件：") + path + QStringLiteral(" 不存在，打开模反失败。");
}

QString ReplaceQuestion(const QString& path)
{
    return path + QStringLiteral(" 已存在。") + kCr + QStringLiteral("要替换它吗？");
}

QString Copied()
{
    return QStringLiteral("模板代码成功复制到剪贴板中，请在淘宝(拍拍、有啊)的相关代码编辑处") + kCr + kCr +
           QStringLiteral("单击鼠标右键后选择“粘贴”或按“Ctrl+V”键引用。");
}
}  // namespace TemplateTexts

QString DefaultTemplateFileName(const QString& kind)
{
    if (kind == QLatin1String("1"))
        return QStringLiteral("旺铺首页自定义区模板.mb");
    if (kind == QLatin1String("2"))
        return QStringLiteral("宝贝模板.mb");
    if (kind == QLatin1String("3"))
        return QStringLiteral("旺铺首页左侧边栏模板.mb");
    return QString();
}

QString WithTemplateExtension(const QString& path)
{
    // Only the last three characters count: "shop.MB" stays as it is, while "shop.mb2" becomes
    // "shop.mb2.mb".
    if (path.right(3).compare(QLatin1String(".mb"), Qt::CaseInsensitive) == 0)
        return path;
    return path + QStringLiteral(".mb");
}

int RememberedFileSetting(const QString& kind)
{
    // The kind's digit is added to 6, so "2" gives setting 8. Checking the kind first keeps other
    // text away from toInt, and 0 tells the callers to leave the settings alone.
    return isKnownKind(kind) ? 6 + kind.toInt() : 0;
}

// Remembering a file only saves the member a step in the next dialog: a
// settings file that cannot be read or written must not fail the open or
// the save that has already been done.
QString RememberedTemplateFile(const QString& kind)
{
    const int n = RememberedFileSetting(kind);
    try {
        return n ? GetUserSetting(n) : QString();
    } catch (const FileError&) {
        return QString();
    }
}

void RememberTemplateFile(const QString& kind, const QString& path)
{
    const int n = RememberedFileSetting(kind);
    try {
        if (n)
            SetUserSetting(n, path);
    } catch (const FileError&) {
    }
}

QString SaveDialogName(const QString& kind)
{
    // A remembered empty path, which a failed open of a missing file leaves behind, also falls
    // back to the default name.
    const QString remembered = RememberedTemplateFile(kind);
    return remembered.isEmpty() ? DefaultTemplateFileName(kind) : remembered;
}

QString EditorWindowTitle(const QString& titlePrefix, const QString& member)
{
    return titlePrefix + QStringLiteral("    欢迎 ") + member + QStringLiteral(" 使用！");
}

QString KindOpenedMessage(const QString& kind)
{
    if (kind == QLatin1String("1"))
        return QStringLiteral("提示：您打开的是网店自定义内容区模板。");
    if (kind == QLatin1String("2"))
        return QStringLiteral("提示：您打开的是宝贝描述模板。");
    if (kind == QLatin1String("3"))
        return QStringLiteral("提示：您打开的是网店左侧边栏容区模板。");
    return QString();
}

RecordProblem CheckTemplateTable(const Table& table)
{
    // The order matters: first() needs a row to exist, and the kind is settled before the required
    // field count is asked for.
    if (IsNullTable(table))
        return RecordProblem::NoTemplate;
    const TemplateRecord record(table.first());
    if (record.kind() == TemplateKind::Unknown)
        return RecordProblem::UnknownKind;
    if (record.fieldCount() < record.requiredFieldCount())
        return RecordProblem::MissingFields;
    return RecordProblem::None;
}

TemplateFileRead ReadTemplateFile(const QString& path)
{
    TemplateFileRead result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return result;
    // From here on the file exists, so each early return below reports Unusable instead of the
    // default Missing. A folder at the path ends up here too.
    result.status = TemplateFileRead::Unusable;
    // The size is checked before ReadTable so that an oversized file is turned away without being
    // loaded.
    if (!info.isFile() || info.size() > kMaxTemplateFileBytes)
        return result;
    Table table;
    try {
        table = ReadTable(path, kTemplateTable);
    } catch (const FileError&) {
        return result;
    }
    if (CheckTemplateTable(table) != RecordProblem::None)
        return result;
    result.status = TemplateFileRead::Ok;
    result.fields = table.first();
    return result;
}

void InstallTemplate(const QStringList& fields)
{
    // Row 0 is replaced whole by the record; row 1 stays as MakeTable created it, with nothing
    // kept from the previous template.
    EditData = MakeTable(2, fields.size());
    EditData[0] = fields;
}

bool LoadLibraryTemplate(const Table& table)
{
    if (CheckTemplateTable(table) != RecordProblem::None)
        return false;
    InstallTemplate(table.first());
    return true;
}

KindSwitch PlanKindSwitch(const QString& windowKind, const QStringList& fields)
{
    KindSwitch s;
    // The kind comes from item 3 of the record's header, not from the file name or the dialog's
    // filter. When it equals the window's kind, the returned plan is empty and changes is false.
    const QString kind = ListItem(TemplateRecord(fields).values(TemplateField::Header), 3);
    if (kind == windowKind)
        return s;
    s.changes = true;
    s.kind = kind;
    s.titlePrefix = EditorTitlePrefix(kind);
    s.message = KindOpenedMessage(kind);
    return s;
}

CanvasTwips CanvasSizeFor(const QStringList& fields)
{
    const QStringList size = TemplateRecord(fields).values(TemplateField::PageSize);
    // Width and height are judged separately: "750,abc" gives a width of 11250 and no height.
    return CanvasTwips{pageDimension(ListItem(size, 0)), pageDimension(ListItem(size, 1))};
}

PageViewGeometry PageViewFor(qint32 canvasWidth, qint32 canvasHeight, qint32 viewWidth, qint32 scrollBarHeight)
{
    // The sums are done in 64 bits and then limited to the qint32 range, so extreme sizes stop at
    // the limit instead of wrapping round.
    const auto clamp32 = [](qint64 v) {
        return static_cast<qint32>(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(),
                                                      std::numeric_limits<qint32>::max()));
    };
    PageViewGeometry g;
    g.browserWidth = clamp32(qint64(canvasWidth) + 5000);
    g.browserHeight = clamp32(qint64(canvasHeight) + 10000);
    // A canvas wider than the view gets a negative left edge, so both sides are cut equally: view
    // 12000 and canvas 14250 give -1125.
    g.canvasLeft = clamp32((qint64(viewWidth) - canvasWidth) / 2);
    // A page shorter than the scroll bar does not scroll.
    g.scrollMax = clamp32(qMax<qint64>(0, qint64(canvasHeight) - scrollBarHeight));
    return g;
}

QString LibraryPageText(const QStringList& fields)
{
    const TemplateRecord r(fields);
    // The counts field goes along with the page text because RemoveCodeMarks takes both; they must
    // come from the same record.
    return RemoveCodeMarks(r.field(TemplateField::Page), r.field(TemplateField::Counts));
}

QString TemplateRecordText(const QStringList& fields)
{
    // Fields are joined without any escaping: "a" and "b" become "a</F>b</F><//R>Template<///T>".
    // FieldWithRecordMarker must therefore have passed the record first.
    QString text;
    for (const QString& f : fields)
        text += f + QStringLiteral("</F>");
    return text + QStringLiteral("<//R>") + kTemplateTable + QStringLiteral("<///T>");
}

qsizetype FieldWithRecordMarker(const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& f = fields.at(i);
        // A marker inside a field would look like the end of that field, record or table: "a</F>b"
        // would read as two fields and shift those after it.
        if (f.contains(QLatin1String("</F>")) || f.contains(QLatin1String("<//R>")) ||
            f.contains(QLatin1String("<///T>")))
            return i;
    }
    return -1;
}

SaveOutcome SaveTemplateFile(const QStringList& fields, const QString& path)
{
    // Checked before any text is built or written, so a refused save leaves an existing file at
    // the path as it was.
    if (FieldWithRecordMarker(fields) >= 0)
        return SaveOutcome::Refused;
    return SaveDataFile(TemplateRecordText(fields), path) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

OpenResult OpenTemplateFile(const QString& windowKind, const QString& path)
{
    OpenResult result;
    const TemplateFileRead read = ReadTemplateFile(path);
    if (read.status == TemplateFileRead::Missing) {
        result.status = OpenResult::Missing;
        result.message = TemplateTexts::FileMissing(path);
        // Clears the setting of the window's kind, as the kind of a missing file cannot be known.
        // The next save dialog then starts on the default name.
        RememberTemplateFile(windowKind, QString());
        return result;
    }
    if (read.status == TemplateFileRead::Unusable) {
        // The status is already Unusable by default, so only the message is set; the remembered
        // file and EditData are left alone.
        result.message = TemplateTexts::CannotOpen;
        return result;
    }
    result.status = OpenResult::Opened;
    result.kindSwitch = PlanKindSwitch(windowKind, read.fields);
    result.canvas = CanvasSizeFor(read.fields);
    InstallTemplate(read.fields);
    // The path is stored under the file's own kind: a kind "2" file opened in a kind "1" window
    // goes to setting 8 and leaves setting 7 as it was.
    RememberTemplateFile(result.kindSwitch.changes ? result.kindSwitch.kind : windowKind, path);
    return result;
}

SaveResult SaveOpenTemplate(const QString& kind, const QStringList& fields, const QString& chosenPath)
{
    SaveResult result;
    // The result carries the path with its extension, so the same name is written, remembered and
    // handed back to the caller.
    result.path = WithTemplateExtension(chosenPath);
    result.outcome = SaveTemplateFile(fields, result.path);
    if (result.outcome == SaveOutcome::Saved) {
        RememberTemplateFile(kind, result.path);
        // A Failed outcome matches neither branch and keeps the message empty, since the write has
        // already told the member.
        result.message = TemplateTexts::Saved;
    } else if (result.outcome == SaveOutcome::Refused) {
        result.message = TemplateTexts::MarkerRefused;
    }
    return result;
}

CopyPlan PlanCopy(bool templateOpen, const QString& code)
{
    // An unopened template is tested first, so the member is told to open one instead of hearing
    // that there is no code. Only the last case lets the clipboard change.
    if (!templateOpen)
        return CopyPlan{false, true, TemplateTexts::CopyNeedsTemplate};
    if (code.isEmpty())
        return CopyPlan{false, false, TemplateTexts::NoCodeToCopy};
    return CopyPlan{true, false, TemplateTexts::Copied()};
}

QString PreviewPageText(const QString& code)
{
    const QStringList lines{QStringLiteral("<html>"),
                            QStringLiteral("<head>"),
                            QStringLiteral("<title>模板</title>"),
                            QStringLiteral("<style type=\"text/css\">"),
                            QStringLiteral("<!--"),
                            QStringLiteral("body {"),
                            QStringLiteral("    margin-left: 0px;"),
                            QStringLiteral("    margin-top: 0px;"),
                            QStringLiteral("    margin-right: 0px;"),
                            QStringLiteral("    margin-bottom: 0px;"),
                            QStringLiteral("}"),
                            QStringLiteral("img{border:0px}"),
                            QStringLiteral("a:link{text-decoration: none}"),
                            QStringLiteral("a:hover{text-decoration: none}"),
                            QStringLiteral("-->"),
                            QStringLiteral("</style></head>"),
                            QStringLiteral("<body>"),
                            QStringLiteral("<div align=\"center\">")};
    QString text;
    for (const QString& line : lines)
        text += line + kCr;
    // The code goes in unescaped because it is markup itself. The tail closes the div, body and
    // html opened in the lines above, so the two must be changed together.
    return text + code + QStringLiteral("</div></body></html>");
}

QString WritePreviewPage(const QString& code)
{
    const QString path = MemberTempPath(QStringLiteral("mbtemp.html"));
    // The empty path is the only sign of failure, so callers must test it before opening the page.
    return WritePanelPage(path, PreviewPageText(code)) ? path : QString();
}
