/*
 * Builds and runs a window of picture slots whose layout, limits and controls follow from one row
 * of the members table. The constructor makes the widgets; Form_Load then points the previews at
 * their pages and turns the byte checks on. Choosing or deleting a picture leaves its outcome in
 * hidden labels and redraws the slot by rewriting its scratch page and refreshing the view.
 * Limited texts are checked as they change, prices when their box loses the focus.
 */
#include "site/SlotWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/Numbers.h"
#include "platform/forms/ByteLimit.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Twips.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/WaitPanel.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "site/ContentSlots.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

namespace {

// The window's plan, in twips.
constexpr int kSlotMargin = 120;
constexpr int kSlotListTop = 600;
constexpr int kSlotListWidth = 11400;
constexpr int kSlotBarWidth = 255;
constexpr int kSlotFrameLeft = 60;
// The branch list has no bar: its four frames stand one under the other.
constexpr int kBranchFrameHeight = 2100;
constexpr int kBranchPitch = 2160;
constexpr int kSlotFileColumn = 1800;
constexpr int kSlotClearWidth = 600;
constexpr int kSlotRow = 330;
// The largest preview a frame holds, in pixels; a larger frame size is
// previewed at its own size in the page but clipped by the box.
constexpr int kSlotMaxBoxWidth = 180;
constexpr int kSlotMaxBoxHeight = 160;

const QString kSlotFilter = QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png");
const QString kSlotWaitText = QStringLiteral("正在处理数据，请您稍候...");
const QString kSlotClearText = QStringLiteral("清 空");

// A caption beside a box of the row at `top`.
QLabel* SlotCaption(QWidget* parent, const QString& text, int left, int top, int width)
{
    return TwipsCaption(parent, text, left, top + 45, width, 240);
}

// The side of the preview box in pixels, held between 1 and `largest`: with 180 as the largest,
// "250" gives 180 and "0" gives 1. Text that is no number falls back to 160, which fits both
// maxima.
int SlotBoxPixels(const QString& frameText, int largest)
{
    if (!Numbers::isNumeric(frameText))
        return kFixedSlotFrame;
    return qBound(1, int(Numbers::val(frameText.trimmed())), largest);
}

// The kinds whose slots carry labDelFlag and cmdDelPic. In the others these arrays stay unloaded,
// so code that touches them has to ask here or test the element for null.
bool SlotHasDeleteFlag(SlotDialogKind kind)
{
    return kind == SlotDialogKind::HotAttention || kind == SlotDialogKind::BranchShops;
}

bool SlotHasGoodsTexts(SlotDialogKind kind)
{
    return kind == SlotDialogKind::Goods || kind == SlotDialogKind::RecommendedGoods;
}

}  // namespace

// The control arrays start without a parent; buildSlot gives one to each element it loads.
// m_members is a reference, so the row has to outlive the window. Where the frame size comes from
// DialogParams, it must be set before construction, because the preview boxes are sized here once.
SlotWindow::SlotWindow(SlotDialogKind kind)
    : Form(QString::fromUtf8(SlotMembersOf(kind).formName)),
      fraSetShop(QStringLiteral("fraSetShop"), nullptr),
      picPic(QStringLiteral("picPic"), nullptr),
      txtPic(kind == SlotDialogKind::BranchShops ? QStringLiteral("txtPicPath") : QStringLiteral("txtPic"), nullptr),
      cmdSearchPic(QStringLiteral("cmdSearchPic"), nullptr),
      labUploadPath(QStringLiteral("labUploadPath"), nullptr),
      labDelFlag(QStringLiteral("labDelFlag"), nullptr),
      labPicSC(QStringLiteral("labPicSC"), nullptr),
      cmdDelPic(QStringLiteral("cmdDelPic"), nullptr),
      txtName(QStringLiteral("txtName"), nullptr),
      txtPrice(QStringLiteral("txtPrice"), nullptr),
      cobPicURL(QStringLiteral("cobPicURL"), nullptr),
      txtTBURL(QStringLiteral("txtTBURL"), nullptr),
      txtPPURL(QStringLiteral("txtPPURL"), nullptr),
      txtYAURL(QStringLiteral("txtYAURL"), nullptr),
      cmdClearTBURL(QStringLiteral("cmdClearTBURL"), nullptr),
      cmdClearPPURL(QStringLiteral("cmdClearPPURL"), nullptr),
      cmdClearYAURL(QStringLiteral("cmdClearYAURL"), nullptr),
      txtTipText(QStringLiteral("txtTipText"), nullptr),
      txtURL(QStringLiteral("txtURL"), nullptr),
      cmdClearTip(QStringLiteral("cmdClearTip"), nullptr),
      cmdClearURL(QStringLiteral("cmdClearURL"), nullptr),
      m_members(SlotMembersOf(kind))
{
    buildWindow();
}

