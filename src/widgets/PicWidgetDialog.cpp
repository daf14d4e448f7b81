/*
 * Runs one dialog for three kinds of picture widget, a scrolled list of slots that each hold a
 * picture, a link and a tip; what differs between the kinds comes from MembersOf. Form_Load reads
 * DialogArgs into m_lists and fills the boxes from it. A newly chosen picture only leaves its
 * local path in the slot's hidden labUploadPath, and stays pending until OK or save uploads it and
 * puts its address into m_lists. OK then takes the box texts and writes the lists back to
 * DialogArgs, while save and open exchange the same lists with a settings file. The control arrays
 * and the lists share the slot's index, so an entry is emptied and not removed.
 */
#include "widgets/PicWidgetDialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/WheelScroll.h"
#include "platform/forms/WaitPanel.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/PictureSpace.h"
#include "store/TextHelpers.h"
#include "widgets/SlotListFit.h"
#include "widgets/WidgetSettingsFiles.h"

namespace {

// The window's plan, in twips.
constexpr int kMargin = 120;
constexpr int kViewportWidth = 10200;
constexpr int kScrollWidth = 255;
constexpr int kViewportTop = 1140;
constexpr int kFrameLeft = 60;
// What the scroll bar and a margin on both sides leave of the viewport: 10200 - 255 - 120 = 9825
// twips.
constexpr int kFrameWidth = kViewportWidth - kScrollWidth - 2 * kFrameLeft;
constexpr int kFirstFrameTop = 30;
constexpr int kFileColumnWidth = 1380;
constexpr int kClearWidth = 540;

const QString kFilter = QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png");
const QString kRemoveQuestion = QStringLiteral("您真的确定要在模板中移除这张图片吗？");
const QString kWaitText = QStringLiteral("正在处理数据，请您稍候...");

QLabel* textLabel(QWidget* parent, const QString& text, bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    return l;
}

// A tip box: what the member types or pastes may not make the text longer
// than the limit, while a longer tip handed in is shown whole and may shrink.
// (maxLength would cut the handed-in tip.) A paste that does not fit goes in
// as far as it fits, and the member is told.
class TipTextBox : public QLineEdit {
public:
    // The bound is worked out from the text at the time it is asked for, so a handed-in tip longer
    // than the limit sets its own length as the bound until it has been shortened.
    explicit TipTextBox(QWidget* parent) : QLineEdit(parent)
    {
        HoldPastesToBound(this, [this] {
            return TextBound{.limit = qMax<qsizetype>(PicWidgetDialog::kTipLimit, text().size())};
        });
    }

protected:
    // Keys, input methods, the context menu and drops can each change the text, so all four go
    // through held().
    void keyPressEvent(QKeyEvent* e) override { held([&] { QLineEdit::keyPressEvent(e); }); }
    void inputMethodEvent(QInputMethodEvent* e) override { held([&] { QLineEdit::inputMethodEvent(e); }); }
    void contextMenuEvent(QContextMenuEvent* e) override { held([&] { QLineEdit::contextMenuEvent(e); }); }
    void dropEvent(QDropEvent* e) override { held([&] { QLineEdit::dropEvent(e); }); }

private:
    // Lets the edit happen and takes it back if the text is over the limit and has also grown.
    // With a limit of 60, going from 60 to 61 characters is undone, while cutting a handed-in tip
    // from 75 to 74 stands although it is still too long.
    template <class F>
    void held(F&& edit)
    {
        const QString before = text();
        const int cursor = cursorPosition();
        edit();
        const QString after = text();
        if (after.size() > PicWidgetDialog::kTipLimit && after.size() > before.size()) {
            // setText puts the cursor at the end, so its old place is restored after it. The box's
            // textChanged fires again here, so its listeners end with the text that was kept.
            setText(before);
            setCursorPosition(cursor);
        }
    }
};

// The dialog's slots as the upload pass sees them.
class DialogSlots : public UploadSlots {
public:
    // Holds references to the dialog and its picture list, so it must not outlive them;
    // uploadPending makes it as a local for one pass.
    DialogSlots(PicWidgetDialog& d, QStringList& pictures, std::function<void(const QString&)> status)
        : m_d(d), m_pictures(pictures), m_status(std::move(status))
    {
    }
    int count() const override { return m_d.members().slots; }
    QString link(int i) const override { return m_d.txtURL[i]->text(); }
    void setLink(int i, const QString& text) override { m_d.txtURL[i]->setText(text); }
    QString tip(int i) const override { return m_d.txtTipText[i]->text(); }
    // The hidden label is the slot's pending state: a path while a picture waits for upload, empty
    // when nothing waits.
    QString pending(int i) const override { return m_d.labUploadPath[i]->text(); }
    void setPending(int i, const QString& path) override { m_d.labUploadPath[i]->setText(path); }
    void setPicture(int i, const QString& address) override
    {
        // Leaves at least i + 2 entries, one more than the slot needs: writing slot 2 into an
        // empty list gives four entries, the last one empty.
        while (m_pictures.size() <= i + 1)
            m_pictures.append(QString());
        m_pictures[i] = address;
    }
    void setStatus(const QString& text) override { m_status(text); }

private:
    PicWidgetDialog& m_d;
    QStringList& m_pictures;
    std::function<void(const QString&)> m_status;
};

}  // namespace

