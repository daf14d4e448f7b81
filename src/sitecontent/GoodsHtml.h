#pragma once
// The goods pages the goods editor and the recommended goods write, without
// widgets: the fragments of one goods slot (picture, name, price and the
// purchase buttons), the goods list of a category's goods area, the row of
// recommended goods, and the goods table rebuilt around one category's
// twelve. Every line is joined by a carriage return, none after the last.
#include <QDateTime>
#include <QList>
#include <QString>

#include "store/Table.h"

// What one slot gives the page.
struct GoodsSlotTexts {
    QString picture;         // the stored picture address
    QString name;
    QString price;
    int linkChoice = 0;      // 0 Taobao, 1 Paipai, 2 Youa; anything else: no link
    QString linkChoiceText;  // the chosen entry ("淘宝购买链接", ...)
    QString taobao, paipai, youa;
    bool operator==(const GoodsSlotTexts&) const = default;
};

struct GoodsFragments {
    QString pic, name, price, buy, tb, pp, ya;
};

// The goods editor's answer to an apply while the current category has no
// record of its own in the goods areas to keep the goods in.
inline const QString kNoCategoryRecordMessage =
    QStringLiteral("当前商品分类在网站数据中没有对应的记录，商品信息无法保存。") + QChar(13) +
    QStringLiteral("请您关闭本窗口，在“商品分类管理”中重新添加该分类后再设置商品。");

// The purchase-link entries of a slot's link choice, by index.
QStringList GoodsLinkChoices();

// The fragments of one slot. Names and prices go in as text, addresses as
// attribute values: what the member typed cannot break the page. An address
// that would run script is written as none given.
GoodsFragments MakeGoodsFragments(const GoodsSlotTexts& slot);

// The more-goods button for a link (trimmed), or "" when there is none or it
// would run script.
QString MoreGoodsButton(const QString& link);

// The link of the more-goods button in a stored goods list, as the member
// typed it; "" when the list has no button.
QString MoreGoodsLinkOf(const QString& goodsList);

// The goods list of a category's goods area: twelve slots in three bands of
// four, the more-goods button under the fourth column.
QString GoodsListHtml(const QList<GoodsFragments>& slots, const QString& moreGoodsButton);

// The row of the five recommended goods.
QString RecommendedGoodsHtml(const QList<GoodsFragments>& slots);

// The first of the links a slot publishes that would run script, as the
// message naming the slot ("商品" + (i+1) or "推荐商品" + (i+1)), or "".
QString ScriptLinkRefusal(const QString& slotWord, int slot, const GoodsSlotTexts& texts);

// The goods table after the goods editor applied `rows` (twelve records) for
// `category`: the records of other categories first, in their order, then the
// twelve, then the category's records beyond the twelve the editor showed,
// then an empty spare. Records empty throughout are dropped. A table whose
// records are all empty is a site without goods. Every record takes the
// table's width (at least 11 fields).
Table MergeCategoryGoods(const Table& allGoods, const QString& category, const Table& rows);

// The name a goods picture is uploaded under:
// "goodspic_" + category + "_" + slot + "_" + yymmddhhmmss + random.
QString GoodsUploadFileName(int category, int slot, const QDateTime& now, int random);
