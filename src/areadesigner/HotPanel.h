#pragma once
// The hot-attention panel of page area 6 without widgets: the panel HTML, a
// picture's cell, the test whether the dialog holds anything to publish, the
// slot picture's address and the panel table read and grown safely.
#include <QList>
#include <QString>
#include <QStringList>

#include "store/Table.h"

inline constexpr int kHotSlots = 15;
inline constexpr int kHotRecords = 16;  // record 0 the title, 1 to 15 the items
inline constexpr int kHotFields = 3;    // picture, link, tip
inline constexpr int kHotPanelField = 66;
inline const QString kHotAlbum = QStringLiteral("dadivir热点关注");
inline const QString kHotApplied = QStringLiteral("热点关注信息成功应用到网站中！");

// A field of the table, "" for a record or field the table lacks.
QString HotField(const Table& hot, int record, int field);
// The table grown to at least 16 records of 3 fields; the values it holds stay.
void GrowHotTable(Table& hot);

// What one slot of the dialog holds for the apply.
struct HotSlotState {
    QString chosen;   // txtPic: the file chosen since the last accepted apply
    QString pending;  // labUploadPath: the file still to upload
    QString deleted;  // labDelFlag: "1" once the stored picture was deleted
    QString link;     // txtURL as typed
    QString tip;      // txtTipText as typed
};

// Whether an apply has anything to publish against the stored panel: a
// deletion, a chosen or pending picture, a link or tip that differs once
// trimmed, or a title that differs as it stands.
bool HotPanelChanged(const Table& hot, const QList<HotSlotState>& slots, const QString& title);

// A slot's cell: empty without a picture, the picture alone, or the picture
// inside its link. Picture, tip and link are escaped for their attributes; a
// picture or link that would run script counts as none.
QString HotCellHtml(const QString& picture, const QString& link, const QString& tip);

// The panel: the title over three rows of five cells, lines joined by CR.
// The title is escaped as text; `cells` are taken as they are (15 of them,
// missing ones empty).
QString HotPanelHtml(const QString& title, const QStringList& cells);

// Where slot i's picture is stored after an upload from `localPath`.
QString HotPictureAddress(int slot, const QString& localPath);
// The name and memo of slot i's upload.
QString HotUploadName(int slot);
QString HotUploadMemo(int slot);

// The first link of the slots that would run script, as the message naming
// its slot, or "".
QString HotScriptLinkRefusal(const QList<HotSlotState>& slots);
