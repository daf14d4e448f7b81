/*
 * Runs the window in which a member browses online picture albums, as pages of tiles or as a list,
 * and copies, previews, edits, replaces, deletes or picks files. Clicking an album loads its
 * records into AlbumFiles, fillGrid shows them in grdFile, and ShowFilePage fills the tiles from
 * that grid, so the three steps must keep this order. The grid's zero-width columns carry what the
 * tiles need beyond the visible list. Tile commands read the tile's own labels, list commands the
 * grid's current row. Missing thumbnails are fetched through the shared DownloadQueue, and a
 * picked file goes back to the opener through PickPictureArgs and DialogResult.
 */
#include "picspace/frmMyUploadFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>

#include "picspace/AlbumCaches.h"
#include "picspace/AlbumCopy.h"
#include "picspace/AlbumPageLine.h"
#include "picspace/AlbumTiles.h"
#include "picspace/AlbumTree.h"
#include "picspace/PictureCodes.h"
#include "picspace/frmViewPic.h"
#include "picspace/frm修改描述信息.h"
#include "picspace/ThumbnailPages.h"
#include "picspace/frm上传单个文件.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/forms/ProgressBarAdapter.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/WheelScroll.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Twips.h"
#include "platform/system/Paths.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/Downloads.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "store/TextGrid.h"

namespace {

// The tiles scroll in a viewport shorter than their three rows.
constexpr int kViewportHeight = 6600;

// List grid columns.
enum Col { Time = 1, Memo = 2, Size = 3, Address = 4, Carried = 5, Name = 6, Flash = 7, Width = 9, Height = 10,
           // Columns from Carried on get width 0 in the constructor: they hold data for the code,
           // not for the member. Name and Name2 are both filled from the same record field. Count
           // is the number of columns, so it must stay one above the last index.
           ThumbLength = 11, Name2 = 12, Count = 13 };
// The text before the first bar belongs to column 0, which has no heading; the four headings after
// it are Time, Memo, Size and Address, in the order of Col.
const QString kGridFormat = QStringLiteral(
    "|^[   上  传  时  间   ]|<[     描     述     ]|>[ 大小(K) ]|<[                 网                  址                     ]");

const QString kUnexpectedTitle = QStringLiteral("意外错误提示");
constexpr int kMarkerColWidth = 180;

// An unreadable settings file gives an empty value, which differs from "1", so a tip counts as not
// yet dismissed. The tip panels also use this function to read settings.
QString settingOf(int n)
{
    try {
        return GetUserSetting(n);
    } catch (const FileError&) {
        return {};
    }
}

// Turns a failed write into false, so that the panels calling it need not handle FileError.
bool storeSetting(int n, const QString& value)
{
    try {
        return SetUserSetting(n, value);
    } catch (const FileError&) {
        return false;
    }
}

// The tile picture of a Flash file: a tile-sized face of our own.
QPixmap flashPicture()
{
    // The size equals the one given to the imgFlash list, where the constructor stores this
    // picture. The letter and the word are drawn into two bands of the same 72-pixel square.
    QPixmap pm(100, 100);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(14, 14, 72, 72), 12, 12);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(14, 10, 72, 60), Qt::AlignCenter, QStringLiteral("f"));
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRect(14, 58, 72, 24), Qt::AlignCenter, QStringLiteral("Flash"));
    return pm;
}

}  // namespace

