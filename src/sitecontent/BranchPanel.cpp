/*
 * Writes the HTML table of four branch shops at a fixed total height, and tells whether edited
 * branch texts differ from the stored ones. BranchPanelHtml works in two passes: it first filters
 * and boxes all four codes to learn how much height they take from the empty rows, then writes the
 * rows with what is left. The row constants, the limits asserted on them and the sums in that
 * function depend on each other and have to change together. A list of fewer than four branches is
 * read as if filled up with empty ones.
 */
#include "sitecontent/BranchPanel.h"

#include <QStringList>

#include "site/SiteConstants.h"
#include "store/HtmlEscape.h"
#include "store/ImCodeFilter.h"
#include "store/ScriptLinks.h"
#include "store/ServiceCall.h"

namespace {

// The panel's rows, in pixels, which add up to the area's 498: two empty ones
// at the top, then per branch its banner, its messenger's name, its code and
// an empty one.
constexpr int kTopRow = 8, kHeadRow = 50, kBannerRow = 50, kNameRow = 25, kCodeRow = kImCodeRowHeight, kSpacerRow = 10;
// A code's box is taller than its row: it takes the empty row under it and
// this much of the empty rows at the top, which hold that for all four.
constexpr int kFromTop = kImCodeBoxHeight - kCodeRow - kSpacerRow;
// The rows at the top offer 8 + 50 = 58 pixels to four boxes, so each may take 14 at most (4 * 14
// = 56). More would make the top row's height negative.
static_assert(kFromTop >= 0 && 4 * kFromTop <= kTopRow + kHeadRow);
static_assert(kImCodeBoxWidth == 180);  // the panel's width

// The content is appended after the arg calls rather than passed through them, so a "%1" in a
// member's text stays as it is.
QString rowCell(int height, const char* valign, const QString& content)
{
    return QStringLiteral("  <td height=\"%1\" align=\"center\" valign=\"%2\">").arg(height).arg(QLatin1String(valign)) +
           content + QStringLiteral("</td>");
}

// This opens a SPAN that each user has to close.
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
        // The tail closes both the image and a link, so either case below has to open an "<a>"
        // before it. Without a link of its own, a banner leads to the page for shops still being
        // built.
        const QString tail = QStringLiteral("\" width=\"180\" height=\"50\" border=\"0\" /></a>");
        if (!b.link.isEmpty())
            return QStringLiteral("<a href=\"") + HtmlAttributeText(b.link) + QStringLiteral("\" target=\"_blank\">")
                   + img + QStringLiteral("点击进入：") + HtmlAttributeText(b.name) + tail;
        return QStringLiteral("<a href=\"http://") + ServiceHost(FixedHost::Static)
               + QStringLiteral("/theshopisbuilding.html\" target=\"_blank\">") + img + HtmlAttributeText(b.name)
               + QStringLiteral(" 正在创建中...") + tail;
    }
    // Without a banner the link alone decides: none leaves the cell empty, otherwise the name is
    // the link's text, or a fixed phrase when the name is blank.
    if (b.link.isEmpty())
        return {};
    return QStringLiteral("<a href=\"") + HtmlAttributeText(b.link) + QStringLiteral("\" target=\"_blank\">") + kBranchGlow
           + (b.name.trimmed().isEmpty() ? QStringLiteral("进入我的分店") : name) + QStringLiteral("</SPAN></a>");
}

}  // namespace

QString MessengerCodeBox(const QString& filteredCode) { return ImCodeBox(filteredCode); }

QString BranchPanelHtml(const QList<BranchTexts>& branches)
{
    QStringList boxes;
    int taken = 0;
    for (int i = 0; i < 4; ++i) {
        // Whether a branch has a code is judged by its finished box, not by the text entered, and
        // both passes go by that same result.
        boxes << MessengerCodeBox(FilterImCode(branches.value(i).code));
        if (!boxes.last().isEmpty())
            taken += kFromTop;
    }
    // The larger empty row gives way first, and the top row covers what it can't. Were kFromTop
    // 14, three boxes would take 42 and leave 8 and 8; four would take 56 and leave 0 and 2.
    const int head = qMax(0, kHeadRow - taken);
    const int top = kTopRow - qMax(0, taken - kHeadRow);
    QStringList lines{
        QStringLiteral("<table align=\"center\" width=\"180\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("<tr><td height=\"%1\" align=\"center\" valign=\"middle\"></td></tr>").arg(top),
        QStringLiteral("<tr>"),
        rowCell(head, "middle", {}),
        QStringLiteral("</tr>"),
    };
    for (int i = 0; i < 4; ++i) {
        const BranchTexts b = branches.value(i);
        const QString messenger = b.contact.isEmpty()
                                      ? QString()
                                      : kBranchGlow + HtmlText(b.kind) + QStringLiteral("：") + HtmlText(b.contact)
                                            + QStringLiteral("</SPAN>");
        const bool boxed = !boxes[i].isEmpty();
        // A box covers its code row, this spacer and kFromTop more, so a boxed branch grows by
        // exactly the kFromTop taken off at the top.
        const int spacer = boxed ? 0 : kSpacerRow;
        lines << QStringLiteral("<tr>") << rowCell(kBannerRow, "middle", BranchBannerCell(b)) << QStringLiteral("</tr>")
              << QStringLiteral("<tr>") << rowCell(kNameRow, "bottom", messenger) << QStringLiteral("</tr>")
              << QStringLiteral("<tr>") << rowCell(boxed ? kImCodeBoxHeight : kCodeRow, "bottom", boxes[i])
              << QStringLiteral("</tr>");
        // The first spacer is written on one line and the later ones on three; their heights
        // follow the same rule.
        if (i == 0)
            lines << QStringLiteral("<tr><td height=\"%1\" align=\"center\" valign=\"middle\"></td></tr>").arg(spacer);
        else
            lines << QStringLiteral("<tr>") << rowCell(spacer, "middle", {}) << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>");
    return lines.join(CR);
}

bool BranchesChanged(const QList<BranchTexts>& branches, const Table& shopInfo)
{
    for (int i = 0; i < 4; ++i) {
        const BranchTexts b = branches.value(i);
        const QStringList stored = shopInfo.value(i);
        // The banner address isn't compared below; a changed picture shows in these three slot
        // values instead.
        if (!b.material.isEmpty() || b.deleteFlag == QLatin1String("1") || !b.pathBox.isEmpty())
            return true;
        // Link, contact and code are compared without blanks at their ends, name and kind as they
        // stand, so a blank added to a name counts as a change. A field missing from a short
        // record equals an empty text.
        if (b.name != stored.value(0) || b.link.trimmed() != stored.value(2) || b.kind != stored.value(4)
            || b.contact.trimmed() != stored.value(5) || b.code.trimmed() != stored.value(6))
            return true;
    }
    return false;
}