// The slot arrays start without a parent because the frames they belong in do not exist yet;
// buildSlot gives each control its parent. The tip array has its own factory, so that its boxes
// are TipTextBox and hold the length limit.
PicWidgetDialog::PicWidgetDialog(PicWidgetKind kind)
    : Form(QString::fromUtf8(MembersOf(kind).formName)),
      fraSetShop(QStringLiteral("fraSetShop"), nullptr),
      picPic(QStringLiteral("picPic"), nullptr),
      txtPic(QStringLiteral("txtPic"), nullptr),
      labUploadPath(QStringLiteral("labUploadPath"), nullptr),
      cmdSearchPic(QStringLiteral("cmdSearchPic"), nullptr),
      cmdDelPic(QStringLiteral("cmdDelPic"), nullptr),
      txtURL(QStringLiteral("txtURL"), nullptr),
      txtTipText(QStringLiteral("txtTipText"), nullptr, [](QWidget* parent) { return new TipTextBox(parent); }),
      cmdClearURL(QStringLiteral("cmdClearURL"), nullptr),
      cmdClearTip(QStringLiteral("cmdClearTip"), nullptr),
      labNote(QStringLiteral("labNote"), this),
      m_kind(kind),
      m_members(MembersOf(kind))
{
    buildWindow();
}

