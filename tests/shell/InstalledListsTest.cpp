// The installed province and city lists are generated from the readable
// source resources/lists/regions.txt. The check below keeps the two in step;
// after editing the source, write the lists again with
//   test_shell --gtest_also_run_disabled_tests --gtest_filter='*WriteInstalledLists'
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "platform/system/Paths.h"
#include "shell/RegionLists.h"
#include "store/RecordTable.h"

namespace {

// Each row is a list of strings in the column order given here, the same order as in the data
// files, so whole tables can be compared.
struct Lists {
    Table provinces;  // code, name
    Table cities;     // code, province code, name, province name
};

// A line that starts in the first column is a province; an indented one is a city of the last
// province read. For example, "12 A" and then " 1201 B" give the rows {12, A} and {1201, 12, B,
// A}. An unreadable file gives empty tables, so callers check the province count first.
Lists readSource()
{
    Lists out;
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/resources/lists/regions.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString entry = line.trimmed();
        const qsizetype blank = entry.indexOf(u' ');
        const QString code = entry.left(blank), name = entry.mid(blank + 1);
        // The untrimmed line is tested, because trimming has already removed the indentation from
        // entry.
        if (!line.startsWith(u' '))
            out.provinces.append({code, name});
        else if (!out.provinces.isEmpty())
            out.cities.append({code, out.provinces.last().at(0), name, out.provinces.last().at(1)});
    }
    return out;
}

QString installedFile(const char* name) { return QStringLiteral(VELMORA_SOURCE_DIR "/resources/data/") + name; }

}  // namespace

TEST(InstalledLists, AgreeWithTheirSource)
{
    const Lists src = readSource();
    // Without this stop, a source that could not be read might match data files that could not be
    // read either.
    ASSERT_EQ(src.provinces.size(), 34);
    EXPECT_EQ(ReadTable(installedFile("SF.dat"), "SF"), src.provinces);
    EXPECT_EQ(ReadTable(installedFile("CS.dat"), "CS"), src.cities);
}

TEST(InstalledLists, EveryProvinceHasCitiesAndUniqueCodes)
{
    const Lists src = readSource();
    QSet<QString> codes, names;
    for (const QStringList& p : src.provinces) {
        EXPECT_FALSE(codes.contains(p.at(0)));
        EXPECT_FALSE(names.contains(p.at(1)));
        codes.insert(p.at(0));
        names.insert(p.at(1));
    }
    QSet<QString> cityCodes, cityKeys;
    QSet<QString> withCities;
    for (const QStringList& c : src.cities) {
        EXPECT_FALSE(cityCodes.contains(c.at(0))) << c.at(0).toStdString();
        // City names need to be unique only within a province, so the province code is part of the
        // key.
        EXPECT_FALSE(cityKeys.contains(c.at(1) + "/" + c.at(2))) << c.at(2).toStdString();
        cityCodes.insert(c.at(0));
        cityKeys.insert(c.at(1) + "/" + c.at(2));
        withCities.insert(c.at(1));
    }
    // Equal sets mean that each province has a city and that no city carries an unknown province
    // code.
    EXPECT_EQ(withCities, codes);
    EXPECT_GT(src.cities.size(), 333);
}

TEST(InstalledLists, LookupsThroughTheInstallRoot)
{
    // The root is shared by the whole process, so the test sets it back to empty at its end.
    Paths::setInstallRoot(QStringLiteral(VELMORA_SOURCE_DIR "/resources"));
    const QStringList provinces = ProvinceNames();
    ASSERT_EQ(provinces.size(), 34);
    EXPECT_EQ(provinces.first(), QStringLiteral("北京市"));
    EXPECT_TRUE(provinces.contains(QStringLiteral("台湾省")));
    EXPECT_TRUE(provinces.contains(QStringLiteral("澳门特别行政区")));

    const QStringList zj = CityNames(QStringLiteral("浙江省"));
    ASSERT_EQ(zj.size(), 11);
    EXPECT_EQ(zj.first(), QStringLiteral("杭州市"));

    const QString zjCode = ProvinceCode(QStringLiteral("浙江省"));
    EXPECT_FALSE(zjCode.isEmpty());
    EXPECT_TRUE(CityCode(QStringLiteral("宁波市"), zjCode).startsWith(zjCode));
    // A city name of another province is not a city of this one.
    EXPECT_EQ(CityCode(QStringLiteral("南京市"), zjCode), QString());
    EXPECT_EQ(ProvinceCode(QStringLiteral("火星")), QString());
    EXPECT_TRUE(CityNames(QStringLiteral("火星")).isEmpty());

    // Missing files give empty lists, not failures.
    QTemporaryDir empty;
    // The new root must take effect at the next lookup, although the lists were already read from
    // the old one.
    Paths::setInstallRoot(empty.path());
    EXPECT_TRUE(ProvinceNames().isEmpty());
    EXPECT_TRUE(CityNames(QStringLiteral("浙江省")).isEmpty());
    EXPECT_EQ(ProvinceCode(QStringLiteral("浙江省")), QString());
    Paths::setInstallRoot(QString());
}

// It overwrites the files the tests above read, so the DISABLED_ prefix keeps it out of ordinary
// runs.
TEST(InstalledLists, DISABLED_WriteInstalledLists)
{
    const Lists src = readSource();
    // This stops an unreadable source from replacing good files with empty tables.
    ASSERT_EQ(src.provinces.size(), 34);
    QDir().mkpath(QStringLiteral(VELMORA_SOURCE_DIR "/resources/data"));
    ASSERT_TRUE(WriteTable(src.provinces, installedFile("SF.dat"), "SF"));
    ASSERT_TRUE(WriteTable(src.cities, installedFile("CS.dat"), "CS"));
}
