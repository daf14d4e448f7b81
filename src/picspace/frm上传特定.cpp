/*
 * Uploads a batch of local pictures into one album from a fixed set of rows, each with a
 * thumbnail, turn buttons, path, memo and command. Chosen files go into the path boxes, and
 * checkRows then validates, crops if needed and previews each one. SlotPaths and SlotTurns keep a
 * row's crop output and quarter turns until uploadRow prepares and sends the file. Hidden labels
 * on the builder form carry values to and from the crop and compression dialogs. After an upload,
 * labUpload holds "2" and the list has to be cleared before the next run.
 */
#include "picspace/frm上传特定.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "imaging/Picture.h"
#include "imaging/cDIBSection1.h"
#include "picspace/BatchUploadRows.h"
#include "picspace/PictureCodes.h"
#include "picspace/TurnedPicture.h"
#include "picspace/UploadRules.h"
#include "picspace/UploadWarning.h"
#include "platform/core/Numbers.h"
#include "platform/forms/ByteLimit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WheelScroll.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"

namespace {

// Form whose hidden labels and tip panel this window reads and writes through the helpers below.
const QString kBuilderForm = QStringLiteral("frm网店官网");
const QString kNoFileChosen = QStringLiteral("您还没有选择要上传的文件，请先点“浏览”选择文件。");
const QString kBatchFilter = QStringLiteral(
    "图像文件(*.jpg;*.gif;*.png;*.bmp)|*.jpg;*.gif;*.png;*.bmp|JPEG文件(*.jpg)|*.jpg|GIF文件(*.gif)|*.gif|"
    "PNG文件(*.png)|*.png|BMP文件(*.bmp)|*.bmp");
const QString kSearchTip = QStringLiteral(
    "点击“浏览”按钮，在弹出文件选择框后，按住“Ctrl”键，可用鼠标点选多个图片文件，或者按住“Shift”键进行批量选择(点第一个再点最后一个)。");

// Geometry of the rows, in twips within frmUpload. Everything below the
// rows lies in two columns, so that on a 1024 x 768 screen the maximised
// window shows the whole list without scrolling.
constexpr int kGridLeft = 90;
constexpr int kGridTop = 480;
// A heading row and ten file rows of 630 twips make 6930, which just fits the grid height of 6945
// used below.
constexpr int kRowHeight = 630;
// The widths add up to 15135, the width given to the grid. placeRowControls adds them up to find
// each column's left edge, so a change here moves the row controls too.
constexpr int kColWidths[6] = {600, 2100, 6000, 3000, 1200, 2235};
// 480 + 6945 + 45 + 540 gives 8010, which leaves room under the grid for the notes and the strip's
// caption.
constexpr int kStripTop = kGridTop + 6945 + 45 + 540;
constexpr int kTileSide = 630;
// A tile of 630 and a step of 750 leave gaps of 120 twips between tiles.
constexpr int kTileStep = 750;
// The hint and the notes box beside the strip; the module's explanation below it.
constexpr int kNotesLeft = 7680;
constexpr int kNotesTop = kStripTop - 210;
constexpr int kInfoTop = kStripTop + 630 + 60;
// With kNotesTop at 7800 this gives 9840, the full height of the scrolled content; Form_Resize
// compares the visible height with it.
constexpr int kFrameHeight = kNotesTop + 900 + 1140;
// The large preview's left edge in the window: frmUpload's left, then past the
// number and turn columns.
constexpr int kBigViewLeft = 30 + kGridLeft + kColWidths[0] + kColWidths[1] + 60;

// May return null, when the builder form or the label is not found. builderText then gives an
// empty text and setBuilderText does nothing.
QLabel* builderLabel(const QString& name) { return Forms::find<QLabel>(kBuilderForm, name); }
QString builderText(const QString& name)
{
    QLabel* label = builderLabel(name);
    return label ? label->text() : QString();
}
void setBuilderText(const QString& name, const QString& value)
{
    if (QLabel* label = builderLabel(name))
        label->setText(value);
}

QPixmap facePicture(const QString& text, const QColor& color)
{
    return CaptionPicture(text, color, {100, 100}, 12, 20).pixmap(100, 100);
}

}  // namespace

