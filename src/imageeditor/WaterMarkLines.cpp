/*
 * Builds three rows of option controls and ties each to one text line drawn over the picture. Rows
 * 0 and 1 sit in the watermark panel and have their own entries; row 2 sits in the caption panel
 * and takes its text from the caption entry. The row index captured in each connection picks the
 * controls and the line of the same number. A change runs from control to slot to line, and for
 * row 2 font changes go to the caption entry too. refreshRow carries a line's state back to its
 * controls.
 */
#include "imageeditor/WaterMarkLines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "imageeditor/EditorControls.h"
#include "imageeditor/EditorGeometry.h"
#include "imageeditor/OverlayRules.h"
#include "imageeditor/WriteTextRules.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"
#include "store/TextHelpers.h"

using namespace EditorControls;

const QString WaterMarkLines::kNote = QStringLiteral(
    "说明：在上面的文本框中输入相关的水印文字后，会在图片的相关位置生成文字水印。"
    "把鼠标移到生成的文字水印上并按住左键即可把水印拖放到您想放置的位置。"
    "要想清除水印只需点击输入框右边的“清除”按钮即可。");

namespace {

// Tops in twips of a watermark row's three bands: the entry with its boxes, the colour buttons and
// the check boxes.
struct OptionRowPlaces {
    int entryTop, colourTop, checkTop;
};

WaterMarkPlaces::Frame placesFrame(const TwipsRect& r) { return {r.left, r.top, r.width, r.height}; }

void moveTo(QWidget* w, const WaterMarkPlaces::Place& p) { w->move(Twips::toPixels(p.left), Twips::toPixels(p.top)); }

}  // namespace

// The widgets in parts, the three lines among them, must exist before this runs, because the body
// places and connects them at once. The rows are built before startingLooks, which sets the lines
// directly and leaves the row controls as they are.
WaterMarkLines::WaterMarkLines(const EditorGeometry& geo, Parts parts, const QFont& windowFont)
    : m_geo(geo), m_parts(parts)
{
    QWidget* panel = m_parts.waterMarkPanel;
    // Each array starts out on the watermark panel; the put helper in buildRow moves row 2's
    // controls to the caption panel.
    cobFont = std::make_unique<ControlArray<QComboBox>>(QStringLiteral("cobFont"), panel);
    txtWaterMark = std::make_unique<ControlArray<QLineEdit>>(QStringLiteral("txtWaterMark"), panel);
    cmdClearText = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdClearText"), panel);
    cobFontSize = std::make_unique<ControlArray<QComboBox>>(QStringLiteral("cobFontSize"), panel);
    cobFontType = std::make_unique<ControlArray<QComboBox>>(QStringLiteral("cobFontType"), panel);
    cmdSetFontColor = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdSetFontColor"), panel);
    cmdSetBackColor = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdSetBackColor"), panel);
    cheBackStyle = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheBackStyle"), panel);
    cheBorder = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheBorder"), panel);
    che3DBorder = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("che3DBorder"), panel);
    cheUnderline = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheUnderline"), panel);
    cheStrikethru = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheStrikethru"), panel);
    buildPanel();
    // These lefts follow the caption row's boxes at 3255, 4590 and 5370 in buildRow; change the
    // two together.
    for (const auto& [caption, left] : {std::pair{"字体", 3285}, std::pair{"字号", 4590}, std::pair{"字形", 5400}})
        CaptionAbove(m_parts.captionPanel, QString::fromUtf8(caption), left, kCaptionListTop, 600);
    for (int i = 0; i < 3; ++i)
        buildRow(i, i < 2 ? panel : m_parts.captionPanel);
    startingLooks(windowFont);
    for (int i = 0; i < 3; ++i) {
        WaterMarkLabel* line = m_parts.lines->at(i);
        // The line is the context object, so a connection ends with the line, not with this
        // object. The lambdas work through this, which must therefore live as long as the widgets
        // can still signal.
        QObject::connect(line, &WaterMarkLabel::MouseDown, line, [this, i](int, int, int, int) { press(i); });
        QObject::connect(line, &WaterMarkLabel::MouseMove, line, [this, i](int, int, int x, int y) { drag(i, x, y); });
        QObject::connect(line, &WaterMarkLabel::MouseUp, line, [this, i](int, int, int, int) { release(i); });
    }
    // The caption entry belongs to no control array, so it is connected here and not in buildRow.
    QObject::connect(m_parts.captionEntry, &QPlainTextEdit::textChanged, m_parts.captionEntry,
                     [this] { entryChanged(2); });
}

