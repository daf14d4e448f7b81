/*
 * Runs the dialog that edits one area of the site. DialogParams is the working record shared with
 * the other windows: Form_Load fills the controls from it, the handlers change the controls,
 * DialogParams and StyleFields, and writePreview builds the preview page from all three before
 * reloading the view. While IsLoaded is false, code is filling the controls and most handlers skip
 * the rebuild. Margins and foreground sizes are judged and compared by m_margins and m_sizes,
 * other edits only raise m_edited, and together these decide whether Apply and Reset are enabled.
 * cmdOK_Click gathers the controls back into DialogParams and opens the update window; after that,
 * only a committed run makes the edits count as applied.
 */
#include "areadesigner/frm图片设置.h"

#include "store/TextLayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaPictures.h"
#include "areadesigner/AreaSiteMoves.h"
#include "areadesigner/AreaTextLayer.h"
#include "areadesigner/AreaTextFit.h"
#include "areadesigner/AreaUpdateRun.h"
#include "areadesigner/AreaPreviewPage.h"
#include "platform/core/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/system/Fonts.h"
#include "platform/web/WebView.h"
#include "site/AreaPages.h"
#include "site/DesignerPages.h"
#include "site/HomePage.h"
#include "site/KeptTyping.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"
#include "tutorial/TeachPanel.h"

namespace {

// Both strings are keys for finding or closing another window by name, so they must match those
// windows' form names exactly.
const QString kDesignerBuilder = QStringLiteral("frm网店官网");
const QString kDesignerMaterials = QStringLiteral("frm素材");

// A list index as a box may take it: one outside the list leaves the box as
// it was.
void selectIndex(QComboBox* box, std::optional<int> i)
{
    if (i && *i >= 0 && *i < box->count())
        box->setCurrentIndex(*i);
}

}  // namespace

frm图片设置::frm图片设置() : Form(QStringLiteral("frm图片设置")), AreaDesignerControls(this)
{
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    wireControls();
}

QString frm图片设置::previewPagePath() { return SitePagePath(QStringLiteral("setpic")); }

// Text that is not a whole number gives 0, because toInt returns 0 on failure.
int frm图片设置::area() const { return TrimBlanks(DialogParams.value(0)).toInt(); }

// Reads the category from a combo box on another window. When that box is not found the result is
// an empty string, which the preview and the uploads then receive.
QString frm图片设置::goodsCategory() const
{
    const auto* box = Forms::find<QComboBox>(kDesignerBuilder, QStringLiteral("cobGoodsType"));
    return box ? box->currentText() : QString();
}