// Builds all controls in code, with positions in twips. The overlay panels are created after
// picBox because later siblings lie above earlier ones in Qt.
frm上传特定::frm上传特定() : Form(QStringLiteral("frm上传特定"))
{
    setWindowTitle(QStringLiteral("上传文件"));
    setClientSizeTwips(15360, 10680);

    // The pictures are looked up by key: upload1 and upload2 are the faces of the upload button,
    // swf1 and png1 stand in for row thumbnails, swf2 and png2 for the large preview.
    imglPic = new ImageList(this, "imglPic", {100, 100});
    imglPic->Add(QStringLiteral("upload1"), facePicture(QStringLiteral("上 传"), QColor(0x2E, 0x7D, 0x32)));
    imglPic->Add(QStringLiteral("upload2"), facePicture(QStringLiteral("新上传"), QColor(0x15, 0x65, 0xC0)));
    imglPic->Add(QStringLiteral("swf1"), ImageList::BuiltIn(QStringLiteral("flash")));
    imglPic->Add(QStringLiteral("png1"), ImageList::BuiltIn(QStringLiteral("png")));
    imglPic->Add(QStringLiteral("swf2"), ImageList::BuiltIn(QStringLiteral("flash")));
    imglPic->Add(QStringLiteral("png2"), ImageList::BuiltIn(QStringLiteral("png")));

    // The top panel: the target album and the commands.
    picAD = named(new QFrame(this), "picAD");
    picAD->setAutoFillBackground(true);
    picAD->setStyleSheet(QStringLiteral("QFrame#picAD { background: #EAF2FB; }"));
    placeTwips(picAD, 0, 0, 15345, 1050);
    labDirInfo = named(new QLabel(picAD), "labDirInfo");
    QFont big = labDirInfo->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    labDirInfo->setFont(big);
    placeTwips(labDirInfo, 240, 300, 6600, 450);

    cmdUploadFiles = named(new QPushButton(picAD), "cmdUploadFiles");
    cmdUploadFiles->setToolTip(QStringLiteral("上传"));
    placeTwips(cmdUploadFiles, 6600, 90, 1200, 870);
    cmdUploadFiles->setIconSize({52, 52});
    cmdReSelect = named(new QPushButton(QStringLiteral("清空列表"), picAD), "cmdReSelect");
    placeTwips(cmdReSelect, 7920, 300, 1200, 450);
    cmdViewPhoto = named(new QPushButton(QStringLiteral("图片管理"), picAD), "cmdViewPhoto");
    placeTwips(cmdViewPhoto, 9240, 300, 1200, 450);
    cmdSetWaterMark = named(new QPushButton(QStringLiteral("水印设置"), picAD), "cmdSetWaterMark");
    placeTwips(cmdSetWaterMark, 10560, 300, 1200, 450);
    cheWatermarkAndBorder =
        named(new QCheckBox(QStringLiteral("上传时添加水印和边框"), picAD), "cheWatermarkAndBorder");
    placeTwips(cheWatermarkAndBorder, 11880, 330, 2280, 390);
    cmdCloseUpload = named(new QPushButton(QStringLiteral("关 闭"), picAD), "cmdCloseUpload");
    placeTwips(cmdCloseUpload, 14220, 300, 1020, 450);

    // Three hidden labels hold state: labWebDir names the target album, labUpload is "1" while
    // files can be sent and "2" after an upload, and labPX is the counter that NextStripPlace
    // reads.
    labWebDir = HiddenLabel(this, "labWebDir");
    labUpload = HiddenLabel(this, "labUpload", QStringLiteral("1"));
    labPX = HiddenLabel(this, "labPX", QStringLiteral("0"));
    imgSize = new ImageControl(this, "imgSize");
    imgSize->hide();

    // The list panel with the rows, scrolled by vscPicBox.
    picBox = named(new QFrame(this), "picBox");
    placeTwips(picBox, 0, 1065, 15360, 9100);
    picFrame = named(new QFrame(picBox), "picFrame");
    // picFrame can be taller than picBox; scrolling moves it upwards inside that clipping parent.
    placeTwips(picFrame, 0, 0, 15360, kFrameHeight);
    vscPicBox = new ScrollBar(picBox, "vscPicBox");
    placeTwips(vscPicBox, 15360 - 255, 0, 255, 9100);
    vscPicBox->setLargeChange(1000);
    vscPicBox->setSingleStep(300);
    vscPicBox->hide();
    connect(vscPicBox, &ScrollBar::Change, this, &frm上传特定::vscPicBox_Change);
    connect(vscPicBox, &ScrollBar::Scroll, this, &frm上传特定::vscPicBox_Change);
    // The wheel anywhere over the rows, the strip and the notes scrolls the
    // panel, not only over its bar.
    new WheelScroll(picBox, vscPicBox);

    frmUpload = named(new QFrame(picFrame), "frmUpload");
    // The frame starts 60 twips above its parent and is 60 taller, so both end at the same bottom
    // edge.
    placeTwips(frmUpload, 30, -60, 15300, kFrameHeight + 60);
    labUploadToAlbum = named(new QLabel(frmUpload), "labUploadToAlbum");
    placeTwips(labUploadToAlbum, 120, 120, 9000, 330);

    grdUpLoad = new Grid(frmUpload, "grdUpLoad");
    placeTwips(grdUpLoad, kGridLeft, kGridTop, 15135, 6945);
    // The grid only lays out the rows: the panel scrolls, and no cell is chosen.
    grdUpLoad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdUpLoad->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdUpLoad->QTableView::setSelectionMode(QAbstractItemView::NoSelection);
    grdUpLoad->setFocusPolicy(Qt::NoFocus);
    buildRows();

    auto* lastNote = named(new QLabel(QStringLiteral("每次最多可上传10个文件，若多于10个可分多次上传。"), frmUpload), "labRowsNote");
    placeTwips(lastNote, 120, kGridTop + 6945 + 45, 7000, 300);
    auto* memoNote = named(new QLabel(QStringLiteral("若为空则默认为上传文件的文件名"), frmUpload), "labMemoNote");
    placeTwips(memoNote, kGridLeft + 600 + 2100 + 6000, kGridTop + 6945 + 45, 3500, 300);

    // The strip of recent uploads.
    Label5 = named(new QLabel(QStringLiteral("最近上传的文件："), frmUpload), "Label5");
    placeTwips(Label5, 120, kStripTop - 330, 3000, 300);
    for (int k = 0; k < kRows; ++k) {
        QFrame* tile = picUpload.load(k);
        tile->setParent(frmUpload);
        tile->setFrameShape(QFrame::Box);
        // Tile k starts at 120 + 750 * k. The tenth tile begins at 6870 and ends at 7500, clear of
        // the notes box at 7680.
        placeTwips(tile, 120 + kTileStep * k, kStripTop, kTileSide, kTileSide);
        ImageControl* image = imgUpload.load(k);
        image->setParent(tile);
        image->setStretch(true);
        image->setMouseTracking(true);
        image->hide();
        // The tile number is captured by value because k changes with the loop.
        connect(image, &ImageControl::MouseMove, this, [this, k](int, int, int, int) { imgUpload_MouseMove(k); });
        tile->show();
    }

    // The hint and the notes box beside the strip, the box lower while the
    // hint is hidden.
    auto* notes = named(new QFrame(frmUpload), "picNotes");
    placeTwips(notes, kNotesLeft, kNotesTop, 7440, 900 + 1140);
    txtUploadInfo = named(new QLineEdit(QStringLiteral("尚未开始上传，请点击“上传”按钮上传"), notes), "txtUploadInfo");
    txtUploadInfo->setReadOnly(true);
    txtUploadInfo->setStyleSheet(QStringLiteral("color: #C00000;"));
    placeTwips(txtUploadInfo, 0, 300, 7200, 360);
    txtUploadInfo->hide();
    txtUploadInfo1 = named(new QPlainTextEdit(QStringLiteral("上传说明"), notes), "txtUploadInfo1");
    txtUploadInfo1->setReadOnly(true);
    placeTwips(txtUploadInfo1, 0, 900, 7200, 1140);
    labUploadInfo = named(new QLabel(frmUpload), "labUploadInfo");
    labUploadInfo->setWordWrap(true);
    labUploadInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height runs from kInfoTop, 8700, to the bottom of the notes box at 9840, so it is 1140
    // twips.
    placeTwips(labUploadInfo, 120, kInfoTop, 7380, kNotesTop + 900 + 1140 - kInfoTop);

    // Panels over the rows.
    picMsg = named(new QFrame(this), "picMsg");
    picMsg->setFrameShape(QFrame::Box);
    picMsg->setAutoFillBackground(true);
    placeTwips(picMsg, 3600, 4200, 8160, 900);
    auto* msg = named(new QLabel(QStringLiteral("正在读取本地数据，读取完成后您可以旋转图像，然后请点“上传”按钮上传图像。"), picMsg), "labMsg");
    msg->setWordWrap(true);
    placeTwips(msg, 240, 120, 7680, 660);
    picMsg->hide();

    picWait = named(new QFrame(this), "picWait");
    picWait->setFrameShape(QFrame::Box);
    picWait->setAutoFillBackground(true);
    placeTwips(picWait, 4800, 4200, 5745, 945);
    imgWait = StandardPicture(picWait, "imgWait", QStyle::SP_BrowserReload, 32);
    placeTwips(imgWait, 120, 225, 480, 480);
    labUploadFinish = named(new QLabel(picWait), "labUploadFinish");
    // The summary may say which pictures are not known to be stored and
    // until when: it wraps, and the panel grows to show it whole.
    labUploadFinish->setWordWrap(true);
    labUploadFinish->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labUploadNow = named(new QLabel(picWait), "labUploadNow");
    placeTwips(labUploadNow, 720, 480, 4900, 330);
    cmdUploadAgain = named(new QPushButton(QStringLiteral("继续上传"), picWait), "cmdUploadAgain");
    cmdUploadOK = named(new QPushButton(QStringLiteral("确 定"), picWait), "cmdUploadOK");
    // 330 is the height of a one-line message; finishUpload asks for more when the summary wraps.
    placeWaitPanel(330);
    picWait->hide();

    picBigView = named(new QFrame(this), "picBigView");
    picBigView->setFrameShape(QFrame::Box);
    picBigView->setAutoFillBackground(true);
    // Beside the turn buttons, over the path boxes: it opens while the
    // pointer rests on a row's thumbnail or turn button, and must leave every
    // button of every row free to be clicked.
    placeTwips(picBigView, kBigViewLeft, 2010, kBigPreviewBox, kBigPreviewBox);
    imgBigView = new ImageControl(picBigView, "imgBigView");
    imgBigView->setStretch(true);
    picCloseBigView = named(new ClickLabel(picBigView), "picCloseBigView");
    picCloseBigView->setPixmap(TipPanel::CrossPicture());
    picCloseBigView->setToolTip(QStringLiteral("关闭"));
    placeTwips(picCloseBigView, 4500 - 270, 30, 240, 240);
    picBigView->hide();

    picNetToService = named(new QFrame(this), "picNetToService");
    picNetToService->setFrameShape(QFrame::Box);
    picNetToService->setAutoFillBackground(true);
    placeTwips(picNetToService, 5280, 4500, 4800, 600);
    auto* net = named(new QLabel(QStringLiteral("正在读取数据，请您稍候..."), picNetToService), "labNetToService");
    placeTwips(net, 240, 150, 4320, 300);
    picNetToService->hide();

    // The face has to agree with labUpload, which starts as "1".
    setUploadFace(1);
    connect(cmdUploadFiles, &QPushButton::clicked, this, &frm上传特定::cmdUploadFiles_Click);
    connect(cmdReSelect, &QPushButton::clicked, this, &frm上传特定::cmdReSelect_Click);
    connect(cmdViewPhoto, &QPushButton::clicked, this, &frm上传特定::cmdViewPhoto_Click);
    connect(cmdSetWaterMark, &QPushButton::clicked, this, &frm上传特定::cmdSetWaterMark_Click);
    connect(cmdCloseUpload, &QPushButton::clicked, this, &frm上传特定::cmdCloseUpload_Click);
    connect(cmdUploadAgain, &QPushButton::clicked, this, &frm上传特定::cmdUploadAgain_Click);
    connect(cmdUploadOK, &QPushButton::clicked, this, &frm上传特定::cmdUploadOK_Click);
    connect(picCloseBigView, &ClickLabel::clicked, this, &frm上传特定::hideBigView);
    // Without mouse tracking, Qt reports moves only while a button is held. Moves over the bare
    // grid close the large preview once the pointer has left a thumbnail.
    grdUpLoad->setMouseTracking(true);
    grdUpLoad->viewport()->setMouseTracking(true);
    connect(grdUpLoad, &Grid::MouseMove, this, [this](int, int, int, int) { hideBigView(); });
}