// Lays the window out from top to bottom: two notes, the viewport with the slots, the remaining
// notes, the buttons. The heights come from the kind's members, so the positions below the list
// are derived and not fixed.
void PicWidgetDialog::buildWindow()
{
    const PicWidgetMembers& m = m_members;
    setWindowTitle(QString::fromUtf8(m.caption));

    // Notes over the list: the operation note and the area note of Form_Load.
    QLabel* n0 = labNote.load(0);
    n0->setText(m.notes.value(0));
    n0->setWordWrap(true);
    placeTwips(n0, kMargin, 120, kViewportWidth, 480);
    // Left empty here; Form_Load writes the area note into it once the lists, and with them the
    // area's size, are known.
    QLabel* n1 = labNote.load(1);
    n1->setWordWrap(true);
    placeTwips(n1, kMargin, 600, kViewportWidth, 480);

    Picture1 = named(new QFrame(this), "Picture1");
    Picture1->setFrameShape(QFrame::NoFrame);
    placeTwips(Picture1, kMargin, kViewportTop, kViewportWidth, m.viewportHeight);

    // The panel that carries the slots is a child of Picture1, which clips it. Scrolling moves
    // this panel within the viewport and leaves the slots' own positions alone.
    PicSetFra = named(new QWidget(Picture1), "PicSetFra");
    placeTwips(PicSetFra, 0, 0, kViewportWidth - kScrollWidth, m.panelHeight);

    vscSet = new ScrollBar(Picture1, "vscSet");
    placeTwips(vscSet, kViewportWidth - kScrollWidth, 0, kScrollWidth, m.viewportHeight);
    vscSet->setMin(0);
    // The bar counts in twips, as its value is used directly as the distance the panel moves up.
    vscSet->setMax(m.scrollMax());
    vscSet->setSmallChange(m.smallChange);
    vscSet->setLargeChange(m.largeChange);
    connect(vscSet, &ScrollBar::Change, this, &PicWidgetDialog::vscSet_Change);
    connect(vscSet, &ScrollBar::Scroll, this, &PicWidgetDialog::vscSet_Scroll);
    // The wheel anywhere over the slots scrolls the list, as over its bar.
    new WheelScroll(Picture1, vscSet);

    for (int i = 0; i < m.slots; ++i)
        buildSlot(i);

    const int below = kViewportTop + m.viewportHeight + kMargin;
    // Starts at 1 because the first note stands above the list, and loads label k + 1 because
    // labels 0 and 1 are taken.
    for (int k = 1; k < m.notes.size(); ++k) {
        QLabel* l = labNote.load(k + 1);
        l->setText(m.notes.at(k));
        placeTwips(l, kMargin, below + (k - 1) * 270, kViewportWidth, 270);
    }
    // Room for two note rows of 270 twips and a gap of 120; a kind with more notes below the list
    // needs a larger distance.
    const int buttonsTop = below + 660;

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确定应用到模板中"), this), "cmdOK");
    // Placed back from the viewport's right edge at 10320: this button runs from 6360 to 8880 and
    // the exit button, after a gap of 120, from 9000 to 10320.
    placeTwips(cmdOK, kMargin + kViewportWidth - 1320 - 120 - 2520, buttonsTop, 2520, 450);
    connect(cmdOK, &QPushButton::clicked, this, &PicWidgetDialog::cmdOK_Click);
    cmdExit = new QPushButton(QString::fromUtf8(m.exitCaption), this);
    cmdExit->setObjectName(QString::fromUtf8(m.exitName));
    placeTwips(cmdExit, kMargin + kViewportWidth - 1320, buttonsTop, 1320, 450);
    connect(cmdExit, &QPushButton::clicked, this, &PicWidgetDialog::cmdExit_Click);

    // Only some kinds have these two buttons, and their handlers test the same flag before they do
    // anything.
    if (m.hasFileButtons) {
        cmdSave = named(new QPushButton(QStringLiteral("&S.保存"), this), "cmdSave");
        placeTwips(cmdSave, kMargin, buttonsTop, 1200, 450);
        connect(cmdSave, &QPushButton::clicked, this, &PicWidgetDialog::cmdSave_Click);
        cmdOpen = named(new QPushButton(QStringLiteral("&O.打开"), this), "cmdOpen");
        placeTwips(cmdOpen, kMargin + 1320, buttonsTop, 1200, 450);
        connect(cmdOpen, &QPushButton::clicked, this, &PicWidgetDialog::cmdOpen_Click);
    }

    // A hidden measuring control. Unstretched, it takes the picture's own size, which
    // cmdSearchPic_Click reads to compare with the area.
    imgSize = new ImageControl(this, "imgSize");
    imgSize->setStretch(false);
    imgSize->hide();

    picNetToService = new WaitPanel(this, "picNetToService", kWaitText);
    // The status label is the wait panel's own label under a second name, not a separate control.
    labStatus = picNetToService->label();
    labStatus->setObjectName(QStringLiteral("labStatus"));
    resizeTwips(picNetToService, 4500, 900);
    moveTwips(picNetToService, kMargin + (kViewportWidth - 4500) / 2, kViewportTop + 2400);
    picNetToService->hide();

    setClientSizeTwips(kViewportWidth + 2 * kMargin, buttonsTop + 450 + kMargin);
}

