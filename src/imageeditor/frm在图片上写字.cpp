/*
 * Lets the member type a line of text, style it and drag it over a picture, then returns the
 * result to the opener form as a JPEG. Form_Load takes the picture's path from DialogArgs and the
 * stretch settings from the opener's controls. The option handlers change labText, a live label
 * lying over imgPic. composed() paints the two into one image, which a merge puts back into imgPic
 * and OK writes to disk. OK then stores the file's path in DialogParams and sets the opener's
 * labXZFlag to "OK", while a cancel touches neither.
 */
#include "imageeditor/frm在图片上写字.h"

#include "imageeditor/EditorControls.h"
#include "imageeditor/WriteTextRules.h"
#include "imaging/CropGeometry.h"
#include "imaging/Picture.h"
#include "imaging/CaptureWindow.h"
#include "imaging/SaveJPG.h"
#include "imaging/SystemColor.h"
#include "imaging/WaterMarkLabel.h"
#include "imaging/cDIBSection.h"
#include "platform/core/Numbers.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/system/Fonts.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/InputChecks.h"
#include "store/MemberContext.h"
#include "store/TextHelpers.h"
#include "tutorial/TeachPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// Red is the low byte and blue the high one, the order the colour dialog's values and paintFace
// also use.
constexpr uint32_t kWriteTextInk = 0x80FFFF;  // RGB(255, 255, 128)
constexpr uint32_t kWriteTextPaper = 0xFFFFFF;
// Right of "清除", ending where "取消" below it ends.
constexpr int kTeachButtonLeft = 14190 + 900 - 1980;

// Builds the text of a numbered error: the number on the first line, then a blank line, then the
// description.
QString writeTextFailure(int number, const QString& description)
{
    return QStringLiteral("错误：") + QString::number(number) + QStringLiteral("\r\n\r\n") + description;
}

}  // namespace