// Fills the grid's headings and lays real controls over its cells. The controls belong to
// frmUpload and not to the grid, so their places come from placeRowControls.
void frm上传特定::buildRows()
{
    grdUpLoad->setRows(kRows + 1);
    grdUpLoad->setCols(6);
    grdUpLoad->setFixedRows(1);
    for (int c = 0; c < 6; ++c)
        grdUpLoad->setColWidth(c, kColWidths[c]);
    for (int r = 0; r <= kRows; ++r)
        grdUpLoad->setRowHeight(r, kRowHeight);
    static const char* const heads[] = {"序号", "旋转", "请选择上传的文件(可上传的格式：jpg、gif、png、bmp、[swf])",
                                        "文件描述(可空)", "操 作", ""};
    for (int c = 0; c < 6; ++c)
        grdUpLoad->setTextMatrix(0, c, QString::fromUtf8(heads[c]));
    grdUpLoad->clearSelection();

    for (int row = 0; row < kRows; ++row) {
        // Qt hides a widget when its parent is changed, so each adopted control has to be shown
        // again.
        auto adopt = [this](QWidget* w) {
            w->setParent(frmUpload);
            w->show();
        };
        QFrame* box = picView.load(row);
        adopt(box);
        box->setFrameShape(QFrame::Box);
        ImageControl* image = imgView.load(row);
        image->setParent(box);
        image->setStretch(true);
        image->setMouseTracking(true);
        image->show();
        connect(image, &ImageControl::MouseMove, this, [this, row](int, int, int, int) { imgView_MouseMove(row); });
        // A hidden picture box marks a row whose file has not been loaded yet; checkRow relies on
        // this to skip rows that are done.
        box->hide();

        QPushButton* left = cmdLeft.load(row);
        adopt(left);
        left->setText(QStringLiteral("↺"));
        left->setToolTip(QStringLiteral("逆时针旋转90度"));
        left->setEnabled(false);
        QPushButton* right = cmdRight.load(row);
        adopt(right);
        right->setText(QStringLiteral("↻"));
        right->setToolTip(QStringLiteral("顺时针旋转90度"));
        right->setEnabled(false);
        connect(left, &QPushButton::clicked, this, [this, row] { cmdLeft_Click(row); });
        connect(right, &QPushButton::clicked, this, [this, row] { cmdRight_Click(row); });
        // The "row" property tells eventFilter which row a control belongs to. Mouse moves over a
        // turn button open that row's preview.
        for (QPushButton* turn : {left, right}) {
            turn->setMouseTracking(true);
            turn->setProperty("row", row);
            turn->installEventFilter(this);
        }

        QLineEdit* path = txtPath.load(row);
        adopt(path);
        path->setReadOnly(true);
        path->setMouseTracking(true);
        // Path boxes carry the same property, but eventFilter recognises them as line edits and
        // closes the preview instead.
        path->setProperty("row", row);
        path->installEventFilter(this);
        QPushButton* search = cmdSearch.load(row);
        adopt(search);
        search->setText(QStringLiteral("浏览..."));
        search->setToolTip(kSearchTip);
        connect(search, &QPushButton::clicked, this, [this, row] { cmdSearch_Click(row); });
        QLineEdit* memo = txtMemo.load(row);
        adopt(memo);
        // The memo the album keeps: what does not fit is not taken.
        LimitBytes(memo, kMemoByteLimit);
        QPushButton* op = cmdOperation.load(row);
        adopt(op);
        op->setText(kRowCancelCaption);
        // The command starts disabled and is enabled by checkRow once the row shows a picture.
        op->setEnabled(false);
        connect(op, &QPushButton::clicked, this, [this, row] { cmdOperation_Click(row); });
        placeRowControls(row);
    }
}