// Builds one slot in three columns: the preview box, the texts and the file buttons. `y` runs down
// the text column, so a row added there moves those after it, and the kind's frameHeight must have
// room for them.
void PicWidgetDialog::buildSlot(int i)
{
    const PicWidgetMembers& m = m_members;
    const bool shop = m_kind == PicWidgetKind::ShopPictures;
    const int boxTwips = Twips::fromPixels(m.box);

    QGroupBox* fra = fraSetShop.load(i);
    fra->setParent(PicSetFra);
    fra->setTitle(QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 张图片"));
    // Slot i starts at 30 + i * pitch. slotTextsAcceptable turns this around to scroll to a slot,
    // so the two must change together.
    placeTwips(fra, kFrameLeft, kFirstFrameTop + i * m.pitch, kFrameWidth, m.frameHeight);

    placeTwips(textLabel(fra, QStringLiteral("图片")), 120, 240, 360, 240);
    QFrame* box = picPic.load(i);
    box->setParent(fra);
    box->setStyleSheet(QStringLiteral("background: white;"));
    placeTwips(box, 480, 240, boxTwips, boxTwips);

    WebView* web = WebView::create(box, ControlArray<WebView>::elementName(QStringLiteral("webPic"), i));
    // Appended and not loaded by index, so the slots have to be built in ascending order for
    // webPic[i] to belong to slot i.
    webPic.append(web);
    web->setSilent(true);
    // The previews are local pages of pictures kept on the service.
    web->setLocalPageMayLoadRemote(true);
    // A page shown in the small preview may not open a window of its own.
    web->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
    // The view's frame lies outside the box: the page starts at the box's corner.
    placeTwips(web, -30, -30, boxTwips + 60, boxTwips + 60);

    const int fileLeft = kFrameWidth - 120 - kFileColumnWidth;
    const int textLeft = 480 + boxTwips + 240;
    // What is left between the preview and the file column after the clear button and the gaps.
    // With a box 1500 twips wide the column starts at 2220, the file column at 8325, and the text
    // gets 5265.
    const int textWidth = fileLeft - 240 - kClearWidth - 60 - textLeft;
    int y = 200;
    placeTwips(textLabel(fra, QStringLiteral("点击此图片后链接到的网址：")), textLeft, y, textWidth, 240);
    y += 240;
    QLineEdit* url = txtURL.load(i);
    url->setParent(fra);
    placeTwips(url, textLeft, y, textWidth, 300);
    QPushButton* clearUrl = cmdClearURL.load(i);
    clearUrl->setParent(fra);
    clearUrl->setText(QStringLiteral("清 空"));
    placeTwips(clearUrl, textLeft + textWidth + 60, y, kClearWidth, 300);
    y += 320;
    // These rows take 920 twips more in the shop kind, which pushes the tip box down by as much.
    if (shop) {
        auto* note = textLabel(fra,
                               QStringLiteral("注：1、淘宝限制链接到淘宝之外的网址，因此请设置成淘宝网内的网址(如宝贝的链接)"
                                              "[拍拍、有啊等同理]。"),
                               true);
        QFont small = note->font();
        small.setPixelSize(11);
        note->setFont(small);
        placeTwips(note, textLeft, y, textWidth + kClearWidth + 60, 420);
        y += 420;
        placeTwips(textLabel(fra, QStringLiteral("2、链接网址请以“http://”开头。")), textLeft, y, textWidth, 240);
        y += 240;
        placeTwips(textLabel(fra, QStringLiteral("[可空，请根据需求设置]")), textLeft, y, textWidth, 240);
        y += 260;
    }
    placeTwips(textLabel(fra, QString::fromUtf8(m.tipCaption)), textLeft, y, textWidth, 240);
    y += 240;
    QLineEdit* tip = txtTipText.load(i);
    tip->setParent(fra);
    placeTwips(tip, textLeft, y, textWidth, 300);
    QPushButton* clearTip = cmdClearTip.load(i);
    clearTip->setParent(fra);
    clearTip->setText(QStringLiteral("清 空"));
    placeTwips(clearTip, textLeft + textWidth + 60, y, kClearWidth, 300);
    y += 320;
    placeTwips(textLabel(fra, QStringLiteral("[可空，请根据需求设置（限定在60个字符内）]")), textLeft, y,
               textWidth + kClearWidth + 60, 240);

    QLineEdit* path = txtPic.load(i);
    path->setParent(fra);
    path->setReadOnly(true);
    placeTwips(path, fileLeft, 440, kFileColumnWidth, 300);
    QPushButton* search = cmdSearchPic.load(i);
    search->setParent(fra);
    search->setText(QStringLiteral("浏览"));
    placeTwips(search, fileLeft, 800, 720, 360);
    QPushButton* del = cmdDelPic.load(i);
    del->setParent(fra);
    del->setText(QStringLiteral("不显示此图片"));
    placeTwips(del, fileLeft, 1200, kFileColumnWidth, 360);
    QLabel* pending = labUploadPath.load(i);
    pending->setParent(fra);
    pending->hide();

    // textChanged also fires when code sets the text, so filling the boxes in Form_Load or from a
    // file runs the same handlers as typing. The index is captured by value, as each slot needs
    // its own.
    connect(url, &QLineEdit::textChanged, this, [this, i] { txtURL_Change(i); });
    connect(tip, &QLineEdit::textChanged, this, [this, i] { txtTipText_Change(i); });
    url->installEventFilter(this);
    tip->installEventFilter(this);
    connect(clearUrl, &QPushButton::clicked, this, [this, i] { cmdClearURL_Click(i); });
    connect(clearTip, &QPushButton::clicked, this, [this, i] { cmdClearTip_Click(i); });
    connect(search, &QPushButton::clicked, this, [this, i] { cmdSearchPic_Click(i); });
    connect(del, &QPushButton::clicked, this, [this, i] { cmdDelPic_Click(i); });
}

void PicWidgetDialog::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    m_lists = ReadWidgetLists(m_kind, DialogArgs);
    labNote[1]->setText(AreaNote(AreaWidthText(m_kind, m_lists), AreaHeightText(m_kind, m_lists)));
    for (int i = 0; i < m_members.slots; ++i) {
        webPic[i]->navigate(previewPage(i));
        // value(i) gives an empty text where the list is shorter than the number of slots, so
        // short lists need no padding here.
        txtURL[i]->setText(m_lists.links.value(i));
        txtTipText[i]->setText(m_lists.tips.value(i));
    }
    // Done here and not in buildWindow, since a small screen may have maximized the window in
    // between.
    if (m_members.centresWaitPanel)
        moveTwips(picNetToService, (widthTwips(this) - widthTwips(picNetToService)) / 2,
                  (heightTwips(this) - heightTwips(picNetToService)) / 2);
}

