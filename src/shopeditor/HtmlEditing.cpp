/*
 * Supplies the fixed tables and the text work behind the page editor: tool-bar rows, captions, the
 * cut of the body from a document, the picture tag and the length message. For sub-templates it
 * gives the gallery address by mode, takes the record out of the page text, and stores it in a
 * file whose second field is read back. The functions keep no state between calls apart from
 * tables that are built once on first use.
 */
#include "shopeditor/HtmlEditing.h"

#include "platform/text/PastedText.h"
#include "shopeditor/TemplateLibrary.h"
#include "store/HtmlEscape.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

namespace {

// Leaves the value empty and showUI false; the colour, link and line rows are copies whose fields
// are changed before they join the list.
WebToolButton command(const char* key, const char* tip, const char* name, bool shown = true)
{
    return {QString::fromUtf8(key), QString::fromUtf8(tip), shown, WebToolAction::Command, QString::fromUtf8(name), {}, false};
}

WebToolButton inert(const char* key, const char* tip, bool shown)
{
    return {QString::fromUtf8(key), QString::fromUtf8(tip), shown, WebToolAction::None, {}, {}, false};
}

WebToolButton separator(bool shown = true) { return {QString(), QString(), shown, WebToolAction::None, {}, {}, false}; }

// Tells "<body class=...>" from a longer tag name such as "<bodyx>".
bool isTagEnd(QChar c) { return c.isSpace() || c == u'/' || c == u'>'; }

// Where the content after a start tag "<body ...>" begins, from the position
// of its "<": after the ">" that closes the tag, past quoted attribute values.
qsizetype afterStartTag(const QString& html, qsizetype from)
{
    QChar quote;
    // Starts behind the five characters of "<body". In <body title="a>b"> the first ">" lies
    // inside quotes and is passed over, so the content begins after the second.
    for (qsizetype i = from + 5; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    // The tag is never closed, or a quote in it is left open.
    return -1;
}

}  // namespace

const QList<WebToolButton>& WebToolButtons()
{
    // Built on the first call and constant afterwards, so the row pointers FindWebToolButton gives
    // out stay valid.
    static const QList<WebToolButton> buttons = [] {
        QList<WebToolButton> b;
        b << command("copy", "复制", "Copy") << command("cut", "剪切", "Cut") << command("paste", "粘贴", "Paste")
          << command("delete", "删除", "Delete") << separator();
        b << command("bold", "粗体", "Bold") << command("italic", "斜体", "Italic")
          << command("underline", "下划线", "Underline") << command("strikethrough", "删除线", "Strikethrough")
          << command("justifyleft", "左对齐", "JustifyLeft") << command("justifycenter", "居中", "JustifyCenter")
          << command("justifyright", "右对齐", "JustifyRight") << separator();
        WebToolButton fore = command("forecolor", "设置字符颜色", "ForeColor");
        // Replaces the plain command action; the command name stays in the row for use with the
        // chosen colour.
        fore.action = WebToolAction::Colour;
        fore.showUI = true;
        WebToolButton back = command("backcolor", "设置字符的背景颜色", "BackColor");
        back.action = WebToolAction::Colour;
        back.showUI = true;
        b << fore << back << separator();
        b << command("insertollist", "序号符", "InsertOrderedList")
          << command("insertullist", "项目符", "InsertUnorderedList") << separator();
        b << command("sup", "上标", "SuperScript") << command("sub", "下标", "SubScript") << separator();
        WebToolButton rule = command("inserthr", "插入线条", "InsertHorizontalRule");
        rule.value = QStringLiteral("aa");
        rule.showUI = true;
        WebToolButton newRow = inert("NewRow", "另起一行(切行)", false);
        newRow.action = WebToolAction::LineBreak;
        b << rule << newRow << separator(false);
        b << inert("video", "插入视频", false) << inert("delvideo", "删除视频", true) << separator();
        WebToolButton link = command("create_link", "创建链接", "CreateLink");
        link.action = WebToolAction::Link;
        link.showUI = true;
        b << link << command("unlink", "删除链接", "Unlink", false) << inert("img", "插入图像", true) << separator(false);
        b << inert("webimg", "插入网页上的图片", false) << separator();
        b << command("undo", "撤消", "Undo") << command("redo", "重做", "Redo");
        return b;
    }();
    return buttons;
}

const WebToolButton* FindWebToolButton(const QString& key)
{
    // Separators have empty keys, so without this test an empty key would find the first
    // separator.
    if (key.isEmpty())
        return nullptr;
    for (const WebToolButton& b : WebToolButtons())
        if (b.key == key)
            return &b;
    return nullptr;
}

const QStringList& EditorFontNames()
{
    static const QStringList names = {QStringLiteral("字体"),        QStringLiteral("宋体"),
                                      QStringLiteral("黑体"),        QStringLiteral("楷体_GB2312"),
                                      QStringLiteral("仿宋_GB2312"), QStringLiteral("楷体_GB2312"),
                                      QStringLiteral("隶书"),        QStringLiteral("幼圆")};
    return names;
}

const QStringList& EditorFontSizes()
{
    // Order matters: "一号" stands at position 1 and "七号" at 7, so an entry inserted or moved would
    // shift the sizes.
    static const QStringList sizes = {QStringLiteral("字号"), QStringLiteral("一号"), QStringLiteral("二号"),
                                      QStringLiteral("三号"), QStringLiteral("四号"), QStringLiteral("五号"),
                                      QStringLiteral("六号"), QStringLiteral("七号")};
    return sizes;
}

QString HtmlEditorCaption(const QString& mode)
{
    if (mode == QLatin1String("1"))
        return QStringLiteral("编辑宝贝描述信息");
    if (mode == QLatin1String("2"))
        return QStringLiteral("编辑购买须知信息");
    return QStringLiteral("编辑网页");
}

std::optional<QString> BodyInnerHtml(const QString& documentHtml)
{
    // Case-blind search keeps positions those of the document itself, which a
    // lower-cased copy would not for every character.
    qsizetype start = documentHtml.indexOf(QLatin1String("<body>"), 0, Qt::CaseInsensitive);
    if (start >= 0) {
        start += 6;
    } else {
        // No bare tag was found, so look for the first one with attributes or with space before
        // its ">".
        qsizetype at = 0;
        start = -1;
        while ((at = documentHtml.indexOf(QLatin1String("<body"), at, Qt::CaseInsensitive)) >= 0) {
            // The size test comes first because the text may stop right after "<body", where there
            // is no next character to read.
            if (at + 5 < documentHtml.size() && isTagEnd(documentHtml.at(at + 5))) {
                start = afterStartTag(documentHtml, at);
                // Only the first real body tag counts. If it is never closed, start is -1 and the
                // result is nothing.
                break;
            }
            // Step past this longer tag name, or the search would find the same place for ever.
            at += 5;
        }
        if (start < 0)
            return std::nullopt;
    }
    // Taking the last end tag keeps an earlier "</body>" in the content as part of the result.
    const qsizetype end = documentHtml.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    // Also covers a missing end tag, where end is -1. "<body></body>" gives start 6 and end 6,
    // which is an empty part and not a failure.
    if (end < start)
        return std::nullopt;
    return documentHtml.mid(start, end - start);
}

QString PictureTagHtml(const QString& url, const QString& width, const QString& height)
{
    auto attribute = [](const char* name, const QString& value) {
        bool ok = false;
        // The whole text must be a number: " 120 " gives width="120", while "120px", "0" and "-5"
        // give no attribute.
        const qint64 n = value.trimmed().toLongLong(&ok);
        return ok && n > 0 ? QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name)).arg(n) : QString();
    };
    return QStringLiteral("<img src=\"") + HtmlAttributeText(url) + QLatin1Char('"') + attribute("width", width) +
           attribute("height", height) + QStringLiteral(" border=\"0\">");
}