WaterMarkLines::~WaterMarkLines() = default;

void WaterMarkLines::buildPanel()
{
    QWidget* panel = m_parts.waterMarkPanel;
    CaptionAbove(panel, QStringLiteral("水印一"), 75, 330, 600);
    CaptionAbove(panel, QStringLiteral("水印二"), 60, 1275, 600);
    for (const auto& [caption, left] : {std::pair{"字体", 4200}, std::pair{"字号", 5820}, std::pair{"字形", 6795}})
        CaptionAbove(panel, QString::fromUtf8(caption), left, 330, 600);
    // Two strips of 15 twips, grey at 1995 and white right below at 2010, look like one engraved
    // line.
    for (int top : {1995, 2010}) {
        auto* rule = Panel(panel, "linWaterMark", top == 1995 ? QColor(128, 128, 128) : QColor(Qt::white));
        Form::placeTwips(rule, 0, top, 7875, 15);
    }
    auto* note = Text(panel, kNote, 60, 2100, 6930, 585);
    // Word wrap has to be on before heightForWidth is asked below, since a label without it has no
    // height that depends on width.
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #FF8000;"));
    // The explanation takes as many lines as its type needs, and the panel
    // grows below it to hold them.
    note->resize(note->width(), std::max(note->height(), note->heightForWidth(note->width())));
    // QRect::bottom() is top + height - 1, so the + 1 gives the first pixel under the note: top
    // 140 and height 39 give 178, then 179. The max lets the panel grow but never shrink.
    panel->resize(panel->width(), std::max(panel->height(), note->geometry().bottom() + 1 + Twips::toPixels(45)));
    m_parts.panelFlag->move(Twips::toPixels(7470), Twips::toPixels(30));
}