void PicWidgetDialog::fitToRoom(QSize room)
{
    FitSlotList(*this, Picture1, vscSet, room, Twips::toPixels(m_members.pitch));
}

// One fixed page per slot. Each view is sent to it once, in Form_Load, and later changes rewrite
// the file and refresh the view, so the name must stay the same for a slot.
QString PicWidgetDialog::previewPage(int slot)
{
    return Paths::resolve(UserDataPath, QStringLiteral("temp/picview") + QString::number(slot) + QStringLiteral(".html"));
}

// Where the size window is asked to put the cut picture of this slot; a second cut for the slot
// gets the same path.
QString PicWidgetDialog::cropOutput(int slot)
{
    return Paths::resolve(UserDataPath, QStringLiteral("temp/picview") + QString::number(slot) + QStringLiteral(".jpg"));
}

void PicWidgetDialog::vscSet_Change() { moveTwips(PicSetFra, 0, -vscSet->Value()); }

void PicWidgetDialog::vscSet_Scroll() { moveTwips(PicSetFra, 0, -vscSet->Value()); }

// In the kinds that mirror, m_lists follows each change of the box. The others take the texts only
// in takeBoxTexts, before the lists are written or saved.
void PicWidgetDialog::txtURL_Change(int index)
{
    if (!m_members.mirrorsTexts || !txtURL[index])
        return;
    while (m_lists.links.size() <= index + 1)
        m_lists.links.append(QString());
    m_lists.links[index] = txtURL[index]->text().trimmed();
}

void PicWidgetDialog::txtTipText_Change(int index)
{
    if (!m_members.mirrorsTexts || !txtTipText[index])
        return;
    while (m_lists.tips.size() <= index + 1)
        m_lists.tips.append(QString());
    m_lists.tips[index] = txtTipText[index]->text().trimmed();
}

// Entering a link or tip box copies its present text into the lists, as a change would. The event
// is then passed on, so the box still gets its focus.
bool PicWidgetDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < m_members.slots; ++i) {
            if (watched == txtURL[i])
                txtURL_Change(i);
            else if (watched == txtTipText[i])
                txtTipText_Change(i);
        }
    }
    return Form::eventFilter(watched, event);
}

void PicWidgetDialog::cmdClearURL_Click(int index) { txtURL[index]->clear(); }

void PicWidgetDialog::cmdClearTip_Click(int index) { txtTipText[index]->clear(); }