// Read from DialogParams at each call and not kept: a later change reaches the preview pages and
// the size prompt, but not the boxes already laid out.
QString SlotWindow::frameWidthText() const { return SlotFrameWidthText(m_members, DialogParams); }

QString SlotWindow::frameHeightText() const { return SlotFrameHeightText(m_members, DialogParams); }

void SlotWindow::buildWindow()
{
    const SlotDialogMembers& m = m_members;
    setWindowTitle(QString::fromUtf8(m.caption));
    // barMaximum decides between two layouts. Without a bar the row's own heights are ignored and
    // the list is as tall as its frames: four slots give 4 * 2160 = 8640 twips.
    const bool scrolls = m.barMaximum > 0;
    const int visible = scrolls ? m.visibleHeight : m.slots * kBranchPitch;
    const int canvas = scrolls ? m.canvasHeight : visible;

    if (m.titleLimit > 0) {
        SlotCaption(this, QStringLiteral("标题："), kSlotMargin, 120, 720);
        txtTitle = named(new QLineEdit(this), "txtTitle");
        placeTwips(txtTitle, kSlotMargin + 720, 120, 4800, kSlotRow);
        LimitTyping(txtTitle, m.titleLimit);
        holdPastesToBytes(txtTitle, m.titleLimit);
        SlotCaption(this, QStringLiteral("[限定在20个汉字内(40字节)]"), kSlotMargin + 5640, 120, 3600);
        connect(txtTitle, &QLineEdit::textChanged, this, [this] { txtTitle_Change(); });
    }

    // Picture1 is the opening onto the list and PicSetFra the canvas inside it. Qt clips a child
    // to its parent, so moving the canvas upwards is all that scrolling takes.
    Picture1 = named(new QFrame(this), "Picture1");
    Picture1->setFrameShape(QFrame::NoFrame);
    placeTwips(Picture1, kSlotMargin, kSlotListTop, kSlotListWidth, visible);
    PicSetFra = named(new QWidget(Picture1), "PicSetFra");
    const int frameWidth = kSlotListWidth - (scrolls ? kSlotBarWidth : 0) - 2 * kSlotFrameLeft;
    placeTwips(PicSetFra, 0, 0, kSlotListWidth - (scrolls ? kSlotBarWidth : 0), canvas);
    if (scrolls) {
        vscSet = new ScrollBar(Picture1, "vscSet");
        placeTwips(vscSet, kSlotListWidth - kSlotBarWidth, 0, kSlotBarWidth, visible);
        vscSet->setMin(0);
        vscSet->setMax(m.barMaximum);
        vscSet->setSmallChange(kSlotSmallChange);
        vscSet->setLargeChange(kSlotLargeChange);
        connect(vscSet, &ScrollBar::Change, this, &SlotWindow::vscSet_Change);
        connect(vscSet, &ScrollBar::Scroll, this, &SlotWindow::vscSet_Scroll);
    }
    // Slots must be built in rising order: webPic is a plain list, and its element i is simply the
    // i-th one appended.
    for (int i = 0; i < m.slots; ++i)
        buildSlot(i, frameWidth);

    // Stays hidden: cmdSearchPic_Click puts the chosen picture into it to learn the picture's
    // size, which is why stretching is off.
    imgSize = new ImageControl(this, "imgSize");
    imgSize->setStretch(false);
    imgSize->hide();

    m_belowListTop = kSlotListTop + visible + kSlotMargin;
    cmdOK = named(new QPushButton(QString::fromUtf8(m.okCaption), this), "cmdOK");
    cmdExit = new QPushButton(QString::fromUtf8(m.exitCaption), this);
    cmdExit->setObjectName(QString::fromUtf8(m.exitName));
    connect(cmdExit, &QPushButton::clicked, this, [this] { Unload(); });
    reserveBelowList(0);

    picNetToService = new WaitPanel(this, "picNetToService", kSlotWaitText);
    resizeTwips(picNetToService, 4500, 900);
    moveTwips(picNetToService, kSlotMargin + (kSlotListWidth - 4500) / 2, kSlotListTop + visible / 3);
    picNetToService->hide();
}

