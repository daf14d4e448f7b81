#include "site/GoodsCategories.h"

#include "site/AreaPages.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SiteVersion.h"
#include "store/HtmlEscape.h"
#include "store/ScriptLinks.h"
#include "store/ServiceCall.h"

namespace {

constexpr int kCategoryTypeFields = 3;
constexpr int kCategoryAreaFields = 132;
constexpr int kGoodsCategoryField = 7;
constexpr int kGoodsBufferRecords = 13;
constexpr int kGoodsHandedOver = 12;

qsizetype CategoryTableWidth(const Table& t, qsizetype least)
{
    return IsNullTable(t) ? least : std::max<qsizetype>(least, t.first().size());
}

Table CategoryTableFor(const QStringList& names, const Table& old, qsizetype width)
{
    Table out;
    for (const QString& name : names) {
        const qsizetype r = CategoryRecordOf(old, name);
        QStringList record = r >= 0 ? old[r] : QStringList{name};
        record.resize(width);
        out.append(record);
    }
    out.append(QStringList(width));
    return out;
}

QString CategoryMenuRowText(const MenuRow& row)
{
    QString cell;
    if (row.name.isEmpty()) {
        cell = QStringLiteral("          <td height=\"40\" align=\"center\" valign=\"middle\"></td>");
    } else {
        // A link that would run script reads as none given.
        const QString given = ScriptFreeAddress(row.link);
        const QString link = given.isEmpty() ? QStringLiteral("http://") + ServiceHost(FixedHost::Static)
                                                   + QStringLiteral("/thistypeisbuilding.html")
                                             : given;
        cell = QStringLiteral("          <td height=\"40\" align=\"center\" valign=\"middle\"><a href=\"")
               + HtmlAttributeText(link)
               + QStringLiteral("\" target=\"_blank\"><SPAN style=\"DISPLAY: inline-block; "
                                "FILTER: glow(color=#FBFCC5,strength=3); COLOR:#0000FF; LINE-HEIGHT: 1.3em; "
                                "FONT-SIZE: 13px; FONT-FAMILY: 宋体\">")
               + HtmlText(row.name) + QStringLiteral("</SPAN></a></td>");
    }
    return CR + QStringLiteral("        <tr>") + CR + cell + CR + QStringLiteral("        </tr>");
}

}  // namespace

qsizetype CategoryDataRecords(const Table& t)
{
    return IsNullTable(t) ? 0 : t.size() - 1;
}

qsizetype CategoryRecordOf(const Table& t, const QString& name)
{
    for (qsizetype r = 0; r < CategoryDataRecords(t); ++r)
        if (!t[r].isEmpty() && t[r][0] == name)
            return r;
    return -1;
}

QString GoodsRecordKey(const QStringList& goods)
{
    const QString name = goods.value(0), picture = goods.value(1);
    if (name.isEmpty() && picture.isEmpty())
        return {};
    return name + u'\n' + picture;
}

GoodsTables RebuildGoodsTables(const QStringList& rows, const GoodsTables& old)
{
    QStringList names;
    for (qsizetype i = 0; i < rows.size() && i < kShownCategories && !rows[i].isEmpty(); ++i)
        names.append(rows[i]);
    for (qsizetype r = kShownCategories; r < CategoryDataRecords(old.goodsType); ++r)
        names.append(old.goodsType[r].value(0));

    GoodsTables out;
    out.goodsType = CategoryTableFor(names, old.goodsType, CategoryTableWidth(old.goodsType, kCategoryTypeFields));
    out.goodsArea = CategoryTableFor(names, old.goodsArea, CategoryTableWidth(old.goodsArea, kCategoryAreaFields));

    if (IsNullTable(old.allGoods)) {
        out.allGoods = old.allGoods;
    } else {
        const qsizetype width = old.allGoods.last().size();
        for (qsizetype r = 0; r < CategoryDataRecords(old.allGoods); ++r) {
            const QStringList& item = old.allGoods[r];
            if (item.size() > kGoodsCategoryField && names.contains(item[kGoodsCategoryField]))
                out.allGoods.append(item);
        }
        out.allGoods.append(QStringList(width));
    }
    return out;
}

QString ApplyGoodsCategoryList(const QStringList& rows, WaitPanel* panel, const SiteBase& base)
{
    SiteChange change(base);
    change.changeTables = [rows] {
        const GoodsTables rebuilt = RebuildGoodsTables(rows, {GoodsType, GoodsArea, AllGoods});
        GoodsType = rebuilt.goodsType;
        GoodsArea = rebuilt.goodsArea;
        AllGoods = rebuilt.allGoods;
    };
    return CommitSiteChange(change, panel);
}

