// The digest a publish's record keeps of a site is read in one pass over the
// text; it must always be the digest of the tables as ParseTable reads them,
// and two texts are one site exactly when those tables are the same.
#include <gtest/gtest.h>

#include <QString>

#include <map>

#include "site/SiteDigest.h"
#include "site/SiteModel.h"
#include "store/RecordTable.h"

namespace {

// Every site table, small, with a row shorter than the first and empty cells.
std::map<QString, QString> BaseTables()
{
    std::map<QString, QString> tables;
    for (int i = 0; i < kSiteTableCount; ++i) {
        const QString name = QString::fromLatin1(SiteTables()[i].name);
        // The first cell carries the table's name, so no two tables have the same content.
        tables[name] = BuildTableText({{name + "-a", "", "c"}, {"d", "e", ""}, {"", "", ""}}, name);
    }
    return tables;
}

// The map gives the tables in name order; reversed puts each one in front of the text so far,
// which turns the order round without changing any table.
QString Joined(const std::map<QString, QString>& tables, bool reversed = false)
{
    QString text;
    for (const auto& [name, table] : tables)
        text = reversed ? table + text : text + table;
    return text;
}

TEST(SiteDigest, OnePassAgreesWithTheTablesAsRead)
{
    const std::map<QString, QString> base = BaseTables();
    // A small text that claims a huge table: a first row of 10000 fields and 4001 rows in all make
    // 40,010,000 cells once each row is as wide as the first, from only 60,005 characters.
    const QString damagedRows = QString("</F>").repeated(10000) + QString("<//R>").repeated(4001);
    // The base site with one table's text replaced; an empty text leaves that table out.
    const auto with = [&](const QString& name, const QString& table) {
        std::map<QString, QString> t = base;
        t[name] = table;
        return Joined(t);
    };
    enum Relation { Same, Differs, None, Agrees };
    // Rows take the width of the first row: a missing cell counts as empty and a surplus one, such
    // as the "x" in the long row, is dropped. For the part row, chopped(13) removes "HotInfo" and
    // its six-character end mark, so an unfinished row can stand before the name. Cutting three
    // characters off the whole text breaks the last table's end mark.
    const struct {
        const char* name;
        QString text;
        Relation relation;  // to the base site
    } cases[] = {
        {"as built", Joined(base), Same},
        {"tables in another order", Joined(base, true), Same},
        {"a row written short", with("GoodsType", "GoodsType-a</F></F>c</F><//R>d</F>e</F><//R><//R>GoodsType<///T>"), Same},
        {"a row written long", with("AllGoods", "AllGoods-a</F></F>c</F><//R>d</F>e</F></F>x</F><//R></F></F></F><//R>AllGoods<///T>"), Same},
        {"a part row before the name", with("HotInfo", base.at("HotInfo").chopped(13) + "x</F>yHotInfo<///T>"), Same},
        {"another table between", Joined(base) + "a</F><//R>Other<///T>", Same},
        {"a table twice, the first counts", Joined(base) + "z</F><//R>SiteInfo<///T>", Same},
        {"a cell changed", with("ShopInfo", BuildTableText({{"ShopInfo-a", "", "c"}, {"d", "E", ""}, {"", "", ""}}, "ShopInfo")), Differs},
        {"a cell moved to the next field", with("ShopInfo", BuildTableText({{"ShopInfo-a", "", "c"}, {"d", "", "e"}, {"", "", ""}}, "ShopInfo")), Differs},
        {"a table missing", with("GoodsInfo", QString()), Differs},
        {"a table without rows", with("GoodsInfo", "a</F>b</F>GoodsInfo<///T>"), Differs},
        {"a first row without fields", with("GoodsInfo", "<//R>a</F><//R>GoodsInfo<///T>"), Differs},
        {"a site table past the cell bound", with("GoodsArea", damagedRows + "GoodsArea<///T>"), None},
        {"another table past the cell bound", damagedRows + "Other<///T>" + Joined(base), Agrees},
        {"cut short", Joined(base).chopped(3), None},
        {"no tables", QString("a</F><//R>"), None},
    };
    // The reference comes from the parsed tables, not from the one-pass reader under test.
    const std::optional<QByteArray> reference = ParsedSiteDigest(Joined(base));
    ASSERT_TRUE(reference.has_value());
    // The digest has one part of fixed length for each site table.
    ASSERT_EQ(reference->size(), kSiteTableCount * kTableDigestBytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> digest = SiteDigestOf(c.text);
        // Two absent digests also compare equal, so a text that one way refuses has to be refused
        // by the other too.
        EXPECT_EQ(digest, ParsedSiteDigest(c.text));
        switch (c.relation) {
        case Same: EXPECT_EQ(digest, reference); break;
        case Differs:
            // Without this check the next line would read a digest that may not be there.
            ASSERT_TRUE(digest.has_value());
            EXPECT_NE(*digest, *reference);
            break;
        case None: EXPECT_FALSE(digest.has_value()); break;
        // The comparison above is the whole check here; whether there is a digest at all is left
        // open.
        case Agrees: break;
        }
    }
}

}  // namespace