// Each call starts from m_belowListTop and not from where the buttons stand, so a second call
// replaces the first reservation instead of adding to it. m_belowListTop therefore has to be set
// before the first call.
void SlotWindow::reserveBelowList(int height)
{
    const int top = m_belowListTop + height;
    placeTwips(cmdOK, kSlotMargin + kSlotListWidth - 1320 - 120 - 2520, top, 2520, 450);
    placeTwips(cmdExit, kSlotMargin + kSlotListWidth - 1320, top, 1320, 450);
    setClientSizeTwips(kSlotListWidth + 2 * kSlotMargin, top + 450 + kSlotMargin);
}

void SlotWindow::buildSlot(int i, int frameWidth)
{
    const SlotDialogMembers& m = m_members;
    const bool scrolls = m.barMaximum > 0;
    const int frameHeight = scrolls ? m.frameHeight : kBranchFrameHeight;
    const int pitch = scrolls ? m.pitch : kBranchPitch;

    QGroupBox* fra = fraSetShop.load(i);
    fra->setParent(PicSetFra);
    fra->setTitle(m.frameCaptions.value(i));
    placeTwips(fra, kSlotFrameLeft, i * pitch, frameWidth, frameHeight);

    // The preview box takes the frame size, up to what the frame holds.
    const int boxW = Twips::fromPixels(SlotBoxPixels(frameWidthText(), kSlotMaxBoxWidth));
    const int boxH = Twips::fromPixels(SlotBoxPixels(frameHeightText(), kSlotMaxBoxHeight));
    QFrame* box = picPic.load(i);
    box->setParent(fra);
    box->setStyleSheet(QStringLiteral("background: white;"));
    placeTwips(box, 180, 300, boxW, boxH);
    WebView* web = WebView::create(box, ControlArray<WebView>::elementName(QStringLiteral("webPic"), i));
    webPic.append(web);
    web->setSilent(true);
    // The previews are local pages of pictures kept on the service.
    web->setLocalPageMayLoadRemote(true);
    web->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
    // The view's own frame lies outside the box, so the page starts at its corner.
    placeTwips(web, -30, -30, boxW + 60, boxH + 60);

    const int fileLeft = frameWidth - 120 - kSlotFileColumn;
    SlotCaption(fra, QStringLiteral("图片"), fileLeft, 0, 600);
    QLineEdit* path = txtPic.load(i);
    path->setParent(fra);
    // Read-only, because a typed path would bypass the checks that cmdSearchPic_Click makes on a
    // chosen file.
    path->setReadOnly(true);
    placeTwips(path, fileLeft, 300, kSlotFileColumn, kSlotRow);
    QPushButton* search = cmdSearchPic.load(i);
    search->setParent(fra);
    search->setText(QStringLiteral("浏览"));
    placeTwips(search, fileLeft, 700, 900, 360);
    connect(search, &QPushButton::clicked, this, [this, i] { cmdSearchPic_Click(i); });
    QLabel* pending = labUploadPath.load(i);
    pending->setParent(fra);
    pending->hide();
    if (SlotHasDeleteFlag(m.kind)) {
        QLabel* flag = labDelFlag.load(i);
        flag->setParent(fra);
        flag->setText(QStringLiteral("0"));
        flag->hide();
        QPushButton* del = cmdDelPic.load(i);
        del->setParent(fra);
        del->setText(QStringLiteral("删除图片"));
        placeTwips(del, fileLeft, 1100, 1200, 360);
        connect(del, &QPushButton::clicked, this, [this, i] { cmdDelPic_Click(i); });
    }
    if (m.kind == SlotDialogKind::BranchShops) {
        QLabel* material = labPicSC.load(i);
        material->setParent(fra);
        material->hide();
    }

    // Measured from the largest preview box and not from this one, so the text column starts at
    // the same place whatever the frame size.
    const int textLeft = 180 + Twips::fromPixels(kSlotMaxBoxWidth) + 240;
    const int textWidth = fileLeft - 240 - textLeft;
    // The branch shops match neither case: their slots get no text boxes here.
    if (SlotHasGoodsTexts(m.kind))
        buildGoodsTexts(fra, i, textLeft, textWidth);
    else if (m.kind == SlotDialogKind::HotAttention)
        buildHotTexts(fra, i, textLeft, textWidth);
}

