#pragma once
// The grid's format string: "|" separates columns, and a leading "<", "^" or
// ">" on an entry aligns that column left, centre or right; the text after the
// mark is the caption of the column's header cell (row 0). After a ";" the
// entries, separated by "|" in the same way, are the texts of column 0 for
// rows 0, 1, 2, ... (row headers).
//
//   "|^Time|<Memo|>Size" -> column 0 with an empty caption, then three headed
//                            columns: centred, left-aligned, right-aligned.
#include <QList>
#include <QString>
#include <Qt>

struct GridFormatColumn {
    QString caption;
    // Set only when the entry carries a mark.
    bool aligned = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

struct GridFormat {
    QList<GridFormatColumn> columns;
    QStringList rowCaptions;  // column 0 of rows 0, 1, ...; empty without ";"
};

GridFormat ParseGridFormat(const QString& format);