void frm上传特定::placeRowControls(int row)
{
    // The extra 1 skips the heading: row 0 starts at 480 + 630 = 1110. The column edges that
    // follow come to 690, 2790, 8790 and 11790.
    const int top = kGridTop + kRowHeight * (row + 1);
    const int c1 = kGridLeft + kColWidths[0];
    const int c2 = c1 + kColWidths[1];
    const int c3 = c2 + kColWidths[2];
    const int c4 = c3 + kColWidths[3];
    placeTwips(picView[row], c1 + 60, top + 15, kRowThumbBox, kRowThumbBox);
    placeTwips(cmdLeft[row], c1 + 720, top + 135, 600, 360);
    placeTwips(cmdRight[row], c1 + 1380, top + 135, 600, 360);
    placeTwips(txtPath[row], c2 + 60, top + 150, 4680, 330);
    placeTwips(cmdSearch[row], c2 + 4800, top + 135, 1140, 360);
    placeTwips(txtMemo[row], c3 + 60, top + 150, 2880, 330);
    placeTwips(cmdOperation[row], c4 + 60, top + 135, 1080, 360);
}

// Opens or closes the large preview as the pointer moves over row controls. The event is passed on
// to the base class, so the controls still get it.
bool frm上传特定::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const QVariant row = watched->property("row");
        if (row.isValid()) {
            if (qobject_cast<QLineEdit*>(watched))
                hideBigView();
            else
                imgView_MouseMove(row.toInt());
        }
    }
    return Form::eventFilter(watched, event);
}

void frm上传特定::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    // Grid row r shows slot r - 1; the numbers the member sees start at 1.
    for (int r = 1; r < grdUpLoad->Rows(); ++r)
        grdUpLoad->setTextMatrix(r, 0, QString::number(r));
    SlotTurns.fill(0);
    SlotPaths.fill(QString());
    // Only the exact text "0" hides the watermark controls. If the label is not found, the text is
    // empty and they stay.
    if (builderText(QStringLiteral("labAddWatermark")) == QLatin1String("0")) {
        cmdSetWaterMark->hide();
        cheWatermarkAndBorder->hide();
    }
    moveTwips(frmUpload, 30, -60);
    moveTwips(picFrame, 0, 0);
}

// Fits the list panel to the window and decides whether the scroll bar is needed.
void frm上传特定::Form_Resize()
{
    const int boxHeight = std::max(0, outerHeightTwips() - heightTwips(picAD) - 505);
    resizeTwips(picBox, widthTwips(this), boxHeight);
    if (boxHeight >= heightTwips(picFrame)) {
        vscPicBox->hide();
        vscPicBox->setValue(0);
        // The frame is moved back to the top explicitly, because hiding the bar alone would leave
        // the content shifted.
        moveTwips(picFrame, 0, 0);
        return;
    }
    placeTwips(vscPicBox, widthTwips(picBox) - widthTwips(vscPicBox), 0, widthTwips(vscPicBox), boxHeight);
    // The range is the part that does not fit: a content height of 9840 in a box of 9100 gives a
    // maximum of 740.
    vscPicBox->setMax(int(Numbers::wrap16(heightTwips(picFrame) - boxHeight)));
    vscPicBox->show();
    vscPicBox->raise();
}

// A bar value of 300 puts the frame's top at -300, so the content moves up by the same distance.
void frm上传特定::vscPicBox_Change() { moveTwips(picFrame, 0, -vscPicBox->Value()); }

// On closing, shows a tip in the builder form's panel unless the member has turned it off; cancel
// is left untouched, so the close is not stopped here.
void frm上传特定::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    Q_UNUSED(cancel);
    Q_UNUSED(unloadMode);
    // The close goes ahead whatever happens here; an unreadable settings file
    // only means the tip is shown once more.
    QString noMoreTip;
    try {
        noMoreTip = GetUserSetting(42);
    } catch (const FileError&) {
    }
    // Setting 42 holds "1" once the tip has been turned off. The same number goes to showTip below
    // so that both refer to one setting.
    if (noMoreTip == QLatin1String("1"))
        return;
    auto* panel = qobject_cast<TipPanel*>(Forms::find(kBuilderForm, QStringLiteral("picOpeMsg")));
    if (!panel)
        return;
    const QString tip = QStringLiteral("提示：") + QStringLiteral("\r") +
                        QStringLiteral("    您可以在“图片管理”功能中删除已经上传的图片。");
    // Through the panel, so that its line break shows and a tick left from an
    // earlier tip does not store "don't show again" for this one.
    if (!panel->showTip(42, tip))
        return;
    QWidget* tools = Forms::find(kBuilderForm, QStringLiteral("picTools"));
    QWidget* toolsFrame = Forms::find(kBuilderForm, QStringLiteral("picToolsFrame"));
    // The tip is placed relative to the builder's tool bar; where a tool widget is missing, the
    // panel's own coordinate is used instead.
    panel->placeClear(QPoint(Twips::toPixels(toolsFrame ? leftTwips(toolsFrame) + 6660 : leftTwips(panel)),
                             Twips::toPixels(tools ? topTwips(tools) + 900 : topTwips(panel))));
}

// Removes the working files the window may have left in the member's folder: crop outputs and the
// prepared picture.
void frm上传特定::Form_Unload()
{
    deleteCropOutputs();
    RemoveFileIfThere(memberFile(QStringLiteral("temp.jpg")));
}

QString frm上传特定::memberFile(const QString& name) const { return Paths::resolve(UserDataPath, name); }

// The crop output takes precedence over the chosen file. The path box still shows the chosen file,
// so code that needs the picture to send has to ask here.
QString frm上传特定::rowSource(int row) const
{
    return SlotPaths[row].isEmpty() ? txtPath[row]->text().trimmed() : SlotPaths[row];
}

// The extra 1 skips the heading row; column 5 is the status column without a heading.
void frm上传特定::setRowStatus(int row, const QString& text) { grdUpLoad->setTextMatrix(row + 1, 5, text); }

void frm上传特定::setUploadFace(int state)
{
    cmdUploadFiles->setIcon(imglPic->ListImages(state == 1 ? QStringLiteral("upload1") : QStringLiteral("upload2")));
}