// Builds every control and connects it; albums and files are loaded later, by Form_Load and
// tvwDir_NodeClick. The members taken from m_tiles need it to exist already, and C++ initialises
// members in the order the class declares them, so m_tiles must be declared before them.
frmMyUploadFiles::frmMyUploadFiles()
    : Form(QStringLiteral("frmMyUploadFiles")),
      m_tiles(std::make_unique<AlbumTiles>(this)),
      picPicInfo(m_tiles->picPicInfo),
      picView(m_tiles->picView),
      imgView(m_tiles->imgView),
      cheSelect(m_tiles->cheSelect),
      txtMemo(m_tiles->txtMemo),
      imgPutIn(m_tiles->imgPutIn),
      imgURL(m_tiles->imgURL),
      imgRenew(m_tiles->imgRenew),
      picEdit(m_tiles->picEdit),
      labUpLoadDay(m_tiles->labUpLoadDay),
      labFileName(m_tiles->labFileName),
      labURL(m_tiles->labURL),
      labSize(m_tiles->labSize),
      labW(m_tiles->labW),
      labH(m_tiles->labH),
      m_copy(std::make_unique<AlbumCopy>(
          Clipboard::setText,
          [](const QString& message, const QString& title) { MsgBox::show(message, MsgBox::Icon::Information, title); }))
{
    setWindowTitle(QStringLiteral("图像管理"));
    setClientSizeTwips(13800, 9660);

    ImageList1 = new ImageList(this, "ImageList1");
    // The keys are looked up by text elsewhere: LoadAlbumTree asks for "Rool" and "Type", and the
    // tiles are built with "Edit". A key changed here must change there too.
    ImageList1->AddBuiltIn(QStringLiteral("Rool"), QStringLiteral("folder"));
    ImageList1->AddBuiltIn(QStringLiteral("Type"), QStringLiteral("album"));
    ImageList1->AddBuiltIn(QStringLiteral("Edit"), QStringLiteral("edit"));
    ImageList1->AddBuiltIn(QStringLiteral("Local"), QStringLiteral("local"));
    ImageList1->AddBuiltIn(QStringLiteral("Web"), QStringLiteral("web"));
    ImageList1->AddBuiltIn(QStringLiteral("flash"), QStringLiteral("flash"));
    imgFlash = new ImageList(this, "imgFlash", {100, 100});
    imgFlash->Add(QStringLiteral("flash"), flashPicture());

    webAD = WebView::create(this, QStringLiteral("webAD"));
    placeTwips(webAD, -30, -30, 13860, 960);

    labPicDirCaption = named(new QLabel(QStringLiteral("当前相册："), this), "labPicDirCaption");
    placeTwips(labPicDirCaption, 2400, 990, 1000, 270);
    labPicDir = named(new QLabel(this), "labPicDir");
    labPicDir->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    placeTwips(labPicDir, 3360, 990, 6000, 270);
    // Holds the album name that service calls and cache folders use, whereas labPicDir shows the
    // tree's text for it. The two can differ, so code that needs the album must read this hidden
    // label.
    labDir = named(new QLabel(QStringLiteral("根目录"), this), "labDir");
    labDir->hide();

    tvwDir = new TreeView(this, "tvwDir");
    tvwDir->setImageList(ImageList1);
    placeTwips(tvwDir, 60, 990, 2220, 8520);
    connect(tvwDir, &TreeView::NodeClick, this, &frmMyUploadFiles::tvwDir_NodeClick);

    tabFile = new TabStrip(this, "tabFile");
    QWidget* thumbs = tabFile->addTab(QStringLiteral("缩略图"));
    QWidget* list = tabFile->addTab(QStringLiteral("列 表"));
    QWidget* internal = tabFile->addTab(QStringLiteral("表格"));
    Q_UNUSED(internal);
    // The third tab holds the window's working tables only: never reachable.
    tabFile->setTabVisible(2, false);
    tabFile->setTabEnabled(2, false);
    tabFile->setBeforeClick([](int, int chosen) { return chosen != 2; });
    placeTwips(tabFile, 2340, 1290, 11400, 7740);
    connect(tabFile, &TabStrip::Click, this, &frmMyUploadFiles::tabFile_Click);

    // The page line and the commands above the tiles.
    m_pageLine = std::make_unique<AlbumPageLine>(
        thumbs, [this] { return grdFile->Rows(); }, [this](int firstRow) { ShowFilePage(firstRow); });
    labP1 = m_pageLine->labP1;
    labPS = m_pageLine->labPS;
    labP2 = m_pageLine->labP2;
    labAllPS = m_pageLine->labAllPS;
    labP3 = m_pageLine->labP3;
    labGoTop = m_pageLine->labGoTop;
    labPageUp = m_pageLine->labPageUp;
    labPageDown = m_pageLine->labPageDown;
    labGoEnd = m_pageLine->labGoEnd;
    labGoto = m_pageLine->labGoto;
    cobPage = m_pageLine->cobPage;
    cmdGotoPage = m_pageLine->cmdGotoPage;

    optSLT = named(new QRadioButton(QStringLiteral("缩略图"), thumbs), "optSLT");
    optSLT->setToolTip(QStringLiteral("插入或复制网址的图像的大小为缩略图的大小。"));
    placeTwips(optSLT, 6000, 105, 1000, 300);
    optYT = named(new QRadioButton(QStringLiteral("原图"), thumbs), "optYT");
    optYT->setToolTip(QStringLiteral("插入或复制网址的图像的大小为原图的实际大小。"));
    placeTwips(optYT, 7020, 105, 800, 300);
    optYT->setChecked(true);
    connect(optSLT, &QRadioButton::clicked, this, &frmMyUploadFiles::optSLT_Click);
    connect(optYT, &QRadioButton::clicked, this, &frmMyUploadFiles::optYT_Click);
    cheSelectAll = named(new QCheckBox(QStringLiteral("全选"), thumbs), "cheSelectAll");
    placeTwips(cheSelectAll, 8040, 105, 800, 300);
    // Ticked by code as well as by the member, as the runtime's Click was.
    connect(cheSelectAll, &QCheckBox::toggled, this, [this] { cheSelectAll_Click(); });
    cmdDelSelectFiles = named(new QPushButton(QStringLiteral("删除选定的文件"), thumbs), "cmdDelSelectFiles");
    placeTwips(cmdDelSelectFiles, 8940, 60, 1800, 360);
    connect(cmdDelSelectFiles, &QPushButton::clicked, this, &frmMyUploadFiles::cmdDelSelectFiles_Click);

    picFileFrame = named(new QFrame(thumbs), "picFileFrame");
    placeTwips(picFileFrame, 60, 480, 10920, kViewportHeight);
    picFile = named(new QWidget(picFileFrame), "picFile");
    const TileRect area = TileAreaPlace();
    placeTwips(picFile, area.left, area.top, area.width, area.height);
    const int areaHeight = area.height;
    picFile->setMouseTracking(true);
    srcFile = new ScrollBar(thumbs, "srcFile");
    placeTwips(srcFile, 10980, 480, 255, kViewportHeight);
    srcFile->setMinimum(0);
    // The bar's value is the distance in twips by which srcFile_Change moves the tile area up. The
    // maximum is therefore the area's height less the viewport's: an area of 9000 twips would
    // allow 2400, which brings its last 6600 into view.
    srcFile->setMaximum(areaHeight - kViewportHeight);
    srcFile->setSingleStep(300);
    srcFile->setPageStep(kViewportHeight);
    connect(srcFile, &ScrollBar::Change, this, &frmMyUploadFiles::srcFile_Change);
    connect(srcFile, &ScrollBar::Scroll, this, &frmMyUploadFiles::srcFile_Change);
    // The wheel anywhere over the tiles scrolls them, as over their bar.
    new WheelScroll(picFileFrame, srcFile);
    // AlbumTiles reports each command with the tile's index, and the work is done here. The tiles
    // are built only after picFile and the "Edit" picture exist, since both are passed in.
    AlbumTiles::Commands tileCommands;
    tileCommands.view = [this](int t) { imgView_Click(t); };
    tileCommands.hover = [this](int t) { imgView_MouseMove(t); };
    tileCommands.select = [this](int t) { cheSelect_Click(t); };
    tileCommands.editMemo = [this](int t) { picEdit_Click(t); };
    tileCommands.putIn = [this](int t) { imgPutIn_Click(t); };
    tileCommands.copyAddress = [this](int t) { imgURL_Click(t); };
    tileCommands.renew = [this](int t) { imgRenew_Click(t); };
    m_tiles->build(picFile, ImageList1->ListImages(QStringLiteral("Edit")), tileCommands, this);

    // Over the whole window, so that a panel beside a tile of the last row is
    // not cut off by the tile area; it is placed in the tile area's terms.
    picFileInfo = named(new QFrame(this), "picFileInfo");
    picFileInfo->setFrameShape(QFrame::Box);
    picFileInfo->setAutoFillBackground(true);
    placeTwips(picFileInfo, 0, 0, 4200, 2340);
    setFileInfoColour(192, 255, 192);
    labCloss = CommandLabel(named(new ClickLabel(picFileInfo), "labCloss"), QStringLiteral("×关闭"));
    placeTwips(labCloss, 3420, 60, 720, 270);
    connect(labCloss, &ClickLabel::clicked, this, &frmMyUploadFiles::labCloss_Click);
    auto infoLine = [&](const char* name, const QString& caption, int top) {
        auto* c = new QLabel(caption, picFileInfo);
        placeTwips(c, 120, top, 900, 270);
        auto* l = named(new QLabel(picFileInfo), name);
        placeTwips(l, 1020, top, 2400, 270);
        return l;
    };
    labShowUpLoadDay = infoLine("labShowUpLoadDay", QStringLiteral("上传时间："), 90);
    labShowFileName = infoLine("labShowFileName", QStringLiteral("文件名称："), 390);
    labShowSize = infoLine("labShowSize", QStringLiteral("文件大小："), 690);
    auto* urlCaption = new QLabel(QStringLiteral("网址："), picFileInfo);
    placeTwips(urlCaption, 120, 1050, 900, 270);
    txtShowURL = named(new QLineEdit(picFileInfo), "txtShowURL");
    txtShowURL->setReadOnly(true);
    placeTwips(txtShowURL, 1020, 1020, 2400, 330);
    cmdCopyURL = named(new QPushButton(QStringLiteral("复制"), picFileInfo), "cmdCopyURL");
    placeTwips(cmdCopyURL, 3480, 1005, 600, 360);
    connect(cmdCopyURL, &QPushButton::clicked, this, &frmMyUploadFiles::cmdCopyURL_Click);
    auto* codeCaption = new QLabel(QStringLiteral("代码："), picFileInfo);
    placeTwips(codeCaption, 120, 1500, 900, 270);
    txtShowCode = named(new QTextEdit(picFileInfo), "txtShowCode");
    txtShowCode->setReadOnly(true);
    txtShowCode->setAcceptRichText(false);
    placeTwips(txtShowCode, 1020, 1470, 2400, 780);
    cmdCopyCode = named(new QPushButton(QStringLiteral("复制"), picFileInfo), "cmdCopyCode");
    placeTwips(cmdCopyCode, 3480, 1470, 600, 360);
    connect(cmdCopyCode, &QPushButton::clicked, this, &frmMyUploadFiles::cmdCopyCode_Click);
    // A hidden template: imgView_MouseMove replaces |Replace| with the picture's address to make
    // the code shown in the panel. Plain text keeps the label from treating the tag as markup.
    labReplaceCode = named(new QLabel(QStringLiteral("<img src=\"|Replace|\" />"), picFileInfo), "labReplaceCode");
    labReplaceCode->setTextFormat(Qt::PlainText);
    labReplaceCode->hide();
    picFileInfo->hide();

    // List tab.
    labPicDir2 = named(new QLabel(list), "labPicDir2");
    placeTwips(labPicDir2, 120, 120, 6000, 270);
    grdFile = new Grid(list, "grdFile");
    picGridPicInfo = named(new QFrame(list), "picGridPicInfo");
    placeTwips(picGridPicInfo, 8760, 480, 2460, 6780);
    picGrdView = named(new QFrame(picGridPicInfo), "picGrdView");
    picGrdView->setFrameShape(QFrame::Box);
    picGrdView->setStyleSheet(QStringLiteral("#picGrdView { background: #FFFFFF; }"));
    placeTwips(picGrdView, 480, 60, 1500, 1500);
    imgFileView = new ImageControl(picGrdView, "imgFileView");
    imgFileView->setCursor(Qt::PointingHandCursor);
    imgFileView->setToolTip(QStringLiteral("查看原图"));
    connect(imgFileView, &ImageControl::Click, this, &frmMyUploadFiles::imgFileView_Click);
    txtGridMemo = named(new QLineEdit(QStringLiteral("------------------------"), picGridPicInfo), "txtGridMemo");
    txtGridMemo->setReadOnly(true);
    placeTwips(txtGridMemo, 60, 1680, 2340, 330);
    imgGridPutIn = CommandLabel(named(new ClickLabel(picGridPicInfo), "imgGridPutIn"), QStringLiteral("插入"));
    placeTwips(imgGridPutIn, 60, 2160, 480, 270);
    connect(imgGridPutIn, &ClickLabel::clicked, this, &frmMyUploadFiles::imgGridPutIn_Click);
    imgGridURL = CommandLabel(named(new ClickLabel(picGridPicInfo), "imgGridURL"), QStringLiteral("复制网址"));
    placeTwips(imgGridURL, 660, 2160, 840, 270);
    connect(imgGridURL, &ClickLabel::clicked, this, &frmMyUploadFiles::imgGridURL_Click);
    imgGridRenew = CommandLabel(named(new ClickLabel(picGridPicInfo), "imgGridRenew"), QStringLiteral("替换"));
    placeTwips(imgGridRenew, 1620, 2160, 480, 270);
    connect(imgGridRenew, &ClickLabel::clicked, this, &frmMyUploadFiles::imgGridRenew_Click);
    // Hidden until a row with a file is clicked; grdFile_Click decides from then on whether they
    // show.
    imgGridPutIn->hide();
    imgGridURL->hide();
    grdFile->setSelectionMode(Grid::SelectionMode::ByRow);
    placeTwips(grdFile, 60, 480, 8640, 6780);
    connect(grdFile, &Grid::Click, this, &frmMyUploadFiles::grdFile_Click);
    connect(grdFile, &Grid::DblClick, this, &frmMyUploadFiles::grdFile_DblClick);
    grdFile->setFixedRows(1);
    grdFile->setFixedCols(1);
    grdFile->setFormatString(kGridFormat);
    grdFile->setCols(Col::Count);
    // The heading and one empty row are the least the grid holds. fillGrid and removeGridRows keep
    // to the same minimum, so row 1 can be read even for an empty album.
    grdFile->setRows(2);
    for (int c = Col::Carried; c < Col::Count; ++c)
        grdFile->setColWidth(c, 0);
    // The fixed first column holds nothing: a narrow strip before the rows.
    grdFile->setColWidth(0, kMarkerColWidth);
    grdFile->fitColsToContents(Col::Time, Col::Address);

    labMsgSN = named(new QLabel(this), "labMsgSN");
    labMsgSN->hide();
    TipPanel::Look look;
    look.closePicture = TipPanel::CrossPicture();
    // ManagerTip's `panel` number indexes this list, so it must be from 0 to 2. All three panels
    // read and store their settings through the two wrappers above, which do not let FileError
    // out.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new TipPanel(this, settingOf, storeSetting, look);
        panel->setObjectName(ControlArray<QFrame>::elementName(QStringLiteral("picOpeMsg"), i));
        panel->setStyleSheet(QStringLiteral("TipPanel { background: #FFFFE1; }"));
        panel->labOpeMsg()->setText(QStringLiteral("提示："));
        resizeTwips(panel, 5400, 1740);
        // After the panel has stored the setting and hidden itself.
        connect(panel->cmdClosOpeMsg(), &QPushButton::clicked, this, [this, i] { cmdClosOpeMsg_Click(i); });
        connect(panel->imgCloseOpe(), &ClickLabel::clicked, this, [this, i] { cmdClosOpeMsg_Click(i); });
        picOpeMsg << panel;
    }

    picNetToService = new WaitPanel(this, "picNetToService");
    placeTwips(picNetToService, 5400, 4200, 4200, 1050);
    picLoadInfo = new WaitPanel(this, "picLoadInfo", QStringLiteral("正在加载数据，请您稍候..."));
    placeTwips(picLoadInfo, 5400, 4200, 4200, 1050);
    proDL = picLoadInfo->bar();
    proDL->setObjectName(QStringLiteral("proDL"));
    // With this range, a tenth of the maximum is 10; ShowFilePage and grdFile_Click start the bar
    // there and pass 90 to the download.
    proDL->setRange(0, 100);
    proDL->setValue(0);

    cmdClose = named(new QPushButton(QStringLiteral("&C.关 闭"), this), "cmdClose");
    placeTwips(cmdClose, 12360, 9120, 1320, 420);
    connect(cmdClose, &QPushButton::clicked, this, &frmMyUploadFiles::cmdClose_Click);

    // Moving the mouse over the tile area between tiles, or over the album tree, closes the
    // information panel through eventFilter. The tree's viewport is watched because it, not the
    // tree itself, receives the mouse events. Mouse tracking is needed because Qt otherwise sends
    // moves only while a button is held.
    picFile->installEventFilter(this);
    tvwDir->setMouseTracking(true);
    tvwDir->viewport()->setMouseTracking(true);
    tvwDir->viewport()->installEventFilter(this);
}

