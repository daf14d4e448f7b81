#pragma once
// The process-wide values through which windows hand each other their work.
// Declared here, the lowest library every window links, so that feature
// folders never include each other's headers.
#include <QString>
#include <QStringList>

#include "store/Table.h"

extern QStringList DialogArgs;       // a modal dialog's items; re-created by the opener
extern int DialogResult;             // 1 or 99 when the dialog confirmed
extern QStringList DialogParams;     // the website dialogs' exchange
extern QStringList PickPictureArgs;  // the picture picker's request and answer
extern QStringList CutPicArgs;       // the crop dialog's request and answer
extern QString SubTemplateResult;    // the sub-template picker's answer
extern Table EditData;               // the open template: row 0 the record

// Re-creates a list with n empty items (the opener's "ReDim").
inline void ReDimArgs(QStringList& list, qsizetype n) { list = QStringList(n, QString()); }

// Back to the empty state (tests call this between cases).
void ResetDialogExchange();