void SlotWindow::buildGoodsTexts(QGroupBox* fra, int i, int left, int width)
{
    constexpr int labelWidth = 1320;
    const int boxLeft = left + labelWidth;
    // Leaves room for a gap of 60 and the clear button; the name box has no button and adds that
    // room back to its width.
    const int boxWidth = width - labelWidth - 60 - kSlotClearWidth;

    SlotCaption(fra, QStringLiteral("名称"), left, 240, labelWidth);
    QLineEdit* name = txtName.load(i);
    name->setParent(fra);
    placeTwips(name, boxLeft, 240, boxWidth + 60 + kSlotClearWidth, kSlotRow);
    LimitTyping(name, m_members.nameLimit);
    holdPastesToBytes(name, m_members.nameLimit);
    connect(name, &QLineEdit::textChanged, this, [this, i] { txtName_Change(i); });
    SlotCaption(fra, QStringLiteral("[商品名称 限定在30个汉字内(60字节)]"), boxLeft, 570, boxWidth);

    SlotCaption(fra, QStringLiteral("价格"), left, 900, labelWidth);
    QLineEdit* price = txtPrice.load(i);
    price->setParent(fra);
    placeTwips(price, boxLeft, 900, 1200, kSlotRow);
    price->installEventFilter(this);
    SlotCaption(fra, QStringLiteral("元"), boxLeft + 1260, 900, 300);
    SlotCaption(fra, QStringLiteral("点击图片时链接到"), boxLeft + 1680, 900, 1560);
    QComboBox* choice = cobPicURL.load(i);
    choice->setParent(fra);
    choice->addItems({QStringLiteral("淘宝购买链接"), QStringLiteral("拍拍购买链接"), QStringLiteral("有啊购买链接")});
    choice->setCurrentIndex(0);
    placeTwips(choice, boxLeft + 3240, 900, qMax(1500, boxWidth + 60 + kSlotClearWidth - 3240), kSlotRow);

    struct Row {
        const char* caption;
        ControlArray<QLineEdit>* box;
        ControlArray<QPushButton>* clear;
        void (SlotWindow::*handler)(int);
    };
    const Row rows[] = {
        {"淘宝购买链接", &txtTBURL, &cmdClearTBURL, &SlotWindow::cmdClearTBURL_Click},
        {"拍拍购买链接", &txtPPURL, &cmdClearPPURL, &SlotWindow::cmdClearPPURL_Click},
        {"有啊购买链接", &txtYAURL, &cmdClearYAURL, &SlotWindow::cmdClearYAURL_Click},
    };
    int y = 1320;
    for (const Row& r : rows) {
        SlotCaption(fra, QString::fromUtf8(r.caption), left, y, labelWidth);
        QLineEdit* box = r.box->load(i);
        box->setParent(fra);
        placeTwips(box, boxLeft, y, boxWidth, kSlotRow);
        QPushButton* clear = r.clear->load(i);
        clear->setParent(fra);
        clear->setText(kSlotClearText);
        placeTwips(clear, boxLeft + boxWidth + 60, y, kSlotClearWidth, kSlotRow);
        // The handler is copied into the lambda because `rows` is gone once this method returns,
        // long before a click.
        connect(clear, &QPushButton::clicked, this, [this, i, h = r.handler] { (this->*h)(i); });
        y += 400;
    }
}

