/*
 * Builds the HTML for goods slots and rebuilds the stored goods table. A slot's texts go through
 * MakeGoodsFragments, and the resulting fragments are laid out by GoodsListHtml (twelve slots) or
 * RecommendedGoodsHtml (five). Addresses that would run script are emptied before any markup is
 * built, so later code needs just an isEmpty test to choose between linked and plain output.
 * MoreGoodsLinkOf reads back what MoreGoodsButton wrote, so the two must change together.
 * MergeCategoryGoods works on records rather than markup and relies on the last record of the
 * table being a spare.
 */
#include "sitecontent/GoodsHtml.h"

#include <QStringList>

#include "site/GoodsCategories.h"
#include "site/SiteConstants.h"
#include "store/HtmlEscape.h"
#include "store/ScriptLinks.h"
#include "store/ServiceCall.h"

namespace {

QString GoodsStockAddress() { return QStringLiteral("http://") + ServiceHost(FixedHost::Static); }

// Gives a linked image even for a slot without an address: the link then leads to a fixed page on
// the static host, so the three market buttons stay in place whatever the member filled in.
QString GoodsMarketButton(const QString& givenAddress, const char* picture, const char* alt, const char* page)
{
    // A goods address that would run script reads as none: the "not on the
    // shelf" page.
    const QString address = ScriptFreeAddress(givenAddress);
    const QString stock = GoodsStockAddress();
    // The page name comes from literals in MakeGoodsFragments and goes in as it is; the member's
    // address is escaped because it lands inside a quoted href.
    const QString target =
        address.isEmpty() ? stock + QStringLiteral("/") + QString::fromUtf8(page) : HtmlAttributeText(address);
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\" target=\"_blank\"><img src=\"") + stock
           + QStringLiteral("/images/") + QString::fromUtf8(picture) + QStringLiteral("\" alt=\"")
           + QString::fromUtf8(alt) + QStringLiteral("\" width=\"30\" height=\"21\" border=\"0\" /></a>");
}

// The case numbers are the positions in GoodsLinkChoices, so both must keep the same order. Any
// other choice gives an empty link, and the picture and name are then written without an anchor.
QString GoodsChosenLink(const GoodsSlotTexts& s)
{
    switch (s.linkChoice) {
    case 0: return s.taobao;
    case 1: return s.paipai;
    case 2: return s.youa;
    default: return {};
    }
}

// A record with no fields at all counts as empty too.
bool GoodsRecordEmpty(const QStringList& record)
{
    for (const QString& f : record)
        if (!f.isEmpty())
            return false;
    return true;
}

// Pads a short record with empty fields and cuts a longer one to the width. The record is taken by
// value, so the caller's copy keeps its size.
QStringList GoodsSized(QStringList record, qsizetype width)
{
    record.resize(width);
    return record;
}

}  // namespace

QStringList GoodsLinkChoices()
{
    return {QStringLiteral("淘宝购买链接"), QStringLiteral("拍拍购买链接"), QStringLiteral("有啊购买链接")};
}

