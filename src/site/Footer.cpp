/*
 * Builds the footer table of a site version and, when page files are written, a page of its own
 * around it. A call also changes that version: the cleaned domain and filing number are stored
 * back, and outside a template preview the page colour is normalised. The order matters, since the
 * widget's address is built from the colour as it was before that. Callers get the bare table,
 * whether or not a file was written.
 */
#include "site/Footer.h"

#include <QStringList>

#include "site/PageColours.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/HtmlEscape.h"
#include "store/MemberContext.h"

namespace {

// Field numbers within a site version. They address stored data, so another number would read and
// overwrite a different field.
constexpr int kOwnDomainField = 336;
constexpr int kFilingNumberField = 337;
constexpr int kPageColourField = 331;

// The member's own domain and filing number lose the service's own names, so
// that the footer never advertises the service as the member's site.
QString withoutServiceNames(QString value)
{
    const QString domain = SiteDomainText();
    QString underscored = domain;
    underscored.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString ideographic = domain;
    ideographic.replace(QLatin1Char('.'), QStringLiteral("。"));
    // Blanks go first, so a service name typed with blanks inside is still found. The result
    // therefore holds no blanks at all: "a b" comes back as "ab".
    value.remove(QLatin1Char(' '));
    // For a service domain "a.b" this removes "a.b", "a_b" and "a。b", then the filing number, each
    // only in its exact case. An empty name is skipped.
    for (const QString& name : {domain, underscored, ideographic, ServiceFilingNumber()})
        if (!name.isEmpty())
            value.remove(name, Qt::CaseSensitive);
    return value;
}

// A domain typed with its scheme is linked as it stands.
QString ownDomainLink(const QString& domain)
{
    const QString lower = domain.left(8).toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return domain;
    return QStringLiteral("http://") + domain;
}

// Only an empty value is replaced; one made of blanks counts as given.
QString orDefault(const QString& value, const QString& fallback) { return value.isEmpty() ? fallback : value; }

}  // namespace