// Acts on the move but does not consume it, so the watched widget still gets the event.
bool frmMyUploadFiles::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        hideFileInfo();
    return Form::eventFilter(watched, event);
}

// Defined here, where the headers of the types held by the unique_ptr members are included:
// destroying them needs complete types.
frmMyUploadFiles::~frmMyUploadFiles() = default;

// Loads the tree first, then applies the mode the opener left in PickPictureArgs. No album is
// opened yet; the tiles and the list wait for a click in the tree.
void frmMyUploadFiles::Form_Load()
{
    if (QWidget* wait = Forms::find(QStringLiteral("frmMain"), QStringLiteral("picNetToService")))
        wait->hide();
    SelectAllArmed = true;
    TilesPerPage = kTilesPerPage;
    LoadAlbumTree();
    // An opener that passed nothing leaves an empty mode after the resize. That is neither "0" nor
    // "2", so applyMode changes nothing for it.
    if (PickPictureArgs.isEmpty())
        PickPictureArgs.resize(1);
    OpenedMode = PickPictureArgs.at(0);
    applyMode(OpenedMode);
    // The mode now lives in OpenedMode. Setting the shared item back to "0" keeps a later opening
    // that sets no mode from inheriting this one.
    PickPictureArgs[0] = QStringLiteral("0");
    tabFile->setTab(0);
    // Only the stored value "1" holds this tip back; an empty or unreadable setting shows it.
    if (settingOf(ChooseAlbumTip().setting) != QLatin1String("1")) {
        const ManagerTip& tip = ChooseAlbumTip();
        TipPanel* panel = picOpeMsg.at(tip.panel);
        labMsgSN->setText(QString::number(tip.setting));
        // The load leaves the box as the panel was built: unticked.
        panel->showTip(tip.setting, tip.text);
        moveTwips(panel, tip.left, tip.top);
    }
    webAD->navigate(ManagerAdvertUrl(QDate::currentDate()));
}

