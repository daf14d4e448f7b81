/*
 * Lays out a page of thumbnail tiles in twips and keeps each tile's controls in parallel arrays
 * that share one index. build makes the controls once and ties their signals to the commands with
 * that index, so it has to run before a tile is filled, emptied or read. After that fill and empty
 * only change contents and show or hide the tile. The file's details live in the tile's hidden
 * labels, and the selection is read straight from the boxes.
 */
#include "picspace/AlbumTiles.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "picspace/AlbumPageLine.h"
#include "picspace/ThumbnailPages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"

namespace {

// Twips, 15 to the pixel; with its gap a tile repeats every 2100 across and 2520 down.
constexpr int kTileWidth = 2040;
constexpr int kTileHeight = 2460;
constexpr int kTileGap = 60;
constexpr int kTilesPerRow = 5;
constexpr int kFrameSide = 1500;  // 100 pixels

void place(QWidget* w, const TileRect& r) { Form::placeTwips(w, r.left, r.top, r.width, r.height); }

}  // namespace

// Tiles run left to right, then down: tile 7 is row 1, column 2, so its left is 60 + 2 * 2100 =
// 4260 and its top 60 + 2520 = 2580.
TileRect TilePlace(int t)
{
    const int row = t / kTilesPerRow, col = t % kTilesPerRow;
    return {kTileGap + col * (kTileWidth + kTileGap), kTileGap + row * (kTileHeight + kTileGap), kTileWidth,
            kTileHeight};
}

TileRect TileAreaPlace()
{
    // Rounds up, so a partly used last row still gets its height: 15 tiles give (15 + 4) / 5 = 3
    // rows.
    const int rows = (kTilesPerPage + kTilesPerRow - 1) / kTilesPerRow;
    return {0, 0, kTilesPerRow * (kTileWidth + kTileGap) + kTileGap, rows * (kTileHeight + kTileGap) + kTileGap};
}

TilePoint CentredIn(double frameWidth, double frameHeight, double pictureWidth, double pictureHeight)
{
    // A picture 2000 wide in a frame 1500 wide gets the left -250 and overhangs equally on both
    // sides.
    return {(frameWidth - pictureWidth) / 2, (frameHeight - pictureHeight) / 2};
}

AlbumTiles::AlbumTiles(QWidget* owner)
    : picPicInfo(QStringLiteral("picPicInfo"), owner),
      picView(QStringLiteral("picView"), owner),
      imgView(QStringLiteral("imgView"), owner),
      cheSelect(QStringLiteral("cheSelect"), owner),
      txtMemo(QStringLiteral("txtMemo"), owner),
      imgPutIn(QStringLiteral("imgPutIn"), owner),
      imgURL(QStringLiteral("imgURL"), owner),
      imgRenew(QStringLiteral("imgRenew"), owner),
      picEdit(QStringLiteral("picEdit"), owner),
      labUpLoadDay(QStringLiteral("labUpLoadDay"), owner),
      labFileName(QStringLiteral("labFileName"), owner),
      labURL(QStringLiteral("labURL"), owner),
      labSize(QStringLiteral("labSize"), owner),
      labW(QStringLiteral("labW"), owner),
      labH(QStringLiteral("labH"), owner)
{
}

void AlbumTiles::build(QWidget* area, const QPixmap& editFace, const Commands& commands, QObject* hoverFilter)
{
    for (int t = 0; t < kTilesPerPage; ++t)
        buildTile(t, area, editFace, commands, hoverFilter);
}