// A run switches browsing off, and cmdReSelect_Click switches it on again row by row, so files
// cannot be swapped under finished rows.
void frm上传特定::setBrowseEnabled(bool on)
{
    for (int r = 0; r < kRows; ++r)
        cmdSearch[r]->setEnabled(on);
}

void frm上传特定::hideBigView() { picBigView->hide(); }

// Returns a row to its empty state. Hiding picView matters most, as it lets checkRow load the next
// file. The command's caption is not reset here; cmdReSelect_Click does that.
void frm上传特定::clearRow(int row)
{
    imgView[row]->setPicture({});
    picView[row]->hide();
    txtPath[row]->clear();
    txtMemo[row]->clear();
    cmdOperation[row]->setEnabled(false);
    picBigView->hide();
    setRowStatus(row, QString());
    cmdLeft[row]->setEnabled(false);
    cmdRight[row]->setEnabled(false);
    SlotTurns[row] = 0;
    // The crop output is of no use once the row is empty; a later crop of the
    // slot would write it anew.
    RemoveFileIfThere(SlotPaths[row]);
    // The slot's path is needed to delete the file and to find its list entry, so it is cleared
    // last.
    m_cropOutputs.removeAll(SlotPaths[row]);
    SlotPaths[row].clear();
}

void frm上传特定::deleteCropOutputs()
{
    for (const QString& path : std::as_const(m_cropOutputs))
        RemoveFileIfThere(path);
    m_cropOutputs.clear();
}

// ---- choosing files ----

namespace {
// One road serves every row: the control name stays cmdSearch(0) whichever row's button was
// pressed.
const PictureRoad kRowRoad{"frm上传特定", "cmdSearch(0)", {.upload = true, .sizeOnly = true}};
}  // namespace

// Puts the chosen files into rows and has them checked. One file goes into the pressed row;
// several are spread over the rows by PlaceChosenFiles.
void frm上传特定::cmdSearch_Click(int index)
{
    picBigView->hide();
    // The window is disabled for the whole choice, so each early return has to enable it again. On
    // the normal path checkRows does so.
    setEnabled(false);
    FileDialog::Request request(QString(), kBatchFilter);
    request.kind = FileDialog::Request::OpenMany;
    // Each file is read whole at the choice: one that cannot be shown is told
    // at once and never takes a row.
    QStringList files;
    for (const ChosenPicture& chosen : ChoosePictures(kRowRoad, request))
        files << chosen.path;
    if (files.isEmpty()) {
        setEnabled(true);
        return;
    }
    if (files.size() == 1) {
        if (!QFileInfo(files.first()).isFile()) {
            setEnabled(true);
            return;
        }
        // The window itself is disabled while choosing: ask for the button's own state.
        if (cmdOperation[index]->isEnabledTo(this))
            cmdOperation_Click(index);
        txtPath[index]->setText(files.first());
    } else {
        QStringList rows;
        for (int r = 0; r < kRows; ++r)
            rows << txtPath[r]->text();
        // The current paths are passed in so that the placement can take filled rows into account.
        // The result's rows and files are parallel lists, joined by index.
        const PlacedFiles placed = PlaceChosenFiles(rows, files);
        for (qsizetype i = 0; i < placed.rows.size(); ++i)
            txtPath[placed.rows.at(i)]->setText(placed.files.at(i));
        if (!placed.message.isEmpty())
            MsgBox::show(placed.message, MsgBox::Icon::Information, MsgBox::kTitle);
    }
    checkRows();
}

// Checks all rows that hold a path, not just the new ones. Rows already showing a thumbnail get
// just the existence test. Both exits hide the message and enable the window.
void frm上传特定::checkRows()
{
    picMsg->show();
    picMsg->raise();
    try {
        for (int row = 0; row < kRows; ++row)
            if (!txtPath[row]->text().isEmpty())
                checkRow(row);
    } catch (const std::exception& e) {
        picMsg->hide();
        setEnabled(true);
        MsgBox::show(QStringLiteral("错误！ ") + QString::fromUtf8(e.what()), MsgBox::Icon::Information,
                     MsgBox::kTitle);
        return;
    }
    bool any = false;
    // Counted after the checks, because checkRow may have emptied rows that held a path before.
    for (int row = 0; row < kRows; ++row)
        any = any || !txtPath[row]->text().trimmed().isEmpty();
    if (any) {
        txtUploadInfo->show();
        // The hint is visible now, so the notes box moves up to 750; it goes back to 900 when the
        // hint is hidden.
        moveTwips(txtUploadInfo1, leftTwips(txtUploadInfo1), 750);
    }
    picMsg->hide();
    setEnabled(true);
}

// Validates one row's file and shows its thumbnail. The row counts as loaded when picView is
// shown; a rejected file leaves that box hidden, so a later choice is checked afresh.
void frm上传特定::checkRow(int row)
{
    // Lets the reading message paint between files while holding back clicks and keys, which could
    // otherwise change the rows during the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString p = txtPath[row]->text().trimmed();
    if (!QFileInfo(p).isFile()) {
        MsgBox::show(QStringLiteral("错误！文件：") + p + QStringLiteral(" 不存在。"), MsgBox::Icon::Information,
                     QString());
        // The whole row goes, thumbnail and command too: a row left showing a
        // picture it no longer has would only fail at upload time.
        clearRow(row);
        return;
    }
    // isHidden reports the box's own state and not that of its parents, so it works even when the
    // window itself is not visible.
    if (!picView[row]->isHidden())
        return;
    const RowFileKind kind = RowFileKindOf(txtPath[row]->text());
    if (kind == RowFileKind::Ignored)
        return;
    if (const QString tooLarge = ChoiceOversizeMessage(p, kind);
        !tooLarge.isEmpty() && IsTooLargeToUpload(FileSizeFigure(p))) {
        MsgBox::show(tooLarge, MsgBox::Icon::Information, QString());
        // Clearing the path is enough here, because nothing else of the row has been set yet.
        txtPath[row]->clear();
        return;
    }
    // PNG and SWF files get a built-in icon instead of a thumbnail, and their turn buttons stay
    // disabled. A PNG is still loaded once to prove that it can be read.
    if (kind == RowFileKind::Icon) {
        const bool png = LastFour(txtPath[row]->text()) == QLatin1String(".png");
        if (png && LoadPicture(p).isNull()) {
            refuseUnreadable(row, p);
            return;
        }
        imgView[row]->setPicture(imglPic->ListImages(png ? QStringLiteral("png1") : QStringLiteral("swf1")).toImage());
        imgView[row]->Move(0, 0, kRowThumbBox, kRowThumbBox);
        picView[row]->show();
        cmdOperation[row]->setEnabled(true);
        return;
    }
    const QImage picture = LoadPicture(p);
    if (picture.isNull()) {
        refuseUnreadable(row, p);
        return;
    }
    // Turning is offered for this kind alone; any other kind that gets this far is previewed
    // without turn buttons.
    if (kind == RowFileKind::Picture) {
        cmdLeft[row]->setEnabled(true);
        cmdRight[row]->setEnabled(true);
    }
    imgSize->setPicture(picture);
    // These sizes are in twips, like the module's labels. With labWidth at 11250, a picture 12000
    // twips wide is too wide and goes to the crop dialog.
    const double w = imgSize->Width(), h = imgSize->Height();
    QLabel* moduleWidth = builderLabel(QStringLiteral("labWidth"));
    QLabel* moduleHeight = builderLabel(QStringLiteral("labHeight"));
    // Without a module size from the opener there is no frame to crop to.
    if (moduleWidth && moduleHeight &&
        (Numbers::val(moduleWidth->text()) < w || Numbers::val(moduleHeight->text()) < h)) {
        if (!cropRow(row, p))
            return;
    }
    QImage shown = picture;
    // After a crop, cropRow has left the cropped picture in imgSize, so it has to be fetched
    // before imgSize is emptied.
    if (!SlotPaths[row].isEmpty())
        shown = imgSize->Picture();
    imgSize->setPicture({});
    showThumbnail(row, shown);
    picView[row]->show();
    cmdOperation[row]->setEnabled(true);
}