// Rebuilds the tree from AlbumList after refreshing the album information. BuildAlbumTree decides
// the nodes and their order, and each node is added under the key of its parent.
void frmMyUploadFiles::LoadAlbumTree()
{
    tvwDir->Clear();
    RefreshAlbumInfo();
    const AlbumTreePlan plan = BuildAlbumTree(AlbumList);
    for (const AlbumTreeNode& n : plan.nodes) {
        tvwDir->Add(n.parentKey, n.key, n.text, n.root ? QStringLiteral("Rool") : QStringLiteral("Type"));
        if (n.root) {
            // A Windows colour value holds red in its lowest byte, so 255 is pure red.
            tvwDir->setForeColor(n.key, FromWindowsColor(255));
            tvwDir->setExpanded(n.key, true);
        }
    }
    // The cache folders are made in advance. An album for which no folder path can be formed is
    // skipped, and nothing is created for it.
    for (const QString& album : plan.folders) {
        const QString folder = AlbumCacheFolder(UserDataPath, album);
        if (!folder.isEmpty())
            QDir().mkpath(folder);
    }
}

// Mode "0" is plain management and takes away the insert commands, mode "2" starts with the
// thumbnail size chosen, and any other value leaves the window as it was built: insert commands
// present and original size selected.
void frmMyUploadFiles::applyMode(const QString& mode)
{
    if (mode == QLatin1String("0")) {
        m_tiles->dropPutIn();
        imgGridPutIn->hide();
    } else if (mode == QLatin1String("2")) {
        // Checking a radio button from code does not raise `clicked`, so the handler is called by
        // hand to set the panel's colour and show its message.
        optSLT->setChecked(true);
        optSLT_Click();
    }
}

// Opens an album. labDir has to be set before ShowFilePage, which derives the cache folder from
// it, and the grid has to be filled before the tiles, which are read from it.
void frmMyUploadFiles::tvwDir_NodeClick(const QString& key, const QString& text)
{
    const QString album = AlbumOfNode(key, text);
    // A node that names no album is ignored, as is one whose text equals the album already open,
    // so clicking the latter does not load it again.
    if (album.isEmpty() || text == labDir->text())
        return;
    labDir->setText(album);
    labPicDir->setText(text);
    labPicDir2->setText(text);
    picNetToService->ShowNow();
    // An album that neither the service nor its cache supplies shows empty,
    // never with the files of the album opened before.
    AlbumFiles.clear();
    RefreshAlbumFiles(album);
    picNetToService->HideNow();
    fillGrid();
    ShowFilePage(1);
    // With the list in front, its first row is selected and the click handler is run, so that the
    // preview beside it belongs to the new album rather than the old one.
    if (tabFile->Tab() == 1) {
        grdFile->setTopRow(1);
        grdFile->setRow(1);
        grdFile_Click();
    }
}

void frmMyUploadFiles::fillGrid()
{
    // The rows show the album's records where they are: ten thousand files
    // cost no copy of a row, and the rows already in place are reused.
    const qsizetype files = IsNullTable(AlbumFiles) ? 0 : AlbumFiles.size();
    // One row for the heading plus at least one below it: 10 files give 11 rows, and no files give
    // 2.
    grdFile->setRows(int(qMax<qsizetype>(files, 1)) + 1);
    // The time, memo and size show whole and the address takes the rest of
    // the width (or more, with the grid scrolling sideways).
    const auto fitColumns = qScopeGuard([this] { grdFile->fitColsToContents(Col::Time, Col::Address); });
    // The heading row keeps the format set when the window was made.
    if (files == 0) {
        // The empty row is what marks an album without files: its blank Time cell makes
        // fileRowCount return 0 and grdFile_Click clear the preview.
        grdFile->cells()->setRowTexts(1, {QStringList()});
        return;
    }
    // Maps grid columns to record fields, whose order is different: Time is field 3, Memo field 1
    // and Address field 0. A record with too few fields gives empty cells, because value() returns
    // an empty string outside the list. Size gets "KB" appended, so the cell is display text and
    // not a number.
    grdFile->cells()->setRowRecords(1, AlbumFiles, [](const QStringList& f, int col) -> QString {
        switch (col) {
        case Col::Time: return f.value(3);
        case Col::Memo: return f.value(1);
        case Col::Size: return f.value(2) + QStringLiteral("KB");
        case Col::Address: return f.value(0);
        case Col::Carried: return f.value(6);
        case Col::Name: return f.value(9);
        case Col::Flash: return f.value(5);
        case Col::Width: return f.value(7);
        case Col::Height: return f.value(8);
        case Col::ThumbLength: return f.value(4);
        case Col::Name2: return f.value(9);
        default: return {};
        }
    });
}