// Sets each control's first value before connecting its signals, so building a row does not run
// the slots and leaves the line untouched.
void WaterMarkLines::buildRow(int i, QWidget* parent)
{
    const bool caption = i == 2;
    auto put = [&](QWidget* w, int left, int top, int width, int height) {
        // setParent hides a widget, so show has to come after it.
        w->setParent(parent);
        Form::placeTwips(w, left, top, width, height);
        w->show();
    };
    // Row 2 also gets the second set of tops but does not use it; its places are written out
    // below.
    const OptionRowPlaces at = i == 0 ? OptionRowPlaces{330, 690, 765} : OptionRowPlaces{1275, 1635, 1695};
    // Only rows 0 and 1 get an entry and a clear button, so txtWaterMark and cmdClearText hold no
    // element 2.
    if (!caption) {
        QLineEdit* entry = txtWaterMark->load(i);
        put(entry, 30, at.entryTop, 3630, 300);
        QObject::connect(entry, &QLineEdit::textChanged, entry, [this, i] { entryChanged(i); });
        QPushButton* clear = cmdClearText->load(i);
        clear->setText(QStringLiteral("清除"));
        clear->setToolTip(QStringLiteral("清空文本框中的水印文字"));
        put(clear, 3660, at.entryTop, 495, 285);
        QObject::connect(clear, &QPushButton::clicked, clear, [this, i] { clearLine(i); });
    }

    QComboBox* fontBox = cobFont->load(i);
    QComboBox* sizeBox = cobFontSize->load(i);
    QComboBox* typeBox = cobFontType->load(i);
    for (QComboBox* box : {fontBox, sizeBox, typeBox}) {
        box->setEditable(true);
        // Text typed into a box stays in its edit field and is not added to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 42, 48, 54, 60, 66, 72, 78})
        sizeBox->addItem(QString::number(size));
    typeBox->addItems({QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"), QStringLiteral("粗斜体")});
    // The first item added to an editable box also lands in its edit field, here 8 and 常规, so the
    // text is emptied once the lists are filled.
    for (QComboBox* box : {fontBox, sizeBox, typeBox})
        box->setEditText(QString());
    // The line is drawn at the size the box shows, typed or chosen (and
    // shows it again when the row is refreshed from the line).
    HeldNumber* size = HoldNumberBox(sizeBox, PointsSizeRule());
    QObject::connect(size, &HeldNumber::changed, sizeBox, [this, i](const QString& t) { sizeChosen(i, t); });
    // The watermark rows' size boxes are wide enough for line one's 15.75.
    if (caption) {
        put(fontBox, 3255, kCaptionListTop, 1335, 300);
        put(sizeBox, 4590, kCaptionListTop, 780, 300);
        put(typeBox, 5370, kCaptionListTop, 990, 300);
    } else {
        put(fontBox, 4155, at.entryTop, 1635, 300);
        put(sizeBox, 5790, at.entryTop, 960, 300);
        put(typeBox, 6750, at.entryTop, 1080, 300);
    }
    // Only an entry the member chooses applies; text set by code does not.
    QObject::connect(fontBox, &QComboBox::textActivated, fontBox, [this, i](const QString& t) { fontChosen(i, t); });
    QObject::connect(typeBox, &QComboBox::textActivated, typeBox, [this, i](const QString& t) { styleChosen(i, t); });

    QPushButton* ink = cmdSetFontColor->load(i);
    ink->setText(QStringLiteral("字体颜色"));
    QPushButton* paper = cmdSetBackColor->load(i);
    paper->setText(QStringLiteral("背景颜色"));
    if (caption) {
        put(ink, 6390, 1215, 1050, 285);
        put(paper, 6390, 1530, 1065, 285);
    } else {
        put(ink, 45, at.colourTop, 1050, 285);
        put(paper, 1305, at.colourTop, 1065, 285);
    }
    QObject::connect(ink, &QPushButton::clicked, ink, [this, i] { chooseInk(i); });
    QObject::connect(paper, &QPushButton::clicked, paper, [this, i] { choosePaper(i); });

    QCheckBox* backStyle = cheBackStyle->load(i);
    backStyle->setText(QStringLiteral("无背景色"));
    backStyle->setChecked(true);
    QCheckBox* border = cheBorder->load(i);
    border->setText(QStringLiteral("边框"));
    QCheckBox* border3d = che3DBorder->load(i);
    border3d->setText(QStringLiteral("3D边框"));
    // borderChanged enables this box while the border box is ticked.
    border3d->setEnabled(false);
    QCheckBox* underline = cheUnderline->load(i);
    underline->setText(QStringLiteral("下划线"));
    QFont underlined = underline->font();
    underlined.setUnderline(true);
    underline->setFont(underlined);
    QCheckBox* strike = cheStrikethru->load(i);
    strike->setText(QStringLiteral("删除线"));
    QFont struck = strike->font();
    struck.setStrikeOut(true);
    strike->setFont(struck);
    if (caption) {
        put(backStyle, 7500, 1605, 1110, 180);
        put(border, 8655, 1320, 735, 180);
        put(border3d, 9690, 1320, 1020, 180);
        put(underline, 8655, 1605, 990, 180);
        put(strike, 9690, 1605, 1020, 180);
    } else {
        const int lefts[] = {2415, 3765, 4575, 5610, 6675};
        const int widths[] = {1095, 735, 1020, 990, 990};
        // The three arrays run side by side, so a box, its left and its width must keep the same
        // position in each. Both watermark rows share these values and differ only in checkTop,
        // 765 or 1695.
        QCheckBox* boxes[] = {backStyle, border, border3d, underline, strike};
        for (int k = 0; k < 5; ++k)
            put(boxes[k], lefts[k], at.checkTop, widths[k], 180);
    }
    // Toggled also fires when code changes the state, as the row refresh needs.
    QObject::connect(backStyle, &QCheckBox::toggled, backStyle, [this, i] { backgroundChanged(i); });
    QObject::connect(border, &QCheckBox::toggled, border, [this, i] { borderChanged(i); });
    QObject::connect(border3d, &QCheckBox::toggled, border3d, [this, i] { border3DChanged(i); });
    QObject::connect(underline, &QCheckBox::toggled, underline, [this, i] { underlineChanged(i); });
    QObject::connect(strike, &QCheckBox::toggled, strike, [this, i] { strikeOutChanged(i); });
}

// Writes to the lines alone. The boxes of rows 0 and 1 show these looks once togglePanel refreshes
// them.
void WaterMarkLines::startingLooks(const QFont& windowFont)
{
    WaterMarkLabel* line0 = m_parts.lines->at(0);
    line0->setFontName(QStringLiteral("华文彩云"));
    line0->setPoints(15.75);
    line0->setItalic(false);
    line0->setBold(false);
    line0->setTextColorValue(0x80FFFF);
    line0->setBackColorValue(0x80000005);
    WaterMarkLabel* line1 = m_parts.lines->at(1);
    line1->setFontName(QStringLiteral("Arial Black"));
    line1->setPoints(12);
    line1->setItalic(false);
    // The copy is taken after the name and size are set, so that putting it back keeps both and
    // changes only the weight.
    QFont heavy = line1->font();
    heavy.setWeight(QFont::Black);
    line1->setFont(heavy);
    line1->setTextColorValue(0xFFFFFF);
    line1->setBackColorValue(0x65FCBC);
    for (WaterMarkLabel* line : {line0, line1}) {
        // The paper colour set above is kept while the line is transparent; it shows once the
        // background box is unticked.
        line->setTransparent(true);
        line->setCursor(Qt::SizeAllCursor);
    }
    // First places only: placeLines, or togglePanel while an entry is blank, works them out again
    // from the frame.
    line0->move(Twips::toPixels(1245), Twips::toPixels(2820));
    line1->move(Twips::toPixels(1215), Twips::toPixels(3165));
    WaterMarkLabel* line2 = m_parts.lines->at(2);
    // The caption line has a fixed box, given by placeTwips at the end, so it must not size itself
    // to its text.
    line2->setAutoSize(false);
    line2->setFontName(windowFont.family());
    // pointSizeF is -1 for a font whose size was set in pixels; 9 points are used then.
    line2->setPoints(windowFont.pointSizeF() > 0 ? windowFont.pointSizeF() : 9);
    line2->setItalic(false);
    line2->setBold(false);
    line2->setTextColorValue(0x80000008);
    line2->setBackColorValue(0xFFFFFF);
    line2->setTransparent(false);
    line2->setBorder(true);
    Form::placeTwips(line2, 3000, 4620, 5265, 1080);
}

// Index 2 must branch off here, since txtWaterMark has no such element.
QString WaterMarkLines::entryText(int index) const
{
    return index == 2 ? m_parts.captionEntry->toPlainText() : txtWaterMark->at(index)->text();
}

// Changes a copy of the entry's font and sets it back, so a caller alters one attribute and the
// others stay.
void WaterMarkLines::captionEntryFont(const std::function<void(QFont&)>& change)
{
    QFont f = m_parts.captionEntry->font();
    change(f);
    m_parts.captionEntry->setFont(f);
}

void WaterMarkLines::entryChanged(int index)
{
    // Blanks go, line breaks inside the text stay.
    const QString text = TrimBlanks(entryText(index));
    WaterMarkLabel* line = m_parts.lines->at(index);
    line->setText(text);
    if (index < 2)
        line->setVisible(!text.isEmpty());
}

void WaterMarkLines::fontChosen(int index, const QString& entry)
{
    const QString name = TrimBlanks(entry);
    m_parts.lines->at(index)->setFontName(name);
    if (index == 2)
        captionEntryFont([&](QFont& f) { f.setFamily(name); });
}

void WaterMarkLines::sizeChosen(int index, const QString& entry)
{
    const std::optional<double> points = OverlayRules::PointsOfEntry(entry);
    // Text that is no number, or a size that setPoints turns down, ends here, so the caption entry
    // never gets a size its line did not take.
    if (!points || !m_parts.lines->at(index)->setPoints(*points))
        return;
    // Copies the pixel size the line ended up with instead of converting the points again, so
    // entry and line agree.
    if (index == 2)
        captionEntryFont([&](QFont& f) { f.setPixelSize(m_parts.lines->at(2)->font().pixelSize()); });
}

void WaterMarkLines::styleChosen(int index, const QString& entry)
{
    WaterMarkLabel* line = m_parts.lines->at(index);
    // The new style builds on the line's present one: an italic line given 粗体 becomes bold and
    // italic, while 常规 clears both. Unknown text leaves everything as it was.
    const std::optional<OverlayRules::FontStyle> style =
        OverlayRules::StyleOfEntry(entry, {line->font().bold(), line->font().italic()});
    if (!style)
        return;
    if (style->bold != line->font().bold())
        line->setBold(style->bold);
    line->setItalic(style->italic);
    if (index == 2)
        captionEntryFont([&](QFont& f) {
            f.setBold(style->bold);
            f.setItalic(style->italic);
        });
}

void WaterMarkLines::chooseInk(int index)
{
    // The dialog opens on the line's colour; a cancel keeps it.
    WaterMarkLabel* line = m_parts.lines->at(index);
    int colour = OverlayRules::DialogColour(line->textColorValue());
    // pick takes the opening colour and hands back the choice through the same variable, which is
    // stored only when it returns true.
    if (!ColorDialog::pick(&colour))
        return;
    line->setTextColorValue(uint32_t(colour));
}

void WaterMarkLines::choosePaper(int index)
{
    WaterMarkLabel* line = m_parts.lines->at(index);
    int colour = OverlayRules::DialogColour(line->backColorValue());
    if (!ColorDialog::pick(&colour))
        return;
    line->setBackColorValue(uint32_t(colour));
    cheBackStyle->at(index)->setChecked(false);
    // Unticking the box already does this through backgroundChanged, but toggled fires only on a
    // change. With the box unticked beforehand no slot runs, and this call makes sure the new
    // colour shows.
    line->setTransparent(false);
}

// The box says "no background", so a tick means transparent.
void WaterMarkLines::backgroundChanged(int index)
{
    m_parts.lines->at(index)->setTransparent(cheBackStyle->at(index)->isChecked());
}

void WaterMarkLines::borderChanged(int index)
{
    const bool on = cheBorder->at(index)->isChecked();
    m_parts.lines->at(index)->setBorder(on);
    // Only the enabled state follows the border. The 3-D tick and the line's 3-D setting stay, and
    // are there again when the border comes back.
    che3DBorder->at(index)->setEnabled(on);
}

void WaterMarkLines::border3DChanged(int index)
{
    // The 3-D look keeps both colours.
    m_parts.lines->at(index)->set3D(che3DBorder->at(index)->isChecked());
}

void WaterMarkLines::underlineChanged(int index)
{
    const bool on = cheUnderline->at(index)->isChecked();
    m_parts.lines->at(index)->setUnderline(on);
    if (index == 2)
        captionEntryFont([&](QFont& f) { f.setUnderline(on); });
}

void WaterMarkLines::strikeOutChanged(int index)
{
    const bool on = cheStrikethru->at(index)->isChecked();
    m_parts.lines->at(index)->setStrikeOut(on);
    if (index == 2)
        captionEntryFont([&](QFont& f) { f.setStrikeOut(on); });
}

// Copies the line's state into its row. Each check box that changes fires toggled, and its slot
// writes to the line again; this is harmless to the look because the value came from that line.
void WaterMarkLines::refreshRow(int index)
{
    const WaterMarkLabel* line = m_parts.lines->at(index);
    // A copy, so the slots that run during the refresh cannot alter the values still to be shown.
    const QFont f = line->font();
    cheBorder->at(index)->setChecked(line->hasBorder());
    che3DBorder->at(index)->setChecked(line->is3D());
    cobFont->at(index)->setEditText(f.family());
    // Up to 15 digits without trailing zeros: 15.75 shows as 15.75 and 12 as 12. The default of
    // six digits could round a finer size, which the size slot would then hand back to the line.
    cobFontSize->at(index)->setEditText(QString::number(line->points(), 'g', 15));
    cheUnderline->at(index)->setChecked(f.underline());
    cheStrikethru->at(index)->setChecked(f.strikeOut());
    cheBackStyle->at(index)->setChecked(line->isTransparent());
    cobFontType->at(index)->setEditText(OverlayRules::EntryOfStyle({f.bold(), f.italic()}));
}

// Opens the drag for this line alone; drag ignores moves until then and again after release.
void WaterMarkLines::press(int index)
{
    m_dragging[index] = true;
    // Set on each press, because release leaves the arrow cursor behind.
    m_parts.lines->at(index)->setCursor(Qt::SizeAllCursor);
}

void WaterMarkLines::drag(int index, int x, int y)
{
    if (!m_dragging[index])
        return;
    WaterMarkLabel* line = m_parts.lines->at(index);
    // Works in twips, with x and y counted from the line's own corner. A line at left 1200, 600
    // wide, with the pointer at x 500 goes to 1200 + 500 - 300 = 1400. The pointer is then at x
    // 300, its middle, so a further event at that spot leaves it there.
    const OverlayRules::Place to = OverlayRules::Dragged(
        {double(Twips::fromPixels(line->x())), double(Twips::fromPixels(line->y()))},
        Twips::fromPixels(line->width()), Twips::fromPixels(line->height()), x, y);
    line->move(Twips::toPixels(to.left), Twips::toPixels(to.top));
}

void WaterMarkLines::release(int index)
{
    m_dragging[index] = false;
    m_parts.lines->at(index)->setCursor(Qt::ArrowCursor);
}

void WaterMarkLines::placeLines()
{
    const WaterMarkPlaces::Frame frame = placesFrame(m_geo.frame());
    WaterMarkLabel* line0 = m_parts.lines->at(0);
    const WaterMarkPlaces::Place p0 = WaterMarkPlaces::Line0(frame);
    moveTo(line0, p0);
    moveTo(m_parts.lines->at(1), WaterMarkPlaces::Line1(frame, p0, double(Twips::fromPixels(line0->height()))));
}

void WaterMarkLines::togglePanel()
{
    QWidget* panel = m_parts.waterMarkPanel;
    // The panel's own flag: a window not yet on the screen shows nothing.
    if (!panel->isHidden()) {
        panel->hide();
        return;
    }
    panel->show();
    const WaterMarkPlaces::Frame frame = placesFrame(m_geo.frame());
    WaterMarkLabel* line0 = m_parts.lines->at(0);
    // Only a line whose entry is blank goes back to its computed place and has its row refreshed;
    // one with text stays where it was dragged.
    if (TrimBlanks(txtWaterMark->at(0)->text()).isEmpty()) {
        moveTo(line0, WaterMarkPlaces::Line0(frame));
        refreshRow(0);
    }
    if (TrimBlanks(txtWaterMark->at(1)->text()).isEmpty()) {
        const WaterMarkPlaces::Place p0{double(Twips::fromPixels(line0->x())), double(Twips::fromPixels(line0->y()))};
        moveTo(m_parts.lines->at(1), WaterMarkPlaces::Line1(frame, p0, double(Twips::fromPixels(line0->height()))));
        refreshRow(1);
    }
    line0->raise();
    m_parts.lines->at(1)->raise();
    QLineEdit* entry = txtWaterMark->at(0);
    entry->setFocus();
    // With the old text selected, typing replaces it.
    entry->selectAll();
    // Written on opening only; the hiding branch returns earlier and leaves the flag's text as it
    // is.
    m_parts.panelFlag->setText(QStringLiteral("1"));
}

// For rows 0 and 1 only, the ones with an entry of their own.
void WaterMarkLines::clearLine(int index)
{
    // Clearing a filled entry fires textChanged, so entryChanged empties and hides the line before
    // it is moved. An entry already empty fires nothing, yet the line still goes to its cleared
    // place.
    txtWaterMark->at(index)->clear();
    moveTo(m_parts.lines->at(index), WaterMarkPlaces::Cleared(placesFrame(m_geo.frame())));
}