void PicWidgetDialog::cmdDelPic_Click(int index)
{
    if (MsgBox::show(kRemoveQuestion, MsgBox::Icon::Question, MsgBox::kTitle, MsgBox::Buttons::YesNo) !=
        MsgBox::Result::Yes)
        return;
    // Emptied in place so that the pictures after it keep their slots; a list too short to have
    // this entry has nothing to empty.
    if (index < m_lists.pictures.size())
        m_lists.pictures[index].clear();
    // Drops a picture that was still waiting, or the next upload would bring it back. The slot's
    // link and tip are left as they are.
    labUploadPath[index]->clear();
    txtPic[index]->clear();
    const QString box = QString::number(m_members.box);
    CreatePicViewHtml(QString(), box, box, QString(), QString(), QString(), previewPage(index));
    webPic[index]->execCommand(QStringLiteral("Refresh"));
}

namespace {
QString sizeRule(const QString& path, qint64 bytes) { return ChosenFileSizeRefusal(path.trimmed(), bytes); }
// The three roads differ only in the window's name. The lookup goes by kind and not by slot, so
// all slots of a dialog share one road.
const PictureRoad kShopPicturesRoad{"frm网店图片设置", "cmdSearchPic(0)", {.upload = true, .sizeRule = sizeRule, .sizeOnly = true}};
const PictureRoad kMarqueeRoad{"frm走马灯图片设置", "cmdSearchPic(0)", {.upload = true, .sizeRule = sizeRule, .sizeOnly = true}};
const PictureRoad kHotRoad{"frmHot图片设置", "cmdSearchPic(0)", {.upload = true, .sizeRule = sizeRule, .sizeOnly = true}};

const PictureRoad& pictureRoad(PicWidgetKind kind)
{
    switch (kind) {
    case PicWidgetKind::ShopPictures: return kShopPicturesRoad;
    case PicWidgetKind::Marquee: return kMarqueeRoad;
    case PicWidgetKind::Hot: break;
    }
    return kHotRoad;
}
}  // namespace

void PicWidgetDialog::cmdSearchPic_Click(int index)
{
    FileDialog::Request request(QString(), kFilter);
    // Read whole before it takes the slot, so a file that cannot be shown
    // leaves the slot as it was, its path box included.
    const ChosenPicture chosen = ChoosePicture(pictureRoad(m_members.kind), request);
    // Cancelling, or a file that was not accepted, ends here with the slot unchanged.
    if (!chosen.chosen())
        return;
    const QString path = chosen.path.trimmed();
    if (path.isEmpty())
        return;
    // The kind of file decides the way on: CompareWithArea has its picture measured and perhaps
    // cut, anything else goes to the upload as it is.
    const ChosenFile rule = ClassifyChosenFile(path, QFileInfo(path).size());
    if (rule == ChosenFile::CompareWithArea && !PutChosenPicture(imgSize, chosen))
        return;
    txtPic[index]->setText(chosen.path);
    if (rule == ChosenFile::CompareWithArea) {
        // The whole file is made pending first; the size window below may replace it by the cut
        // one or withdraw it.
        labUploadPath[index]->setText(txtPic[index]->text());
        const int w = Twips::toPixels(imgSize->Width());
        const int h = Twips::toPixels(imgSize->Height());
        const QString areaW = AreaWidthText(m_kind, m_lists), areaH = AreaHeightText(m_kind, m_lists);
        const std::optional<int> W = AreaNumber(areaW), H = AreaNumber(areaH);
        // Without a width and height in numbers there is nothing to compare with: the whole file
        // stays pending and the preview is not redrawn.
        if (!W || !H)
            return;
        if (LargerThanArea(w, h, *W, *H)) {
            // CutPicArgs carries the request to the size window and its answer back, so it must be
            // filled before the window is shown and read before anything else fills it.
            CutPicArgs = MakeCutPicArgs(QString::fromUtf8(m_members.cutCaller), areaW, areaH,
                                        txtPic[index]->text(), cropOutput(index));
            Forms::showModal(QStringLiteral("frm图片尺寸设置"));
            // Entry 1 holding "1" means a cut was made, and entry 5 names the file to upload.
            // Otherwise the scale-to-fill choice in entry 6 keeps the whole file pending, and any
            // other answer withdraws it.
            if (CutPicArgs.value(1) == QLatin1String("1"))
                labUploadPath[index]->setText(CutPicArgs.value(5));
            else if (CutPicArgs.value(6) != kScaleToFillChoice)
                labUploadPath[index]->clear();
        }
    } else {
        labUploadPath[index]->setText(txtPic[index]->text());
    }
    // A withdrawn picture leaves the label empty, and the preview then keeps showing what it
    // showed before.
    if (!labUploadPath[index]->text().isEmpty())
        showPendingPreview(index);
}