QString SubTemplateGalleryUrl(const QString& mode)
{
    // The mode is settled before the host is asked for; GalleryDialog's Form_Load does not
    // navigate when it gets an empty address.
    QString path;
    if (mode == QLatin1String("1"))
        path = QStringLiteral("/shop/mb20/mbsub201001.aspx");
    else if (mode == QLatin1String("2"))
        path = QStringLiteral("/shop/mb20/mbsub202001.aspx");
    else
        return QString();
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + path;
}

QString SubTemplateRecord(const QString& pageText)
{
    return RestoreWireText(GetTextBetweenMarks(pageText, QStringLiteral("{{{"), QStringLiteral("}}}")),
                           WirePrefix::None);
}

std::optional<QString> StoreSubTemplate(const QString& record, const QString& path)
{
    const QString table = QStringLiteral("Template");
    try {
        // Parsed before anything is written, so a record without a second field cannot replace the
        // file's present content.
        const Table parsed = ParseTable(table, record);
        if (IsNullTable(parsed) || parsed.first().size() < 2 || path.isEmpty())
            return std::nullopt;
        if (!SaveDataFile(record, path))
            return std::nullopt;
        // The result comes from the file and not from `parsed`, so it is what a later reader will
        // find. If this step fails, the file has already been written.
        const Table stored = ReadTable(path, table);
        if (IsNullTable(stored) || stored.first().size() < 2)
            return std::nullopt;
        return stored.first().at(1);
    } catch (const FileError&) {
        // Only file errors become an empty result; other exceptions pass on to the caller.
        return std::nullopt;
    }
}

QString PagePartTooLong(qsizetype length)
{
    // Each arg() fills the lowest numbered marker left, so the limit must be given before the
    // length.
    return QStringLiteral("网页的内容（含网页代码）最多只能有%1个字，这样将有%2个字，请删减一些内容后再试。")
        .arg(kPagePartChars)
        .arg(length);
}

qsizetype PastedPageLength(const QString& html, const QString& text)
{
    // Plain text is measured only when the paste brings no markup.
    return html.isEmpty() ? PastedText::pageLength(text) : html.size();
}
