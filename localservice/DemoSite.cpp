#include "localservice/DemoSite.h"

#include <QChar>
#include <QFile>

#include "localservice/DemoPictures.h"
#include "store/RecordTable.h"
#include "store/Table.h"

namespace localservice {

namespace {

constexpr int kAreas = 33;
constexpr int kGoodsAreaFields = 132;
constexpr int kGoodsAreaModeFields = 101;
constexpr int kGoodsFields = 11;
// The goods-area fields a category carries: those of areas 20 to 26.
constexpr int kCategoryFieldsFirst = 1;
constexpr int kCategoryFieldsLast = 70;
constexpr int kCategoryFieldsInSite = 200;
constexpr int kGoodsFrameColour = 100;

const QString kCategory = QStringLiteral("新品上架");
const QString kPageColour = QStringLiteral("#FFF8F0");
const QString kShopFrameColour = QStringLiteral("#C0501B");
const QString kMainFrameColour = QStringLiteral("#E5C9B5");
const QString kGoodsFrameColourValue = QStringLiteral("#D9822B");
// The style of a category's title, as the client gives a new category.
const QString kCategoryTitleStyle = QStringLiteral("2,11,0/0/0/0/,16,宋体,#FFFF80,#FF0080,0,0,0,2,0,0,,,,,,");

int fieldBase(int area) { return 10 * area + 1; }

// One of the pieces the client's dialogs write (demo/site/README.md), for the
// static host `staticHost`.
QString generatedPiece(const char* name, const QString& staticHost)
{
    QFile file(QStringLiteral(":/localservice/site/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QChar(13));
    text.replace(QLatin1String("{{static}}"), staticHost);
    return text;
}

// Visible, transparent Flash window, foreground centred both ways.
const QString kAreaCode = QStringLiteral("1011");

// The strip below the banner carries one line of centred white text, as the
// area designer writes it: its text layer, the text and its style.
const QString kStripText = QStringLiteral("欢迎光临本店！新品上架，全场包邮");
QString stripTextLayer()
{
    const QChar cr(13);
    return QStringLiteral("<table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">") + cr +
           QStringLiteral("  <tr>") + cr +
           QStringLiteral("    <td width=\"950\" height=\"25\" align=\"center\" valign=\"middle\">"
                          "<font style=\"FONT-FAMILY: 宋体; COLOR: #FFFFFF; FONT-SIZE: 14px\">") +
           kStripText + QStringLiteral("</font></td>") + cr + QStringLiteral("  </tr>") + cr + QStringLiteral("</table>");
}
const QString kStripStyle = QStringLiteral("1,11,0/0/0/0/,14,宋体,#FFFFFF,,0,0,0,0,0,0,,,,,,");

// The strips of the page that show the strip picture as their background.
const int kStripAreas[] = {3, 7, 16, 17, 19, 27, 32};

struct Goods {
    const char* name;
    const char* picture;
    const char* price;
};
const Goods kGoods[] = {
    {"棉麻休闲衬衫", "site/goods1.jpg", "89.00"},
    {"手工编织草帽", "site/goods2.jpg", "45.00"},
};

QStringList goodsRecord(const Goods& g, const QString& pictures)
{
    QStringList r(kGoodsFields);
    r[0] = QString::fromUtf8(g.name);
    r[1] = pictures + QString::fromUtf8(g.picture);
    r[2] = QString::fromUtf8(g.price);
    r[3] = QStringLiteral("0");
    return r;
}

}  // namespace

QString DemoSiteRecordText(const QString& staticHost)
{
    const QString pictures = QStringLiteral("http://") + staticHost + kDemoPictureFolder;

    QStringList site(kSiteInfoFields);
    site[fieldBase(0)] = pictures + QStringLiteral("site/banner.jpg");
    for (int area : kStripAreas)
        site[fieldBase(area)] = pictures + QStringLiteral("site/strip.jpg");
    for (int area = 0; area < kAreas; ++area)
        site[fieldBase(area) + 4] = kAreaCode;
    site[fieldBase(3) + 5] = stripTextLayer();
    site[fieldBase(3) + 6] = kStripText;
    site[fieldBase(3) + 7] = kStripStyle;
    site[331] = kPageColour;
    site[333] = kShopFrameColour;
    site[334] = kMainFrameColour;

    // The category's goods-area fields are those of areas 20 to 26 of SiteInfo,
    // which hold the current (here: the only) category.
    QStringList mode(kGoodsAreaModeFields);
    QStringList category(kGoodsAreaFields);
    for (int k = kCategoryFieldsFirst; k <= kCategoryFieldsLast; ++k)
        mode[k] = category[k] = site[kCategoryFieldsInSite + k];
    mode[kGoodsFrameColour] = category[kGoodsFrameColour] = kGoodsFrameColourValue;
    site[335] = kGoodsFrameColourValue;
    category[0] = kCategory;
    category[101] = kCategory;

    // What the client writes from the tables below: the category's title,
    // menu and goods, the branch shops and the recommended goods. Without it
    // the pages would show none of them until each dialog was applied once.
    const struct {
        int categoryField;  // 0: a field of SiteInfo only
        int siteField;
        QString text;
    } pieces[] = {
        {16, kCategoryFieldsInSite + 16, generatedPiece("category-title.html", staticHost)},
        {17, kCategoryFieldsInSite + 17, kCategory},
        {18, kCategoryFieldsInSite + 18, kCategoryTitleStyle},
        {56, kCategoryFieldsInSite + 56, generatedPiece("goods-menu.html", staticHost)},
        {66, kCategoryFieldsInSite + 66, generatedPiece("goods-list.html", staticHost)},
        {0, fieldBase(8) + 5, generatedPiece("branches.html", staticHost)},
        {0, fieldBase(18) + 5, generatedPiece("recommended.html", staticHost)},
    };
    for (const auto& p : pieces) {
        site[p.siteField] = p.text;
        if (p.categoryField)
            category[p.categoryField] = p.text;
    }

    Table shops = MakeTable(5, kGoodsFields);
    shops[0][0] = QStringLiteral("Velmora旗舰店");
    shops[0][1] = pictures + QStringLiteral("site/shop1.jpg");
    shops[0][3] = QStringLiteral("1");

    Table recommended = MakeTable(6, kGoodsFields);
    Table allGoods;
    for (int i = 0; i < 2; ++i) {
        recommended[i] = goodsRecord(kGoods[i], pictures);
        QStringList g = goodsRecord(kGoods[i], pictures);
        g[7] = kCategory;
        allGoods.append(g);
    }
    allGoods.append(QStringList(kGoodsFields));

    Table types = MakeTable(2, 3);
    types[0][0] = kCategory;

    return BuildTableText({site}, QStringLiteral("SiteInfo")) + BuildTableText(shops, QStringLiteral("ShopInfo")) +
           BuildTableText(recommended, QStringLiteral("GoodsInfo")) +
           BuildTableText({mode}, QStringLiteral("GoodsAreaMode")) +
           BuildTableText({category, QStringList(kGoodsAreaFields)}, QStringLiteral("GoodsArea")) +
           BuildTableText(allGoods, QStringLiteral("AllGoods")) + BuildTableText(types, QStringLiteral("GoodsType"));
}

}  // namespace localservice
