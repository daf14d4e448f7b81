/*
 * Supplies the texts and checks for registering a sub-domain, and the page and certificate values
 * that go with it. The service's answer codes select the messages: a test and a registration use
 * different codes but share the same three refusals, and IsRegisterSuccess has to be asked before
 * RegisterFailureMessage. PrepareCongratulationPage is the one function here that writes to disk;
 * it checks the installed movie, puts a copy beside the page and then writes the page from
 * CongratulationPageBytes.
 */
#include "sitecontent/DomainRules.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QUrl>

#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "shell/ShellPages.h"
#include "site/SiteConstants.h"
#include "store/FileReplace.h"
#include "store/HtmlEscape.h"
#include "store/MemberContext.h"
#include "store/Pages.h"

namespace {

// Shared by the test and the registration, so the same refusal reads the same at both steps. "%1"
// takes the bare name, not the full address.
const QString kKeyword = QStringLiteral("抱歉！域名“%1”中包含系统关键字，不能被注册。");
const QString kRefused = QStringLiteral("抱歉！您不能注册域名“%1”。");
const QString kTaken = QStringLiteral("抱歉！域名“%1”已经被注册，您不能注册此域名。");

// Encoding keeps a value from breaking up the query: "a&b" becomes "a%26b" and stays one
// parameter. The result is plain ASCII, so Latin-1 loses nothing.
QString percent(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

// Blanks inside the name stay, and a text of nothing but blanks becomes empty.
QString NormalizedDomainName(const QString& text) { return text.trimmed().toLower(); }

// Takes the bare name. No dot is put before ServiceDomain, so the constant has to bring its own.
QString SiteAddress(const QString& name) { return QStringLiteral("www.") + name + ServiceDomain; }

QString TestDomainMessage(const QString& answer, const QString& name)
{
    if (answer == QLatin1String("OK_0001"))
        return QStringLiteral("恭喜！恭喜！") + CR + CR + QStringLiteral("域名：") + SiteAddress(name) +
               QStringLiteral(" 还没有被注册，您可以注册此域名。");
    if (answer == QLatin1String("Error_0001"))
        return kKeyword.arg(name);
    if (answer == QLatin1String("Error_0002"))
        return kRefused.arg(name);
    if (answer == QLatin1String("Error_0003"))
        return kTaken.arg(name);
    // Any other answer ends here, an empty one included.
    return QStringLiteral("抱歉！遇到意外错误，请您稍后再试。");
}

// The closing underscore matters: a bare "OK_0001", which is the good answer to a test, is no
// success here, and an answer with more text around the marker still is.
bool IsRegisterSuccess(const QString& answer) { return answer.contains(QLatin1String("OK_0001_")); }

// Expects an answer that IsRegisterSuccess has turned down; a successful one would fall through to
// the general apology at the end.
QString RegisterFailureMessage(const QString& answer, const QString& name)
{
    if (answer == QLatin1String("Error_0006"))
        return kKeyword.arg(name);
    if (answer == QLatin1String("Error_0007") || answer == QLatin1String("Error_0011"))
        return kRefused.arg(name);
    if (answer == QLatin1String("Error_0008"))
        return kTaken.arg(name);
    return QStringLiteral("抱歉！遇到意外错误，请您稍后再试...");
}

QString RegisteredMessage(const QString& name)
{
    return QStringLiteral("恭喜！恭喜！") + CR + CR + QStringLiteral("域名：") + SiteAddress(name) +
           QStringLiteral(" 注册成功!。");
}

QString AlreadyRegisteredMessage(const QString& registered)
{
    return QStringLiteral("抱歉！您已经注册了域名：“") + SiteAddress(registered) +
           QStringLiteral("”，不能再注册其它域名了，您可以在此界面上测试域名是否可用。") + CR + CR + CR +
           QStringLiteral("注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名，") + CR + CR +
           QStringLiteral("    然后再用新注册的用户名注册新的域名，域名一旦注册成功将不能修改。");
}

QString RegisterConfirmation(const QString& name)
{
    return QStringLiteral("您真的确定要注册域名：“") + SiteAddress(name) + QStringLiteral("”吗？") + CR + CR +
           QStringLiteral("注：域名一旦注册成功将不能修改。");
}

QString DomainAgreementUrl()
{
    return QStringLiteral("http://") + PublicSiteHost() + QStringLiteral("/dnsagreement.html?k1=") +
           percent(LoginField(11)) + QStringLiteral("&k2=") + percent(LoginField(6));
}

QString CongratulationPageText(const QString& member)
{
    // Escaped once and used twice, in the title and in the layer over the movie.
    const QString name = HtmlText(member);
    // The layer, the object and the embed all measure 267 x 407 and have to stay alike, because
    // the name is placed over the movie by an empty row of 185 pixels. The movie's "Transparent"
    // mode lets the layer show; a windowed Flash movie would cover it.
    const QStringList lines = {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"),
        QStringLiteral("<title>热烈庆祝") + name + QStringLiteral("的网店开张大吉！</title>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral("body {"),
        QStringLiteral("    margin-left: 0px;"),
        QStringLiteral("    margin-top: 0px;"),
        QStringLiteral("    margin-right: 0px;"),
        QStringLiteral("}"),
        QStringLiteral("#Layer1 {"),
        QStringLiteral("    position:absolute;"),
        QStringLiteral("    left:0px;"),
        QStringLiteral("    top:0px;"),
        QStringLiteral("    width:267px;"),
        QStringLiteral("    height:407px;"),
        QStringLiteral("    z-index:1;"),
        QStringLiteral("}"),
        QStringLiteral(".STYLE1 {"),
        QStringLiteral("    color: #FFFF00;"),
        QStringLiteral("    font-family: \"华文新魏\";"),
        QStringLiteral("    font-size: 28px;"),
        QStringLiteral("}"),
        QStringLiteral("-->"),
        QStringLiteral("</style></head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<div id=\"Layer1\">"),
        QStringLiteral("  <table width=\"267\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"),
        QStringLiteral("     <tr>"),
        QStringLiteral("     <td height=\"185\">&nbsp;</td>"),
        QStringLiteral("     </tr>"),
        QStringLiteral("     <tr>"),
        QStringLiteral("         <td height=\"50\" align=\"center\" valign=\"middle\"><span class=\"STYLE1\">") + name +
            QStringLiteral("</span></td>"),
        QStringLiteral("     </tr>"),
        QStringLiteral("     <tr>"),
        QStringLiteral("     <td>&nbsp;</td>"),
        QStringLiteral("     </tr>"),
        QStringLiteral("  </table>"),
        QStringLiteral("</div>"),
        QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"") +
            FlashPlayerCabUrl() + QStringLiteral("#version=7,0,19,0\" width=\"267\" height=\"407\">"),
        QStringLiteral("  <param name=\"movie\" value=\"Congratulation.swf\" />"),
        QStringLiteral("  <param name=\"quality\" value=\"high\" />"),
        QStringLiteral("  <param name=\"wmode\" value=\"Transparent\" />"),
        QStringLiteral("  <embed src=\"Congratulation.swf\" width=\"267\" height=\"407\" quality=\"high\" pluginspage=\"") +
            FlashPlayerPageUrl() +
            QStringLiteral("\" type=\"application/x-shockwave-flash\" wmode=\"Transparent\"></embed>"),
        QStringLiteral("</object>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(CR);
}

// The page's meta tag names gb2312, so the text has to be encoded to match; written as UTF-8, its
// Chinese would be misread.
QByteArray CongratulationPageBytes(const QString& member) { return CodePage::encode(CongratulationPageText(member)); }

QString InstalledCongratulationMovie() { return Paths::install(QStringLiteral("data\\") + kCongratulationMovie); }

QString CongratulationPagePath() { return Paths::data(QStringLiteral("data\\Congratulation.html")); }

bool PrepareCongratulationPage(const QString& member)
{
    const QString movie = InstalledCongratulationMovie();
    const QFileInfo installed(movie);
    // A missing movie or one of another length ends the step before a folder or file is touched.
    if (!installed.isFile() || installed.size() != kCongratulationMovieBytes)
        return false;
    const QString page = CongratulationPagePath();
    const QString folder = QFileInfo(page).absolutePath();
    QDir().mkpath(folder);

    // The page names the movie bare, so a copy has to lie beside it.
    const QString copy = Paths::findCaseBlind(folder, kCongratulationMovie);
    // Built from the name the case-blind search gave back, so the check and the copy below act on
    // the same file.
    const QString copyPath = folder + QLatin1Char('/') + copy;
    const QFileInfo present(copyPath);
    // An existing copy is judged by its length alone; its content isn't compared.
    if (!present.isFile() || present.size() != kCongratulationMovieBytes) {
        QFile source(movie);
        if (source.open(QIODevice::ReadOnly)) {
            // Asking for one byte more than expected (31 for 30) shows a file that has grown since
            // its size was taken, while a shorter one gives too few bytes. Either way nothing is
            // copied.
            const QByteArray bytes = source.read(kCongratulationMovieBytes + 1);
            if (bytes.size() == kCongratulationMovieBytes)
                ReplaceFileContents(copyPath, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); });
        }
    }

    const QByteArray bytes = CongratulationPageBytes(member);
    // The result speaks for the page alone; a movie that couldn't be copied doesn't change it. A
    // short write makes the callback return false.
    return ReplaceFileContents(page, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

std::optional<QString> CertificateDate(const QString& loginDate)
{
    const QString text = loginDate.trimmed();
    // The text is trimmed first, since a leading blank would make the part before the first blank
    // empty.
    const QString day = text.section(QLatin1Char(' '), 0, 0);
    QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    // The first format needs two digits for month and day, this one takes one or two. Both come
    // out without leading zeros, so month "03" is written as "3".
    if (!date.isValid())
        date = QDate::fromString(day, QStringLiteral("yyyy/M/d"));
    if (!date.isValid())
        return std::nullopt;
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString CertificateSaveName(const QString& member)
{
    QString name = member + QStringLiteral("的站长证书");
    // The ending is already attached, so a cut takes it away too: "a.b" gives "a", while "ab"
    // keeps the ending. A member whose only dot comes first gives an empty name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}