// Works from the picture and name outwards: these two make a slot count as filled, and without
// both the remaining fragments stay empty. The picture and name use the chosen link, while the
// three market buttons use their own addresses whatever the choice is.
GoodsFragments MakeGoodsFragments(const GoodsSlotTexts& s)
{
    GoodsFragments f;
    // Filtered before it is escaped and tested, so a script link takes the same path as no link in
    // the branches below.
    const QString link = ScriptFreeAddress(GoodsChosenLink(s));
    const QString linkAttr = HtmlAttributeText(link);
    const QString picture = ScriptFreeAddress(s.picture);
    if (!picture.isEmpty()) {
        // The alt text names the chosen market, so it is left empty when there is no link to
        // describe.
        const QString img = QStringLiteral("<img src=\"") + HtmlAttributeText(picture) + QStringLiteral("\" alt=\"")
                            + (link.isEmpty() ? QString() : HtmlAttributeText(s.linkChoiceText))
                            + QStringLiteral("\" width=\"160\" height=\"160\" border=\"0\" />");
        f.pic = link.isEmpty() ? img
                               : QStringLiteral("<a href=\"") + linkAttr + QStringLiteral("\" target=\"_blank\">") + img
                                     + QStringLiteral("</a>");
    }
    if (!s.name.isEmpty()) {
        const QString font =
            QStringLiteral("<font size=\"2\" color=\"#0000CC\">") + HtmlText(s.name) + QStringLiteral("</font>");
        f.name = link.isEmpty() ? font
                                : QStringLiteral("<a href=\"") + linkAttr + QStringLiteral("\" target=\"_blank\">") + font
                                      + QStringLiteral("</a>");
    }
    // This tests the stored picture text, not the filtered one: a slot whose picture address was
    // dropped still gets its price and buttons.
    if (s.picture.isEmpty() && s.name.isEmpty())
        return f;
    if (!s.price.isEmpty())
        f.price = QStringLiteral("<font size=\"2\" color=\"#999999\">价格 ￥</font><strong><font size=\"3\" "
                                 "color=\"red\">")
                  + HtmlText(s.price) + QStringLiteral("元</font></strong>");
    // From here on buy is filled, even for a slot without a price. GoodsListHtml uses an empty buy
    // as the sign of an empty slot.
    f.buy = QStringLiteral("<img src=\"") + GoodsStockAddress()
            + QStringLiteral("/images/Buy.gif\" alt=\"购买\" width=\"40\" height=\"21\" />");
    f.tb = GoodsMarketButton(s.taobao, "BuyTB.gif", "淘宝", "noshelftaobao.html");
    f.pp = GoodsMarketButton(s.paipai, "BuyPP.gif", "拍拍", "noshelfpaipai.html");
    f.ya = GoodsMarketButton(s.youa, "BuyYA.gif", "有啊", "noshelfyoua.html");
    return f;
}

QString MoreGoodsButton(const QString& link)
{
    // Trimmed first, so a link of nothing but spaces gives no button.
    const QString trimmed = ScriptFreeAddress(link.trimmed());
    if (trimmed.isEmpty())
        return {};
    return QStringLiteral("<a href=\"") + HtmlAttributeText(trimmed) + QStringLiteral("\" target=\"_blank\"><img src=\"")
           + GoodsStockAddress()
           + QStringLiteral("/images/moregoods.gif\" alt=\"更多商品\" width=\"70\" height=\"20\" border=\"0\" /></a>");
}

// Finds the button by its image, goes back to the nearest anchor opening and takes the href
// between the quotes. A change to the markup in MoreGoodsButton, even in the image name or the
// start of the anchor, would make stored links unreadable here.
QString MoreGoodsLinkOf(const QString& goodsList)
{
    const qsizetype button = goodsList.indexOf(QStringLiteral("/images/moregoods.gif\""));
    if (button < 0)
        return {};
    const QString open = QStringLiteral("<a href=\"");
    // Searching backwards from the image skips the goods' own anchors, which stand earlier in the
    // list.
    const qsizetype start = goodsList.lastIndexOf(open, button);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    // Ending at the first raw quote relies on quotes within the link being stored as entities,
    // which are turned back below.
    const qsizetype end = goodsList.indexOf(QLatin1Char('"'), from);
    // A closing quote beyond the image name would mean that the anchor found does not enclose the
    // button's image tag.
    if (end < 0 || end > button)
        return {};
    QString link = goodsList.mid(from, end - from);
    link.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    link.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    link.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Last, so that a stored "&lt;" written "&amp;lt;" comes back as "&lt;".
    link.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return link;
}

