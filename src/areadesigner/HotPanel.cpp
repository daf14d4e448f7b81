/*
 * Builds the hot panel's HTML from its title and slot cells, and checks the dialog's slots before
 * an apply. The stored table and the dialog count differently: record 0 holds the title, so the
 * slot at list index i belongs to record i + 1. HotCellHtml escapes its values and drops script
 * addresses, while HotPanelHtml inserts finished cells unescaped, so cells should come from the
 * former.
 */
#include "areadesigner/HotPanel.h"

#include "site/GoodsCategories.h"
#include "site/SiteConstants.h"
#include "site/SlotUploads.h"
#include "store/HtmlEscape.h"
#include "store/ScriptLinks.h"

// Both value() calls give an empty default outside the list, so a short or empty table needs no
// size check.
QString HotField(const Table& hot, int record, int field)
{
    return hot.value(record).value(field);
}

void GrowHotTable(Table& hot)
{
    // Records are added before fields, so the new empty ones are also filled to three fields.
    // Longer tables and records are not cut.
    while (hot.size() < kHotRecords)
        hot.append(QStringList());
    for (QStringList& r : hot)
        while (r.size() < kHotFields)
            r.append(QString());
}

bool HotPanelChanged(const Table& hot, const QList<HotSlotState>& slots, const QString& title)
{
    for (qsizetype i = 0; i < slots.size(); ++i) {
        const HotSlotState& s = slots[i];
        const int record = int(i) + 1;
        // A pending picture whose upload failed is still to publish, though
        // an accepted apply emptied its chosen-file box.
        if (s.deleted == QLatin1String("1") || !s.chosen.isEmpty() || !s.pending.isEmpty())
            return true;
        // Only the typed side is trimmed: a stored link with outer blanks therefore counts as
        // changed even when the box shows it untouched.
        if (s.link.trimmed() != HotField(hot, record, 1) || s.tip.trimmed() != HotField(hot, record, 2))
            return true;
    }
    return title != HotField(hot, 0, 0);
}

QString HotCellHtml(const QString& givenPicture, const QString& givenLink, const QString& tip)
{
    // The picture comes from the site's data as the service sent it: an
    // address that would run script is none, and a quote in it cannot end
    // the attribute.
    const QString picture = ScriptFreeAddress(givenPicture);
    const QString link = ScriptFreeAddress(givenLink);
    // Without a picture the whole cell is empty, so a link or tip alone shows nothing.
    if (picture.isEmpty())
        return {};
    const QString img = QStringLiteral("<img src=\"") + HtmlAttributeText(picture) + QStringLiteral("\" alt=\"")
                        + HtmlAttributeText(tip) + QStringLiteral("\" width=\"50\" height=\"50\" border=\"0\" />");
    if (link.isEmpty())
        return img;
    return QStringLiteral("<a href=\"") + HtmlAttributeText(link) + QStringLiteral("\" target=\"_blank\">") + img
           + QStringLiteral("</a>");
}

QString HotPanelHtml(const QString& title, const QStringList& cells)
{
    QStringList lines;
    lines << QStringLiteral("<table width=\"320\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("  <tr>") << QStringLiteral("    <td width=\"10\" height=\"30\"></td>")
          << QStringLiteral("    <td colspan=\"5\" align=\"left\" valign=\"middle\"><SPAN style=\"DISPLAY: "
                            "inline-block; FILTER: glow(color=#FF0080,strength=3); COLOR:#FFFF00; LINE-HEIGHT: "
                            "1.3em; FONT-SIZE: 14px; FONT-FAMILY: 宋体\">")
                 + HtmlText(title) + QStringLiteral("</SPAN></td>")
          << QStringLiteral("    <td width=\"10\"></td>") << QStringLiteral("  </tr>");
    // The row heights add up to 170; with the title row's 30 and the closing row's 10 the panel is
    // 210 high.
    const char* heights[] = {"57", "56", "57"};
    for (int row = 0; row < 3; ++row) {
        lines << QStringLiteral("  <tr>")
              << QStringLiteral("    <td height=\"") + QLatin1String(heights[row]) + QStringLiteral("\"></td>");
        for (int c = 0; c < 5; ++c) {
            // Cells run row by row: row 2, column 4 reads index 14, the last of the 15. A missing
            // one gives an empty cell, which keeps the grid whole.
            const QString cell = cells.value(row * 5 + c);
            // The first row's widths set the columns: 10 + 5 × 60 + 10 makes the table's 320.
            lines << (row == 0 ? QStringLiteral("    <td width=\"60\" align=\"center\" valign=\"middle\">")
                               : QStringLiteral("    <td align=\"center\" valign=\"middle\">"))
                         + cell + QStringLiteral("</td>");
        }
        lines << QStringLiteral("    <td></td>") << QStringLiteral("  </tr>");
    }
    lines << QStringLiteral("  <tr>") << QStringLiteral("    <td height=\"10\"></td>");
    // Six cells after the first give the seven columns of the rows above.
    for (int c = 0; c < 6; ++c)
        lines << QStringLiteral("    <td></td>");
    lines << QStringLiteral("  </tr>") << QStringLiteral("</table>");
    return lines.join(CR);
}

QString HotUploadName(int slot) { return QStringLiteral("hotpic") + QString::number(slot); }

QString HotUploadMemo(int slot) { return QStringLiteral("热点关注") + QString::number(slot); }

QString HotPictureAddress(int slot, const QString& localPath)
{
    return SlotPictureAddress(kHotAlbum, HotUploadName(slot), localPath);
}

QString HotScriptLinkRefusal(const QList<HotSlotState>& slots)
{
    // Stops at the first script link; the message counts slots from 1, so index 0 is reported as
    // 1.
    for (qsizetype i = 0; i < slots.size(); ++i)
        if (IsScriptLink(slots[i].link.trimmed()))
            return QStringLiteral("关注 ") + QString::number(i + 1)
                   + QStringLiteral(" 的链接不能是脚本，请改为网页地址。");
    return {};
}