// Builds the controls from top to bottom in twips, 15 to the pixel. Most signals are connected
// only at the end, so that setting starting states, such as the check on cheBackStyle, does not
// run handlers that need labText and the button colours before they exist.
frm在图片上写字::frm在图片上写字() : Form(QStringLiteral("frm在图片上写字"))
{
    setWindowTitle(kCaption);
    setClientSizeTwips(15240, 10680);
    setSmallestClientSize(kSmallestWidthPx, kSmallestHeightPx);

    Picture2 = EditorControls::Panel(this, "Picture2", Qt::white);
    // Starting one pixel above the form, 213 pixels of height end at pixel 212, exactly where the
    // options panel begins. That panel's 66 pixels end at 278, where Picture1 begins. A change to
    // one height has to be carried through to the others.
    placeTwips(Picture2, -15, -15, 1026 * 15, 213 * 15);
    webAD = WebView::create(Picture2, QStringLiteral("webAD"));
    webAD->setSilent(true);
    // Larger than Picture2 on purpose of the layout: the panel cuts off whatever reaches past its
    // edges.
    placeTwips(webAD, -30, -30, 1065 * 15, 290 * 15);

    picSetWaterMark = EditorControls::Panel(this, "picSetWaterMark", QColor(188, 252, 101));
    placeTwips(picSetWaterMark, 0, 212 * 15, 15240, 66 * 15);
    TwipsCaption(picSetWaterMark, QStringLiteral("请输入要写到图片上的文字："), 90, 90, 2700);
    txtText = named(new QLineEdit(picSetWaterMark), "txtText");
    txtText->setFont(QFont(QStringLiteral("宋体"), 12));
    placeTwips(txtText, 2790, 45, 9000, 330);
    cmdClearText = named(new QPushButton(QStringLiteral("清除"), picSetWaterMark), "cmdClearText");
    cmdClearText->setToolTip(QStringLiteral("清空文本框中的文字"));
    placeTwips(cmdClearText, 11850, 45, 600, 330);

    TwipsCaption(picSetWaterMark, QStringLiteral("字体"), 90, 555, 450);
    cobFont = named(new QComboBox(picSetWaterMark), "cobFont");
    placeTwips(cobFont, 540, 510, 1800, 330);
    TwipsCaption(picSetWaterMark, QStringLiteral("字号"), 2430, 555, 450);
    cobFontSize = named(new QComboBox(picSetWaterMark), "cobFontSize");
    cobFontSize->setEditable(true);
    // A typed size is used but does not join the list.
    cobFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 36, 42, 48, 54, 60, 66, 72, 78})
        cobFontSize->addItem(QString::number(size));
    // Agrees with the 16 points labText is given below, because nothing carries this first value
    // over to the label.
    cobFontSize->setEditText(QStringLiteral("16"));
    placeTwips(cobFontSize, 2880, 510, 780, 330);
    // The text is drawn at the size the box shows, typed or chosen.
    HeldNumber* size = HoldNumberBox(cobFontSize, PointsSizeRule());
    // labText does not exist yet at this point. The lambda reads the member when it runs, so no
    // size change may be triggered before the label is created.
    connect(size, &HeldNumber::changed, this, [this, size] { labText->setPoints(size->value()); });
    TwipsCaption(picSetWaterMark, QStringLiteral("字形"), 3750, 555, 450);
    cobFontType = named(new QComboBox(picSetWaterMark), "cobFontType");
    cobFontType->addItems({QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"), QStringLiteral("粗斜体")});
    placeTwips(cobFontType, 4200, 510, 990, 330);

    cmdSetFontColor = named(new QPushButton(QStringLiteral("字体颜色"), picSetWaterMark), "cmdSetFontColor");
    cmdSetFontColor->setToolTip(cmdSetFontColor->text());
    placeTwips(cmdSetFontColor, 5280, 510, 1050, 330);
    cmdSetBackColor = named(new QPushButton(QStringLiteral("背景颜色"), picSetWaterMark), "cmdSetBackColor");
    cmdSetBackColor->setToolTip(cmdSetBackColor->text());
    placeTwips(cmdSetBackColor, 6390, 510, 1050, 330);
    cheBackStyle = named(new QCheckBox(QStringLiteral("无背景色"), picSetWaterMark), "cheBackStyle");
    cheBackStyle->setChecked(true);
    placeTwips(cheBackStyle, 7530, 540, 1050, 270);
    cheBorder = named(new QCheckBox(QStringLiteral("边框"), picSetWaterMark), "cheBorder");
    placeTwips(cheBorder, 8610, 540, 735, 270);
    che3DBorder = named(new QCheckBox(QStringLiteral("3D边框"), picSetWaterMark), "che3DBorder");
    // The 3D look applies only to a border, so cheBorder_Click enables this box once a border is
    // chosen.
    che3DBorder->setEnabled(false);
    placeTwips(che3DBorder, 9360, 540, 930, 270);
    cheUnderline = named(new QCheckBox(QStringLiteral("下划线"), picSetWaterMark), "cheUnderline");
    QFont underlined = cheUnderline->font();
    underlined.setUnderline(true);
    cheUnderline->setFont(underlined);
    placeTwips(cheUnderline, 10305, 540, 900, 270);
    cheStrikethru = named(new QCheckBox(QStringLiteral("删除线"), picSetWaterMark), "cheStrikethru");
    QFont struck = cheStrikethru->font();
    struck.setStrikeOut(true);
    cheStrikethru->setFont(struck);
    placeTwips(cheStrikethru, 11220, 540, 900, 270);
    cmdMergePic = named(new QPushButton(QStringLiteral("合并图层"), picSetWaterMark), "cmdMergePic");
    placeTwips(cmdMergePic, 12180, 495, 1020, 360);
    cmdOK = named(new QPushButton(QStringLiteral("确定"), picSetWaterMark), "cmdOK");
    placeTwips(cmdOK, 13245, 495, 900, 360);
    cmdCancel = named(new QPushButton(QStringLiteral("取消"), picSetWaterMark), "cmdCancel");
    placeTwips(cmdCancel, 14190, 495, 900, 360);

    Picture1 = EditorControls::Panel(this, "Picture1", QColor(128, 128, 128));
    placeTwips(Picture1, 0, 278 * 15, 15240, 10680 - 278 * 15);
    picEdit = EditorControls::Panel(Picture1, "picEdit", QColor(128, 128, 128));
    placeTwips(picEdit, 150, 150, kEditWidthPx * 15, kEditHeightPx * 15);
    imgPic = new ImageControl(picEdit, "imgPic");
    imgPic->Move(0, 0, 10170, 3525);
    labText = new WaterMarkLabel(picEdit, "labText");
    labText->setFontName(QStringLiteral("华文新魏"));
    labText->setPoints(16);
    labText->setTextColorValue(kWriteTextInk);
    labText->setBackColorValue(kWriteTextPaper);
    labText->setTransparent(true);
    labText->raise();
    // Sends the label's mouse events to eventFilter, which does the dragging.
    labText->installEventFilter(this);
    // The tutorial opens over the whole advert band, down to the options
    // panel: its two buttons share a place at the end of the panel's first
    // row, where the open tutorial leaves them in sight.
    cmdCloseTeach = named(new QPushButton(QStringLiteral("关闭教学视频"), this), "cmdCloseTeach");
    placeTwips(cmdCloseTeach, kTeachButtonLeft, 212 * 15 + 30, 1980, 375);
    cmdOpenTeach = named(new QPushButton(QStringLiteral("打开教学视频"), this), "cmdOpenTeach");
    placeTwips(cmdOpenTeach, kTeachButtonLeft, 212 * 15 + 30, 1980, 375);
    // The leading :: names the class, because inside this form the member of the same name hides
    // it. The form name has to have a tutorial host, as the result is dereferenced here and again
    // in Form_Load.
    teachpicTeach = new ::teachpicTeach(this, *TeachHostForForm(QStringLiteral("frm在图片上写字")));
    connect(cmdOpenTeach, &QPushButton::clicked, this, [this] { teachpicTeach->Open(); });
    connect(cmdCloseTeach, &QPushButton::clicked, this, [this] { teachpicTeach->Close(); });

    // Besides colouring the two buttons, this stores the values applyColours reads back. Without
    // them the first toggle of a check box would read 0 and turn the text and its background
    // black.
    paintFace(cmdSetFontColor, kWriteTextInk);
    paintFace(cmdSetBackColor, kWriteTextPaper);

    connect(txtText, &QLineEdit::textChanged, this, [this] { txtText_Change(); });
    connect(cmdClearText, &QPushButton::clicked, this, [this] { cmdClearText_Click(); });
    connect(cobFont, &QComboBox::textActivated, this, [this](const QString& t) { cobFont_Click(t); });
    connect(cobFontType, &QComboBox::textActivated, this, [this](const QString& t) { cobFontType_Click(t); });
    connect(cmdSetFontColor, &QPushButton::clicked, this, [this] { cmdSetFontColor_Click(); });
    connect(cmdSetBackColor, &QPushButton::clicked, this, [this] { cmdSetBackColor_Click(); });
    connect(cheBackStyle, &QCheckBox::toggled, this, [this] { cheBackStyle_Click(); });
    connect(cheBorder, &QCheckBox::toggled, this, [this] { cheBorder_Click(); });
    connect(che3DBorder, &QCheckBox::toggled, this, [this] { che3DBorder_Click(); });
    connect(cheUnderline, &QCheckBox::toggled, this, [this](bool on) { labText->setUnderline(on); });
    connect(cheStrikethru, &QCheckBox::toggled, this, [this](bool on) { labText->setStrikeOut(on); });
    connect(cmdMergePic, &QPushButton::clicked, this, [this] { cmdMergePic_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Reads a control of the opener form by name, first as a label and then as a line edit. A control
// found as neither gives an empty string, so callers cannot tell a missing control from an empty
// one.
QString frm在图片上写字::openerText(const char* control) const
{
    auto* label = Forms::find<QLabel>(kOpenerForm, QString::fromLatin1(control));
    if (label)
        return label->text();
    auto* edit = Forms::find<QLineEdit>(kOpenerForm, QString::fromLatin1(control));
    return edit ? edit->text() : QString();
}

// Fills the font list, then loads, stretches and shows the picture. If no picture can be used the
// form stays open with merging and OK disabled, leaving the member only the way out by cancel.
void frm在图片上写字::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    else
        centerOnScreen();
    const QStringList fonts = SortTextList(ScreenFonts());
    cobFont->addItems(fonts);
    const QString font = WriteTextRules::DefaultFont(fonts);
    if (!font.isEmpty()) {
        cobFont->setCurrentIndex(cobFont->findText(font));
        // setCurrentIndex does not emit textActivated, which follows only a choice by the user, so
        // the handler is called by hand. The same holds for cobFontType below.
        cobFont_Click(font);
    }

    const QString path = DialogArgs.size() > 3 ? DialogArgs.at(3) : QString();
    QString reason;
    QImage picture = path.isEmpty() ? QImage() : LoadPicture(path, &reason);
    // A picture over the size limit is dropped here and from then on treated like one that could
    // not be opened.
    if (!picture.isNull() && !WriteTextRules::fitsLimit(picture.size()))
        picture = QImage();
    if (picture.isNull()) {
        // Writing on nothing would replace the area's picture with a grey box.
        cmdMergePic->setEnabled(false);
        cmdOK->setEnabled(false);
        MsgBox::show(QStringLiteral("无法打开要写字的图片：") + path, MsgBox::Icon::Information, MsgBox::kTitle);
    } else {
        const QString flag = openerText("labXZFlag");
        // An empty result means no stretching, and the picture keeps its own size. The stretched
        // size is not tested against the limit here; composed() tests it before it allocates.
        const auto stretched = WriteTextRules::StretchSize(flag, TrimBlanks(openerText("txtQJW")),
                                                           TrimBlanks(openerText("txtQJH")));
        if (stretched)
            picture = picture.scaled(*stretched, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        showPicture(picture);
        // Until this is set composed() returns a null image, so nothing can be merged or saved.
        m_loaded = true;
        // While the member writes: OK then composes and encodes into memory
        // already at hand instead of waiting for fresh pages.
        const QSize size = picture.size();
        // A zero timer runs once control is back in the event loop, so the preparation does not
        // hold up loading. The size is captured by value because the local is gone by then, and a
        // form destroyed earlier cancels the call.
        QTimer::singleShot(0, this, [size] {
            PrepareRecycledPicture(size.width(), size.height());
            PrepareSaveJPG(size.width(), size.height());
        });
    }
    cobFontType->setCurrentIndex(0);
    cobFontType_Click(cobFontType->currentText());
    teachpicTeach->AutoShow(TeachHostForForm(formName())->counter);
    webAD->navigate(WriteTextRules::AdvertAddress(QDate::currentDate()));
}

// Shows the picture unscaled and centred in picEdit. One larger than the editing area gets a
// negative left or top, so it is cut equally on both sides, yet composed() still yields all of it.
void frm在图片上写字::showPicture(const QImage& picture)
{
    imgPic->setStretch(false);
    imgPic->setPicture(picture);
    const double w = Twips::fromPixels(picture.width());
    const double h = Twips::fromPixels(picture.height());
    imgPic->Move((kEditWidthPx * 15 - w) / 2, (kEditHeightPx * 15 - h) / 2, w, h);
    centreLabel();
}

// Works in pixels from the label's present size. Typing does not call it, so text the member has
// dragged somewhere is not pulled back to the middle.
void frm在图片上写字::centreLabel()
{
    labText->move((picEdit->width() - labText->width()) / 2, (picEdit->height() - labText->height()) / 2);
}

void frm在图片上写字::txtText_Change() { labText->setText(txtText->text()); }

void frm在图片上写字::cmdClearText_Click()
{
    // Clearing emits textChanged, and txtText_Change then empties the label too.
    txtText->clear();
    txtText->setFocus();
}

void frm在图片上写字::cobFont_Click(const QString& entry) { labText->setFontName(TrimBlanks(entry)); }

void frm在图片上写字::cobFontType_Click(const QString& entry)
{
    if (entry == QStringLiteral("常规")) {
        labText->setBold(false);
        labText->setItalic(false);
    } else if (entry == QStringLiteral("斜体")) {
        labText->setItalic(true);
    } else if (entry == QStringLiteral("粗体")) {
        labText->setBold(true);
    } else if (entry == QStringLiteral("粗斜体")) {
        labText->setBold(true);
        labText->setItalic(true);
    }
}

// The button is the store for its colour as well as the sample of it. A new colour has to pass
// through here, or the next applyColours puts the old one back on the label.
void frm在图片上写字::paintFace(QPushButton* button, uint32_t value)
{
    button->setProperty("colourValue", QVariant::fromValue<quint32>(value));
    QPalette p = button->palette();
    p.setColor(QPalette::Button, QColor::fromRgb(ColorFromValue(value)));
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

// Sets the label's background mode and both colours again from the check box and the values kept
// on the buttons.
void frm在图片上写字::applyColours()
{
    labText->setTransparent(cheBackStyle->isChecked());
    labText->setBackColorValue(cmdSetBackColor->property("colourValue").toUInt());
    labText->setTextColorValue(cmdSetFontColor->property("colourValue").toUInt());
}

void frm在图片上写字::cmdSetFontColor_Click()
{
    // The dialog opens on the current colour; a cancel keeps it.
    int colour = int(labText->textColorValue() & 0xFFFFFF);
    if (!ColorDialog::pick(&colour))
        return;
    labText->setTextColorValue(uint32_t(colour));
    paintFace(cmdSetFontColor, uint32_t(colour));
}

void frm在图片上写字::cmdSetBackColor_Click()
{
    int colour = int(labText->backColorValue() & 0xFFFFFF);
    if (!ColorDialog::pick(&colour))
        return;
    // The button has to take the new colour before the box is unchecked below. Unchecking fires
    // cheBackStyle_Click, whose applyColours reads the colour from this button and would otherwise
    // restore the old one.
    paintFace(cmdSetBackColor, uint32_t(colour));
    // Needed when the box is already unchecked, since no toggle then follows to apply the colour.
    labText->setBackColorValue(uint32_t(colour));
    cheBackStyle->setChecked(false);
    labText->setTransparent(false);
}

void frm在图片上写字::cheBackStyle_Click() { applyColours(); }

// Ties the 3D box to the border: it is enabled only while a border is on, and its remembered state
// is applied again when the border returns.
void frm在图片上写字::cheBorder_Click()
{
    labText->setBorder(cheBorder->isChecked());
    che3DBorder->setEnabled(cheBorder->isChecked());
    if (cheBorder->isChecked())
        labText->set3D(che3DBorder->isChecked());
    applyColours();
}

void frm在图片上写字::che3DBorder_Click()
{
    // The 3-D look keeps both colours.
    labText->set3D(che3DBorder->isChecked());
}

// Drags labText with the mouse. The handled events return true, so the label itself does not see
// them; everything else goes on to Form.
bool frm在图片上写字::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != labText)
        return Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        labText->setCursor(Qt::SizeAllCursor);
        return true;
    case QEvent::MouseMove:
        if (m_dragging) {
            // The position is relative to the label, and the move puts the label's centre under
            // the pointer. With the label at x 100, 60 wide, and the pointer at 40 inside it, the
            // new x is 100 + 40 - 30 = 110, whose centre 140 is where the pointer was.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            labText->move(labText->x() + at.x() - labText->width() / 2, labText->y() + at.y() - labText->height() / 2);
        }
        return true;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        labText->unsetCursor();
        return true;
    default:
        return Form::eventFilter(watched, event);
    }
}

// Returns the picture with its text at imgPic's size, or a null image when nothing is loaded, the
// size is over the limit or memory runs out. Pass transient only for a result that is written and
// dropped: a picture that is kept needs its own memory, as a later call may reuse the recycled
// block.
QImage frm在图片上写字::composed(bool transient) const
{
    const QImage picture = imgPic->Picture();
    if (!m_loaded || picture.isNull())
        return {};
    // A size left short of one (emptied, with the focus still in the box)
    // goes back to the one drawn, and the member is told, before the text
    // is laid on the picture.
    labText->setPoints(HeldNumberOf(cobFontSize)->value());
    const QSize size = imgPic->size();
    if (!WriteTextRules::fitsLimit(size))
        return {};
    // Fresh memory costs a page fault per 4 KB, more than composing and
    // encoding the picture; a picture written at once reuses a kept block.
    QImage out = transient ? RecycledPicture(size.width(), size.height()) : QImage(size, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    // An opaque picture covers every pixel; only a see-through one shows the grey.
    if (picture.hasAlphaChannel())
        out.fill(QColor(128, 128, 128));
    QPainter painter(&out);
    // Each control paints itself, so a picture larger than the editing area
    // or a covered window still gives all its pixels; the label is cut at
    // the picture's edge.
    QList<QWidget*> controls{imgPic};
    // The label comes after imgPic so that it is painted on top. With no text it is left out, and
    // so are its border and background.
    if (!labText->text().isEmpty())
        controls.push_back(labText);
    // Both controls lie in picEdit, and imgPic's geometry is the part cut out. A label at x 120
    // over a picture at x 20 therefore lands at pixel 100 of the result.
    PaintControls(painter, controls, imgPic->geometry());
    painter.end();
    return out;
}

// Puts the name of the action into the message, for example "无法保存图片：内存不足，无法取出 800×600 像素的图片。" The
// arg calls bind to the last literal alone, so they do not touch the command's text.
QString frm在图片上写字::compositionFailure(const QString& command) const
{
    // The picture with its text is the only memory the merge and OK ask for.
    return QStringLiteral("无法") + command + QStringLiteral("：内存不足，无法取出 %1×%2 像素的图片。")
                                                 .arg(imgPic->width())
                                                 .arg(imgPic->height());
}

void frm在图片上写字::cmdMergePic_Click()
{
    const QImage merged = composed();
    if (merged.isNull()) {
        MsgBox::show(compositionFailure(QStringLiteral("合并图层")), MsgBox::Icon::Critical,
                     QStringLiteral("错误提示"));
        return;
    }
    // The result has imgPic's own size, so it needs no new placing. The text is emptied next, or
    // the following compose would draw it a second time over the merged copy. The member can then
    // add and merge another line.
    imgPic->setPicture(merged);
    txtText->clear();
    labText->setText(QString());
    centreLabel();
    txtText->setFocus();
}

// Settles the target file, composes, writes, and only then reports to the opener. A failure at one
// of the first three steps shows a message and leaves the form open with the text intact.
void frm在图片上写字::cmdOK_Click()
{
    // Read before anything else because the same label is overwritten with "OK" at the end, and
    // the flag is needed for both the file name and the result's place.
    const QString flag = openerText("labXZFlag");
    const QString area = DialogParams.isEmpty() ? QString() : DialogParams.at(0);
    const auto target = WriteTextRules::ResultFile(UserDataPath, flag, area);
    if (!target) {
        MsgBox::show(writeTextFailure(75, QStringLiteral("无法写入图片文件：") + area), MsgBox::Icon::Critical,
                     QStringLiteral("错误提示"));
        return;
    }
    const QImage merged = composed(true);
    if (merged.isNull()) {
        MsgBox::show(compositionFailure(QStringLiteral("保存图片")), MsgBox::Icon::Critical,
                     QStringLiteral("错误提示"));
        return;
    }
    // Creates the missing folders on the way to the target before the file is written.
    QDir().mkpath(QFileInfo(*target).absolutePath());
    JpegError error;
    // SaveJPG replaces the file only once the new one is whole, so a failure
    // keeps an earlier result. The composed rows go to the encoder as they are.
    if (!SaveJPG(merged, *target, 95, &error)) {
        MsgBox::show(SaveFailureMessage(*target, error), MsgBox::Icon::Critical, QStringLiteral("错误提示"));
        return;
    }
    // Assigning by index needs an entry that exists. An empty list is padded to indexes 0 to 4, so
    // ResultItem has to stay within 4.
    while (DialogParams.size() < 5)
        DialogParams << QString();
    DialogParams[WriteTextRules::ResultItem(flag)] = *target;
    // Comes after the file and its path are in place, so an opener that sees "OK" can rely on
    // both.
    if (auto* label = Forms::find<QLabel>(kOpenerForm, QStringLiteral("labXZFlag")))
        label->setText(QStringLiteral("OK"));
    Unload();
}

// Leaves DialogParams and the opener's label as they were; merges made so far are lost with the
// form.
void frm在图片上写字::cmdCancel_Click() { Unload(); }