QString CreateFootHtml(int area, int version)
{
    // The cleaning and storing of both fields happens on each call, in template previews too.
    const QString domainField = withoutServiceNames(SiteField(version, kOwnDomainField));
    SetSiteField(version, kOwnDomainField, domainField);
    const QString filing = withoutServiceNames(SiteField(version, kFilingNumberField));
    SetSiteField(version, kFilingNumberField, filing);

    const QString k1 = orDefault(LoginField(11), CurrentUser);
    const QString k2 = LoginField(6);
    // The widget is told the page colour as the field holds it, "#" or not,
    // and nothing when the field holds no colour.
    QString k3 = SiteField(version, kPageColourField);
    // Only a value PageColour accepts is passed on; the stored field itself is not touched here.
    if (PageColour(k3).isEmpty())
        k3.clear();
    // "#FF0000" is sent as "--FF0000", while "FF0000" goes as it is.
    k3.replace(QLatin1Char('#'), QLatin1String("--"));
    const QString k4 = orDefault(LoginField(15), QStringLiteral("0"));
    // The sub-domain goes into a script string inside the bookmark link.
    const QString subDomain = ScriptStringText(LoginField(12));
    // No dot is added between "www" and the domain, so ServiceDomain has to bring its leading dot.
    // The bookmark link below relies on the same when it joins it to the sub-domain.
    const QString mainHost = QStringLiteral("http://www") + ServiceDomain;

    QStringList table;
    table << QStringLiteral("<table width=\"950\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">");
    // Both values are needed: a domain without a filing number shows neither. The cleaned values
    // are tested, so a field that held nothing but the service's name counts as empty.
    if (!domainField.isEmpty() && !filing.isEmpty()) {
        table << QStringLiteral("     <tr>")
              << QStringLiteral("       <td height=\"20\" align=\"center\"><font size=\"2\" color=\"#666666\" "
                                "style=\"BACKGROUND-COLOR: #ffffff\">主站网址:<a href=\"")
                         + HtmlAttributeText(ownDomainLink(domainField)) + QStringLiteral("\" target=\"_blank\">")
                         + HtmlText(domainField) + QStringLiteral("</a> 备案号:<a href=\"") + FilingRegistryAddress()
                         + QStringLiteral("\" target=\"_blank\">") + HtmlText(filing)
                         + QStringLiteral("</a></font></td>")
              << QStringLiteral("     </tr>");
    }
    // From here on the rows do not depend on the two fields above. Each value goes through
    // QueryValueText on its own, so that it cannot end its parameter early.
    table << QStringLiteral("     <tr>")
          << QStringLiteral("       <td height=\"50\" align=\"center\"><iframe src=\"http://") + SiteWidgetHost()
                     + QStringLiteral("/Devizevu001.aspx?k1=") + QueryValueText(k1) + QStringLiteral("&k2=")
                     + QueryValueText(k2) + QStringLiteral("&k3=") + QueryValueText(k3)
                     + QStringLiteral("&k4=") + QueryValueText(k4)
                     + QStringLiteral("\" width=\"950\" height=\"50\" frameborder=\"0\"  scrolling=\"No\" ></iframe></td>")
          << QStringLiteral("     </tr>")
          << QStringLiteral("     <tr>")
          << QStringLiteral("       <td height=\"10\" align=\"center\"><img src=\"http://") + FrameHostPrefix()
                     + ServiceDomain + QStringLiteral("/images/Kovaline.gif\" /></td>")
          << QStringLiteral("     </tr>")
          << QStringLiteral("     <tr>")
          << QStringLiteral("       <td height=\"20\" align=\"center\"><font size=\"2\" color=\"#666666\" "
                            "style=\"BACKGROUND-COLOR: #ffffff\">此网站(<a href=\"javascript:addBookmark('网店：www.")
                     + subDomain + ServiceDomain + QStringLiteral("','http://www.") + subDomain + ServiceDomain
                     + QStringLiteral("')\">添加到收藏夹</a>)由用户通过『Velmora』软件自助生成，Velmora(<a href=\"")
                     + mainHost + QStringLiteral("\" target=\"_blank\">") + SiteDomainText()
                     + QStringLiteral("</a>)仅为其提供网络存储服务。[<a href=\"") + mainHost
                     + QStringLiteral("/vlma\" target=\"_blank\">我也要自助建站</a>][<a href=\"") + mainHost
                     + QStringLiteral("/vlmajb\" target=\"_blank\">报告不良信息</a>]</font></td>")
          << QStringLiteral("     </tr>")
          << QStringLiteral("     <tr>")
          << QStringLiteral("       <td height=\"20\" align=\"center\"></td>")
          << QStringLiteral("     </tr>")
          << QStringLiteral("</table>");
    const QString footer = table.join(QLatin1Char('\r'));

    // The page colour gets its "#" outside a template preview, in the publish
    // build too (its page is then only not written).
    if (PreviewMode == 0) {
        const QString colour = WithColourHash(SiteField(version, kPageColourField));
        // The field is set only when the "#" really changes it.
        if (colour != SiteField(version, kPageColourField))
            SetSiteField(version, kPageColourField, colour);
        // This return must stay below the colour change, which is due even when no page is
        // written.
        if (!SitePageFilesWritten())
            return footer;
        QStringList page;
        page << QStringLiteral("<html>") << QStringLiteral("<head>")
             << PageCharsetLine()
             << HomePageTitle() << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<!--")
             << QStringLiteral("body {") << QStringLiteral("    margin-left: 0px;") << QStringLiteral("    margin-top: 0px;")
             << QStringLiteral("    margin-right: 0px;") << QStringLiteral("    margin-bottom: 0px;");
        // A field without a usable colour leaves the background rule out rather than writing an
        // empty one.
        if (const QString rule = PageColour(colour); !rule.isEmpty())
            page << QStringLiteral("    background-color: ") + rule + QLatin1Char(';');
        page << QStringLiteral("}") << QStringLiteral("-->") << QStringLiteral("</style></head>")
             << QStringLiteral("<body>") << footer << QStringLiteral("</body>") << QStringLiteral("</html>");
        // The file takes its name from the area number. If writing throws, the field changes above
        // have already been made and the caller gets no footer.
        WriteSitePage(QString::number(area), page.join(QLatin1Char('\r')));
    }
    return footer;
}