// Fits the area's size into the preview box and writes the slot's page with the local file. The
// page must be on disk before the refresh, since the view only reads it again.
void PicWidgetDialog::showPendingPreview(int slot)
{
    const std::optional<PreviewSize> size =
        FitPreview(AreaWidthText(m_kind, m_lists), AreaHeightText(m_kind, m_lists), m_members.box);
    if (!size)
        return;
    const QString box = QString::number(m_members.box);
    CreatePicViewHtml(labUploadPath[slot]->text(), box, box, size->width, size->height, kSlotBackground,
                      previewPage(slot));
    webPic[slot]->execCommand(QStringLiteral("Refresh"));
}

// Checks slot by slot, the link before the tip, and stops at the first forbidden mark, so the
// member is told of one place at a time and finds the cursor there.
bool PicWidgetDialog::slotTextsAcceptable()
{
    for (int i = 0; i < m_members.slots; ++i) {
        for (bool isTip : {false, true}) {
            const QString mark = ForbiddenMark((isTip ? txtTipText[i] : txtURL[i])->text());
            if (mark.isEmpty())
                continue;
            MsgBox::info(ForbiddenTextMessage(i, isTip, mark));
            QLineEdit* box = isTip ? txtTipText[i] : txtURL[i];
            // Undoes the placement of buildSlot: with a pitch of 2400, slot 2 stands at 4830 and
            // the bar is set to 4800. The cap at Max matters for the last slots, which cannot be
            // scrolled to the top.
            vscSet->setValue(qMin(vscSet->Max(), fraSetShop[i]->y() * Twips::kPerPixel - kFirstFrameTop));
            box->setFocus();
            return false;
        }
    }
    return true;
}

void PicWidgetDialog::setWaitShown(bool on)
{
    if (on)
        picNetToService->ShowNow();
    else
        picNetToService->HideNow();
}

// Also shows the panel, so a status set after setWaitShown(false) would bring it back; hiding has
// to come last.
void PicWidgetDialog::setStatus(const QString& text)
{
    picNetToService->setText(text);
    picNetToService->ShowNow();
}

// Passes m_lists.pictures by reference, so the uploaded addresses land in the lists directly. The
// returned text names what failed, and the callers take an empty one as success.
QString PicWidgetDialog::uploadPending()
{
    DialogSlots slots(*this, m_lists.pictures, [this](const QString& text) { setStatus(text); });
    return UploadPendingPictures(slots);
}

// The order matters: texts are checked before any upload is spent on them, and the boxes are read
// after the upload, which may have changed the links through setLink. Only then are the lists
// complete enough to write back.
void PicWidgetDialog::cmdOK_Click()
{
    if (!slotTextsAcceptable())
        return;
    setWaitShown(true);
    setStatus(kWaitText);
    const QString failures = uploadPending();
    takeBoxTexts();
    const bool changed = WriteBackLists(m_kind, m_lists, DialogArgs);
    setWaitShown(false);
    // Set only for a real change, so the window that opened this one can tell whether there is
    // anything to take over.
    if (changed)
        DialogResult = 1;
    // By now the lists have been written back with whatever did upload. The window stays open so
    // that the member can deal with the pictures that did not.
    if (!failures.isEmpty()) {
        MsgBox::show(failures, MsgBox::Icon::Information, QString());
        return;
    }
    Unload();
}

// Reads all boxes whatever the kind, so the kinds that do not mirror their texts get them into the
// lists here.
void PicWidgetDialog::takeBoxTexts()
{
    for (int i = 0; i < m_members.slots; ++i) {
        while (m_lists.links.size() <= i + 1)
            m_lists.links.append(QString());
        while (m_lists.tips.size() <= i + 1)
            m_lists.tips.append(QString());
        m_lists.links[i] = txtURL[i]->text().trimmed();
        m_lists.tips[i] = txtTipText[i]->text().trimmed();
    }
}

// The fields in the order cmdOpen_Click reads them back: attributes, geometry, pictures, links,
// tips. Hot has no attributes, so it gives four fields and the other kinds five.
QStringList PicWidgetDialog::blockFields() const
{
    QStringList fields;
    if (m_kind != PicWidgetKind::Hot)
        fields << JoinList(m_lists.attributes, kValueSeparator);
    fields << JoinList(m_lists.geometry, kValueSeparator) << JoinList(m_lists.pictures, kEntrySeparator)
           << JoinList(m_lists.links, kEntrySeparator) << JoinList(m_lists.tips, kEntrySeparator);
    return fields;
}