// Lays out nine columns: spacers at 0, 2, 4, 6 and 8, goods at 1, 3, 5 and 7. Each of the three
// bands writes a spacer, the pictures, another spacer, then names, prices and buttons. A list
// shorter than twelve is fine, since value() gives empty fragments for the missing slots.
QString GoodsListHtml(const QList<GoodsFragments>& slots, const QString& moreGoodsButton)
{
    const QString empty = QStringLiteral("    <td></td>");
    QStringList lines{QStringLiteral("<table width=\"690\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")};
    // One empty cell, the cell with the height and seven more make the nine columns; a row with
    // another count would shift the grid.
    const auto spacerRow = [&] {
        lines << QStringLiteral("  <tr>") << empty << QStringLiteral("    <td height=\"10\"></td>");
        for (int k = 0; k < 7; ++k)
            lines << empty;
        lines << QStringLiteral("  </tr>");
    };
    // A goods row: the first goods cell carries the row's height.
    const auto goodsRow = [&](int band, const QString& first, const QString& other, const QString& spacer,
                              QString (*part)(const GoodsFragments&)) {
        lines << QStringLiteral("  <tr>");
        for (int col = 0; col < 9; ++col) {
            if (col % 2 == 0) {
                lines << spacer;
                continue;
            }
            // Integer division maps columns 1, 3, 5 and 7 to 0 to 3. Band 1, column 5 gives 1 * 4
            // + 2 = slot 6.
            const int slot = band * 4 + col / 2;
            lines << (col == 1 ? first : other) + part(slots.value(slot)) + QStringLiteral("</td>");
        }
        lines << QStringLiteral("  </tr>");
    };
    const QString centred = QStringLiteral("align=\"center\" valign=\"middle\">");
    const QString plainCell = QStringLiteral("    <td ") + centred;
    for (int b = 0; b < 3; ++b) {
        spacerRow();
        // The first picture row alone sets the column widths: four goods of 160 and five spacers
        // of 10 make the table's 690. Later rows inherit them.
        if (b == 0)
            goodsRow(b, QStringLiteral("    <td width=\"160\" height=\"160\" ") + centred,
                     QStringLiteral("    <td width=\"160\" ") + centred, QStringLiteral("    <td width=\"10\"></td>"),
                     [](const GoodsFragments& f) { return f.pic; });
        else
            goodsRow(b, QStringLiteral("    <td height=\"160\" ") + centred, plainCell, empty,
                     [](const GoodsFragments& f) { return f.pic; });
        spacerRow();
        goodsRow(b, QStringLiteral("    <td height=\"45\" ") + centred, plainCell, empty,
                 [](const GoodsFragments& f) { return f.name; });
        goodsRow(b, QStringLiteral("    <td height=\"25\" ") + centred, plainCell, empty,
                 [](const GoodsFragments& f) { return f.price; });
        goodsRow(b, QStringLiteral("    <td height=\"30\" ") + centred, plainCell, empty, [](const GoodsFragments& f) {
            // Without this test an empty slot would still show the three non-breaking spaces that
            // separate the buttons.
            if (f.buy.isEmpty())
                return QString();
            const QString nb = QStringLiteral("&nbsp;");
            return f.buy + nb + f.tb + nb + f.pp + nb + f.ya;
        });
    }
    spacerRow();
    // Seven cells come before the button, which puts it in column 7, under the fourth goods
    // column; one empty cell completes the nine.
    lines << QStringLiteral("  <tr>") << empty << QStringLiteral("    <td height=\"30\"></td>");
    for (int k = 0; k < 5; ++k)
        lines << empty;
    lines << QStringLiteral("    <td ") + centred + moreGoodsButton + QStringLiteral("</td>") << empty
          << QStringLiteral("  </tr>");
    lines << QStringLiteral("</table>");
    return lines.join(CR);
}

// Five goods with four gaps between them, again nine columns but without outer spacers. The first
// row fixes the widths: 185 + 3 * 180 + 185 for the goods and 4 * 10 for the gaps make 950.
// Missing slots come out as empty cells.
QString RecommendedGoodsHtml(const QList<GoodsFragments>& slots)
{
    const QString centred = QStringLiteral("align=\"center\" valign=\"middle\">");
    const QString cellEnd = QStringLiteral("</td>");
    const QString gap = QStringLiteral(" <td width=\"10\"></td>");
    const QString empty = QStringLiteral(" <td></td>");
    QStringList lines{QStringLiteral("<table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")};
    lines << QStringLiteral("<tr>")
          << QStringLiteral(" <td width=\"185\" height=\"180\" ") + centred + slots.value(0).pic + cellEnd;
    for (int k = 1; k <= 3; ++k)
        lines << gap << QStringLiteral(" <td width=\"180\" ") + centred + slots.value(k).pic + cellEnd;
    lines << gap << QStringLiteral(" <td width=\"185\" ") + centred + slots.value(4).pic + cellEnd
          << QStringLiteral("</tr>");
    lines << QStringLiteral("<tr>") << QStringLiteral(" <td height=\"10\"></td>");
    for (int k = 0; k < 8; ++k)
        lines << empty;
    lines << QStringLiteral("</tr>");
    // The caller passes the opening of the first cell, because that cell carries the row's height;
    // the other four follow an empty gap cell each.
    const auto row = [&](const QString& first, auto part) {
        lines << QStringLiteral("<tr>") << first + part(slots.value(0)) + cellEnd;
        for (int k = 1; k <= 4; ++k)
            lines << empty << QStringLiteral(" <td ") + centred + part(slots.value(k)) + cellEnd;
        lines << QStringLiteral("</tr>");
    };
    row(QStringLiteral("<td height=\"45\" ") + centred, [](const GoodsFragments& f) { return f.name; });
    row(QStringLiteral(" <td height=\"25\" ") + centred, [](const GoodsFragments& f) { return f.price; });
    // There is no test for an empty slot here, so such a cell holds just the three non-breaking
    // spaces.
    row(QStringLiteral(" <td height=\"30\" ") + centred, [](const GoodsFragments& f) {
        const QString nb = QStringLiteral("&nbsp;");
        return f.buy + nb + f.tb + nb + f.pp + nb + f.ya;
    });
    lines << QStringLiteral("</table>");
    return lines.join(CR);
}

