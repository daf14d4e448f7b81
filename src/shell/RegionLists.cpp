/*
 * Answers the address lists by selecting rows on one field and reading another. Names and codes
 * come from the same two tables, so the field numbers used here must follow the files' column
 * order.
 */
#include "shell/RegionLists.h"

#include "platform/system/Paths.h"
#include "store/RecordTable.h"

namespace {
QStringList column(const Table& t, int field)
{
    QStringList out;
    if (IsNullTable(t))
        return out;
    // value() gives "" for a row too short to hold the field, so the result keeps one entry per
    // row.
    for (const QStringList& row : t)
        out.append(row.value(field));
    return out;
}
}  // namespace

QString ProvinceListFile() { return Paths::install(QStringLiteral("\\Data\\SF.dat")); }
QString CityListFile() { return Paths::install(QStringLiteral("\\Data\\CS.dat")); }

QStringList ProvinceNames() { return column(ReadTable(ProvinceListFile(), QStringLiteral("SF")), 1); }

QStringList CityNames(const QString& province)
{
    return column(SelectTableRows(CityListFile(), QStringLiteral("CS"), 3, province), 2);
}

QString ProvinceCode(const QString& province)
{
    const Table t = SelectTableRows(ProvinceListFile(), QStringLiteral("SF"), 1, province);
    // first() needs a row, so the null test must come before it.
    return IsNullTable(t) ? QString() : t.first().value(0);
}

QString CityCode(const QString& city, const QString& provinceCode)
{
    const Table t = SelectTableRows(CityListFile(), QStringLiteral("CS"), 2, city);
    if (IsNullTable(t))
        return {};
    // Two provinces may have a city of the same name, so the rows found by name are narrowed by
    // province code.
    for (const QStringList& row : t)
        if (row.value(1) == provinceCode)
            return row.value(0);
    return {};
}