// Counts the rows that hold files; a row without a time is taken as empty. When the last row is
// filled, the answer comes without a scan. Otherwise the count ends before the first empty row:
// with 5 rows and row 3 blank it is 2.
int frmMyUploadFiles::fileRowCount() const
{
    const int rows = grdFile->Rows();
    if (!grdFile->TextMatrix(rows - 1, Col::Time).isEmpty())
        return rows - 1;
    for (int r = 1; r < rows; ++r)
        if (grdFile->TextMatrix(r, Col::Time).isEmpty())
            return r - 1;
    return rows - 1;
}

// The panel itself decides from the setting whether the tip appears. The setting's number and the
// panel's place change only when it does, so a refused tip leaves both alone.
bool frmMyUploadFiles::showTip(const ManagerTip& tip)
{
    TipPanel* panel = picOpeMsg.at(tip.panel);
    if (!panel->showTip(tip.setting, tip.text))
        return false;
    labMsgSN->setText(QString::number(tip.setting));
    moveTwips(panel, tip.left, tip.top);
    return true;
}

// Shows the page that starts at grid row `firstRow`. Flash files, cached thumbnails and names that
// cannot be cached fill their tiles at once; the remaining files are queued, downloaded together
// and filled afterwards. The tips come last because they depend on which commands the finished
// page shows.
void frmMyUploadFiles::ShowFilePage(int firstRow)
{
    for (TipPanel* p : picOpeMsg)
        p->hide();
    // Every tile starts empty; the ones not filled at once are hidden below,
    // before anything is painted, so a tile shown again is not hidden first.
    QList<bool> filledAtOnce(kTilesPerPage, false);
    for (int t = 0; t < kTilesPerPage; ++t) {
        cheSelect[t]->setChecked(false);
        imgView[t]->setPicture(QImage());
    }
    // The queue is shared with grdFile_Click, so entries left from there are dropped first.
    // Entries start at row 1, and an empty cell (1, 0) means that nothing is queued.
    TextGrid& queue = DownloadQueue();
    queue.clear();
    queue.setRows(2);
    queue.setCols(7);

    const PageRows rows = m_pageLine->show(firstRow, fileRowCount());
    if (rows.pages < 2)
        picOpeMsg.at(2)->hide();

    const QString folder = AlbumCacheFolder(UserDataPath, labDir->text());
    ThumbnailPageBounds bounds;
    for (int r = rows.first; r <= rows.last; ++r) {
        // Tiles count from 0 and rows from the page's first: if the page starts at row 16, row 18
        // goes into tile 2.
        const int t = r - rows.first;
        if (grdFile->TextMatrix(r, Col::Time).isEmpty())
            break;
        const QString name = grdFile->TextMatrix(r, Col::Name);
        filledAtOnce[t] = true;
        if (grdFile->TextMatrix(r, Col::Flash) == QLatin1String("1")) {
            m_tiles->fill(t, tileRow(r), imgFlash->ListImages(QStringLiteral("flash")).toImage());
            continue;
        }
        const QString cache = ThumbnailCacheFile(folder, name);
        // The cached file is checked against the thumbnail length in the record; one that passes
        // is decoded from the bytes already read, without a download.
        if (const auto bytes = ReadUsableThumbnail(cache, grdFile->TextMatrix(r, Col::ThumbLength))) {
            m_tiles->fill(t, tileRow(r), DecodeThumbnail(*bytes));
            continue;
        }
        // A name that cannot be a cache file gets no thumbnail: nothing is
        // fetched for it and its tile shows without a picture.
        if (cache.isEmpty()) {
            m_tiles->fill(t, tileRow(r), QImage());
            continue;
        }
        // The tile is marked unfilled again, so it stays hidden until its download has been dealt
        // with.
        filledAtOnce[t] = false;
        // Row 1 already exists and takes the first entry; only later entries add a row. Three
        // downloads therefore end with 4 rows, entries 1 to 3.
        if (!queue.textMatrix(1, 0).isEmpty())
            queue.setRows(queue.rows() + 1);
        const int q = queue.rows() - 1;
        // Columns 0 to 2 give the download its address, target file and size bound. Columns 5 and
        // 6 keep the tile and the grid row, so that the loop after the download can find its way
        // back.
        queue.setTextMatrix(q, 0, ThumbnailUrl(grdFile->TextMatrix(r, Col::Address), name));
        queue.setTextMatrix(q, 1, cache);
        queue.setTextMatrix(q, 2, QString::number(bounds.next(grdFile->TextMatrix(r, Col::ThumbLength))));
        queue.setTextMatrix(q, 5, QString::number(t));
        queue.setTextMatrix(q, 6, QString::number(r));
    }

    // Hides the tiles beyond the page's last file as well as those still waiting for their
    // thumbnail.
    for (int t = 0; t < kTilesPerPage; ++t)
        if (!filledAtOnce[t])
            picPicInfo[t]->hide();

    if (!queue.textMatrix(1, 0).isEmpty()) {
        picLoadInfo->ShowNow();
        proDL->setValue(proDL->maximum() / 10);
        // Painted at once, because the download below runs before control returns to the event
        // loop.
        proDL->repaint();
        ProgressBarAdapter bar(proDL);
        // A file that cannot be saved is reported but does not end the page: the loop below still
        // fills every queued tile with whatever LoadThumbnail makes of its path.
        try {
            DownloadQueuedFiles(bar, 90);
        } catch (const FileError& e) {
            MsgBox::show(Http::withDetail(QStringLiteral("缩略图无法保存到本机。"), e.path() + QStringLiteral(": ") + e.reason()),
                         MsgBox::Icon::Information, kUnexpectedTitle);
        }
        for (int q = 1; q < queue.rows(); ++q) {
            const int t = queue.textMatrix(q, 5).toInt();
            const int r = queue.textMatrix(q, 6).toInt();
            const QString path = queue.textMatrix(q, 1);
            m_tiles->fill(t, tileRow(r), LoadThumbnail(path));
        }
        picLoadInfo->HideNow();
    }
    if (tabFile->Tab() == 0)
        srcFile->setValue(0);

    // The settings file is read once for the page's tips.
    const QList<int> tipSettings = {ManyPagesTip().setting, DeleteTip().setting, InsertTip().setting};
    QStringList values;
    try {
        values = GetUserSettings(tipSettings);
    } catch (const FileError&) {
        // One empty text for each setting, so every tip is treated as not yet dismissed.
        values = QStringList(tipSettings.size());
    }
    // Finds a value by its setting's number. A number not in the list gives index -1, for which
    // value() returns an empty string.
    auto setting = [&](int n) { return values.value(tipSettings.indexOf(n)); };
    for (const ManagerTip* tip : TipsOfPage(rows.pages, !labPageDown->isHidden(), !imgPutIn[0]->isHidden(), setting))
        showTip(*tip);
}

// Reads the grid and not AlbumFiles, so the tile shows exactly what the list shows, including rows
// rewritten by removeGridRows.
AlbumTileRow frmMyUploadFiles::tileRow(int row) const
{
    AlbumTileRow r;
    r.time = grdFile->TextMatrix(row, Col::Time);
    r.memo = grdFile->TextMatrix(row, Col::Memo);
    r.size = grdFile->TextMatrix(row, Col::Size);
    r.address = grdFile->TextMatrix(row, Col::Address);
    r.name = grdFile->TextMatrix(row, Col::Name2);
    r.width = grdFile->TextMatrix(row, Col::Width);
    r.height = grdFile->TextMatrix(row, Col::Height);
    return r;
}