void AlbumTiles::buildTile(int t, QWidget* area, const QPixmap& editFace, const Commands& c, QObject* hoverFilter)
{
    QFrame* tile = picPicInfo.load(t);
    tile->setParent(area);
    tile->setFrameShape(QFrame::StyledPanel);
    place(tile, TilePlace(t));
    // An unused tile stays out of sight until fill gives it a file.
    tile->hide();

    QFrame* frame = picView.load(t);
    frame->setParent(tile);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    Form::placeTwips(frame, (kTileWidth - kFrameSide) / 2, 60, kFrameSide, kFrameSide);
    ImageControl* image = imgView.load(t);
    image->setParent(frame);
    image->setCursor(Qt::PointingHandCursor);
    // The connection keeps its own copy of the command and the index, so the Commands passed to
    // build need not outlive the call.
    QObject::connect(image, &ImageControl::Click, image, [view = c.view, t] { view(t); });
    image->setMouseTracking(true);
    QObject::connect(image, &ImageControl::MouseMove, image, [hover = c.hover, t] { hover(t); });

    QCheckBox* box = cheSelect.load(t);
    box->setParent(tile);
    Form::placeTwips(box, 60, 1650, 270, 270);
    // toggled also fires when code changes the tick, so select runs then too, not just after a
    // click.
    QObject::connect(box, &QCheckBox::toggled, box, [select = c.select, t] { select(t); });
    QLineEdit* memo = txtMemo.load(t);
    memo->setParent(tile);
    memo->setReadOnly(true);
    memo->setFrame(false);
    Form::placeTwips(memo, 360, 1620, 1380, 300);
    ClickLabel* edit = picEdit.load(t);
    edit->setParent(tile);
    edit->setPixmap(editFace);
    edit->setToolTip(QStringLiteral("修改描述"));
    edit->setCursor(Qt::PointingHandCursor);
    Form::placeTwips(edit, 1755, 1650, 240, 240);
    QObject::connect(edit, &ClickLabel::clicked, edit, [editMemo = c.editMemo, t] { editMemo(t); });

    // The three text commands share one line at top 2040. run is captured by value because the
    // parameter only refers to the caller's Commands.
    auto command = [&](ClickLabel* label, const QString& text, int left, int width, const std::function<void(int)>& run) {
        CommandLabel(label, text)->setParent(tile);
        Form::placeTwips(label, left, 2040, width, 270);
        QObject::connect(label, &ClickLabel::clicked, label, [run, t] { run(t); });
        return label;
    };
    ClickLabel* put = command(imgPutIn.load(t), QStringLiteral("插入"), 60, 420, c.putIn);
    ClickLabel* url = command(imgURL.load(t), QStringLiteral("复制网址"), 540, 750, c.copyAddress);
    ClickLabel* renew = command(imgRenew.load(t), QStringLiteral("替换"), 1380, 420, c.renew);

    // These labels only carry the file's details as text, so they get no place and are left out of
    // the show loop below.
    for (auto* labels : {&labUpLoadDay, &labFileName, &labURL, &labSize, &labW, &labH}) {
        QLabel* l = labels->load(t);
        l->setParent(tile);
        l->hide();
    }
    // Changing a widget's parent hides it, so the visible controls are shown again here; they
    // still appear only once the tile itself is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{frame, image, box, memo, edit, put, url, renew})
        w->show();
    // Moves without a button reach a control only while it tracks the mouse.
    tile->setMouseTracking(true);
    memo->setMouseTracking(true);
    // The picture reports its moves through the hover command; moves over the tile and the memo
    // are seen by the filter instead.
    tile->installEventFilter(hoverFilter);
    memo->installEventFilter(hoverFilter);
}

void AlbumTiles::fill(int t, const AlbumTileRow& row, const QImage& picture)
{
    if (t < 0 || t >= kTilesPerPage)
        return;
    imgView[t]->setPicture(picture);
    // Works from the image control's size, so it has to follow setPicture.
    centre(t);
    txtMemo[t]->setText(row.memo);
    // setText leaves the cursor at the end, which would scroll a long memo to its tail.
    txtMemo[t]->setCursorPosition(0);
    picPicInfo[t]->show();
    labUpLoadDay[t]->setText(row.time);
    labFileName[t]->setText(row.name);
    labURL[t]->setText(row.address);
    labSize[t]->setText(row.size);
    labW[t]->setText(row.width);
    labH[t]->setText(row.height);
}

// Keeps the picture's size and moves only its top left. The index must be on the page: the range
// is tested in fill, not here.
void AlbumTiles::centre(int t)
{
    ImageControl* image = imgView[t];
    const TilePoint p =
        CentredIn(Form::widthTwips(picView[t]), Form::heightTwips(picView[t]), image->Width(), image->Height());
    image->Move(p.left, p.top, image->Width(), image->Height());
}

void AlbumTiles::empty(int t)
{
    // The tick is left as it was, which is why selected also asks whether the tile is hidden.
    picPicInfo[t]->hide();
    for (QLabel* l : {labUpLoadDay[t], labFileName[t], labURL[t], labSize[t]})
        l->setText(QString());
    txtMemo[t]->setText(QString());
}

QList<int> AlbumTiles::selected() const
{
    // isHidden tells of the tile's own state, so a filled tile counts even while the window around
    // it is not visible.
    QList<int> tiles;
    for (int t = 0; t < kTilesPerPage; ++t)
        if (cheSelect[t]->isChecked() && !picPicInfo[t]->isHidden())
            tiles << t;
    return tiles;
}

void AlbumTiles::dropPutIn()
{
    // With "插入" gone, "复制网址" moves from 540 to 465 and "替换" from 1380 to 1230; their tops stay.
    for (int t = 0; t < kTilesPerPage; ++t) {
        imgPutIn[t]->hide();
        Form::moveTwips(imgURL[t], 465, Form::topTwips(imgURL[t]));
        Form::moveTwips(imgRenew[t], 1230, Form::topTwips(imgRenew[t]));
    }
}