// A file that is no picture would go up as one: the row is emptied, and the
// other rows are still checked.
void frm上传特定::refuseUnreadable(int row, const QString& path)
{
    MsgBox::show(UnreadablePictureMessage(path), MsgBox::Icon::Information, MsgBox::kTitle);
    clearRow(row);
}

// Runs the crop dialog for one row. On success SlotPaths names the cropped file, imgSize holds its
// picture and the result is true; on failure the row's path is cleared.
bool frm上传特定::cropRow(int row, const QString& path)
{
    // The row number in the name, such as Cut0.jpg for the first row, keeps the rows from
    // overwriting each other's crops.
    const QString output = memberFile(QStringLiteral("Cut") + QString::number(row) + QStringLiteral(".jpg"));
    setBuilderText(QStringLiteral("labCutFileName"), output);
    // The labels hold twips and the dialog gets pixels at 15 twips each: "11250" becomes 750. The
    // division is done in double, so a fraction is kept.
    const auto frameSide = [](const QString& label) {
        return QString::number(double(Numbers::wrap16(int64_t(Numbers::val(builderText(label))))) / 15);
    };
    ReDimArgs(CutPicArgs, 7);
    CutPicArgs[0] = QStringLiteral("7");
    CutPicArgs[1] = QStringLiteral("0");
    CutPicArgs[2] = frameSide(QStringLiteral("labWidth"));
    CutPicArgs[3] = frameSide(QStringLiteral("labHeight"));
    CutPicArgs[4] = path;
    CutPicArgs[5] = output;
    Forms::showModal(QStringLiteral("frm图像剪裁"));

    // The label is read again after the dialog in case it names another file; if it is empty, the
    // proposed output is used.
    QString cut = builderText(QStringLiteral("labCutFileName"));
    if (cut.isEmpty())
        cut = output;
    QImage cropped;
    if (CutPicArgs.value(1) == QLatin1String("1"))
        cropped = LoadPicture(cut);
    if (cropped.isNull()) {
        // Cancelled, or confirmed without a picture to show for it.
        txtPath[row]->clear();
        picView[row]->hide();
        // checkRow enabled the turn buttons before the crop, so they have to be disabled again.
        cmdLeft[row]->setEnabled(false);
        cmdRight[row]->setEnabled(false);
        imgSize->setPicture({});
        return false;
    }
    SlotPaths[row] = cut;
    // Cropping the same slot again reuses the file name; the test keeps one entry per file for
    // deleteCropOutputs.
    if (!m_cropOutputs.contains(cut))
        m_cropOutputs << cut;
    imgSize->setPicture(cropped);
    return true;
}

// Scales the picture into the thumbnail box and centres it. The control keeps the whole picture,
// which the large preview and the strip take from it later.
void frm上传特定::showThumbnail(int row, const QImage& picture)
{
    const QSizeF size = FitToBox(double(Twips::fromPixels(picture.width())),
                                 double(Twips::fromPixels(picture.height())), kRowThumbBox);
    ImageControl* image = imgView[row];
    image->setPicture(picture);
    image->Move(CentreOffset(kRowThumbBox, size.width()), CentreOffset(kRowThumbBox, size.height()), size.width(),
                size.height());
}

// The caption decides what the button does: with the cancel caption it empties the row, with
// another it uploads this row alone.
void frm上传特定::cmdOperation_Click(int index)
{
    if (cmdOperation[index]->text() == kRowCancelCaption) {
        clearRow(index);
        return;
    }
    // The single-row upload: the row is sent as the run sends it.
    cmdUploadFiles->setEnabled(false);
    showWaitPanel();
    UploadTally tally;
    if (!txtPath[index]->text().trimmed().isEmpty()) {
        const RowOutcome outcome = uploadRow(index);
        tally.add(outcome);
        // The album may have changed either way: its list is fetched again.
        if (tally.albumMayHaveChanged())
            ForgetAlbumListStamp(RowUploadRoad::SingleRow);
        // 99 tells the opener that something was uploaded. It is not reset on failure, so one
        // success is enough.
        if (outcome.ok)
            DialogResult = 99;
        showRowFace(index, RowFaceAfter(outcome, RowUploadRoad::SingleRow));
    }
    // Reached even when the path is empty, because the waiting panel is already up and
    // finishUpload gives it back its buttons.
    finishUpload(tally);
}

// Applies an upload's result to the row. An empty caption keeps the present one, and the command
// is only ever disabled here, not enabled.
void frm上传特定::showRowFace(int row, const RowFace& face)
{
    setRowStatus(row, face.status);
    if (!face.commandEnabled)
        cmdOperation[row]->setEnabled(false);
    if (!face.caption.isEmpty())
        cmdOperation[row]->setText(face.caption);
    if (face.toStrip)
        ShowUploadedThumb(row);
}

// ---- turning ----

void frm上传特定::cmdLeft_Click(int index) { turnRow(index, -1); }
// A step is a quarter turn, 1 clockwise and -1 anticlockwise.
void frm上传特定::cmdRight_Click(int index) { turnRow(index, 1); }