// Replacing a tile's file; on success the list shows its new measures.
void frmMyUploadFiles::imgRenew_Click(int index)
{
    if (!imgView.contains(index))
        return;
    // The dialog gets the tile's index, the album, the file's name and address, and the tile's
    // picture control. The grid is refilled only when the dialog reports a replacement.
    if (OpenReplaceDialog({QString::number(index), labDir->text(), labFileName[index]->text(), labURL[index]->text(),
                           imgView[index]}))
        fillGrid();
}

// The same for the list's current row, whose preview is the list's picture.
void frmMyUploadFiles::imgGridRenew_Click()
{
    const int r = grdFile->Row();
    const QString address = grdFile->TextMatrix(r, Col::Address);
    if (r < 1 || address.isEmpty())
        return;
    // The list passes a fixed "15" where a tile passes its own index, and its preview control in
    // place of a tile's.
    if (OpenReplaceDialog({QStringLiteral("15"), labDir->text(), grdFile->TextMatrix(r, Col::Name), address, imgFileView}))
        fillGrid();
}

void frmMyUploadFiles::labGoTop_Click() { m_pageLine->goTop(); }
void frmMyUploadFiles::labPageUp_Click() { m_pageLine->pageUp(); }
void frmMyUploadFiles::labPageDown_Click() { m_pageLine->pageDown(); }
void frmMyUploadFiles::labGoEnd_Click() { m_pageLine->goEnd(); }
void frmMyUploadFiles::cmdGotoPage_Click() { m_pageLine->gotoEntered(); }

// Keeps the select-all box in step with the single ones. Unticking any tile unticks it, and it
// becomes ticked only when all tiles of the page are.
void frmMyUploadFiles::cheSelect_Click(int index)
{
    if (!cheSelect[index]->isChecked()) {
        // cheSelectAll_Click also runs when code changes the box. Disarming it here keeps the
        // remaining tiles ticked when just one of them was cleared; it must be armed again
        // straight after.
        SelectAllArmed = false;
        cheSelectAll->setChecked(false);
        SelectAllArmed = true;
    }
    // ShowFilePage leaves hidden tiles unticked, so on a partly filled page this loop returns
    // early.
    for (int t = 0; t < kTilesPerPage; ++t)
        if (!cheSelect[t]->isChecked())
            return;
    SelectAllArmed = false;
    cheSelectAll->setChecked(true);
    SelectAllArmed = true;
}

void frmMyUploadFiles::cheSelectAll_Click()
{
    if (!SelectAllArmed)
        return;
    const bool on = cheSelectAll->isChecked();
    // Only tiles in use are changed. isHidden asks about the tile's own state, so it gives the
    // right answer even while another tab covers the tiles.
    for (int t = 0; t < kTilesPerPage; ++t)
        if (!picPicInfo[t]->isHidden())
            cheSelect[t]->setChecked(on);
}

// The window role of the palette is what the panel paints, because its background is filled
// automatically. Its colour tells the member which size is being copied or inserted: pink for the
// thumbnail, green for the original.
void frmMyUploadFiles::setFileInfoColour(int red, int green, int blue)
{
    QPalette p = picFileInfo->palette();
    p.setColor(QPalette::Window, QColor(red, green, blue));
    picFileInfo->setPalette(p);
}

void frmMyUploadFiles::optSLT_Click()
{
    setFileInfoColour(255, 192, 192);
    MsgBox::info(QStringLiteral("提示：操作对象为“缩略图”是指在插入或复制网址及代码的图像的大小为缩略图的大小。"));
}

void frmMyUploadFiles::optYT_Click() { setFileInfoColour(192, 255, 192); }

void frmMyUploadFiles::tabFile_Click(int, int chosenTab)
{
    if (chosenTab != 1)
        return;
    // Coming to the list always starts at its first row, and running the click handler loads that
    // row's preview, or clears it when the album is empty.
    grdFile->setTopRow(1);
    grdFile->setRow(1);
    grdFile_Click();
}

void frmMyUploadFiles::srcFile_Change() { moveTwips(picFile, leftTwips(picFile), -srcFile->value()); }

void frmMyUploadFiles::cmdClosOpeMsg_Click(int index)
{
    // The panel has stored its own tip's setting and hidden itself.
    TipPanel* panel = picOpeMsg.at(index);
    // Tips follow one another: closing the panel that holds setting 44 brings up the tip about
    // many pages, provided the next-page command is not hidden and that tip has not been dismissed
    // with "1".
    if (panel->labMsgSN()->text() == QLatin1String("44") && !labPageDown->isHidden() &&
        settingOf(ManyPagesTip().setting) != QLatin1String("1"))
        showTip(ManyPagesTip());
}

void frmMyUploadFiles::hideFileInfo()
{
    if (picFileInfo->isVisible())
        picFileInfo->hide();
}

void frmMyUploadFiles::labCloss_Click() { picFileInfo->hide(); }

void frmMyUploadFiles::cmdClose_Click() { Unload(); }

bool frmMyUploadFiles::thumbnailOption() const { return optSLT->isChecked(); }

void frmMyUploadFiles::imgView_Click(int index)
{
    // Each step goes on whatever the one before gave: at worst the preview
    // shows the old page or none.
    const QString page = frmViewPic::PreviewPagePath();
    // The preview is a local page written anew for each click from the tile's address. Deleting
    // the old one first means that a failed write cannot show the picture clicked before.
    QFile::remove(page);
    QDir().mkpath(QFileInfo(page).absolutePath());
    QFile file(page);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(PicturePreviewPageBytes(labURL[index]->text()));
    // Closing flushes the buffered bytes, so the page is complete on disk before the browser opens
    // it.
    file.close();
    if (auto* preview = Forms::get<frmViewPic>(QStringLiteral("frmViewPic"))) {
        // Navigation starts first because showModal returns only once the preview is closed.
        preview->webViewPic->navigate(page);
        Forms::showModal(QStringLiteral("frmViewPic"));
    }
}

