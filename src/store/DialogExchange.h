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
// The pictures an area (row 0 background, 1 foreground, 2 spare) or a sign
// (row 0) waits to upload: field 0 "1" to upload, 1 the local file, 2 the
// album, 3 the stored name, 4 the address it will have, 5 unused.
extern Table UploadList;
// UploadList anew: three rows of six empty fields.
void ReDimUploadList();
// The HTML editor's request to the sub-template picker, re-created with items
// 0 to 2 for each use: item 0 the mode ("1" item description, "2" purchase
// notes), item 1 the chosen sub-template's text on return, item 2 unused.
extern QStringList SubTemplateResult;
// Which picture editor opened the material library, so that the library hands
// the chosen material back to it: 0 the area designer, 1 the shop-sign
// designer, 3 the branch-shop dialog. 0 when the program starts; each editor
// sets it before it opens the library and it keeps its value until the next.
extern qint16 PicEditorId;
extern Table EditData;               // the open template: row 0 the record

// Re-creates a list with n empty items (the opener's "ReDim").
inline void ReDimArgs(QStringList& list, qsizetype n) { list = QStringList(n, QString()); }

// Back to the empty state (tests call this between cases).
void ResetDialogExchange();
