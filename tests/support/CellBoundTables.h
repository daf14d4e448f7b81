#pragma once
// Tables made from the readers' cell bound itself (TableShape), so that a
// test holds a reader to the bound as the store defines it, not to a number
// typed here.
#include <QString>

#include "store/RecordTable.h"

// The record text of table `name`: one row `width` fields wide, its first
// field filled with "v", and `rows` - 1 empty rows under it, the fill as long
// as makes the padded rows take exactly `over` cells more than TableShape
// allows for the table's text (0: at the bound, still read; 1: just past it,
// refused). Empty when no fill is short enough for that.
inline QString CellBoundTable(const QString& name, qsizetype width, qsizetype rows, qsizetype over)
{
    // The table's units: the fill, a field marker per field and a row marker per row.
    const qsizetype fill = rows * width - over - TableShape::kSpareCells - 4 * width - 5 * rows;
    if (fill < 0 || rows < 1 || width < 1)
        return {};
    return QString(fill, u'v') + QStringLiteral("</F>").repeated(width) + QStringLiteral("<//R>").repeated(rows) + name +
           QStringLiteral("<///T>");
}