void SlotWindow::buildHotTexts(QGroupBox* fra, int i, int left, int width)
{
    constexpr int labelWidth = 1320;
    const int boxLeft = left + labelWidth;
    const int boxWidth = width - labelWidth - 60 - kSlotClearWidth;

    SlotCaption(fra, QStringLiteral("链接网址"), left, 240, labelWidth);
    QLineEdit* url = txtURL.load(i);
    url->setParent(fra);
    placeTwips(url, boxLeft, 240, boxWidth, kSlotRow);
    QPushButton* clearUrl = cmdClearURL.load(i);
    clearUrl->setParent(fra);
    clearUrl->setText(kSlotClearText);
    placeTwips(clearUrl, boxLeft + boxWidth + 60, 240, kSlotClearWidth, kSlotRow);
    connect(clearUrl, &QPushButton::clicked, this, [this, i] { cmdClearURL_Click(i); });

    SlotCaption(fra, QStringLiteral("提示文字"), left, 640, labelWidth);
    QLineEdit* tip = txtTipText.load(i);
    tip->setParent(fra);
    placeTwips(tip, boxLeft, 640, boxWidth, kSlotRow);
    LimitTyping(tip, m_members.nameLimit);
    holdPastesToBytes(tip, m_members.nameLimit);
    connect(tip, &QLineEdit::textChanged, this, [this, i] { txtTipText_Change(i); });
    QPushButton* clearTip = cmdClearTip.load(i);
    clearTip->setParent(fra);
    clearTip->setText(kSlotClearText);
    placeTwips(clearTip, boxLeft + boxWidth + 60, 640, kSlotClearWidth, kSlotRow);
    connect(clearTip, &QPushButton::clicked, this, [this, i] { cmdClearTip_Click(i); });
    SlotCaption(fra, QStringLiteral("[限定在30个汉字内(60字节)]"), boxLeft, 1000, boxWidth);
}

// May run more than once, as reloadFromSite leads back here by default. Each page is written
// before its view is sent to it. While the flag is clear, limitBytes lets stored texts pass; a
// dialog that fills its slots again has to clear it first, or over-long texts are cut with a
// message.
void SlotWindow::Form_Load()
{
    for (int i = 0; i < m_members.slots; ++i) {
        WriteGoodsPreviewPage(storedPicture(i), previewPage(i), frameWidthText(), frameHeightText());
        webPic[i]->navigate(previewPage(i));
    }
    m_loaded = true;
    m_siteBase = ReadKeepingTyping(this, typedRows());
}

// The callbacks capture this window and must not be called after it is gone. `shown` is needed
// because a reload draws the stored pictures over a choice or deletion still pending.
TypedRows SlotWindow::typedRows()
{
    TypedRows rows;
    rows.load = [this] { reloadFromSite(); };
    rows.shown = [this] {
        // A picture chosen or deleted is shown as the member left it.
        for (int i = 0; i < m_members.slots; ++i) {
            // The pending file is tested before the flag, as both can be set: in the hot-attention
            // panel a choice after a deletion leaves the flag at "1". The goods kinds load no
            // labDelFlag, hence the null test.
            if (labUploadPath[i] && !labUploadPath[i]->text().isEmpty())
                showPreview(i, labUploadPath[i]->text());
            else if (labDelFlag[i] && labDelFlag[i]->text() == QLatin1String("1"))
                showPreview(i, QString());
        }
    };
    return rows;
}

// Depends only on the kind's prefix and the slot, so a new page overwrites the slot's last one:
// prefix P and slot 2 give temp/P2.html. Kinds with the same prefix would share their files.
QString SlotWindow::previewPage(int slot) const
{
    return Paths::resolve(UserDataPath, QStringLiteral("temp/") + QString::fromUtf8(m_members.scratchPrefix)
                                            + QString::number(slot) + QStringLiteral(".html"));
}

QString SlotWindow::cropOutput(int slot) const
{
    return Paths::resolve(UserDataPath, QStringLiteral("temp/") + QString::fromUtf8(m_members.scratchPrefix)
                                            + QString::number(slot) + QStringLiteral(".jpg"));
}