// Checks the market links in the order Taobao, Paipai, Youa and reports the first that fails, so a
// slot with two script links is refused twice in turn. The slot is counted from 0 and shown from
// 1.
QString ScriptLinkRefusal(const QString& slotWord, int slot, const GoodsSlotTexts& texts)
{
    const struct {
        const QString* link;
        const char* what;
    } links[] = {{&texts.taobao, "淘宝购买链接"}, {&texts.paipai, "拍拍购买链接"}, {&texts.youa, "有啊购买链接"}};
    for (const auto& l : links)
        if (IsScriptLink(*l.link))
            return slotWord + QString::number(slot + 1) + QStringLiteral(" 的") + QString::fromUtf8(l.what)
                   + QStringLiteral("不能是脚本，请改为网页地址。");
    return {};
}

// Splits the old records into those of other categories, the category's first twelve, which are
// replaced, and its further ones, which are kept. With 5 records of others and 14 of this
// category, the result is 5 + 12 + 2 + 1 spare = 20 records.
Table MergeCategoryGoods(const Table& allGoods, const QString& category, const Table& rows)
{
    // The width comes from the old table alone, so a wider record among the new rows is cut to it.
    qsizetype width = 11;
    for (const QStringList& r : allGoods)
        width = qMax(width, r.size());
    Table merged;
    Table beyond;
    bool allEmpty = true;
    for (const QStringList& r : allGoods)
        allEmpty = allEmpty && GoodsRecordEmpty(r);
    // With nothing but empty records there is nothing to carry over, and the result is the twelve
    // rows and the spare.
    if (!allEmpty) {
        int ofCategory = 0;
        // The last record is the spare.
        for (qsizetype k = 0; k + 1 < allGoods.size(); ++k) {
            const QString owner = allGoods[k].value(7);
            // A record empty throughout is no goods item; one without a
            // category name may be a nameless category's, and stays.
            if (GoodsRecordEmpty(allGoods[k]))
                continue;
            // The counter goes up just for this category's records, wherever they stand in the
            // table; the thirteenth is the first one kept.
            if (owner != category)
                merged << GoodsSized(allGoods[k], width);
            else if (++ofCategory > 12)
                beyond << GoodsSized(allGoods[k], width);
        }
    }
    // Twelve records are written whatever the size of rows; a missing one becomes an empty record,
    // which a later merge passes over.
    for (int i = 0; i < 12; ++i)
        merged << GoodsSized(rows.value(i), width);
    merged << beyond;
    // The next merge leaves out the last record by its position, so without this spare it would
    // drop a real goods item.
    merged << QStringList(width);
    return merged;
}

// Category 3, slot 5 and random 77 give "goodspic_3_5_", twelve digits of time, then "77" with no
// separator. No file extension is added. Two names for the same slot within one second differ just
// by the random number.
QString GoodsUploadFileName(int category, int slot, const QDateTime& now, int random)
{
    return QStringLiteral("goodspic_") + QString::number(category) + QLatin1Char('_') + QString::number(slot)
           + QLatin1Char('_') + now.toString(QStringLiteral("yyMMddHHmmss")) + QString::number(random);
}
