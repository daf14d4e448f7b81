#pragma once
// A window's boxes read as rows and written back: every named box that holds
// something the member chose (a line or text box, a list, a check or option
// button, a hidden label that keeps a choice such as a picture waiting for
// upload), grouped by its control-array index into rows; the boxes outside
// any array form one more row, the window's own, first.
#include <QList>
#include <QString>

#include <functional>

#include "platform/core/KeptEdits.h"

class QWidget;

struct BoxRows {
    ShownRows rows;
    QList<int> index;  // each row's control-array index; -1 for the window's own row
};

// The key of the window's own row.
inline const QString kWindowRowKey = QStringLiteral("*");

// `key` names the row of array index i (empty: an empty row); without it a
// row is known by its place.
BoxRows ReadBoxRows(const QWidget* window, const std::function<QString(int index)>& key = {});

// Writes `rows` into the boxes of the rows `at` read (row i into at.index[i]),
// touching only the boxes whose value differs.
void ShowBoxRows(QWidget* window, const BoxRows& at, const ShownRows& rows);