// Changes the row's turn count and previews the result. The member's file is not touched;
// uploadRow applies the count when the picture is sent.
void frm上传特定::turnRow(int index, int step)
{
    QPushButton* button = step < 0 ? cmdLeft[index] : cmdRight[index];
    const QString file = SlotPaths[index].isEmpty() ? txtPath[index]->text() : SlotPaths[index];
    button->setEnabled(false);
    // The file is read anew for every turn: turns never pile up on an earlier turned copy.
    cDIBSection1 source;
    // If the file cannot be read, the count stays as it was, so count and thumbnail still agree.
    if (source.CreateFromFile(file)) {
        SlotTurns[index] = NextTurns(SlotTurns[index], step);
        // The preview is made from the untouched source with the total count: after a turn right
        // and then another right, the source is turned twice in one go.
        const QImage preview = TurnedPreview(source, SlotTurns[index], kBatchTurnBoxPixels);
        if (!preview.isNull()) {
            SavePicture(preview, memberFile(QStringLiteral("savepic.bmp")));
            showThumbnail(index, preview);
            // The pointer rests on the button: the open preview shows the turn too.
            if (picBigView->isVisible())
                imgView_MouseMove(index);
        }
    }
    button->setEnabled(true);
}

// ---- the large preview ----

void frm上传特定::imgView_MouseMove(int index)
{
    // Opens the large preview for a row. It can be reached from the thumbnail, from a turn button
    // through eventFilter and from turnRow.
    const QString path = txtPath[index]->text();
    if (path.trimmed().isEmpty())
        return;
    const RowFileKind kind = RowFileKindOf(path);
    imgBigView->hide();
    if (kind == RowFileKind::Icon) {
        const bool swf = LastFour(path) == QLatin1String(".swf");
        imgBigView->setPicture(imglPic->ListImages(swf ? QStringLiteral("swf2") : QStringLiteral("png2")).toImage());
        // An icon has no picture size to fit, so it gets a fixed 1500 square centred in a box of
        // 4500.
        imgBigView->Move(CentreOffset(4500, 1500), CentreOffset(4500, 1500), 1500, 1500);
        imgBigView->show();
        picBigView->show();
        picBigView->raise();
        return;
    }
    if (kind == RowFileKind::Ignored)
        return;
    // Uses the picture held by the thumbnail, so a crop or a turn shows in the large preview too.
    showBigPicture(imgView[index]->Picture());
}

void frm上传特定::imgUpload_MouseMove(int index) { showBigPicture(imgUpload[index]->Picture()); }

void frm上传特定::showBigPicture(const QImage& picture)
{
    imgBigView->hide();
    if (picture.isNull())
        return;
    // imgSize is borrowed to measure the picture in twips and emptied again, so it does not hold
    // on to the image.
    imgSize->setPicture(picture);
    const QSizeF size = FitToBox(imgSize->Width(), imgSize->Height(), kBigPreviewBox);
    imgSize->setPicture({});
    imgBigView->setPicture(picture);
    imgBigView->Move(CentreOffset(widthTwips(picBigView), size.width()), CentreOffset(heightTwips(picBigView), size.height()), size.width(), size.height());
    imgBigView->show();
    picBigView->show();
    picBigView->raise();
}

// ---- the run ----

void frm上传特定::placeWaitPanel(int finishHeight)
{
    constexpr int kFinishTop = 90;
    constexpr int kGap = 60;
    placeTwips(labUploadFinish, 720, kFinishTop, 4900, finishHeight);
    // The buttons keep their place beside the uploading line under a
    // one-line summary and move below a longer one.
    const int buttonTop = std::max(480, kFinishTop + finishHeight + kGap);
    placeTwips(cmdUploadAgain, 2700, buttonTop, 1350, 390);
    placeTwips(cmdUploadOK, 4200, buttonTop, 1350, 390);
    resizeTwips(picWait, 5745, std::max(945, buttonTop + 390 + 75));
}

// Puts the panel into its uploading state. Its buttons are hidden so that the list cannot be
// cleared from here while rows are being sent.
void frm上传特定::showWaitPanel()
{
    picWait->setStyleSheet(QStringLiteral("QFrame#picWait { background: #FFFFC0; }"));
    imgWait->show();
    placeWaitPanel(330);
    labUploadFinish->setText(QStringLiteral("正在上传，请您稍候..."));
    cmdUploadAgain->hide();
    cmdUploadOK->hide();
    picWait->show();
    picWait->raise();
    picWait->repaint();
}

// Common end of the run and of a single-row upload: turns the panel into a summary and brings back
// its buttons.
void frm上传特定::finishUpload(const UploadTally& tally)
{
    imgWait->hide();
    picWait->setStyleSheet(QStringLiteral("QFrame#picWait { background: #C0FFC0; }"));
    labUploadFinish->setText(tally.summary());
    // The height the wrapped text needs at the label's width comes in pixels and is converted,
    // since placeWaitPanel works in twips.
    const int needed = Twips::fromPixels(labUploadFinish->heightForWidth(labUploadFinish->width()));
    placeWaitPanel(std::max(330, needed));
    labUploadNow->clear();
    cmdUploadAgain->show();
    cmdUploadOK->show();
    cmdUploadFiles->setEnabled(true);
    setUploadFace(2);
    // From now on the upload button clears the list first; cmdUploadFiles_Click tests this value.
    labUpload->setText(QStringLiteral("2"));
    cmdUploadAgain->setFocus();
}

// Sends one row and reports success, status text, whether a retry is offered and the raw answer.
// Early returns leave the answer empty because nothing was sent.
RowOutcome frm上传特定::uploadRow(int row)
{
    const QString source = rowSource(row);
    labUploadNow->setText(source);
    setRowStatus(row, kStatusUploading);
    picWait->repaint();

    // The file may have been moved or deleted since it was chosen, so its existence is tested
    // again just before sending.
    if (!QFileInfo(source).isFile()) {
        const RowUploadStatus s = UploadStatusForAnswer(kStatusMissing);
        return {false, s.text, s.offerRetry, {}};
    }
    const RowUploadPlan plan =
        PlanRowUpload(source, cheWatermarkAndBorder->isChecked(), SlotTurns[row], FileSizeFigure(source));
    if (plan.tooLarge)
        return {false, kStatusTooLarge, true, {}};
    // An empty memo becomes the chosen file's name. It is taken from the path box and not from
    // source, which for a cropped row would be a name like Cut0.jpg.
    if (txtMemo[row]->text().isEmpty())
        txtMemo[row]->setText(GetFileName(txtPath[row]->text()));

    const QString temp = memberFile(QStringLiteral("temp.jpg"));
    QString upload = source;
    if (plan.prepared || plan.turned) {
        // An older prepared picture must never stand in for this row's.
        RemoveFileIfThere(temp);
        // If a picture needs both preparation and turning, the dialog does both: labRotation hands
        // it the turn count. WriteTurnedPicture is used for a turn alone.
        if (plan.prepared) {
            setBuilderText(QStringLiteral("labRotation"), QString::number(SlotTurns[row]));
            setBuilderText(QStringLiteral("labZipPicPath"), source);
            setBuilderText(QStringLiteral("labUploadWatermarkBorder"), QStringLiteral("1"));
            Forms::showModal(QStringLiteral("frm图像压缩"));
        } else {
            WriteTurnedPicture(source, SlotTurns[row], temp, TurnedFileFormat::Jpeg);
        }
        // The existence of the output is the test of success for both ways, which is why the old
        // file was removed first.
        if (!QFileInfo(temp).isFile())
            return {false, kStatusUnexpected, true, {}};
        upload = temp;
    }
    const QString answer = UploadPicture01(upload, labWebDir->text(), QStringLiteral("0"), QStringLiteral("www"),
                                           txtMemo[row]->text());
    // Deletes only the prepared copy; when upload is the row's own file, it is left alone.
    if (upload == temp)
        RemoveFileIfThere(temp);
    const RowUploadStatus s = UploadStatusForAnswer(answer);
    return {s.ok, s.text, s.offerRetry, answer};
}