// The page keeps its address, so a refresh is enough to make the view read the rewritten file.
// Form_Load must have run first, as it is what opens the page in the view.
void SlotWindow::showPreview(int slot, const QString& picture)
{
    WriteGoodsPreviewPage(picture, previewPage(slot), frameWidthText(), frameHeightText());
    webPic[slot]->execCommand(QStringLiteral("Refresh"));
}

namespace {
// The rule is handed only the path and the byte count, so the kind goes in as a template argument:
// each kind gets its own function with its own limit.
template <SlotDialogKind kind>
QString sizeRule(const QString& path, qint64 bytes)
{
    return ChosenFileSizeRefusal(path.trimmed(), bytes, SlotMembersOf(kind).sizeLimitK);
}

const PictureRoad kHotAttentionRoad{"frm热点关注设置", "cmdSearchPic(0)", {.upload = true, .sizeRule = sizeRule<SlotDialogKind::HotAttention>, .sizeOnly = true}};
const PictureRoad kGoodsRoad{"frm商品设置", "cmdSearchPic(0)", {.upload = true, .sizeRule = sizeRule<SlotDialogKind::Goods>, .sizeOnly = true}};
const PictureRoad kRecommendedGoodsRoad{"frm推荐商品设置", "cmdSearchPic(0)", {.upload = true, .sizeRule = sizeRule<SlotDialogKind::RecommendedGoods>, .sizeOnly = true}};
const PictureRoad kBranchShopsRoad{"frm分店设置", "cmdSearchPic(0)", {.upload = true, .sizeRule = sizeRule<SlotDialogKind::BranchShops>, .sizeOnly = true}};

const PictureRoad& slotRoad(SlotDialogKind kind)
{
    switch (kind) {
    case SlotDialogKind::HotAttention: return kHotAttentionRoad;
    case SlotDialogKind::Goods: return kGoodsRoad;
    case SlotDialogKind::RecommendedGoods: return kRecommendedGoodsRoad;
    case SlotDialogKind::BranchShops: break;
    }
    return kBranchShopsRoad;
}
}  // namespace

// Nothing in the slot changes until a file was chosen, its path is not blank and imgSize took the
// picture; a return before that keeps the earlier picture pending.
void SlotWindow::cmdSearchPic_Click(int index)
{
    FileDialog::Request request(QString(), kSlotFilter);
    // Read whole before it takes the slot: a file that cannot be shown would
    // otherwise replace what is pending and fail only at the upload.
    const ChosenPicture chosen = ChoosePicture(slotRoad(m_members.kind), request);
    if (!chosen.chosen())
        return;
    const QString path = chosen.path.trimmed();
    if (path.isEmpty())
        return;
    if (!PutChosenPicture(imgSize, chosen))
        return;
    QLineEdit* box = txtPic[index];
    const ChosenFile rule = ClassifyChosenFile(path, QFileInfo(path).size(), m_members.sizeLimitK);
    box->setText(chosen.path);
    QString pendingPicture = box->text();
    if (m_members.kind == SlotDialogKind::BranchShops) {
        labPicSC[index]->clear();
        // A file chosen after a deletion is the new banner: with the flag
        // left at "1" the apply would empty the banner and drop the file.
        labDelFlag[index]->setText(QStringLiteral("0"));
    }
    if (rule == ChosenFile::CompareWithArea) {
        // imgSize measures in twips but the frame size is in pixels, so both sides are converted
        // before they are compared.
        const int w = Twips::toPixels(imgSize->Width());
        const int h = Twips::toPixels(imgSize->Height());
        const QString frameW = frameWidthText(), frameH = frameHeightText();
        // In a 160 x 160 frame a picture of 200 x 100 prompts, since 200 exceeds 160; one of
        // exactly 160 x 160 does not.
        if (SlotPictureNeedsPrompt(w, h, frameW, frameH)) {
            // CutPicArgs carries the request into the modal form and is read again once that has
            // closed, so nothing else may set it in between. After a cancel the pending picture is
            // empty, though txtPic still names the chosen file.
            CutPicArgs = SlotCutPicArgs(m_members, frameW, frameH, box->text(), cropOutput(index));
            Forms::showModal(QStringLiteral("frm图片尺寸设置"));
            pendingPicture = SlotPendingAfterPrompt(CutPicArgs, box->text());
        }
    } else {
        imgSize->setPicture({});
    }
    labUploadPath[index]->setText(pendingPicture);
    showPreview(index, pendingPicture);
    cmdOK->setEnabled(true);
}