void frm图片设置::wireControls()
{
    // Everything below connects or reads the control pointers, so the controls must be built
    // first.
    buildControls(this);
    m_pictures = AreaPictureChooser(imgSize);
    paintSwatch(labFontColor, fontColor);
    paintSwatch(labFontBackColor, fontBackColor);

    // Handlers. The signals fire for changes made by code as well; IsLoaded
    // keeps the opening from rebuilding the preview.
    using Handler = void (frm图片设置::*)();
    // The lambda drops whatever arguments the signal carries, so handlers without parameters can
    // serve text, index and toggle signals alike. Passing this as context ends the connection with
    // the window.
    const auto on = [this](auto* sender, auto signal, Handler handler) {
        connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    using F = frm图片设置;
    connect(txtTxt, &QPlainTextEdit::textChanged, this, [this] { txtTxt_Change(); });
    for (const auto& [box, handler] : {std::pair<QLineEdit*, Handler>{txtBJS, &F::txtBJS_Change},
                                       {txtBJX, &F::txtBJX_Change}, {txtBJZ, &F::txtBJZ_Change},
                                       {txtBJY, &F::txtBJY_Change}, {txtTxtLink, &F::txtTxtLink_Change},
                                       {txtQJLink, &F::txtQJLink_Change}, {txtQJW, &F::txtQJW_Change},
                                       {txtQJH, &F::txtQJH_Change}})
        on(box, &QLineEdit::textChanged, handler);
    for (QLineEdit* path : {txtBJ, txtQJ})
        connect(path, &QLineEdit::textChanged, this, [path] { path->setToolTip(path->text()); });
    // Both signals of a bar lead to one handler. It sets the position from the bar's value instead
    // of adding to it, so a second call for the same value changes nothing.
    for (ScrollBar* bar : {vscPic, hscPic})
        for (auto signal : {&ScrollBar::Change, &ScrollBar::Scroll})
            on(bar, signal, bar == vscPic ? &F::vscPic_Change : &F::hscPic_Change);
    for (const auto& [list, handler] :
         {std::pair<QComboBox*, Handler>{cobFont, &F::cobFont_Click}, {cobFontType, &F::cobFontType_Click},
          {cobSpeed, &F::cobSpeed_Click}, {cobTxtCZ, &F::cobTxtCZ_Click}, {cobTxtSP, &F::cobTxtSP_Click},
          {cobTX1, &F::cobTX1_Click}, {cobTC, &F::cobTC_Click}, {cobTX2, &F::cobTX2_Click},
          {cobQJSP, &F::cobQJSP_Click}, {cobQJCZ, &F::cobQJCZ_Click}})
        on(list, &QComboBox::currentIndexChanged, handler);
    // Only a size the lettering can use stays in the box; one left short of
    // it goes back to the last one when the member leaves the box. Each size
    // the box shows, picked or typed, rebuilds the preview.
    on(HoldNumberBox(cobFontSize, LetteringSizeRule()), &HeldNumber::changed, &F::cobFontSize_Click);
    for (const auto& [check, handler] :
         {std::pair<QCheckBox*, Handler>{cheUnderline, &F::cheUnderline_Click},
          {cheStrikethru, &F::cheStrikethru_Click}, {cheBackStyle, &F::cheBackStyle_Click},
          {chkShowViewLine, &F::chkShowViewLine_Click}, {cheFlash, &F::cheFlash_Click}})
        on(check, &QCheckBox::toggled, handler);
    // 13 is the code of the Enter key. Enter moves the focus from width to height and from there
    // to cobQJSP.
    connect(txtQJW, &QLineEdit::returnPressed, this, [this] { txtQJW_KeyDown(13); });
    connect(txtQJH, &QLineEdit::returnPressed, this, [this] { txtQJH_KeyDown(13); });
    // Lets eventFilter see these six boxes lose the focus, which is when unfinished entries are
    // judged and a changed size reaches the preview.
    for (QLineEdit* box : {txtQJW, txtQJH, txtBJS, txtBJX, txtBJZ, txtBJY})
        box->installEventFilter(this);
    for (const auto side : {AreaSizeEntry::Width, AreaSizeEntry::Height})
        HoldNumberPastes(
            side == AreaSizeEntry::Width ? txtQJW : txtQJH,
            [side](const QString& whole) { return AreaSizeEntry::pasteRefusal(side, whole); }, MsgBox::Icon::Critical);
    for (int i = 0; i < 4; ++i)
        HoldNumberPastes(marginBox(i), &AreaMarginEntry::pasteRefusal);
    // The window judges the sizes and margins itself; apply takes them as
    // the boxes show them, a box left short of one being left first.
    for (int i = 0; i < 4; ++i)
        HoldJudgedNumber(
            marginBox(i), {0, double(kLargestMargin), 0, kAreaMarginNotNumber},
            [](const QString& t) { return AreaMarginPixels(t).has_value(); }, [this, i] { marginLeft(i); });
    for (const auto& [button, handler] :
         {std::pair<QPushButton*, Handler>{cmdSearchBJ, &F::cmdSearchBJ_Click}, {cmdSearchQJ, &F::cmdSearchQJ_Click},
          {CmdBJSC, &F::CmdBJSC_Click}, {cmdQJSC, &F::cmdQJSC_Click}, {cmdBJXZ, &F::cmdBJXZ_Click},
          {cmdQJXZ, &F::cmdQJXZ_Click}, {cmdDelBJ, &F::cmdDelBJ_Click}, {cmdDelQJ, &F::cmdDelQJ_Click},
          {cmdSetFontColor, &F::cmdSetFontColor_Click}, {cmdSetBackColor, &F::cmdSetBackColor_Click},
          {cmdDelTxt, &F::cmdDelTxt_Click}, {cmdOpenTeach, &F::cmdOpenTeach_Click},
          {cmdCloseTeach, &F::cmdCloseTeach_Click}, {picOpeMsg->cmdClosOpeMsg(), &F::cmdClosOpeMsg_Click},
          {cmdOK, &F::cmdOK_Click}, {cmdReSet, &F::cmdReSet_Click}, {cmdQuit, &F::cmdQuit_Click}})
        on(button, &QPushButton::clicked, handler);
    for (int i = 0; i < 4; ++i)
        connect(cmdUploadAreaPic[i], &QPushButton::clicked, this, [this, i] { cmdUploadAreaPic_Click(i); });
    if (picOpeMsg->imgCloseOpe())
        on(picOpeMsg->imgCloseOpe(), &ClickLabel::clicked, &F::cmdClosOpeMsg_Click);
    on(labANQ, &ClickLabel::clicked, &F::labANQ_Click);
}


// Fills the window in a fixed order: exchange list first, then fonts, foreground, text and style,
// then the size limits. IsLoaded stays false until the controls are filled, and the edit state is
// settled only after that.
void frm图片设置::Form_Load()
{
    IsLoaded = false;
    if (SmallScreen)
        maximizeWindow();
    // The list is padded before the indexed reads below, since operator[] has no answer for a
    // missing entry, while value() gives an empty string.
    PadAreaExchange();
    webView->setSilent(true);
    webView->navigate(previewPagePath());
    layoutPreview();
    labQJW->setText(QStringLiteral("≤") + DialogParams[1]);
    labQJH->setText(QStringLiteral("≤") + DialogParams[2]);

    // Each later step is skipped on its own when it fails.
    QStringList fonts = FontEntries(ScreenFonts());
    // removeLast needs a list with at least one entry, hence the check.
    if (!fonts.isEmpty())
        fonts.removeLast();
    cobFont->addItems(fonts);
    // Chosen before the stored style is read. fillTextAndStyle later selects the stored font, but
    // if the list lacks that font this default stays selected.
    selectIndex(cobFont, DefaultAreaFont(fonts));

    fillForeground();
    labArea->setText(DialogParams[0] + QStringLiteral("区"));
    labSize->setText(DialogParams[1] + QStringLiteral("×") + DialogParams[2] + QStringLiteral("(像素)]"));
    ReDimUploadList();
    teachpicTeach->AutoShow(TeachHostForForm(formName())->counter);
    fillTextAndStyle();
    // Qt does not signal a box set to the index it already shows: the link
    // boxes and the speed box follow the loaded values here.
    cobTC_Click();
    cobTX2_Click();
    showAreaKind();

    // The conditions run left to right, so showTip is not called at all when the text is empty or
    // picSetTextInfo is showing.
    if (picSetTextInfo->isHidden() && !txtTxt->toPlainText().isEmpty() && picOpeMsg->showTip(kTipSetting, kTipText))
        moveTwips(picOpeMsg, 1110, 75);

    startAdvert(this, AdvertUrl(QDate::currentDate(), LoginField(11), LoginField(6), AppVersion), kAdvertDelayMs);

    // The sizes the boxes hold end at the area's own.
    for (const auto side : {AreaSizeEntry::Width, AreaSizeEntry::Height}) {
        QLineEdit* box = side == AreaSizeEntry::Width ? txtQJW : txtQJH;
        // Keeps the upper limit at 1 or more so that the range is never upside down: an area size
        // of 300 gives 1 to 300, and one that reads as 0 gives 1 to 1.
        const double areaSize = std::max(1.0, double(AreaSizeEntry::pixels(DialogParams.value(side + 1))));
        HoldJudgedNumber(
            box, {1, areaSize, 0, ForegroundSizeRefusal(QString(), AreaSizeEntry::word(side))},
            [side](const QString& t) { return AreaSizeEntry::taken(t, DialogParams.value(side + 1)); },
            [this, box] {
                // The unfinished entry is put right first, so that the preview written by the next
                // call uses the restored size.
                sizeBoxEntryLeft(box);
                sizeBoxLeft();
            });
    }
    IsLoaded = true;
    // Filling the controls has already run handlers that call enableCommands without looking at
    // IsLoaded, such as cobTC_Click. Without this call the window would open with Apply lit and
    // ask about changes nobody made.
    settleCommands();
    readSiteBase();
}

// Shows the stored foreground size, position and transparency. Entries 4 to 7 of DialogParams
// describe the foreground, and entries 1 and 2 give the area's own size.
void frm图片设置::fillForeground()
{
    const AreaForegroundShown f = ReadAreaForeground(DialogParams.value(4), DialogParams.value(5), DialogParams.value(6),
                                                     DialogParams.value(7), DialogParams.value(1), DialogParams.value(2));
    txtQJW->setText(f.width);
    txtQJH->setText(f.height);
    // The position and the tick are optional values. One that was not stored leaves its control as
    // it was.
    if (f.vertical)
        cobQJCZ->setCurrentIndex(*f.vertical);
    if (f.horizontal)
        cobQJSP->setCurrentIndex(*f.horizontal);
    if (f.transparent)
        cheFlash->setChecked(*f.transparent);
    // The box and the write-text button follow the stored foreground, also
    // after a reset undid a choice that showed them.
    cheFlash->setVisible(f.flash);
    cmdQJXZ->hide();
}

void frm图片设置::fillTextAndStyle()
{
    // The cast is valid only while buildControls creates txtTxt as an XmlFitTextEdit. setHeldText
    // reports whether the stored text had to be shortened, and that decides whether the member is
    // told.
    tellStoredTextCut(static_cast<XmlFitTextEdit*>(txtTxt)->setHeldText(ShownAreaText(DialogParams.value(9))));
    // StyleFields is the working copy of the stored style. The colour handlers write into it
    // directly, and it returns to DialogParams[10] through AreaTextForApply when the member
    // applies.
    StyleFields = ReadStyleFields(DialogParams.value(10));
    PadStyleFields(StyleFields);
    const AreaTextStored stored = ReadAreaTextStyle(StyleFields);
    selectIndex(cobTC, stored.layer);
    if (!DialogParams.value(11).isEmpty()) {
        // Both links are read out before either box is set. Setting the first box runs
        // txtTxtLink_Change, which rewrites DialogParams[11] while the second box still holds its
        // old text.
        const AreaLinks links = ReadLinks(DialogParams.value(11));
        txtQJLink->setText(links.foreground);
        txtTxtLink->setText(links.text);
    }
    selectIndex(cobTxtSP, stored.horizontal);
    selectIndex(cobTxtCZ, stored.vertical);
    for (int i = 0; i < 4; ++i)
        marginBox(i)->setText(stored.margins.value(i));
    // Whatever the boxes held before, the guide lines follow the loaded margins.
    for (int i = 0; i < 4; ++i)
        marginChanged(i);
    // A stored size the box cannot hold is replaced as the window opens,
    // and the member told so once, before anything is built with it.
    StyleFields[3] = stored.fontSize;
    cobFontSize->setCurrentText(stored.fontSize);
    // The flag lasts as long as the window object, so a reset that fills the style again does not
    // repeat the message.
    if (!stored.sizeReplaced.isEmpty() && !m_toldSizeReplaced) {
        m_toldSizeReplaced = true;
        MsgBox::info(stored.sizeReplaced);
    }
    selectIndex(cobFont, cobFont->findText(stored.font, Qt::MatchExactly));
    cobFontType->setCurrentIndex(stored.fontStyle);
    // Unticked unless stored ticked: a reset unticks what the member ticked.
    cheUnderline->setChecked(stored.underline);
    cheStrikethru->setChecked(stored.strikethru);
    selectIndex(cobTX1, stored.art);
    fontColor = stored.colour;
    paintSwatch(labFontColor, fontColor);
    // The colour has to be in fontBackColor before the tick below changes, because
    // cheBackStyle_Click copies fontBackColor into the style when the box is unticked. Without a
    // stored back colour the previous one is kept, ready for a later untick.
    if (stored.backColour) {
        fontBackColor = *stored.backColour;
        paintSwatch(labFontBackColor, fontBackColor);
    }
    cheBackStyle->setChecked(!stored.backColour);
    selectIndex(cobTX2, stored.moving);
    selectIndex(cobSpeed, stored.speed);
}

// The site may hold a longer text than the box takes (stored by an older
// version, or by another program). The box shows what it holds; the member
// learns once, as the designer opens, that an apply stores only that.
void frm图片设置::tellStoredTextCut(bool cut)
{
    // Only the first shortened text is reported. Later fillings, such as a reset, pass here
    // silently.
    if (!cut || m_toldTextCut)
        return;
    m_toldTextCut = true;
    const auto* box = static_cast<XmlFitTextEdit*>(txtTxt);
    const QString held = QString::number(box->bound().length(box->toPlainText())) + box->bound().unit;
    // The first arg call fills %1 with the limit, and the two-argument call then fills %2 with the
    // unit and %3 with the length held. The second sentence is a string of its own, so its %1 is
    // the held length and not the limit.
    MsgBox::info(QStringLiteral("此区域保存的文字超过了%1%2，文字框中只显示了前%3。")
                     .arg(box->bound().limit)
                     .arg(box->bound().unit, held) +
                 QChar(13) +
                 QStringLiteral("如果应用修改，此区域的文字将只保留这%1；不应用则此区域的文字保持不变。").arg(held));
}

void frm图片设置::layoutPreview()
{
    const auto whole = [](const QString& t) { return int(Numbers::roundHalfEven(Numbers::val(t))); };
    placePreview(this, whole(DialogParams.value(1)), whole(DialogParams.value(2)), SmallScreen);
}

void frm图片设置::chkShowViewLine_Click() { showGuideLines(chkShowViewLine->isChecked()); }

// The panels depend on more than the area number: the working version's player and lyrics fields
// can give the same area a different kind.
void frm图片设置::showAreaKind()
{
    const bool player = MusicPlayerOn(SiteField(WorkingVersion, 341), SiteField(WorkingVersion, 342),
                                      SiteField(WorkingVersion, 343));
    const bool lyrics = LyricsOn(SiteField(WorkingVersion, 344), SiteField(WorkingVersion, 346));
    showPanelsOf(AreaKindOf(area(), player, lyrics));
}

// The Apply button's enabled state is the test for unapplied changes. Answering anything but Yes
// closes the window and drops the edits, while Yes applies them first.
void frm图片设置::Form_QueryUnload(bool& cancel, UnloadMode)
{
    if (!cmdOK->isEnabled())
        return;
    if (MsgBox::show(kApplyQuestion, MsgBox::Icon::Question, MsgBox::kTitle, MsgBox::Buttons::YesNo) !=
        MsgBox::Result::Yes)
        return;
    cmdOK_Click();
    // An apply that did not commit keeps the window and the member's edits.
    if (!lastApplyCommitted)
        cancel = true;
}

void frm图片设置::Form_Unload() { Forms::unload(kDesignerMaterials); }

void frm图片设置::paintSwatch(QLabel* swatch, int colour)
{
    QPalette pal = swatch->palette();
    // The colour number holds red in its lowest byte, the reverse of the usual RRGGBB order. For
    // example 0xFF8000 gives red 0, green 128 and blue 255.
    pal.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    swatch->setPalette(pal);
}

void frm图片设置::enableCommands()
{
    // m_edited stays set until settleCommands runs, so undoing such an edit by hand leaves Apply
    // lit. Margins and sizes are compared by value instead, and typing the old number back puts
    // the buttons out again.
    m_edited = true;
    refreshCommands();
}

void frm图片设置::refreshCommands()
{
    const bool differs =
        m_edited || m_margins.differsFromInEffect() || m_sizes.differsFromInEffect(txtQJW->text(), txtQJH->text());
    cmdOK->setEnabled(differs);
    cmdReSet->setEnabled(differs);
}

// Takes the present margins and sizes as the ones in effect. refreshCommands has to come last: it
// compares against these new values and so finds nothing left to apply.
void frm图片设置::settleCommands()
{
    m_edited = false;
    m_margins.settle();
    m_sizes.settle(txtQJW->text(), txtQJH->text());
    refreshCommands();
}

// For edits that count by themselves. Margin and size changes call writePreview directly, because
// this would set m_edited and keep Apply lit even after the old number was typed back.
void frm图片设置::CreateViewHtml()
{
    writePreview();
    if (IsLoaded)
        enableCommands();
}

void frm图片设置::writePreview()
{
    // Both lists are padded on every write, since the lines below index DialogParams directly and
    // any handler may have led here.
    PadAreaExchange();
    PadStyleFields(StyleFields);
    const AreaTextBlock block = BuildAreaTextLayer(textInputs(DialogParams[11]), StyleFields);

    DesignerValues v;
    v.area = DialogParams[0];
    v.width = DialogParams[1];
    v.height = DialogParams[2];
    v.background = DialogParams[3];
    v.foreground = DialogParams[4];
    v.links = DialogParams[11];
    // The foreground size comes from the boxes, not from DialogParams[5] and [6], which take the
    // typed values only when the member applies.
    v.foregroundWidth = txtQJW->text();
    v.foregroundHeight = txtQJH->text();
    v.flashTransparent = cheFlash->isChecked();
    v.verticalPosition = cobQJCZ->currentIndex();
    v.horizontalPosition = cobQJSP->currentIndex();
    v.textOrderPosition = cobTC->currentIndex();
    // Text made only of blanks counts as no text.
    v.textBlank = TrimBlanks(txtTxt->toPlainText()).isEmpty();
    v.textLayer = block.html;
    v.goodsTypeName = goodsCategory();
    WriteAreaPreviewPage(previewPagePath(), AreaPreviewPageHtml(area(), v));
    ++buildCount;
    // The view is told to reload only after the page has been written; the other way round it
    // could show the previous page.
    webView->execCommand(QStringLiteral("Refresh"));
}

AreaTextControls frm图片设置::textControls() const
{
    AreaTextControls c;
    c.text = txtTxt->toPlainText();
    c.layer = cobTC->currentIndex();
    c.horizontal = cobTxtSP->currentIndex();
    c.vertical = cobTxtCZ->currentIndex();
    // The index order is top, bottom, left, right, as in marginBox. marginText is used instead of
    // the raw text so that a half-typed margin does not reach the layer.
    c.top = marginText(0);
    c.bottom = marginText(1);
    c.left = marginText(2);
    c.right = marginText(3);
    c.strikethru = cheStrikethru->isChecked();
    c.underline = cheUnderline->isChecked();
    c.fontStyle = cobFontType->currentIndex();
    c.font = cobFont->currentText();
    c.typedSize = CommittedNumber(cobFontSize);
    c.art = cobTX1->currentIndex();
    c.moving = cobTX2->currentIndex();
    c.speedText = cobSpeed->currentText();
    c.speed = cobSpeed->currentIndex();
    return c;
}

AreaTextInputs frm图片设置::textInputs(const QString& links) const
{
    return AreaTextInputsOf(textControls(), links, DialogParams.value(1), DialogParams.value(2), StyleFields);
}

// While the window loads this still marks an edit but writes no page. Form_Load and cmdReSet_Click
// clear the mark by settling at the end.
void frm图片设置::plainStyleChange()
{
    enableCommands();
    if (IsLoaded)
        CreateViewHtml();
}

void frm图片设置::foregroundChange()
{
    if (!IsLoaded)
        return;
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::cheFlash_Click()
{
    // isHidden is true only for a box that was itself hidden, not for one whose window is not on
    // screen yet. A tick changed on a hidden box is therefore ignored.
    if (cheFlash->isHidden())
        return;
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::txtTxt_Change()
{
    if (!IsLoaded)
        return;
    enableCommands();
    CreateViewHtml();
}

void frm图片设置::cobTX1_Click()
{
    if (!IsLoaded)
        return;
    enableCommands();
    CreateViewHtml();
}

void frm图片设置::cheBackStyle_Click()
{
    // A ticked box stores no back colour at all. Unticking stores fontBackColor, so the colour
    // last chosen or loaded comes back.
    SetTextBackColour(StyleFields, cheBackStyle->isChecked() ? std::nullopt : std::optional<int>(fontBackColor));
    plainStyleChange();
}

bool frm图片设置::pickColour(int& colour, QLabel* swatch)
{
    // The dialog works on a copy, so the caller's colour changes only after a colour was really
    // chosen.
    int picked = colour;
    // A cancelled box changes nothing.
    if (!ColorDialog::pick(&picked))
        return false;
    colour = picked;
    paintSwatch(swatch, colour);
    return true;
}

void frm图片设置::cmdSetFontColor_Click()
{
    if (!pickColour(fontColor, labFontColor))
        return;
    SetTextColour(StyleFields, fontColor);
    plainStyleChange();
}

void frm图片设置::cmdSetBackColor_Click()
{
    if (!pickColour(fontBackColor, labFontBackColor))
        return;
    {
        // The box's own handler would rebuild once more before the field holds
        // the new colour.
        const QSignalBlocker block(cheBackStyle);
        cheBackStyle->setChecked(false);
    }
    SetTextBackColour(StyleFields, fontBackColor);
    plainStyleChange();
}

// Decides which link boxes are shown. With index 1 only the text link appears, whatever the
// foreground is. With any other index the foreground link appears unless the foreground is a Flash
// file, and the text link joins it only when there is no foreground.
void frm图片设置::cobTC_Click()
{
    enableCommands();
    const QString foreground = DialogParams.value(4);
    const bool above = cobTC->currentIndex() == 1;
    const bool foregroundLink = !above && !IsFlashFile(foreground);
    const bool textLink = above || foreground.isEmpty();
    labQJLink->setVisible(foregroundLink);
    txtQJLink->setVisible(foregroundLink);
    labTxtLink->setVisible(textLink);
    txtTxtLink->setVisible(textLink);
    if (IsLoaded)
        CreateViewHtml();
}

void frm图片设置::cobTX2_Click()
{
    // The speed controls are of use only with a movement chosen. An empty selection is treated
    // like the entry 无, which means none.
    const QString direction = cobTX2->currentText();
    const bool moving = !direction.isEmpty() && direction != QStringLiteral("无");
    labSpeed->setVisible(moving);
    cobSpeed->setVisible(moving);
    enableCommands();
    if (IsLoaded)
        CreateViewHtml();
}

// Fixes the margin numbering used throughout: 0 top, 1 bottom, 2 left and 3 right. The default
// branch stands for 3, so callers must stay within 0 to 3.
QLineEdit* frm图片设置::marginBox(int which) const
{
    switch (which) {
    case 0: return txtBJS;
    case 1: return txtBJX;
    case 2: return txtBJZ;
    default: return txtBJY;
    }
}

QString frm图片设置::marginText(int which) const
{
    return m_margins.effectiveText(which, marginBox(which)->text(), IsLoaded);
}

// Handles each change of a margin box, typed or set by code. An unfinished entry waits, a refused
// one is put back, and an accepted one moves its guide line, which happens during loading too.
void frm图片设置::marginChanged(int which)
{
    const AreaMarginEntry::Outcome o = m_margins.typed(which, marginBox(which)->text(), IsLoaded);
    if (o.verdict == AreaMarginEntry::Verdict::Wait)
        return;
    if (o.verdict == AreaMarginEntry::Verdict::Refuse) {
        refuseMargin(which, o.message, true);
        return;
    }
    placeGuideLine(which, o.pixels);
    if (!IsLoaded)
        return;
    // The page is rewritten only when the margin in effect moved. writePreview is used instead of
    // CreateViewHtml so that m_edited stays untouched, and refreshCommands then decides from the
    // values whether Apply is lit.
    if (o.moved)
        writePreview();
    refreshCommands();
}

// Tells the member, then restores the last accepted margin. Refocus is true while the member is
// still typing in the box and false once the focus has gone elsewhere.
void frm图片设置::refuseMargin(int which, const QString& message, bool refocus)
{
    QLineEdit* box = marginBox(which);
    MsgBox::show(message, MsgBox::Icon::Information, MsgBox::kTitle);
    box->setText(QString::number(m_margins.lastGood(which)));  // runs marginChanged again
    if (refocus) {
        box->setFocus();
        box->selectAll();
    }
}

void frm图片设置::marginLeft(int which)
{
    // Left where the member went: the focus stays there.
    const AreaMarginEntry::Outcome o = m_margins.left(which, marginBox(which)->text(), IsLoaded);
    if (o.verdict == AreaMarginEntry::Verdict::Refuse)
        refuseMargin(which, o.message, false);
}



// Removes only the text. Style, margins and links stay as they are for whatever is typed next.
void frm图片设置::cmdDelTxt_Click()
{
    txtTxt->clear();
    CreateViewHtml();
    enableCommands();
}

// Both links share one entry of DialogParams, so a change in either box composes the entry anew
// from both.
void frm图片设置::txtTxtLink_Change()
{
    PadAreaExchange();
    DialogParams[11] = ComposeLinks(txtQJLink->text(), txtTxtLink->text());
}

void frm图片设置::txtQJLink_Change() { txtTxtLink_Change(); }

// The bar's value is how far picFrame is shifted up: a value of 1500 puts its top at -1500 twips.
void frm图片设置::vscPic_Change() { moveTwips(picFrame, leftTwips(picFrame), -vscPic->value()); }

void frm图片设置::hscPic_Change()
{
    moveTwips(picFrame, -hscPic->value(), topTwips(picFrame));
    // Shifts picPicInfo right by as much as picFrame went left: with the bar at 600, picFrame is
    // at -600 and picPicInfo at 600. It reads the position just set, so the two moves cannot be
    // swapped.
    moveTwips(picPicInfo, std::abs(leftTwips(picFrame)), topTwips(picPicInfo));
}

void frm图片设置::cmdOpenTeach_Click() { teachpicTeach->Open(); }

void frm图片设置::cmdCloseTeach_Click() { teachpicTeach->Close(); }

void frm图片设置::cmdClosOpeMsg_Click() { picOpeMsg->cmdClosOpeMsg_Click(); }

void frm图片设置::labANQ_Click()
{
    WebPageURL = AreaHelpUrl(LoginField(11), LoginField(6));
    OpenWebPage(WebPageURL);
}

// Applies the edits: settles unfinished entries, checks the domain and the text, marks the
// pictures to upload, fills DialogParams 5 to 11 and opens the update window. Any early return
// leaves lastApplyCommitted false, so closing the window after it keeps the edits.
void frm图片设置::cmdOK_Click()
{
    // The results are not used. The calls matter because an unfinished number is treated here as
    // if the member had left its box.
    for (QLineEdit* box : {txtQJW, txtQJH, txtBJS, txtBJX, txtBJZ, txtBJY})
        CommittedNumber(box);
    lastApplyCommitted = false;
    if (!SiteDomainGuard())
        return;
    PadAreaExchange();
    PadStyleFields(StyleFields);
    const int n = area();
    // Refused before anything is marked for upload: a text the area cannot
    // hold would grow the area on the site while the canvas clips it.
    if (!IsContentArea(n) && !picText->isHidden())
        if (const QString refusal = AreaTextFitRefusal(textInputs(QString())); !refusal.isEmpty()) {
            MsgBox::info(refusal);
            return;
        }
    // A flag of "1" marks a newly chosen or written picture, "2" a deleted one and "0" no change.
    // Only "1" asks for an upload.
    AreaPictureChooser::markUploads(n, goodsCategory(), labBJFlag->text() == QLatin1String("1"),
                                    labQJFlag->text() == QLatin1String("1"));

    // A box whose text is not a number leaves the stored size in place. The height below follows
    // the same rule.
    if (const QString w = TrimBlanks(txtQJW->text()); Numbers::isNumeric(w))
        DialogParams[5] = w;
    if (const QString h = TrimBlanks(txtQJH->text()); Numbers::isNumeric(h))
        DialogParams[6] = h;
    // Packs the transparency tick and both positions into one entry, the one fillForeground reads
    // back.
    DialogParams[7] = ComposeAreaCode(cheFlash->isChecked(), cobQJCZ->currentIndex(), cobQJSP->currentIndex());

    if (IsContentArea(n)) {
        // A content area keeps the layer already published, and its text and style entries are not
        // touched.
        DialogParams[8] = SiteField(PublishVersion, GetAreaFieldBase(n) + 5);
    } else {
        const AreaTextApplied text =
            AreaTextForApply(textControls(), ComposeLinks(txtQJLink->text(), txtTxtLink->text()), DialogParams[1],
                             DialogParams[2], StyleFields);
        DialogParams[8] = text.layer;
        DialogParams[9] = text.text;
        DialogParams[10] = text.style;
    }
    // Needed for content areas as well, whose branch above composes no links.
    DialogParams[11] = ComposeLinks(txtQJLink->text(), txtTxtLink->text());

    // Cleared beforehand, so that a 99 left by an earlier dialog cannot pass for this run's
    // result.
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm更新网站"));
    lastApplyCommitted = LastAreaRunCommitted();
    // A picture that reached the picture space gives 99 for the builder even
    // when the publish was refused; the edits then stay to be applied again.
    if (DialogResult == 99 && lastApplyCommitted) {
        settleCommands();
        RebuildBuilderAreaPage(n);
        // A picture whose upload failed is still pending and still in the
        // preview: the member is told to apply again, and closing must ask.
        if (labBJFlag->text() == QLatin1String("1") || labQJFlag->text() == QLatin1String("1"))
            enableCommands();
    }
}

// Discards the edits: clears the picture choices, brings back the area's own page, reloads
// DialogParams and fills the controls from it. ReloadAreaParams must run before the fill
// functions, since they read only what it loaded.
void frm图片设置::cmdReSet_Click()
{
    const bool wasLoaded = IsLoaded;
    txtQJ->clear();
    txtBJ->clear();
    labQJFlag->setText(QStringLiteral("0"));
    labBJFlag->setText(QStringLiteral("0"));
    for (QLabel* l : {labURLFlag, labSCURL, labXZFlag, labXZPic})
        l->clear();
    // The area's own page again, replaced whole as every preview is.
    const int n = area();
    // The area's own page is named after its number. If it cannot be opened the preview page is
    // deleted, so that the discarded design is not shown any longer.
    QFile page(SitePagePath(QString::number(n)));
    if (page.open(QIODevice::ReadOnly))
        WriteAreaPreviewPage(previewPagePath(), page.readAll());
    else
        QFile::remove(previewPagePath());

    // The controls are filled as at the opening, without rebuilding the page;
    // the text, style and links go back to the stored ones too: an apply
    // after a reset publishes nothing the member discarded.
    ReloadAreaParams(n, !picSetQJ->isHidden());
    // Holds back the rebuilds while the controls are refilled. The earlier value is put back
    // afterwards instead of a plain true, so a reset that runs during loading leaves the window
    // marked as loading.
    IsLoaded = false;
    // When the foreground panel is hidden for this kind of area, its controls are left alone, and
    // ReloadAreaParams is told the same.
    if (!picSetQJ->isHidden())
        fillForeground();
    txtQJLink->clear();
    txtTxtLink->clear();
    fillTextAndStyle();
    cobTC_Click();
    cobTX2_Click();
    IsLoaded = wasLoaded;

    webView->execCommand(QStringLiteral("Refresh"));
    settleCommands();
    // The controls show the area as the site holds it now.
    readSiteBase();
}

// Hands ReadKeepingTyping the steps it needs: how to load the area, how to save and restore
// choices no box holds, and how to show the result. The returned base is what the update run gets
// through siteBase.
void frm图片设置::readSiteBase()
{
    // The area's values as the site holds them now, with what the member
    // set since put back on them; the preview shows the result.
    TypedRows rows;
    // Loading is a reset, and a reset itself ends in readSiteBase, so this function can be entered
    // again from inside the call below.
    rows.load = [this] { cmdReSet_Click(); };
    // The style and the colours picked live outside the boxes.
    rows.readChoices = [this] {
        QMap<QString, QString> choices;
        // Both lists go into one map, so each gets its own prefix to keep equal positions apart.
        AddItemChoices(choices, QStringLiteral("style"), StyleFields);
        AddItemChoices(choices, QStringLiteral("param"), DialogParams);
        choices.insert(QStringLiteral("colour"), QString::number(fontColor));
        choices.insert(QStringLiteral("backColour"), QString::number(fontBackColor));
        return choices;
    };
    rows.showChoices = [this](const QMap<QString, QString>& choices) {
        PutItemChoices(StyleFields, QStringLiteral("style"), choices);
        PutItemChoices(DialogParams, QStringLiteral("param"), choices);
        // Colours travel as decimal text. A missing key falls back to the present colour, so
        // nothing is reset to black by accident.
        fontColor = choices.value(QStringLiteral("colour"), QString::number(fontColor)).toInt();
        fontBackColor = choices.value(QStringLiteral("backColour"), QString::number(fontBackColor)).toInt();
        paintSwatch(labFontColor, fontColor);
        paintSwatch(labFontBackColor, fontBackColor);
    };
    rows.shown = [this] { CreateViewHtml(); };
    m_siteBase = ReadKeepingTyping(this, rows);
}

void frm图片设置::cmdQuit_Click() { Unload(); }

// ------------------------------------------------------------------ pictures

void frm图片设置::cmdSearchBJ_Click()
{
    // A cancelled or refused choice returns before the flag is set, so an earlier choice stays as
    // it was.
    if (!m_pictures.chooseBackground(txtBJ, area()))
        return;
    labBJFlag->setText(QStringLiteral("1"));
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::cmdSearchQJ_Click()
{
    const auto chosen = m_pictures.chooseForeground(txtQJ, area());
    if (!chosen)
        return;
    cheFlash->setVisible(chosen->flash);
    cmdQJXZ->setVisible(chosen->writable);
    // Setting the boxes runs sizeBoxChanged, so the picture's size goes through the same judgement
    // as a typed one.
    txtQJW->setText(chosen->boxWidth);
    txtQJH->setText(chosen->boxHeight);
    labQJFlag->setText(QStringLiteral("1"));
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::materialLibrary(bool foreground)
{
    AreaPictureChooser::materialLibrary(area(), foreground, labSCURL, labURLFlag);
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::writeText(bool foreground)
{
    AreaPictureChooser::WriteText w;
    w.foreground = foreground;
    // Tells the text writer whether this side has a local file chosen; a path of blanks counts as
    // none.
    w.localFile = !TrimBlanks((foreground ? txtQJ : txtBJ)->text()).isEmpty();
    w.boxWidth = txtQJW->text();
    w.boxHeight = txtQJH->text();
    w.flashTransparent = cheFlash->isChecked();
    if (!AreaPictureChooser::writeText(w, labXZFlag, labXZPic))
        return;
    (foreground ? labQJFlag : labBJFlag)->setText(QStringLiteral("1"));
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::cmdDelBJ_Click()
{
    PadAreaExchange();
    DialogParams[3] = QString();
    // "2" replaces a pending "1", so a picture chosen earlier and then deleted is not marked for
    // upload at apply.
    labBJFlag->setText(QStringLiteral("2"));
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::cmdDelQJ_Click()
{
    PadAreaExchange();
    DialogParams[4] = QString();
    labQJFlag->setText(QStringLiteral("2"));
    CreateViewHtml();
    enableCommands();
}

void frm图片设置::txtQJW_Change() { sizeBoxChanged(txtQJW, AreaSizeEntry::Width); }

void frm图片设置::txtQJH_Change() { sizeBoxChanged(txtQJH, AreaSizeEntry::Height); }

// Judges a foreground size on each change of its box. The text is reported to m_sizes even while
// loading, but messages and corrections wait until IsLoaded is true. The entry side + 1 of
// DialogParams is the area's own size: 1 for the width, 2 for the height.
void frm图片设置::sizeBoxChanged(QLineEdit* box, AreaSizeEntry::Side side)
{
    const QString areaValue = DialogParams.value(side + 1);
    m_sizes.typed(side, box->text(), areaValue);
    if (!IsLoaded)
        return;
    const AreaSizeEntry::Judgement j = AreaSizeEntry::judge(side, box->text(), areaValue);
    if (j.verdict == AreaSizeEntry::Verdict::Wait)
        return;
    if (!j.message.isEmpty())
        MsgBox::show(j.message, MsgBox::Icon::Critical, MsgBox::kTitle);
    switch (j.verdict) {
    case AreaSizeEntry::Verdict::Restore:
        // restoreSize blocks the box's signals, so unlike the two cases below this does not run
        // the check again.
        restoreSize(box, side, true);
        return;
    case AreaSizeEntry::Verdict::AreaSize:
        box->setText(j.boxText);  // runs this check again on the area's value
        box->setFocus();
        box->selectAll();
        return;
    case AreaSizeEntry::Verdict::Repair:
        box->setText(j.boxText);  // runs this check again on the repaired text
        break;
    default:
        refreshCommands();
        break;
    }
    box->setFocus();
    box->end(false);
    // The preview waits until the box is left. Typing 1, 12 and 120, if each is accepted, leads to
    // one rewrite and not three.
    SizeChanged = true;
}

void frm图片设置::txtQJW_KeyDown(int keyCode)
{
    if (keyCode == 13)
        txtQJH->setFocus();
}

void frm图片设置::txtQJH_KeyDown(int keyCode)
{
    if (keyCode == 13)
        cobQJSP->setFocus();
}

void frm图片设置::restoreSize(QLineEdit* box, int index, bool refocus)
{
    // The size last taken, unless the area no longer holds it (an earlier
    // opening's): then the area's own.
    {
        // Nothing new to check, enable or rebuild.
        const QSignalBlocker quiet(box);
        // With the signals blocked, sizeBoxChanged does not run for this text, and SizeChanged
        // keeps the value it had.
        box->setText(m_sizes.restored(AreaSizeEntry::Side(index), DialogParams.value(index + 1)));
    }
    if (refocus) {
        box->setFocus();
        box->end(false);
    }
}

// Judges what was tolerated during typing but cannot stand once the box is left. The old size
// returns without refocusing, so the member stays on the control they moved to.
void frm图片设置::sizeBoxEntryLeft(QLineEdit* box)
{
    const auto side = box == txtQJW ? AreaSizeEntry::Width : AreaSizeEntry::Height;
    if (!IsLoaded)
        return;
    if (const QString refusal = AreaSizeEntry::leftRefusal(side, box->text()); !refusal.isEmpty()) {
        MsgBox::show(refusal, MsgBox::Icon::Critical, MsgBox::kTitle);
        restoreSize(box, side, false);
    }
}

void frm图片设置::sizeBoxLeft()
{
    if (!SizeChanged)
        return;
    // Leaving a box can reach this both from eventFilter and from the held-number callback.
    // Clearing the flag first means that only the first call rewrites the page.
    SizeChanged = false;
    // The page is written without marking an edit; refreshCommands compares the sizes, so going
    // back to the old size leaves Apply as it was.
    writePreview();
    refreshCommands();
}

bool frm图片设置::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Comes before the LostFocus handlers below, so a refused entry is already replaced when
        // they rewrite the preview.
        if (watched == txtQJW || watched == txtQJH)
            sizeBoxEntryLeft(static_cast<QLineEdit*>(watched));
        if (watched == txtQJW)
            txtQJW_LostFocus();
        else if (watched == txtQJH)
            txtQJH_LostFocus();
        for (int i = 0; i < 4; ++i)
            if (watched == marginBox(i))
                marginLeft(i);
    }
    // The event is passed on, not swallowed, so the box still does its own work on losing the
    // focus.
    return Form::eventFilter(watched, event);
}

void frm图片设置::cmdUploadAreaPic_Click(int index)
{
    AreaPictureChooser::uploadAlbum(index, area(), goodsCategory());
    // The preview page itself is not rewritten here; the reload lets the view fetch what the page
    // refers to again.
    webView->execCommand(QStringLiteral("Refresh"));
}
