#include "store/Pages.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/Numbers.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Desktop.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"

namespace {

const QChar kCr(13);

// A path as the program writes it, with "\" and maybe below the data root, as a
// real path; a relative path counts from the data root.
QString realPath(const QString& path)
{
    const QString p = Paths::toSlashes(path);
    const QString root = Paths::dataRoot();
    if (p.startsWith(root + QLatin1Char('/')))
        return Paths::resolve(root, p.mid(root.size()));
    if (!p.startsWith(QLatin1Char('/')))
        return Paths::data(p);
    return p;
}

// Replaces the page with the lines, broken by a carriage return alone, in the
// code page. Failures are left to the caller's next look at the page.
void writePage(const QString& path, const QStringList& lines)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(CodePage::encode(lines.join(kCr)));
}

// A value placed inside an attribute or a style: it may not end the quoted
// value or open a tag of its own.
QString attributeText(const QString& value)
{
    QString s = value;
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

}  // namespace

void CreateAppFolders()
{
    QStringList folders = {QStringLiteral("\\Data"), QStringLiteral("\\Data\\Temp"), QStringLiteral("\\UserData")};
    if (!CurrentUser.isEmpty()) {
        const QString user = QStringLiteral("\\UserData\\") + CurrentUser;
        folders << user << user + QStringLiteral("\\UpLoadPicture") << user + QStringLiteral("\\temp")
                << user + QStringLiteral("\\data");
    }
    QDir().mkpath(Paths::dataRoot());
    for (const QString& folder : folders) {
        const QString path = Paths::data(folder);
        if (QFileInfo::exists(path))
            continue;
        std::error_code error;
        if (!std::filesystem::create_directory(QFile::encodeName(path).toStdString(), error))
            throw FileError(path, QString::fromLocal8Bit(error ? error.message() : std::string("not created")));
    }
}

QString CreateBlankPage()
{
    const QString path = Paths::data(QStringLiteral("\\data\\Temp.html"));
    writePage(path, {QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("<title></title>"),
                     QStringLiteral("</head>"), QStringLiteral("<body>"), QStringLiteral("</body>"),
                     QStringLiteral("</html>")});
    return path;
}

void CreatePicViewHtml(const QString& picUrl, const QString& boxWidth, const QString& boxHeight,
                       const QString& picWidth, const QString& picHeight, const QString& bgColor,
                       const QString& pagePath)
{
    const auto given = [](const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); };
    QString sizes;
    if (given(picWidth))
        sizes += QStringLiteral(" width=\"") + attributeText(picWidth) + QLatin1Char('"');
    if (given(picHeight))
        sizes += QStringLiteral(" height=\"") + attributeText(picHeight) + QLatin1Char('"');

    QString content;
    QString colour = QStringLiteral("#FFFFFF");
    if (!picUrl.isEmpty()) {
        content = QStringLiteral("<img src=\"") + attributeText(picUrl) + QLatin1Char('"') + sizes + QStringLiteral(" />");
        if (!bgColor.isEmpty())
            colour = attributeText(bgColor);
    } else {
        content = QStringLiteral("<font size=\"2\" color=\"#999999\">暂无图片</font>");
    }

    writePage(realPath(pagePath),
              {QStringLiteral("<html>"),
               QStringLiteral("<head>"),
               QStringLiteral("<title>PicView</title>"),
               QStringLiteral("<style type=\"text/css\">"),
               QStringLiteral("<!--"),
               QStringLiteral("body {"),
               QStringLiteral("    background-color: ") + colour + QLatin1Char(';'),
               QStringLiteral("    margin-left: 0px;"),
               QStringLiteral("    margin-top: 0px;"),
               QStringLiteral("    margin-right: 0px;"),
               QStringLiteral("    margin-bottom: 0px;"),
               QStringLiteral("}"),
               QStringLiteral("-->"),
               QStringLiteral("</style></head>"),
               QStringLiteral("<body>"),
               QStringLiteral("<table width=\"") + attributeText(boxWidth) +
                   QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
               QStringLiteral("  <tr>"),
               QStringLiteral("    <td height=\"") + attributeText(boxHeight) +
                   QStringLiteral("\" align=\"center\" valign=\"middle\">") + content + QStringLiteral("</td>"),
               QStringLiteral("  </tr>"),
               QStringLiteral("</table>"),
               QStringLiteral("</body>"),
               QStringLiteral("</html>")});
}

namespace {

// Item i of the count list as a whole number, or -1 when it is missing or no number.
qint64 slotCount(const QStringList& items, qsizetype i)
{
    if (i >= items.size())
        return -1;
    bool ok = false;
    const double v = items[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    return Numbers::roundHalfEven(std::clamp(v, -1.0, double(std::numeric_limits<qint32>::max())));
}

// Removes prefix + i + "_Star-->" and prefix + i + "_End-->" for every i from 0
// to count, i in decimal without leading zeros, in one walk over the text
// whatever the count; repeated while a removal joins the pieces of a new mark.
void removeNumberedMarks(QString& text, const QString& prefix, qint64 count)
{
    if (count < 0)
        return;
    const QRegularExpression mark(QRegularExpression::escape(prefix) + QStringLiteral("(0|[1-9][0-9]{0,9})_(Star|End)-->"));
    for (bool removed = true; removed;) {
        removed = false;
        QString out;
        qsizetype copied = 0;
        for (auto it = mark.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1).toLongLong() > count)
                continue;
            out += QStringView(text).sliced(copied, m.capturedStart() - copied);
            copied = m.capturedEnd();
            removed = true;
        }
        if (removed) {
            out += QStringView(text).sliced(copied);
            text = out;
        }
    }
}

}  // namespace

QString RemoveCodeMarks(const QString& text, const QString& countList)
{
    QString out = text;
    const QStringList counts = SplitText(countList, QStringLiteral(","));
    removeNumberedMarks(out, QStringLiteral("<!--Pic_Code"), slotCount(counts, 0));
    removeNumberedMarks(out, QStringLiteral("<!--Txt_Code"), slotCount(counts, 1));
    removeNumberedMarks(out, QStringLiteral("<!--10SPic_Code"), slotCount(counts, 2));
    for (const char* name : {"Body", "IM", "Hot", "Music", "BBPic", "BBText", "Notes"}) {
        out.remove(QStringLiteral("<!--") + QLatin1String(name) + QStringLiteral("_Code_Star-->"));
        out.remove(QStringLiteral("<!--") + QLatin1String(name) + QStringLiteral("_Code_End-->"));
    }
    return out;
}

bool OpenWebPage(const QString& address)
{
    if (Desktop::openUrl(address))
        return true;
    if (qGuiApp) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(address);
    }
    MsgBox::show(QStringLiteral("调用IE打开网页失败，网页的网址：“") + address +
                 QStringLiteral("”已复制到剪贴板，若需要打开此网页，请您手动打开IE然后粘贴网址打开。"));
    return false;
}