// Only records the deletion in the slot: the flag goes to "1", and a file waiting for upload is
// dropped so that it does not compete with the deletion.
void SlotWindow::cmdDelPic_Click(int index)
{
    if (!SlotHasDeleteFlag(m_members.kind))
        return;
    if (m_members.kind == SlotDialogKind::HotAttention)
        txtPic[index]->clear();
    else
        labPicSC[index]->clear();
    labDelFlag[index]->setText(QStringLiteral("1"));
    labUploadPath[index]->clear();
    showPreview(index, QString());
    cmdOK->setEnabled(true);
}

// The clear handlers do not test for null, so each may be called only in a kind whose slots have
// that box.
void SlotWindow::cmdClearTBURL_Click(int index) { txtTBURL[index]->clear(); }
void SlotWindow::cmdClearPPURL_Click(int index) { txtPPURL[index]->clear(); }
void SlotWindow::cmdClearYAURL_Click(int index) { txtYAURL[index]->clear(); }
void SlotWindow::cmdClearTip_Click(int index) { txtTipText[index]->clear(); }
void SlotWindow::cmdClearURL_Click(int index) { txtURL[index]->clear(); }

// A limit of 0 means none, and a default TextBound is then handed back. The limit is captured by
// value because the lambda is used after this method has returned.
void SlotWindow::holdPastesToBytes(QLineEdit* box, int limit)
{
    // A paste is cut to the bytes before it goes in, and told once; the
    // box's own cut below is for what is typed.
    HoldPastesToBound(box, [limit] { return limit > 0 ? AnsiByteBound(limit) : TextBound{}; });
}

// With a limit of 60, 31 Chinese characters at two bytes each make 62 and the text is cut. Setting
// the cut text fires textChanged and leads back here; the text then fits, ByteLimitCut returns
// nothing and the recursion ends.
void SlotWindow::limitBytes(QLineEdit* box, int limit, const QString& message)
{
    if (!m_loaded || !box || limit <= 0)
        return;
    const std::optional<QString> cut = ByteLimitCut(box->text(), limit);
    if (!cut)
        return;
    MsgBox::info(message);
    box->setText(*cut);
}

void SlotWindow::txtName_Change(int index) { limitBytes(txtName[index], m_members.nameLimit, kNameTooLong); }

void SlotWindow::txtTipText_Change(int index) { limitBytes(txtTipText[index], m_members.nameLimit, kTipTooLong); }

void SlotWindow::txtTitle_Change() { limitBytes(txtTitle, m_members.titleLimit, kTitleTooLong); }

// Writes the box only when PriceText changed something: setText moves the cursor to the end and
// drops the undo history.
void SlotWindow::txtPrice_LostFocus(int index)
{
    QLineEdit* box = txtPrice[index];
    if (!box)
        return;
    const QString shown = PriceText(box->text());
    if (shown != box->text())
        box->setText(shown);
}

// Value is in twips like barMaximum, so it serves directly as the offset: at 800, one small step,
// the canvas stands at -800. vscSet is null in a fixed list, where the two scroll handlers must
// not be called.
void SlotWindow::vscSet_Change() { moveTwips(PicSetFra, 0, -vscSet->Value()); }

void SlotWindow::vscSet_Scroll() { moveTwips(PicSetFra, 0, -vscSet->Value()); }

// Gives the price boxes their lost-focus handler; in kinds without a price the index list is empty
// and nothing matches. The event goes on to the base class whether or not a box matched, so
// tidying a price does not swallow it.
bool SlotWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int i : txtPrice.indices())
            if (watched == txtPrice[i])
                txtPrice_LostFocus(i);
    }
    return Form::eventFilter(watched, event);
}
