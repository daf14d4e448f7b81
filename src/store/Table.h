#pragma once
// A record table in memory: rows of text fields, both counted from 0. Every row
// of a table read from a record text has as many fields as its first row.
#include <QList>
#include <QString>
#include <QStringList>

using Table = QList<QStringList>;

// The 1 x 1 table holding "null" that readers give for a missing file, an empty
// file or a missing table; callers test cell (0, 0).
inline Table NullTable() { return Table{QStringList{QStringLiteral("null")}}; }
inline bool IsNullTable(const Table& t)
{
    return t.isEmpty() || t.first().isEmpty() || t.first().first() == QLatin1String("null");
}

// A rows x fields table of empty strings.
inline Table MakeTable(qsizetype rows, qsizetype fields)
{
    return Table(rows, QStringList(fields, QString()));
}
