/*
 * Checks two things the category manager does: rebuilding the three goods tables from the rows
 * left on screen, and turning a category's menu rows into HTML. The rebuild tests make old tables
 * with CategoryTables, edit the list of rows, run RebuildGoodsTables and compare with tables
 * worked out separately by expectedFor or by hand. The type and area tables follow the new row
 * order, while goods keep their old order, and each table ends with a blank spare record. The menu
 * tests compare HTML with golden files, look for script links, and apply a menu that changes
 * nothing.
 */
#include <functional>

#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "platform/forms/MsgBox.h"
#include "site/GoodsCategories.h"
#include "site/PublishRecord.h"
#include "site/SiteCommit.h"

namespace {

// Category "c<k>": a GoodsType record with its own fields 1 and 2, a GoodsArea
// record with every field marked and field 131 set, and two goods.
struct CategoryTables {
    GoodsTables tables;
    static QStringList typeRecord(const QString& name) { return {name, name + "-1", name + "-2"}; }
    // Field f holds "name.f", for example "c3.7", so a record that is mixed up with another or
    // loses a field shows in the comparison.
    static QStringList areaRecord(const QString& name)
    {
        QStringList r(132);
        for (int f = 1; f < 132; ++f)
            r[f] = QStringLiteral("%1.%2").arg(name).arg(f);
        r[0] = name;
        return r;
    }
    static QStringList goodsRecord(const QString& category, int k)
    {
        // Entry 7 is the link to the category, by name; a rebuild decides from it whether the
        // goods stay.
        QStringList r(12);
        r[0] = QStringLiteral("goods-%1-%2").arg(category).arg(k);
        r[7] = category;
        r[11] = QStringLiteral("x");
        return r;
    }
    // Goods of different categories are interleaved on purpose: for a and b the order is a-1, b-1,
    // a-2, b-2, then the spare. A rebuild that grouped goods by category would therefore be
    // noticed.
    explicit CategoryTables(const QStringList& names)
    {
        for (const QString& n : names) {
            tables.goodsType.append(typeRecord(n));
            tables.goodsArea.append(areaRecord(n));
            tables.allGoods.append(goodsRecord(n, 1));
        }
        for (const QString& n : names)
            tables.allGoods.append(goodsRecord(n, 2));
        // One blank record closes each table. It is no category and no goods, and must still be
        // there after a rebuild, even when nothing else is left.
        tables.goodsType.append(QStringList(3));
        tables.goodsArea.append(QStringList(132));
        tables.allGoods.append(QStringList(12));
    }
};

QStringList categoryNames(int count)
{
    QStringList names;
    for (int k = 0; k < count; ++k)
        names << QStringLiteral("c%1").arg(k);
    return names;
}

// The manager's rows for the categories named, each the first record of its
// name, as the rows stand (an empty name: a blank row).
QList<KeptCategory> shownRows(const QStringList& names)
{
    // The list is cut to the shown count before blanks are skipped, so a blank row uses up a
    // place. The 0 in the key picks the first record of that name, which is enough while names are
    // unique.
    QList<KeptCategory> rows;
    for (const QString& n : names.mid(0, kShownCategories))
        if (!n.isEmpty())
            rows.append({CategoryKey{n, 0}, n});
    return rows;
}

// What the rebuilt tables must be for the categories `kept`, in order.
GoodsTables expectedFor(const QStringList& kept, const QStringList& all)
{
    GoodsTables t = CategoryTables(kept).tables;
    // Goods keep their old order: first goods of every old category, then second ones.
    t.allGoods.clear();
    // Walks the old names rather than the kept ones. With a and b reordered to b, a the goods
    // still come out as a-1, b-1, a-2, b-2.
    for (int k = 1; k <= 2; ++k)
        for (const QString& n : all)
            if (kept.contains(n))
                t.allGoods.append(CategoryTables::goodsRecord(n, k));
    t.allGoods.append(QStringList(12));
    return t;
}

TEST(GoodsCategoryRebuild, KeepsTheListedCategoriesWholeInTheirNewOrder)
{
    // The edit works on the rows on screen and the other function on the full list of names, so
    // categories beyond the shown rows can be expected to survive. With 22 names and the first
    // deleted, the rows hold c1 to c19, and c20 and c21 must follow them.
    struct Case {
        const char* what;
        int categories;
        std::function<QStringList(QStringList)> edit;  // rows shown -> rows applied
        std::function<QStringList(QStringList)> kept;  // all names -> names kept
    };
    const auto same = [](QStringList l) { return l; };
    const QList<Case> cases = {
        {"exactly twenty", 20, same, same},
        {"twenty-five keep the five not shown after the twenty", 25, same, same},
        {"reordered and one deleted", 6,
         [](QStringList r) { r.swapItemsAt(0, 3); r.removeAt(1); r.append(QString()); return r; },
         [](QStringList l) { l.swapItemsAt(0, 3); l.removeAt(1); return l; }},
        {"twenty-two with a shown one deleted", 22,
         [](QStringList r) { r.removeAt(0); r.append(QString()); return r; },
         [](QStringList l) { l.removeAt(0); return l; }},
        {"all deleted leaves the spares", 4, [](QStringList) { return QStringList(kShownCategories); },
         [](QStringList) { return QStringList(); }},
        {"a blank row among the rows is no category", 5,
         [](QStringList r) { r.insert(2, QString()); return r; },
         [](QStringList l) { return l; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList names = categoryNames(c.categories);
        const GoodsTables old = CategoryTables(names).tables;
        QStringList rows = names.mid(0, kShownCategories);
        // Fills up with blank rows to the fixed height of the manager. The edits that delete a row
        // append a blank one for the same reason.
        rows.resize(kShownCategories);
        const GoodsTables rebuilt = RebuildGoodsTables(shownRows(c.edit(rows)), old);
        const GoodsTables expected = expectedFor(c.kept(names), names);
        EXPECT_EQ(rebuilt.goodsType, expected.goodsType);
        EXPECT_EQ(rebuilt.goodsArea, expected.goodsArea);
        EXPECT_EQ(rebuilt.allGoods, expected.allGoods);
    }
}

TEST(GoodsCategoryRebuild, NoChangeRebuildsTheSameTables)
{
    const GoodsTables old = CategoryTables(categoryNames(7)).tables;
    const GoodsTables once = RebuildGoodsTables(shownRows(categoryNames(7)), old);
    EXPECT_EQ(once.goodsType, old.goodsType);
    EXPECT_EQ(once.goodsArea, old.goodsArea);
    EXPECT_EQ(once.allGoods, old.allGoods);
}

TEST(GoodsCategoryRebuild, CategoryWithoutAreaRecordKeepsTheOthersInStep)
{
    GoodsTables old = CategoryTables({"a", "b", "c"}).tables;
    // The area table is now a, c, spare while the type table is still a, b, c, spare. Looking up
    // areas by position would give "b" the record of "c", so they have to be found by name.
    old.goodsArea.removeAt(1);  // "b" has no record: "c" sits at index 1
    const GoodsTables rebuilt = RebuildGoodsTables(shownRows({"c", "b", "a"}), old);
    // A category without an area record gets a new one that holds nothing but its name.
    QStringList onlyName(132);
    onlyName[0] = "b";
    const Table expected = {CategoryTables::areaRecord("c"), onlyName, CategoryTables::areaRecord("a"),
                            QStringList(132)};
    EXPECT_EQ(rebuilt.goodsArea, expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rebuilt.goodsArea[i][0], rebuilt.goodsType[i][0]);
}

TEST(GoodsCategoryRebuild, GoodsOfADeletedCategoryGoAndGoodsOfNoCategoryStay)
{
    GoodsTables old = CategoryTables({"a", "b"}).tables;
    const QStringList orphan = CategoryTables::goodsRecord("gone", 1);
    const QStringList uncategorised = CategoryTables::goodsRecord("", 1);
    old.allGoods.insert(0, orphan);
    // The goods now run orphan, a-1, uncategorised, b-1, a-2, b-2, spare. Dropping "a" removes its
    // two goods; "gone" was never in the type table, so its goods are not those of a deleted
    // category and stay.
    old.allGoods.insert(2, uncategorised);
    const GoodsTables rebuilt = RebuildGoodsTables(shownRows({"b"}), old);
    const Table expected = {orphan, uncategorised, CategoryTables::goodsRecord("b", 1),
                            CategoryTables::goodsRecord("b", 2), QStringList(12)};
    EXPECT_EQ(rebuilt.allGoods, expected);
}

// Stored sites written elsewhere may hold nameless and repeated category
// names: each row is its record, an unchanged apply keeps every table as it
// was, and a row given a name takes its records, and its goods where no
// other category keeps the old name, with it.
TEST(GoodsCategoryRebuild, NamelessAndRepeatedCategoriesAreKeptByTheirRecords)
{
    GoodsTables old = CategoryTables({"夏装", "", "冬装", "夏装"}).tables;
    // Both 夏装 area records are otherwise identical, so field 100 is numbered #0 to #3 to show
    // which old record each new row came from.
    for (int r = 0; r < 4; ++r)
        old.goodsArea[r][100] = QStringLiteral("#%1").arg(r);
    // The nameless record counts as a category here, and the closing spare does not: five records
    // give four rows.
    EXPECT_EQ(ShownCategories(old.goodsType).size(), 4);
    const GoodsTables same = RebuildGoodsTables(ShownCategories(old.goodsType), old);
    EXPECT_EQ(same.goodsType, old.goodsType);
    EXPECT_EQ(same.goodsArea, old.goodsArea);
    EXPECT_EQ(same.allGoods, old.allGoods);

    QList<KeptCategory> rows = ShownCategories(old.goodsType);
    rows.swapItemsAt(0, 3);  // the second 夏装 first
    rows[1].name = "秋装";   // the nameless one named
    const GoodsTables rebuilt = RebuildGoodsTables(rows, old);
    ASSERT_EQ(rebuilt.goodsArea.size(), 5);
    const char* const names[] = {"夏装", "秋装", "冬装", "夏装"};
    // The old index of the record expected in each new row, after rows 0 and 3 were swapped.
    const int from[] = {3, 1, 2, 0};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rebuilt.goodsType[r][0], names[r]);
        EXPECT_EQ(rebuilt.goodsArea[r][0], names[r]);
        EXPECT_EQ(rebuilt.goodsArea[r][100], QStringLiteral("#%1").arg(from[r])) << r;
        EXPECT_EQ(rebuilt.goodsArea[r][5], old.goodsArea[from[r]][5]) << r;
    }
    int autumn = 0, summer = 0;
    for (const QStringList& item : rebuilt.allGoods) {
        autumn += item.value(7) == "秋装";
        summer += item.value(7) == "夏装";
    }
    // The two goods of the nameless category move to the new name. The spare's category is empty
    // as well, so a count of three would mean it had been renamed too.
    EXPECT_EQ(autumn, 2);
    EXPECT_EQ(summer, 4);
    EXPECT_EQ(rebuilt.allGoods.size(), old.allGoods.size());
}

class CategoryMenuTest : public SitePageTest {};

QList<MenuRow> escapedRows()
{
    // Covers a name without a link, a link without a name, and a row with characters that need
    // escaping; the other rows stay blank.
    QList<MenuRow> rows(kMenuRows);
    rows[0] = {"连衣裙", ""};
    rows[1] = {"", "http://x/"};
    rows[2] = {"裙<短> & 长", "http://shop.example/a?b=1&c=\"x\""};
    return rows;
}

TEST_F(CategoryMenuTest, MenuMatchesTheHandWrittenPages)
{
    EXPECT_EQ(CodePage::encode(CategoryMenuHtml(QList<MenuRow>(kMenuRows))), goldenBytes("menu-empty.html"));
    // A list shorter than the menu counts as blank rows, so an empty list gives the same page as a
    // full set of blank ones.
    EXPECT_EQ(CodePage::encode(CategoryMenuHtml({})), goldenBytes("menu-empty.html"));
    EXPECT_EQ(CodePage::encode(CategoryMenuHtml(escapedRows())), goldenBytes("menu-rows.html"));
}

TEST_F(CategoryMenuTest, ScriptLinksAreFoundByRow)
{
    const QList<QPair<QString, int>> cases = {
        {"javascript:alert(1)", 4}, {"  JavaScript:alert(1)", 4}, {"java\tscript:x", 4},
        {"VBScript:x", 4},          {"data:text/html,x", 4},      {"http://a/javascript:x", -1},
        {"", -1},                    {"shop.html", -1},
        // A browser reads the references of an attribute before it follows it.
        {"javascript&colon;alert(1)", 4}, {"jav&#97;script:x", 4}, {"&#x64;ata:text/html,x", 4},
        {"shop.html?a=1&amp;b=2", -1},
    };
    for (const auto& [link, row] : cases) {
        SCOPED_TRACE(link.toStdString());
        QList<MenuRow> rows(kMenuRows);
        // The link goes into row 4, so a hit must report 4 and not merely some row; -1 means that
        // no script link was found.
        rows[4].link = link;
        EXPECT_EQ(UnsafeMenuLinkRow(rows), row);
    }
    // Rows count from 0 in code and from 1 in the message, so row 4 is named as the fifth.
    EXPECT_TRUE(UnsafeMenuLinkMessage(4).contains("第5行"));
}

// Rows that change nothing: told so once, nothing published, nothing
// written; the service is not even reached (there is none here).
TEST_F(CategoryMenuTest, AMenuThatChangesNothingSaysSoAndPublishesNothing)
{
    const QList<MenuRow> rows = escapedRows();
    GoodsArea = {CategoryTables::areaRecord("x"), CategoryTables::areaRecord("y"), QStringList(132)};
    CurrentGoodsType = 1;
    for (int j = 0; j < kMenuRows; ++j) {
        // Name and link lie side by side: row 2 uses the first menu field plus 4 and plus 5.
        GoodsArea[1][kMenuFirstField + 2 * j] = rows.value(j).name;
        GoodsArea[1][kMenuFirstField + 2 * j + 1] = rows.value(j).link;
    }
    GoodsArea[1][kMenuHtmlField] = CategoryMenuHtml(rows);
    // The stored HTML has to agree in the record and in these three versions, or the apply would
    // find something to change.
    for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
        SiteInfo[v][kMenuSiteField] = GoodsArea[1][kMenuHtmlField];
    const Table areas = GoodsArea;
    const Table info = SiteInfo;
    // What the service holds is known, as after a download.
    struct Known {
        Known() { PublishRecord::SetKnownSite(QStringLiteral("known")); }
        // The destructor clears the known site even if an ASSERT leaves the test early, so later
        // tests do not inherit it.
        ~Known() { PublishRecord::SetKnownSite(QString()); }
    } known;
    MsgBox::clear();

    EXPECT_EQ(ApplyCategoryMenu(rows, nullptr, SiteBase::now()), MenuApply::Told);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, SiteUnchangedMessage());
    EXPECT_EQ(GoodsArea, areas);
    EXPECT_EQ(SiteInfo, info);
}

}  // namespace