void PicWidgetDialog::cmdSave_Click()
{
    if (!m_members.hasFileButtons || !slotTextsAcceptable())
        return;
    bool pending = false;
    // One waiting picture is enough to need the upload, because the file stores the lists and not
    // the local paths in the labels.
    for (int i = 0; i < m_members.slots; ++i)
        pending = pending || !labUploadPath[i]->text().isEmpty();
    if (pending) {
        if (MsgBox::show(QStringLiteral("必须把新选择的图片文件上传到网络图片空间中才能完成保存操作，是否要继续？"),
                         MsgBox::Icon::Question, MsgBox::kTitle, MsgBox::Buttons::YesNo) != MsgBox::Result::Yes)
            return;
        setWaitShown(true);
        setStatus(kWaitText);
        const QString failures = uploadPending();
        // Hidden before the message, so the panel does not stand behind it. After the member has
        // read of the failures, the save goes on with the lists as they are.
        setWaitShown(false);
        if (!failures.isEmpty())
            MsgBox::show(failures, MsgBox::Icon::Information, QString());
    }
    takeBoxTexts();
    SaveSettingsWithBox(settingsKind(), blockFields());
}

void PicWidgetDialog::cmdOpen_Click()
{
    if (!m_members.hasFileButtons)
        return;
    const QString path = ChooseSettingsFile(settingsKind());
    if (path.isEmpty())
        return;
    const std::optional<QStringList> fields = ReadSettingsFile(settingsKind(), path);
    // An unreadable file ends here, before the lists, the boxes or the preview pages have been
    // touched.
    if (!fields) {
        MsgBox::info(kCannotOpenFile);
        return;
    }
    // The whole block is replaced: what the member chose earlier is no
    // longer waiting, or it would replace the file's picture unseen.
    const int first = m_kind == PicWidgetKind::Hot ? 0 : 1;
    // Filled aside, so the dialog keeps its present lists until the new ones are complete.
    PicWidgetLists opened;
    if (m_kind != PicWidgetKind::Hot)
        opened.attributes = SplitText(fields->at(0), kValueSeparator);
    // `first` skips the attributes field: geometry is field 0 for Hot and field 1 for the others,
    // and the tips are field 3 or 4. at() needs the index to exist, so ReadSettingsFile has to
    // return that many fields.
    opened.geometry = SplitText(fields->at(first), kValueSeparator);
    opened.pictures = SplitText(fields->at(first + 1), kEntrySeparator);
    opened.links = SplitText(fields->at(first + 2), kEntrySeparator);
    opened.tips = SplitText(fields->at(first + 3), kEntrySeparator);

    // The fit is worked out from the opened file's geometry, not from the dialog's. If there is
    // none, the pages are written with empty picture sizes.
    const std::optional<PreviewSize> fit =
        FitPreview(AreaWidthText(m_kind, opened), AreaHeightText(m_kind, opened), m_members.box);
    const QString box = QString::number(m_members.box);
    for (int i = 0; i < m_members.slots; ++i)
        CreatePicViewHtml(opened.pictures.value(i), box, box, fit ? fit->width : QString(),
                          fit ? fit->height : QString(), kSlotBackground, previewPage(i));
    // Taken over before the boxes are filled, since setText runs the change handlers and these
    // write into m_lists in the kinds that mirror.
    m_lists = opened;
    for (int i = 0; i < m_members.slots; ++i) {
        labUploadPath[i]->clear();
        txtPic[i]->clear();
        webPic[i]->execCommand(QStringLiteral("Refresh"));
        txtURL[i]->setText(m_lists.links.value(i));
        txtTipText[i]->setText(m_lists.tips.value(i));
    }
}

// Hot has its own sort of settings file, without the attributes field; the other kinds use
// Marquee's. Saving and opening both ask here, so a file is read back by the layout it was written
// in.
SettingsFileKind PicWidgetDialog::settingsKind() const
{
    return m_kind == PicWidgetKind::Hot ? SettingsFileKind::Hot : SettingsFileKind::Marquee;
}
