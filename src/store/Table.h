#pragma once
// A record table in memory: rows of text fields, both counted from 0. Every row
// of a table read from a record text has as many fields as its first row.
#include <QList>
#include <QString>
#include <QStringList>

using Table = QList<QStringList>;

// The 1 x 1 table holding "null" that readers give for a missing file, an empty
// file or a missing table. Only that whole table is the marker: a wider table
// or one of more records whose first cell holds the word is a table of data
// (a category, a goods item or a branch may be named "null"), and reading it
// as none would empty it at the next read.
inline Table NullTable() { return Table{QStringList{QStringLiteral("null")}}; }
inline bool IsNullTable(const Table& t)
{
    return t.isEmpty() || t.first().isEmpty()
           || (t.size() == 1 && t.first().size() == 1 && t.first().first() == QLatin1String("null"));
}

// A rows x fields table of empty strings.
inline Table MakeTable(qsizetype rows, qsizetype fields)
{
    return Table(rows, QStringList(fields, QString()));
}
