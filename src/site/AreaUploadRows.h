#pragma once
// The picture uploads of the album-module areas: for each upload button the
// largest picture the batch upload takes (twips), the album it uploads into,
// the album line and the explanation it shows. The builder has a button for
// areas 2, 5, 15, 23 and 24; the area designer uploads for the goods slides
// 23 and 24 with the same rows.
#include <QString>

struct AreaUploadRow {
    int area = -1;           // -1: no such upload
    QString width;           // labWidth, twips
    QString height;          // labHeight, twips
    QString album;           // labWebDir
    QString albumLine;       // labDirInfo and labUploadToAlbum
    QString info;            // labUploadInfo; CR is the single character 13
};

// Row `member` (0 to 4); `category` is the goods category's name as the
// builder's list shows it (rows 3 and 4 only), taken untrimmed.
AreaUploadRow AreaUploadRows(int member, const QString& category);
