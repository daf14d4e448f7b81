#include "store/Pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/core/Numbers.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Desktop.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "platform/text/TextSearch.h"
#include "store/HtmlEscape.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ScriptLinks.h"
#include "store/ServiceCall.h"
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

void CreatePicViewHtml(const QString& givenUrl, const QString& boxWidth, const QString& boxHeight,
                       const QString& picWidth, const QString& picHeight, const QString& bgColor,
                       const QString& pagePath)
{
    const QString picUrl = ScriptFreeAddress(givenUrl);
    const auto given = [](const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); };
    QString sizes;
    if (given(picWidth))
        sizes += QStringLiteral(" width=\"") + HtmlAttributeText(picWidth) + QLatin1Char('"');
    if (given(picHeight))
        sizes += QStringLiteral(" height=\"") + HtmlAttributeText(picHeight) + QLatin1Char('"');

    QString content;
    QString colour = QStringLiteral("#FFFFFF");
    if (!picUrl.isEmpty()) {
        content = QStringLiteral("<img src=\"") + HtmlAttributeText(picUrl) + QLatin1Char('"') + sizes + QStringLiteral(" />");
        if (!bgColor.isEmpty())
            colour = HtmlAttributeText(bgColor);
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
               QStringLiteral("<table width=\"") + HtmlAttributeText(boxWidth) +
                   QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
               QStringLiteral("  <tr>"),
               QStringLiteral("    <td height=\"") + HtmlAttributeText(boxHeight) +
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

// The longest mark removed: "<!--10SPic_Code" + ten digits + "_Star-->".
constexpr qsizetype kLongestMark = 15 + 10 + 8;
constexpr qsizetype kShortestMark = 7;  // "<!--" + "-->"

struct SlotCounts {
    qint64 pictures, texts, marquees;  // -1: the marks of that kind stay
};

// The slot number of a numbered mark's name after its prefix: "0" or digits
// without a leading zero; -1 for anything else.
qint64 slotNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0'))
        return -1;
    qint64 n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Whether the text, which begins with "<!--" and ends with "-->", is a mark
// that goes: a fixed mark, or a picture, text or marquee mark whose number is
// within the count of its kind.
bool isRemovedMark(QStringView mark, const SlotCounts& counts)
{
    QStringView name = mark.sliced(4, mark.size() - kShortestMark);
    if (name.endsWith(u"_Star"))
        name.chop(5);
    else if (name.endsWith(u"_End"))
        name.chop(4);
    else
        return false;
    for (const char16_t* fixed : {u"Body_Code", u"IM_Code", u"Hot_Code", u"Music_Code", u"BBPic_Code", u"BBText_Code", u"Notes_Code"}) {
        if (name == QStringView(fixed))
            return true;
    }
    const struct {
        QStringView prefix;
        qint64 count;
    } numbered[] = {{u"Pic_Code", counts.pictures}, {u"Txt_Code", counts.texts}, {u"10SPic_Code", counts.marquees}};
    for (const auto& kind : numbered) {
        if (name.startsWith(kind.prefix)) {
            const qint64 n = slotNumber(name.sliced(kind.prefix.size()));
            return n >= 0 && n <= kind.count;
        }
    }
    return false;
}

// Where the mark that the text ends with begins, when it is one that goes; -1
// otherwise. A mark holds no "<" between its "<!--" and its "-->", so only the
// last "<!--" that ends before the "-->" can begin it.
qsizetype removedMarkAtEnd(QStringView text, const SlotCounts& counts)
{
    if (text.size() < kShortestMark || !text.endsWith(u"-->"))
        return -1;
    const qsizetype windowStart = qMax<qsizetype>(0, text.size() - kLongestMark);
    const QStringView window = text.sliced(windowStart);
    const qsizetype at = window.lastIndexOf(u"<!--", window.size() - kShortestMark);
    if (at < 0 || !isRemovedMark(window.sliced(at), counts))
        return -1;
    return windowStart + at;
}

}  // namespace

// One walk over the text: it is copied up to each "-->", and whenever the copy
// then ends with a mark that goes, the mark is cut off the copy again. What a
// removal joins is thus looked at as one text, so a mark whose pieces a
// removal brings together goes as well, however deep such marks are nested.
QString RemoveCodeMarks(QString text, const QString& countList)
{
    const QStringList items = SplitText(countList, QStringLiteral(","));
    const SlotCounts counts{slotCount(items, 0), slotCount(items, 1), slotCount(items, 2)};
    qsizetype pos = FindText(text, u"-->");
    if (pos < 0)
        return text;
    // The copy is built in the text's own place: what is kept never runs past
    // what has been read, so the text still to read stays as it was.
    pos += 3;
    qsizetype kept = pos;
    auto keep = [&](qsizetype n) {
        if (kept != pos) {
            char16_t* d = reinterpret_cast<char16_t*>(text.data());
            std::memmove(d + kept, d + pos, size_t(n) * sizeof(char16_t));
        }
        kept += n;
        pos += n;
    };
    for (;;) {
        // Cut the marks off the end of the copy; each cut may join a new "-->"
        // out of the copy's last characters and the next ones of the text.
        for (qsizetype at; (at = removedMarkAtEnd(QStringView(text.constData(), kept), counts)) >= 0;) {
            kept = at;
            const QStringView copy(text.constData(), kept);
            const QStringView rest = QStringView(text).sliced(pos);
            qsizetype joined = 0;
            if (copy.endsWith(u"--") && rest.startsWith(u'>'))
                joined = 1;
            else if (copy.endsWith(u'-') && rest.startsWith(u"->"))
                joined = 2;
            if (joined == 0)
                break;
            keep(joined);
        }
        const qsizetype next = FindText(text, u"-->", pos);
        if (next < 0)
            break;
        keep(next + 3 - pos);
    }
    keep(text.size() - pos);
    text.truncate(kept);
    return text;
}

bool OpenWebPage(const QString& address)
{
    if (Desktop::openUrl(address))
        return true;
    if (Clipboard::setText(address)) {
        MsgBox::show(QStringLiteral("调用IE打开网页失败，网页的网址：“") + address +
                     QStringLiteral("”已复制到剪贴板，若需要打开此网页，请您手动打开IE然后粘贴网址打开。"));
    } else {
        // Saying the address was copied when it was not would leave the member
        // pasting something else; show it so it can be typed instead.
        MsgBox::show(QStringLiteral("调用IE打开网页失败，网页的网址：“") + address +
                     QStringLiteral("”，若需要打开此网页，请您手动打开IE然后输入此网址打开。"));
    }
    return false;
}

QString FlashPlayerCabUrl() { return QStringLiteral("http://") + ServiceHost(FixedHost::Static) + kFlashPlayerCabPath; }
QString FlashPlayerPageUrl() { return QStringLiteral("http://") + ServiceHost(FixedHost::Static) + kFlashPlayerPagePath; }

bool IsFlashAddress(const QString& address)
{
    // Most addresses are pictures: the case-blind look at the end rules
    // them out without a copy of the address.
    return address.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive) && address.right(4).toLower() == QLatin1String(".swf");
}