// Gives the local file that holds a list row's preview, or an empty path when there can be none.
// The name comes from the album's records, so it is checked before being joined to a folder. The
// root album uses the UpLoadPicture folder, other albums their cache folder.
QString frmMyUploadFiles::listPreviewPath(const QString& fileName) const
{
    if (UserDataPath.isEmpty() || !IsSafeCacheName(fileName))
        return {};
    const QString album = labDir->text();
    if (album == QStringLiteral("根目录"))
        return Paths::resolve(UserDataPath, QStringLiteral("UpLoadPicture")) + QLatin1Char('/') + fileName;
    const QString folder = AlbumCacheFolder(UserDataPath, album);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

// Shows the current row's description and picture beside the list, downloading the thumbnail if
// the cached one does not match the record. A row without a time clears the preview and hides its
// commands.
void frmMyUploadFiles::grdFile_Click()
{
    const int r = grdFile->Row();
    if (grdFile->TextMatrix(r, Col::Time).isEmpty()) {
        txtGridMemo->setText(QString());
        imgFileView->setPicture(QImage());
        imgGridPutIn->hide();
        imgGridURL->hide();
        return;
    }
    txtGridMemo->setText(grdFile->TextMatrix(r, Col::Memo));
    txtGridMemo->setCursorPosition(0);
    // Cleared before the download, so a failure leaves an empty frame and not the picture of the
    // row selected before.
    imgFileView->setPicture(QImage());
    const QString path = listPreviewPath(grdFile->TextMatrix(r, Col::Name));
    if (!path.isEmpty() && !ThumbnailCacheUsable(path, grdFile->TextMatrix(r, Col::ThumbLength))) {
        // Replaces whatever the shared queue held with a single entry in row 1. The tile and row
        // columns that ShowFilePage uses stay empty, since the result goes straight into the
        // preview.
        TextGrid& queue = DownloadQueue();
        queue.clear();
        queue.setRows(2);
        queue.setCols(7);
        queue.setTextMatrix(1, 0, ListThumbnailAddress(grdFile->TextMatrix(r, Col::Address)));
        queue.setTextMatrix(1, 1, path);
        queue.setTextMatrix(1, 2, QString::number(ThumbnailDownloadBound(grdFile->TextMatrix(r, Col::ThumbLength))));
        picLoadInfo->ShowNow();
        proDL->setValue(proDL->maximum() / 10);
        proDL->repaint();
        ProgressBarAdapter bar(proDL);
        try {
            // LoadAlbumTree creates folders only for the albums in its plan, so the target's
            // folder is made sure of here.
            QDir().mkpath(QFileInfo(path).absolutePath());
            DownloadQueuedFiles(bar, 90);
        } catch (const FileError&) {
            // No preview then; the next click tries again.
        }
        picLoadInfo->HideNow();
    }
    // The file itself is tested instead of the download's outcome, so this serves both a cached
    // thumbnail and one just fetched.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        imgFileView->setPictureFile(path);
    // Centring uses the control's current size, so it has to come after the picture is set.
    const TilePoint centred =
        CentredIn(widthTwips(picGrdView), heightTwips(picGrdView), imgFileView->Width(), imgFileView->Height());
    imgFileView->Move(centred.left, centred.top, imgFileView->Width(), imgFileView->Height());
    imgGridURL->show();
    // The first tile's insert command stands for the window's mode: where the tiles offer no
    // insertion, the list offers none either.
    imgGridPutIn->setVisible(!imgPutIn[0]->isHidden());
}

void frmMyUploadFiles::grdFile_DblClick()
{
    // The list opens the picture's address directly, whereas a tile click writes a local page
    // around it. An empty row has no address and opens nothing.
    const QString address = grdFile->TextMatrix(grdFile->Row(), Col::Address);
    if (address.isEmpty())
        return;
    if (auto* preview = Forms::get<frmViewPic>(QStringLiteral("frmViewPic"))) {
        preview->webViewPic->navigate(address);
        Forms::showModal(QStringLiteral("frmViewPic"));
    }
}

void frmMyUploadFiles::imgFileView_Click() { grdFile_DblClick(); }

void frmMyUploadFiles::imgPutIn_Click(int index)
{
    handPickBack(labURL[index]->text(), labW[index]->text(), labH[index]->text(), txtMemo[index]->text());
}

// The chosen file handed back to the opener, or the reason it cannot be.
void frmMyUploadFiles::handPickBack(const QString& address, const QString& width, const QString& height,
                                    const QString& memo)
{
    // Item 5 of the opener's list takes part in the decision. When the list is shorter, value()
    // gives an empty string, which counts as not "0". After a refusal nothing is stored and the
    // window stays open for another choice.
    if (const std::optional<QString> refusal =
            TilePickRefusal(address, thumbnailOption(), PickPictureArgs.value(5) == QLatin1String("0"))) {
        MsgBox::info(*refusal);
        return;
    }
    // Openers make the list with two items, or set only item 0.
    if (PickPictureArgs.size() < 7)
        PickPictureArgs.resize(7);
    // Items 1 to 4 are the answer: address, width, height and description. Item 0 remains the
    // mode.
    PickPictureArgs[1] = address;
    PickPictureArgs[2] = width;
    PickPictureArgs[3] = height;
    PickPictureArgs[4] = memo;
    // Set before the window unloads, so the opener can tell a pick from a window that was simply
    // closed.
    DialogResult = 1;
    Unload();
}

void frmMyUploadFiles::imgGridPutIn_Click()
{
    const int r = grdFile->Row();
    const QString address = grdFile->TextMatrix(r, Col::Address);
    if (address.isEmpty())
        return;
    // The HTML editor, the one opener of the thumbnail-size pick and the one
    // that inserts into a document, reads nothing back: its document takes
    // the picture.
    auto* web = OpenedMode == QLatin1String("2")
                    ? Forms::find<WebView>(QStringLiteral("frm编辑网页"), QStringLiteral("webPage"))
                    : nullptr;
    if (web) {
        // The picture goes straight into the open document, at the address for the chosen size.
        // DialogResult and PickPictureArgs are left alone on this path.
        web->execCommand(QStringLiteral("InsertImage"), false, ListInsertAddress(address, thumbnailOption()));
        Unload();
        return;
    }
    // Without a document the pick is answered as a tile's.
    handPickBack(address, grdFile->TextMatrix(r, Col::Width), grdFile->TextMatrix(r, Col::Height),
                 grdFile->TextMatrix(r, Col::Memo));
}

// Fills the information panel from the tile's labels and places it beside the tile. The texts
// follow the size option at this moment, so changing the option shows in the panel with the next
// mouse move over a tile.
void frmMyUploadFiles::imgView_MouseMove(int index)
{
    QFrame* tile = picPicInfo[index];
    const PanelPlace place =
        InfoPanelPlace(index, leftTwips(tile), topTwips(tile), widthTwips(tile), widthTwips(picFileInfo));
    // The place is worked out in twips within picFile, but the panel is a child of the window, so
    // it is converted to pixels and mapped. picFile itself moves when scrolled, so the mapping
    // also accounts for the scroll position.
    picFileInfo->move(picFile->mapTo(this, QPoint(Twips::toPixels(place.left), Twips::toPixels(place.top))));
    picFileInfo->show();
    picFileInfo->raise();
    labShowUpLoadDay->setText(labUpLoadDay[index]->text());
    labShowFileName->setText(labFileName[index]->text());
    labShowSize->setText(labSize[index]->text());
    const QString address = labURL[index]->text();
    const InfoPanelTexts texts = InfoPanelFor(address, thumbnailOption());
    txtShowURL->setText(texts.url);
    // Puts the start of a long address in view instead of its end.
    txtShowURL->setCursorPosition(0);
    // A Flash file brings its own embedding code; for other files the address is put into the
    // hidden image template.
    txtShowCode->setPlainText(IsFlashAddress(address)
                                  ? texts.code
                                  : labReplaceCode->text().replace(QStringLiteral("|Replace|"), texts.url));
}

void frmMyUploadFiles::cmdCopyURL_Click()
{
    // The selection only shows the member what was taken; the copy uses the box's whole text.
    txtShowURL->selectAll();
    m_copy->shownAddress(txtShowURL->text());
}

void frmMyUploadFiles::cmdCopyCode_Click()
{
    txtShowCode->selectAll();
    m_copy->shownCode(txtShowCode->toPlainText());
}

void frmMyUploadFiles::imgURL_Click(int index) { m_copy->tileAddress(labURL[index]->text(), thumbnailOption()); }

void frmMyUploadFiles::imgGridURL_Click()
{
    m_copy->listAddress(grdFile->TextMatrix(grdFile->Row(), Col::Address), thumbnailOption());
}

// Removes the rows with the given addresses by copying all the others, hidden columns included,
// and writing them back as plain text. From then on the grid no longer reads these rows from
// AlbumFiles, until fillGrid runs again.
void frmMyUploadFiles::removeGridRows(const QStringList& addresses)
{
    QList<QStringList> kept;
    const int rows = grdFile->Rows();
    kept.reserve(rows);
    for (int r = 1; r < rows; ++r) {
        if (addresses.contains(grdFile->TextMatrix(r, Col::Address)))
            continue;
        QStringList row;
        row.reserve(Col::Count);
        for (int c = 0; c < Col::Count; ++c)
            row << grdFile->TextMatrix(r, c);
        kept << row;
    }
    // An album without files keeps its headings and one empty row.
    if (kept.isEmpty() || (kept.size() == 1 && kept.first().value(Col::Time).isEmpty()))
        kept = {QStringList(Col::Count, QString())};
    // The size is needed before `kept` is moved into the grid on the next line. With 4 files and
    // one removed, 3 rows are kept and the grid gets 4, counting the heading.
    grdFile->setRows(int(kept.size()) + 1);
    grdFile->cells()->setRowTexts(1, std::move(kept));
}

// Deletes the ticked tiles' files at the service after a confirmation. The tiles and the list
// change only once the answer confirms the deletion; each earlier return leaves them as they were.
void frmMyUploadFiles::cmdDelSelectFiles_Click()
{
    const QList<int> tiles = m_tiles->selected();
    QStringList names;
    for (int t : tiles)
        names << labFileName[t]->text();
    if (tiles.isEmpty()) {
        MsgBox::info(QStringLiteral("请先择要删除的文件。"));
        return;
    }
    if (MsgBox::show(DeleteConfirmation(int(tiles.size())), MsgBox::Icon::Question, MsgBox::kTitle,
                     MsgBox::Buttons::OkCancel) != MsgBox::Result::Ok)
        return;
    const QString album = labDir->text();
    picNetToService->ShowNow();
    // The service deletes all the files or none: made when the album's list
    // holds none of them, with the album's stamp as the answer brings it.
    const auto readBack = [&](QString& answer) {
        // An album list that cannot be read proves nothing, so the outcome stays unknown instead
        // of being taken as a failure.
        const std::optional<Table> files = ReadAlbumFiles(album);
        if (!files)
            return ChangeFound::NotKnown;
        const auto listed = [&](const QString& name) {
            // Names are compared without regard to case, so a file listed in different capitals
            // still counts as present.
            return std::any_of(files->cbegin(), files->cend(),
                               [&](const QStringList& r) { return r.value(9).compare(name, Qt::CaseInsensitive) == 0; });
        };
        // With three names sent, 3 still listed means the deletion was not made, and 0 means it
        // was, provided the stamp can be read. 1 or 2 left fits neither case and is reported as
        // not known.
        const qsizetype left = std::count_if(names.cbegin(), names.cend(), listed);
        if (left == names.size())
            return ChangeFound::NotMade;
        const std::optional<QString> stamp = left == 0 ? ReadAlbumStamp(album) : std::nullopt;
        if (!stamp)
            return ChangeFound::NotKnown;
        // The stamp is given a prefix so that the code after the call can take it apart like a
        // direct answer from the service.
        answer = kDataOk + *stamp;
        return ChangeFound::Made;
    };
    const CallOutcome outcome =
        CallChange(ServiceWsdlUrl(ServiceHost(HostRole::Picture), QStringLiteral("shopimgser001")),
                   QStringLiteral("DelFile"), {CurrentUser, LoginField(5), LoginField(6), album, DeleteNamesList(names)},
                   readBack);
    picNetToService->HideNow();
    if (!outcome.ok) {
        ReportCallFailure(outcome);
        return;
    }
    if (!outcome.answer.startsWith(QLatin1String("OK_0001_"))) {
        MsgBox::info(QStringLiteral("遇到错误：无法返回服务器的操作结果，请您稍后再试。"));
        return;
    }
    // The prefix "OK_0001_" checked above is 8 characters long, so what follows it is the album's
    // new stamp.
    const QString stamp = outcome.answer.mid(8);
    // Only the tiles whose names were sent are emptied and leave the list.
    QStringList addresses;
    // The addresses are collected before the tiles are emptied, because they are read from the
    // tiles' own labels.
    for (int t : tiles)
        addresses << labURL[t]->text();
    removeGridRows(addresses);
    for (int t : tiles)
        m_tiles->empty(t);
    StoreAlbumStamp(album, stamp);
    // If the box was ticked, this also runs cheSelectAll_Click, which unticks the tiles still
    // showing.
    cheSelectAll->setChecked(false);
    MsgBox::info(QStringLiteral("删除成功！"));
}

// Opens the description dialog for a tile. The dialog is loaded first without being shown, so that
// its fields can be filled before showModal blocks.
void frmMyUploadFiles::picEdit_Click(int index)
{
    auto* dialog = dynamic_cast<frm修改描述信息*>(Forms::load(QStringLiteral("frm修改描述信息")));
    if (!dialog)
        return;
    dialog->labIndex->setText(QString::number(index));
    dialog->labMemo->setText(txtMemo[index]->text());
    // The album as the service knows it: the tree's text of a system album
    // is a description that names no album.
    dialog->labWebDir->setText(labDir->text());
    // Drops the last four characters, which for "photo.jpg" leaves "photo". `chopped` must not be
    // asked for more characters than there are, so a shorter name is cut by its own length and
    // becomes empty.
    dialog->labFileName->setText(labFileName[index]->text().chopped(qMin<qsizetype>(4, labFileName[index]->text().size())));
    dialog->labWebPath->setText(labURL[index]->text());
    ImageControl* source = imgView[index];
    dialog->imgView->setPicture(source->Picture());
    dialog->imgView->Move(source->Left(), source->Top(), source->Width(), source->Height());
    // Cleared first, so a value left by an earlier dialog is not taken for this one's; only 99
    // makes the list refill from AlbumFiles.
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm修改描述信息"));
    if (DialogResult == 99)
        fillGrid();
}