QString CategoryMenuHtml(const QList<MenuRow>& rows)
{
    QString menu;
    for (int j = 0; j < kMenuRows; ++j)
        menu += CategoryMenuRowText(rows.value(j));
    const QString banner = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/images/typestar.gif");
    const QStringList lines = {
        QStringLiteral("<table width=\"158\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("  <tr>"),
        QStringLiteral("    <td height=\"879\" valign=\"top\">"),
        QStringLiteral("      <table width=\"158\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("        <tr>"),
        QStringLiteral("          <td height=\"40\" align=\"center\" valign=\"middle\"><img src=\"") + banner
            + QStringLiteral("\" alt=\"★ ☆ ★ ☆ ★\" width=\"121\" height=\"19\" /></td>"),
        QStringLiteral("        </tr>") + menu,
        QStringLiteral("      </table>"),
        QStringLiteral("    </td>"),
        QStringLiteral("  </tr>"),
        QStringLiteral("</table>"),
    };
    return lines.join(CR);
}

int UnsafeMenuLinkRow(const QList<MenuRow>& rows)
{
    for (int j = 0; j < rows.size() && j < kMenuRows; ++j)
        if (IsScriptLink(rows[j].link))
            return j;
    return -1;
}

QString UnsafeMenuLinkMessage(int row)
{
    return QStringLiteral("第%1行的分类链接不能是脚本（javascript:、vbscript:或data:开头），请改为网页地址后再应用。")
        .arg(row + 1);
}

MenuApply ApplyCategoryMenu(const QList<MenuRow>& rows, WaitPanel* panel, const SiteBase& base, const QString& category)
{
    // The category by its name, never by an index read before: a site taken
    // in meanwhile may hold its categories in another order.
    const QString name = category.isNull() ? SiteValue(GoodsArea, CurrentGoodsType, 0) : category;
    const qsizetype found = name.isEmpty() ? -1 : CategoryRecordOf(GoodsArea, name);
    if (found < 0) {
        // Gone with a site taken in since the rows were read.
        if (!base.current()) {
            TellChangedSince(base, QStringLiteral("分类“%1”").arg(name));
            return MenuApply::Told;
        }
        return MenuApply::NotAccepted;
    }
    const QString html = CategoryMenuHtml(rows);
    const auto storeRows = [rows, html, name](bool withHtml) {
        const qsizetype r = CategoryRecordOf(GoodsArea, name);
        if (r < 0)
            return;
        QStringList& record = GoodsArea[r];
        if (record.size() < kCategoryAreaFields)
            record.resize(kCategoryAreaFields);
        for (int j = 0; j < kMenuRows; ++j) {
            record[kMenuFirstField + 2 * j] = rows.value(j).name;
            record[kMenuFirstField + 2 * j + 1] = rows.value(j).link;
        }
        if (withHtml)
            record[kMenuHtmlField] = html;
    };
    if (GoodsArea[found].value(kMenuHtmlField) == html) {
        storeRows(false);
        return MenuApply::Unchanged;
    }

    SiteChange change(base);
    // The site versions hold the menu of the category the builder shows; the
    // menu of another one is kept in its record alone.
    if (found == CurrentGoodsType)
        change.fields = {{kMenuSiteField, html}};
    change.changeTables = [storeRows] { storeRows(true); };
    const QString answer = CommitSiteChange(change, panel);
    if (IsPlainSuccess(answer)) {
        SiteInfo[AcceptedVersion] = SiteInfo[PublishVersion];
        CreateAreaHtml(25, WorkingVersion);
        return MenuApply::Accepted;
    }
    const QString accepted = SiteField(AcceptedVersion, kMenuSiteField);
    SetSiteField(PublishVersion, kMenuSiteField, accepted);
    SetSiteField(WorkingVersion, kMenuSiteField, accepted);
    return answer.isEmpty() ? MenuApply::Told : MenuApply::NotAccepted;
}

void FillGoodsEditBuffer(const QString& category)
{
    const qsizetype width = AllGoods.isEmpty() ? 11 : std::max<qsizetype>(11, AllGoods.first().size());
    GoodsEditBuffer = MakeTable(kGoodsBufferRecords, width);
    int copied = 0;
    for (qsizetype r = 0; r + 1 < AllGoods.size() && copied < kGoodsHandedOver; ++r) {
        if (AllGoods[r].value(kGoodsCategoryField) != category)
            continue;
        for (qsizetype f = 0; f < AllGoods[r].size() && f < width; ++f)
            GoodsEditBuffer[copied][f] = AllGoods[r][f];
        ++copied;
    }
}
