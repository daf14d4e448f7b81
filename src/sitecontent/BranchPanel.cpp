#include "sitecontent/BranchPanel.h"

#include <QStringList>

#include "site/SiteConstants.h"
#include "store/HtmlEscape.h"
#include "store/ImCodeFilter.h"
#include "store/ScriptLinks.h"
#include "store/ServiceCall.h"

namespace {

const QString kBranchGlow = QStringLiteral(
    "<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#FF0000,strength=3); COLOR:#FFFFFF; LINE-HEIGHT: "
    "1.3em; FONT-SIZE: 15px; FONT-FAMILY: 宋体\">");

QString BranchBannerCell(BranchTexts b)
{
    // An address that would run script is written as none given.
    b.banner = ScriptFreeAddress(b.banner);
    b.link = ScriptFreeAddress(b.link);
    const QString name = HtmlText(b.name);
    if (!b.banner.isEmpty()) {
        const QString img = QStringLiteral("<img src=\"") + HtmlAttributeText(b.banner) + QStringLiteral("\" alt=\"");
        const QString tail = QStringLiteral("\" width=\"180\" height=\"50\" border=\"0\" /></a>");
        if (!b.link.isEmpty())
            return QStringLiteral("<a href=\"") + HtmlAttributeText(b.link) + QStringLiteral("\" target=\"_blank\">")
                   + img + QStringLiteral("点击进入：") + HtmlAttributeText(b.name) + tail;
        return QStringLiteral("<a href=\"http://") + ServiceHost(FixedHost::Static)
               + QStringLiteral("/theshopisbuilding.html\" target=\"_blank\">") + img + HtmlAttributeText(b.name)
               + QStringLiteral(" 正在创建中...") + tail;
    }
    if (b.link.isEmpty())
        return {};
    return QStringLiteral("<a href=\"") + HtmlAttributeText(b.link) + QStringLiteral("\" target=\"_blank\">") + kBranchGlow
           + (b.name.trimmed().isEmpty() ? QStringLiteral("进入我的分店") : name) + QStringLiteral("</SPAN></a>");
}

}  // namespace

QString MessengerCodeBox(const QString& filteredCode)
{
    if (filteredCode.isEmpty())
        return {};
    // The outer box holds the cell's size whatever it holds; the inner one
    // puts a code smaller than the cell at its bottom, as the cell itself
    // would, and grows with a larger one only inside the outer box's clip.
    return QStringLiteral("<div style=\"width: 180px; height: 25px; overflow: hidden\">"
                          "<div style=\"display: table-cell; width: 180px; height: 25px; vertical-align: bottom; "
                          "text-align: center\">") +
           filteredCode + QStringLiteral("</div></div>");
}

QString BranchPanelHtml(const QList<BranchTexts>& branches)
{
    QStringList lines{
        QStringLiteral("<table align=\"center\" width=\"180\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("<tr><td height=\"8\" align=\"center\" valign=\"middle\"></td></tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("  <td height=\"50\" align=\"center\" valign=\"middle\"></td>"),
        QStringLiteral("</tr>"),
    };
    for (int i = 0; i < 4; ++i) {
        const BranchTexts b = branches.value(i);
        const QString messenger = b.contact.isEmpty()
                                      ? QString()
                                      : kBranchGlow + HtmlText(b.kind) + QStringLiteral("：") + HtmlText(b.contact)
                                            + QStringLiteral("</SPAN>");
        lines << QStringLiteral("<tr>")
              << QStringLiteral("  <td height=\"50\" align=\"center\" valign=\"middle\">") + BranchBannerCell(b)
                     + QStringLiteral("</td>")
              << QStringLiteral("</tr>") << QStringLiteral("<tr>")
              << QStringLiteral("  <td height=\"25\" align=\"center\" valign=\"bottom\">") + messenger
                     + QStringLiteral("</td>")
              << QStringLiteral("</tr>") << QStringLiteral("<tr>")
              << QStringLiteral("  <td height=\"25\" align=\"center\" valign=\"bottom\">")
                     + MessengerCodeBox(FilterImCode(b.code)) + QStringLiteral("</td>")
              << QStringLiteral("</tr>");
        if (i == 0)
            lines << QStringLiteral("<tr><td height=\"10\" align=\"center\" valign=\"middle\"></td></tr>");
        else
            lines << QStringLiteral("<tr>") << QStringLiteral("  <td height=\"10\" align=\"center\" valign=\"middle\"></td>")
                  << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>");
    return lines.join(CR);
}

bool BranchesChanged(const QList<BranchTexts>& branches, const Table& shopInfo)
{
    for (int i = 0; i < 4; ++i) {
        const BranchTexts b = branches.value(i);
        const QStringList stored = shopInfo.value(i);
        if (!b.material.isEmpty() || b.deleteFlag == QLatin1String("1") || !b.pathBox.isEmpty())
            return true;
        if (b.name != stored.value(0) || b.link.trimmed() != stored.value(2) || b.kind != stored.value(4)
            || b.contact.trimmed() != stored.value(5) || b.code.trimmed() != stored.value(6))
            return true;
    }
    return false;
}