// Works in two states. With labUpload at "1" it validates the rows and uploads them in order; at
// any other value it clears the list and makes the window ready for new files.
void frm上传特定::cmdUploadFiles_Click()
{
    if (labUpload->text() != QLatin1String("1")) {
        cmdReSelect_Click();
        setUploadFace(1);
        labUpload->setText(QStringLiteral("1"));
        cmdSearch[0]->setFocus();
        return;
    }
    bool anyFile = false;
    for (int row = 0; row < kRows; ++row)
        anyFile = anyFile || !txtPath[row]->text().trimmed().isEmpty();
    if (!anyFile) {
        MsgBox::show(kNoFileChosen, MsgBox::Icon::Information, MsgBox::kTitle);
        cmdSearch[0]->setFocus();
        return;
    }
    // Said before anything is sent: the service would refuse such a memo with
    // an answer the member can make nothing of, after the rows before it went up.
    for (int row = 0; row < kRows; ++row) {
        if (txtPath[row]->text().trimmed().isEmpty())
            continue;
        if (const QString refusal = MemoMarkerRefusal(txtMemo[row]->text()); !refusal.isEmpty()) {
            MsgBox::show(refusal, MsgBox::Icon::Information, MsgBox::kTitle);
            txtMemo[row]->setFocus();
            return;
        }
    }
    txtUploadInfo->hide();
    moveTwips(txtUploadInfo1, leftTwips(txtUploadInfo1), 900);
    picBigView->hide();
    // Shown before the waiting panel appears and before the first file is sent.
    ShowUploadWarningIfDue(kBatchUploadRoad);
    setBrowseEnabled(false);
    cmdUploadFiles->setEnabled(false);
    showWaitPanel();

    UploadTally tally;
    const QString album = labWebDir->text();
    // A row that fails does not stop the loop; its outcome goes into the tally and the next row
    // follows.
    for (int row = 0; row < kRows; ++row) {
        if (txtPath[row]->text().trimmed().isEmpty())
            continue;
        const RowOutcome outcome = uploadRow(row);
        if (outcome.ok) {
            ApplyAlbumStampFromAnswer(album, outcome.answer, StampAnswer::Whole);
            DialogResult = 99;
        }
        tally.add(outcome);
        showRowFace(row, RowFaceAfter(outcome, RowUploadRoad::Run));
    }
    if (tally.albumMayHaveChanged()) {
        ForgetAlbumListStamp(RowUploadRoad::Run);
        // A loaded manager window would still show the album as it was before the run, so it is
        // unloaded and built again when next opened.
        if (Forms::isLoaded(QStringLiteral("frmMyUploadFiles")))
            Forms::unload(QStringLiteral("frmMyUploadFiles"));
    }
    finishUpload(tally);
}

// Copies a row's thumbnail into the strip and makes it the leftmost tile. Tiles are reused:
// NextStripPlace picks one from the counter and returns the counter's next value.
void frm上传特定::ShowUploadedThumb(int row)
{
    const StripPlace place = NextStripPlace(labPX->text());
    const int k = place.tile;
    labPX->setText(place.nextCounter);
    ImageControl* image = imgUpload[k];
    const ImageControl* thumb = imgView[row];
    image->hide();
    image->setPicture(thumb->Picture());
    // The first tile's size serves for all, since the tiles are equal. The thumbnail's size is
    // copied, so its proportions are kept.
    image->Move(CentreOffset(widthTwips(picUpload[0]), thumb->Width()),
                CentreOffset(heightTwips(picUpload[0]), thumb->Height()), thumb->Width(), thumb->Height());
    // All tiles move one step right, for example from 870 to 1620, and the reused one is then put
    // at 120. The shift has to come first, or the new tile would be moved as well.
    for (int t = 0; t < kRows; ++t)
        moveTwips(picUpload[t], leftTwips(picUpload[t]) + kTileStep, topTwips(picUpload[t]));
    moveTwips(picUpload[k], 120, topTwips(picUpload[k]));
    image->show();
}

// ---- resets, close, settings, manager ----

void frm上传特定::cmdReSelect_Click()
{
    // Empties all rows and undoes what an upload left behind: changed captions, disabled browse
    // buttons, the button's second face and the waiting panel.
    for (int row = 0; row < kRows; ++row) {
        clearRow(row);
        cmdOperation[row]->setText(kRowCancelCaption);
        cmdSearch[row]->setEnabled(true);
    }
    txtUploadInfo->hide();
    moveTwips(txtUploadInfo1, leftTwips(txtUploadInfo1), 900);
    // clearRow has removed the crops still named by a slot; this deletes whatever else is on the
    // list.
    deleteCropOutputs();
    setUploadFace(1);
    labUpload->setText(QStringLiteral("1"));
    picWait->hide();
}

void frm上传特定::cmdUploadAgain_Click()
{
    cmdReSelect_Click();
    picWait->hide();
}

// Closes the summary and leaves the rows with their results. labUpload is still "2", so the next
// press of the upload button clears the list.
void frm上传特定::cmdUploadOK_Click() { picWait->hide(); }

void frm上传特定::cmdCloseUpload_Click() { Unload(); }

void frm上传特定::cmdSetWaterMark_Click() { Forms::showModal(QStringLiteral("frm水印设置")); }

void frm上传特定::cmdViewPhoto_Click()
{
    picNetToService->show();
    picNetToService->raise();
    // Painted at once because the album refresh that follows runs before control returns to the
    // event loop.
    picNetToService->repaint();
    RefreshAlbumInfo();
    picNetToService->hide();
    // The shared argument list may be empty, and writing to item 0 needs an existing entry.
    if (PickPictureArgs.isEmpty())
        PickPictureArgs << QString();
    PickPictureArgs[0] = QStringLiteral("0");
    Forms::showModal(QStringLiteral("frmMyUploadFiles"));
}
