#pragma once
// The album window's thumbnail tiles: fifteen of them, five to a row, each a
// framed picture with its memo, its selection box and its commands, and the
// file's details kept in hidden labels for the commands to read. The places
// are rules of their own (twips); the tiles run the window's commands with
// their index.
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

#include "platform/forms/ControlArray.h"

class ClickLabel;
class ImageControl;
class QCheckBox;
class QFrame;
class QImage;
class QLabel;
class QLineEdit;
class QObject;

struct TileRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TileRect&) const = default;
};

// Tile t's place in the tile area, and the area that holds three rows.
TileRect TilePlace(int t);
TileRect TileAreaPlace();
// The top left of a picture of the given size centred in a frame; outside
// the frame when the picture is the larger.
struct TilePoint {
    double left = 0, top = 0;
    bool operator==(const TilePoint&) const = default;
};
TilePoint CentredIn(double frameWidth, double frameHeight, double pictureWidth, double pictureHeight);

// What a tile shows of a list row.
struct AlbumTileRow {
    QString time, memo, size, address, name, width, height;
};

class AlbumTiles {
public:
    // The commands a tile runs, each with the tile's index.
    struct Commands {
        std::function<void(int)> view, hover, select, editMemo, putIn, copyAddress, renew;
    };
    // `owner` names and first holds the controls, made by build.
    explicit AlbumTiles(QWidget* owner);
    // Makes the tiles in `area`; mouse moves over a tile or its memo go to
    // `hoverFilter`.
    void build(QWidget* area, const QPixmap& editFace, const Commands& commands, QObject* hoverFilter);

    // Shows row in tile t with its picture centred in the frame; an index
    // outside the page does nothing.
    void fill(int t, const AlbumTileRow& row, const QImage& picture);
    void centre(int t);
    // Hides tile t and forgets its file.
    void empty(int t);
    // The tiles shown and ticked.
    QList<int> selected() const;
    // Without the insert command the others close up to the left.
    void dropPutIn();

    ControlArray<QFrame> picPicInfo;
    ControlArray<QFrame> picView;
    ControlArray<ImageControl> imgView;
    ControlArray<QCheckBox> cheSelect;
    ControlArray<QLineEdit> txtMemo;
    ControlArray<ClickLabel> imgPutIn;
    ControlArray<ClickLabel> imgURL;
    ControlArray<ClickLabel> imgRenew;
    ControlArray<ClickLabel> picEdit;
    ControlArray<QLabel> labUpLoadDay;
    ControlArray<QLabel> labFileName;
    ControlArray<QLabel> labURL;
    ControlArray<QLabel> labSize;
    ControlArray<QLabel> labW;
    ControlArray<QLabel> labH;

private:
    void buildTile(int t, QWidget* area, const QPixmap& editFace, const Commands& c, QObject* hoverFilter);
};
