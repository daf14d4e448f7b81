/*
 * Lets the member edit watermark and border settings and shows the result at once on a preview
 * area. Control handlers pass a change to the preview, move the text or picture where its size may
 * have changed, and call changed(), which enables cmdSave. Form_Load sets defaults and then lets
 * loadFields overwrite them from the stored record, with m_loading holding changed() back. Save
 * turns the controls into a record through Fields, copies newly chosen pictures into the member's
 * folder and writes the record last. Four hidden labels carry the state of the two pictures
 * between these steps.
 */
#include "imaging/frm水印设置.h"

#include "imaging/FontFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "store/FileReplace.h"
#include "imaging/WaterMark.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PictureBound.h"
#include "platform/forms/Twips.h"
#include "platform/system/Fonts.h"
#include "platform/system/Paths.h"
#include "platform/core/Numbers.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

// The size the text starts with, and the one a stored size the box cannot
// hold opens as.
const QString kDefaultPoints = QStringLiteral("15");

// The preview area in twips, 600 x 450 pixels at 15 twips each. The constructor gives
// picSetWaterMark the same size in plain numbers, so both must change together, or right and
// bottom alignment miss the edges.
constexpr double kAreaWidth = 9000;
constexpr double kAreaHeight = 6750;

// Writes the form loadFields compares with: "1" is ticked, and a stored text other than "1" reads
// as unticked.
QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// An editable box takes a text as the member's typing would, and selects the
// list's entry when it is one, so that the arrow keys go on from there.
void setBoxText(QComboBox* box, const QString& text)
{
    // findText matches the whole text and its case by default, so "arial black" does not select
    // the entry "Arial Black" and is put in as typed text. Neither branch emits textActivated, so
    // callers run the box's click handler themselves where the preview must follow.
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(text);
}

// Despite its name it only creates and names the box; the caller adds the entries and the
// position.
QComboBox* placeBox(QWidget* parent, const char* name)
{
    auto* box = named(new QComboBox(parent), name);
    return box;
}

// Copies a chosen picture over a side file without deleting the old one
// first. A source that is the side file itself is kept as it is.
bool copySide(const QString& source, const QString& target, QString* error)
{
    // The exists() test matters: canonicalFilePath is empty for a missing file, so two missing
    // files would otherwise compare as the same one and count as copied.
    const QFileInfo from(source), to(target);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    return ReplaceFileContents(
        target,
        [&](QIODevice& out) {
            char buffer[65536];
            for (;;) {
                // Reads up to 64 KiB at a time; a file of 150000 bytes arrives as 65536, 65536 and
                // 18928, and then 0 marks its end. A negative count is a read error and must not
                // be taken for the end, or a cut-off picture would pass as whole.
                const qint64 n = in.read(buffer, sizeof buffer);
                if (n < 0)
                    return false;
                if (n == 0)
                    return true;
                // A short write counts as a failure too, for the same reason.
                if (out.write(buffer, n) != n)
                    return false;
            }
        },
        error);
}

}  // namespace

// Works in three stages whose order matters: controls are created, starting values are set, and
// the signals are connected last. Starting values therefore reach no handler, and whatever the
// preview needs from them must be set on it directly.
frm水印设置::frm水印设置() : Form(QStringLiteral("frm水印设置"))
{
    setWindowTitle(QStringLiteral("水印、边框设置"));
    setClientSizeTwips(14400, 7650);

    TwipsCaption(this, QStringLiteral("水印文字"), 150, 330, 1000);
    txtWaterMark = named(new QLineEdit(this), "txtWaterMark");
    placeTwips(txtWaterMark, 1170, 300, 2760, 330);
    cmdClearText = named(new QPushButton(QStringLiteral("清除"), this), "cmdClearText");
    cmdClearText->setToolTip(QStringLiteral("清空文本框中的水印文字"));
    placeTwips(cmdClearText, 4020, 285, 870, 360);

    TwipsCaption(this, QStringLiteral("字体"), 150, 750, 1000);
    cobFont = placeBox(this, "cobFont");
    cobFont->setEditable(true);
    cobFont->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cobFont, 1170, 720, 3720, 330);
    TwipsCaption(this, QStringLiteral("大小"), 150, 1170, 1000);
    cobFontSize = placeBox(this, "cobFontSize");
    cobFontSize->setEditable(true);
    cobFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 36, 42, 48, 54, 60, 66, 72, 78})
        cobFontSize->addItem(QString::number(size));
    placeTwips(cobFontSize, 1170, 1140, 1080, 330);
    // Puts the box under the same size rule that loadFields tests a stored size against. It comes
    // before HeldNumberOf is asked for the box in the connections below.
    HoldNumberBox(cobFontSize, PointsSizeRule());
    TwipsCaption(this, QStringLiteral("字形"), 2400, 1170, 500);
    cobFontType = placeBox(this, "cobFontType");
    cobFontType->setEditable(true);
    cobFontType->setInsertPolicy(QComboBox::NoInsert);
    cobFontType->addItems({QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"), QStringLiteral("粗斜体")});
    placeTwips(cobFontType, 2910, 1140, 1980, 330);

    cmdSetFontColor = named(new QPushButton(QStringLiteral("字体颜色"), this), "cmdSetFontColor");
    cmdSetBackColor = named(new QPushButton(QStringLiteral("背景颜色"), this), "cmdSetBackColor");
    placeTwips(cmdSetFontColor, 150, 1560, 1440, 375);
    placeTwips(cmdSetBackColor, 1680, 1560, 1440, 375);
    cheBackStyle = named(new QCheckBox(QStringLiteral("无背景色"), this), "cheBackStyle");
    cheBackStyle->setChecked(true);
    placeTwips(cheBackStyle, 3300, 1590, 1590, 300);

    cheBorder = named(new QCheckBox(QStringLiteral("边框"), this), "cheBorder");
    che3DBorder = named(new QCheckBox(QStringLiteral("3D边框"), this), "che3DBorder");
    // Starts disabled because cheBorder starts unticked; cheBorder_Click switches it from then on.
    // chePic3DBorder depends on chePicBorder in the same way.
    che3DBorder->setEnabled(false);
    cheUnderline = named(new QCheckBox(QStringLiteral("下划线"), this), "cheUnderline");
    cheStrikethru = named(new QCheckBox(QStringLiteral("删除线"), this), "cheStrikethru");
    placeTwips(cheBorder, 150, 2055, 1050, 300);
    placeTwips(che3DBorder, 1230, 2055, 1200, 300);
    placeTwips(cheUnderline, 2460, 2055, 1200, 300);
    placeTwips(cheStrikethru, 3690, 2055, 1200, 300);

    const QStringList levels{QStringLiteral("左对齐"), QStringLiteral("居中对齐"), QStringLiteral("右对齐")};
    const QStringList verticals{QStringLiteral("顶端对齐"), QStringLiteral("居中对齐"), QStringLiteral("底端对齐")};
    TwipsCaption(this, QStringLiteral("对齐： 水平"), 150, 2490, 1100);
    cobLevel = placeBox(this, "cobLevel");
    cobLevel->addItems(levels);
    placeTwips(cobLevel, 1260, 2460, 1440, 330);
    TwipsCaption(this, QStringLiteral("垂直"), 2850, 2490, 500);
    cobVertical = placeBox(this, "cobVertical");
    cobVertical->addItems(verticals);
    placeTwips(cobVertical, 3390, 2460, 1500, 330);

    cmdInputWaterPic = named(new QPushButton(QStringLiteral("插入图片水印"), this), "cmdInputWaterPic");
    cmdCancelWaterPic = named(new QPushButton(QStringLiteral("取消图片水印"), this), "cmdCancelWaterPic");
    placeTwips(cmdInputWaterPic, 150, 3060, 2100, 375);
    placeTwips(cmdCancelWaterPic, 2400, 3060, 2100, 375);
    chePicBorder = named(new QCheckBox(QStringLiteral("边框"), this), "chePicBorder");
    chePic3DBorder = named(new QCheckBox(QStringLiteral("3D边框"), this), "chePic3DBorder");
    chePic3DBorder->setEnabled(false);
    placeTwips(chePicBorder, 150, 3540, 1050, 300);
    placeTwips(chePic3DBorder, 1230, 3540, 1200, 300);
    TwipsCaption(this, QStringLiteral("水平"), 150, 3960, 1000);
    cobPicLevel = placeBox(this, "cobPicLevel");
    cobPicLevel->addItems(levels);
    placeTwips(cobPicLevel, 1260, 3930, 1440, 330);
    TwipsCaption(this, QStringLiteral("垂直"), 2850, 3960, 500);
    cobPicVertical = placeBox(this, "cobPicVertical");
    cobPicVertical->addItems(verticals);
    placeTwips(cobPicVertical, 3390, 3930, 1500, 330);

    cmdBorder = named(new QPushButton(QStringLiteral("插入边框"), this), "cmdBorder");
    cmdCancelBorder = named(new QPushButton(QStringLiteral("取消边框"), this), "cmdCancelBorder");
    placeTwips(cmdBorder, 150, 4530, 2100, 375);
    placeTwips(cmdCancelBorder, 2400, 4530, 2100, 375);

    labNote = named(new QLabel(this), "labNote");
    labNote->setWordWrap(true);
    labNote->setText(QStringLiteral("说明：\n在上传图片时选择\"加入水印、边框\" 功能，则在上传时图片将被转换成600×600(像素) 以内的图片。"));
    placeTwips(labNote, 150, 5160, 4740, 1200);

    picSetWaterMark = named(new QWidget(this), "picSetWaterMark");
    picSetWaterMark->setAutoFillBackground(true);
    {
        QPalette p = picSetWaterMark->palette();
        p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        picSetWaterMark->setPalette(p);
    }
    placeTwips(picSetWaterMark, 5100, 300, 9000, 6750);
    imgBorder = new ImageControl(picSetWaterMark, "imgBorder");
    // The border is stretched over the whole preview whatever the size of its picture, while the
    // picture watermark is shown unstretched and stays hidden until there is one.
    imgBorder->setStretch(true);
    imgBorder->Move(0, 0, kAreaWidth, kAreaHeight);
    imgWaterMark = new ImageControl(picSetWaterMark, "imgWaterMark");
    imgWaterMark->hide();
    labWaterMark = new WaterMarkLabel(picSetWaterMark, "labWaterMark");

    cmdSave = named(new QPushButton(QStringLiteral("&S.保存设置"), this), "cmdSave");
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuit");
    placeTwips(cmdSave, 9900, 7140, 2010, 420);
    placeTwips(cmdQuit, 12090, 7140, 2010, 420);
    cmdSave->setEnabled(false);

    // These labels are working state, not display. The two "0"/"1" flags go into the record as
    // they are, and the two paths tell Save which files to copy.
    labPicWatermark = HiddenLabel(this, "labPicWatermark", QStringLiteral("0"));
    labPicWaterPath = HiddenLabel(this, "labPicWaterPath");
    labBorder = HiddenLabel(this, "labBorder", QStringLiteral("0"));
    labBorderPath = HiddenLabel(this, "labBorderPath");

    const QString sample = QStringLiteral("http://www.*") + ServiceDomain;
    // txtWaterMark is not connected yet, so the label has to be given the same text by hand.
    txtWaterMark->setText(sample);
    labWaterMark->setText(sample);

    connect(txtWaterMark, &QLineEdit::textChanged, this, [this] { txtWaterMark_Change(); });
    connect(cmdClearText, &QPushButton::clicked, this, [this] { cmdClearText_Click(); });
    connect(cobFont, &QComboBox::textActivated, this, [this] { cobFont_Click(); });
    // The size box reports through its HeldNumber and not through textActivated, so the handler
    // works with a number that the box's rule has dealt with instead of raw typing.
    connect(HeldNumberOf(cobFontSize), &HeldNumber::changed, this, [this] { cobFontSize_Click(); });
    connect(cobFontType, &QComboBox::textActivated, this, [this] { cobFontType_Click(); });
    connect(cmdSetFontColor, &QPushButton::clicked, this, [this] { cmdSetFontColor_Click(); });
    connect(cmdSetBackColor, &QPushButton::clicked, this, [this] { cmdSetBackColor_Click(); });
    connect(cheBackStyle, &QCheckBox::toggled, this, [this] { cheBackStyle_Click(); });
    connect(cheBorder, &QCheckBox::toggled, this, [this] { cheBorder_Click(); });
    connect(che3DBorder, &QCheckBox::toggled, this, [this] { che3DBorder_Click(); });
    connect(cheUnderline, &QCheckBox::toggled, this, [this] { cheUnderline_Click(); });
    connect(cheStrikethru, &QCheckBox::toggled, this, [this] { cheStrikethru_Click(); });
    // activated is emitted for the member's choice and not for setCurrentIndex. Code that sets an
    // alignment itself must call PlaceText or PlacePicture afterwards, as Form_Load does.
    connect(cobLevel, &QComboBox::activated, this, [this] { PlaceText(); changed(); });
    connect(cobVertical, &QComboBox::activated, this, [this] { PlaceText(); changed(); });
    connect(cmdInputWaterPic, &QPushButton::clicked, this, [this] { cmdInputWaterPic_Click(); });
    connect(cmdCancelWaterPic, &QPushButton::clicked, this, [this] { cmdCancelWaterPic_Click(); });
    connect(chePicBorder, &QCheckBox::toggled, this, [this] { chePicBorder_Click(); });
    connect(chePic3DBorder, &QCheckBox::toggled, this, [this] { chePic3DBorder_Click(); });
    connect(cobPicLevel, &QComboBox::activated, this, [this] { PlacePicture(); changed(); });
    connect(cobPicVertical, &QComboBox::activated, this, [this] { PlacePicture(); changed(); });
    connect(cmdBorder, &QPushButton::clicked, this, [this] { cmdBorder_Click(); });
    connect(cmdCancelBorder, &QPushButton::clicked, this, [this] { cmdCancelBorder_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
}

QStringList frm水印设置::FontList() { return OfferedFonts(ScreenFonts()); }

void frm水印设置::changed()
{
    // Loading runs the same handlers as the member's own edits; without this test, merely opening
    // the form would enable cmdSave and bring up the question on closing.
    if (!m_loading)
        cmdSave->setEnabled(true);
}

void frm水印设置::Form_Load()
{
    // Must be set before the first control is touched, since the handlers called below end in
    // changed().
    m_loading = true;
    cobFont->addItems(FontList());
    // Index 2 is right in the horizontal box and bottom in the vertical one, so the text starts at
    // the lower right. The picture starts at the lower left with 0 and 2. These positions also
    // remain when a stored one is unusable.
    cobLevel->setCurrentIndex(2);
    cobVertical->setCurrentIndex(2);
    setBoxText(cobFont, QStringLiteral("Arial Black"));
    cobFont_Click();
    setBoxText(cobFontSize, kDefaultPoints);
    setBoxText(cobFontType, QStringLiteral("斜体"));
    cobFontType_Click();
    cobPicLevel->setCurrentIndex(0);
    cobPicVertical->setCurrentIndex(2);

    const QString file = WaterMark::SettingsPath(MemberFolder());
    if (!QFileInfo::exists(file)) {
        // Without a settings file the text becomes an address made from the member's login data,
        // in place of the constructor's sample.
        txtWaterMark->setText(QStringLiteral("www.") + LoginField(12) + ServiceDomain);
    } else {
        std::optional<QStringList> fields;
        try {
            fields = WaterMark::Read(file);
        } catch (const FileError&) {
            // A file that cannot be read is treated like one that yields no record: loadFields is
            // skipped, and the defaults above and the constructor's sample text stay.
            fields.reset();
        }
        if (fields)
            loadFields(*fields);
    }
    // Placing waits until text, font, picture and alignments are all in, because the position
    // depends on the final sizes and the alignment boxes did not place anything when set from
    // code.
    PlaceText();
    PlacePicture();
    m_loading = false;
    cmdSave->setEnabled(false);
}

// Expects a complete record, because at() does not tolerate an index past the end. Setting a check
// box runs its handler only when the state really changes; the font and style handlers are called
// directly, since setting those boxes emits no textActivated.
void frm水印设置::loadFields(const QStringList& f)
{
    using namespace WaterMark;
    txtWaterMark->setText(f.at(Text));
    setBoxText(cobFont, f.at(FontName).trimmed());
    cobFont_Click();
    // A stored size the box cannot hold opens as the default, and the member
    // is told so at once: a save stores what the box shows. Nothing stored
    // is no size, and opens as the default.
    if (const QString size = f.at(FontSize).trimmed(); size.isEmpty() || PointsSizeRule().usable(size)) {
        setBoxText(cobFontSize, size.isEmpty() ? kDefaultPoints : size);
    } else {
        setBoxText(cobFontSize, kDefaultPoints);
        MsgBox::info(
            StoredValueReplaced(PointsSizeRule(), QStringLiteral("水印设置保存的字号"), f.at(FontSize), kDefaultPoints));
    }
    setBoxText(cobFontType, f.at(FontStyle).trimmed());
    cobFontType_Click();
    che3DBorder->setChecked(f.at(Text3D) == QLatin1String("1"));
    // A colour text that gives no value leaves the label's present colour alone.
    if (const auto v = ColorValue(f.at(TextColor)))
        labWaterMark->setTextColorValue(*v);
    if (const auto v = ColorValue(f.at(BackColor)))
        labWaterMark->setBackColorValue(*v);
    cheBackStyle->setChecked(f.at(Transparent) == QLatin1String("1"));
    cheBorder->setChecked(f.at(TextBorder) == QLatin1String("1"));
    cheUnderline->setChecked(f.at(Underline) == QLatin1String("1"));
    cheStrikethru->setChecked(f.at(Strikethru) == QLatin1String("1"));
    const std::pair<QComboBox*, int> places[] = {
        {cobLevel, TextLevel}, {cobVertical, TextVertical}, {cobPicLevel, PicLevel}, {cobPicVertical, PicVertical}};
    for (const auto& [box, field] : places) {
        const QString t = f.at(field).trimmed();
        // Only the exact texts 0, 1 and 2 are taken, so a stored "3" or an empty field leaves the
        // box on the position Form_Load chose.
        if (t == QLatin1String("0") || t == QLatin1String("1") || t == QLatin1String("2"))
            box->setCurrentIndex(t.toInt());
    }
    chePicBorder->setChecked(f.at(PicBorder) == QLatin1String("1"));
    chePic3DBorder->setChecked(f.at(Pic3D) == QLatin1String("1"));
    labPicWatermark->setText(f.at(PicOn));
    // From here the label holds just the stored extension and not a path. Save therefore normally
    // finds no file under it and leaves the side picture as it is.
    labPicWaterPath->setText(f.at(PicExtension));
    if (f.at(PicOn) == QLatin1String("1") && !f.at(PicExtension).isEmpty()) {
        const QString side = WatermarkPicturePath(MemberFolder(), f.at(PicExtension));
        // The control is shown only once the picture has really loaded, so a missing or unreadable
        // side file leaves it hidden.
        if (QFileInfo(side).isFile() && imgWaterMark->setPictureFile(side))
            imgWaterMark->show();
    }
    labBorder->setText(f.at(BorderOn));
    const QString border = BorderPicturePath(MemberFolder());
    if (f.at(BorderOn) == QLatin1String("1") && QFileInfo(border).isFile())
        imgBorder->setPictureFile(border);
}

// Aligns the text by the label's present size, so it has to run after a change of text, font or
// border and not before. If Place gives no position, the label stays put: its pixel position is
// turned into twips for the common conversion below, for example x = 40 into 600.
void frm水印设置::PlaceText()
{
    const double w = Twips::fromPixels(labWaterMark->width());
    const double h = Twips::fromPixels(labWaterMark->height());
    const double left = WaterMark::Place(cobLevel->currentIndex(), kAreaWidth, w).value_or(labWaterMark->x() * 15.0);
    const double top = WaterMark::Place(cobVertical->currentIndex(), kAreaHeight, h).value_or(labWaterMark->y() * 15.0);
    labWaterMark->move(Twips::toPixels(left), Twips::toPixels(top));
    picSetWaterMark->update();
}

void frm水印设置::PlacePicture()
{
    // ImageControl already measures in twips, so its size and its fallback position need no
    // conversion, unlike those of the text label.
    const double left = WaterMark::Place(cobPicLevel->currentIndex(), kAreaWidth, imgWaterMark->Width())
                            .value_or(imgWaterMark->Left());
    const double top = WaterMark::Place(cobPicVertical->currentIndex(), kAreaHeight, imgWaterMark->Height())
                           .value_or(imgWaterMark->Top());
    imgWaterMark->Move(left, top, imgWaterMark->Width(), imgWaterMark->Height());
    picSetWaterMark->update();
}

void frm水印设置::txtWaterMark_Change()
{
    labWaterMark->setText(txtWaterMark->text());
    PlaceText();
    changed();
}

// clear() emits textChanged when there was text, and txtWaterMark_Change then updates the preview
// and cmdSave. An empty box emits nothing and stays unchanged.
void frm水印设置::cmdClearText_Click() { txtWaterMark->clear(); }

void frm水印设置::cobFont_Click()
{
    labWaterMark->setFontName(cobFont->currentText().trimmed());
    PlaceText();
    changed();
}

void frm水印设置::cobFontSize_Click()
{
    labWaterMark->setPoints(HeldNumberOf(cobFontSize)->value());
    PlaceText();
    changed();
}

void frm水印设置::cobFontType_Click()
{
    bool bold = false, italic = false;
    // An unknown style name leaves bold and italic as they were, while Fields still stores the
    // name shown in the box.
    if (WaterMark::StyleFlags(cobFontType->currentText(), &bold, &italic)) {
        labWaterMark->setBold(bold);
        labWaterMark->setItalic(italic);
    }
    PlaceText();
    changed();
}

void frm水印设置::cmdSetFontColor_Click()
{
    int colour = int(labWaterMark->textColorValue());
    // Giving up the colour dialog returns before changed(), so it does not count as an edit.
    if (!ColorDialog::pick(&colour))
        return;
    labWaterMark->setTextColorValue(uint32_t(colour));
    changed();
}

void frm水印设置::cmdSetBackColor_Click()
{
    int colour = int(labWaterMark->backColorValue());
    if (!ColorDialog::pick(&colour))
        return;
    labWaterMark->setBackColorValue(uint32_t(colour));
    // A chosen background colour would not be seen on a transparent label. The label is set
    // directly because unticking a box that is already unticked emits no signal; if it was ticked,
    // cheBackStyle_Click merely repeats the setting.
    labWaterMark->setTransparent(false);
    cheBackStyle->setChecked(false);
    changed();
}

void frm水印设置::cheBackStyle_Click()
{
    labWaterMark->setTransparent(cheBackStyle->isChecked());
    changed();
}

void frm水印设置::cheBorder_Click()
{
    labWaterMark->setBorder(cheBorder->isChecked());
    // Unticking the border only disables the 3D box; its tick stays and is still stored by Fields.
    che3DBorder->setEnabled(cheBorder->isChecked());
    PlaceText();
    changed();
}

void frm水印设置::che3DBorder_Click()
{
    labWaterMark->set3D(che3DBorder->isChecked());
    PlaceText();
    changed();
}

void frm水印设置::cheUnderline_Click()
{
    labWaterMark->setUnderline(cheUnderline->isChecked());
    changed();
}

void frm水印设置::cheStrikethru_Click()
{
    labWaterMark->setStrikeOut(cheStrikethru->isChecked());
    changed();
}

namespace {
const PictureRoad kWaterMarkPictureRoad{"frm水印设置", "cmdInputWaterPic",
                                        {.icons = true, .title = QStringLiteral("错误提示")}};
const PictureRoad kWaterMarkBorderRoad{"frm水印设置", "cmdBorder", {.icons = true, .title = QStringLiteral("错误提示")}};
}  // namespace

void frm水印设置::cmdInputWaterPic_Click()
{
    const ChosenPicture chosen = ChoosePicture(kWaterMarkPictureRoad, FileDialog::Request(QString(), kPictureFilter));
    if (!chosen.chosen())
        return;
    const QString& path = chosen.path;
    const QImage& image = chosen.picture;
    imgWaterMark->setStretch(false);
    imgWaterMark->setPicture(image);
    imgWaterMark->show();
    // Comes after setPicture because the position is worked out from the control's width and
    // height.
    PlacePicture();
    // A full path here, unlike the bare extension after loading, is what makes Save copy the file.
    // Nothing is written to the member's folder until then.
    labPicWaterPath->setText(path);
    labPicWatermark->setText(QStringLiteral("1"));
    changed();
}

void frm水印设置::cmdCancelWaterPic_Click()
{
    // Clears the preview and the state only. Save then stores the flag "0" and skips the copy; a
    // side picture from earlier is not deleted here.
    imgWaterMark->setPicture(QImage());
    imgWaterMark->hide();
    labPicWaterPath->clear();
    labPicWatermark->setText(QStringLiteral("0"));
    changed();
}

void frm水印设置::applyPictureBorder()
{
    // The plain border box decides first: with it unticked the result is None even if the 3D box
    // still carries a tick. With both ticked it is Sunken3D, with the plain one alone FixedSingle.
    imgWaterMark->setBorderStyle(!chePicBorder->isChecked()   ? ImageControl::Border::None
                                 : chePic3DBorder->isChecked() ? ImageControl::Border::Sunken3D
                                                               : ImageControl::Border::FixedSingle);
}

void frm水印设置::chePicBorder_Click()
{
    applyPictureBorder();
    chePic3DBorder->setEnabled(chePicBorder->isChecked());
    changed();
}

void frm水印设置::chePic3DBorder_Click()
{
    applyPictureBorder();
    changed();
}

void frm水印设置::cmdBorder_Click()
{
    const ChosenPicture chosen = ChoosePicture(kWaterMarkBorderRoad, FileDialog::Request(QString(), kBorderFilter));
    if (!chosen.chosen())
        return;
    const QString& path = chosen.path;
    const QImage& image = chosen.picture;
    imgBorder->setPicture(image);
    // Sets the border back over the full 9000 x 6750 twips after the picture change, so it keeps
    // framing the whole preview.
    imgBorder->Move(0, 0, kAreaWidth, kAreaHeight);
    labBorder->setText(QStringLiteral("1"));
    // Filled only by a new choice, as loadFields leaves it empty; an empty path tells Save to keep
    // the stored border picture.
    labBorderPath->setText(path);
    changed();
}

void frm水印设置::cmdCancelBorder_Click()
{
    imgBorder->setPicture(QImage());
    labBorder->setText(QStringLiteral("0"));
    labBorderPath->clear();
    changed();
}

QStringList frm水印设置::Fields() const
{
    using namespace WaterMark;
    // The order is the record format: each value must stand at the position under which loadFields
    // reads it back through the WaterMark names. A value added or moved here needs the same change
    // there, or stored settings land in the wrong controls.
    return {txtWaterMark->text(),
            cobFont->currentText().trimmed(),
            CommittedNumber(cobFontSize),
            cobFontType->currentText().trimmed(),
            ColorText(labWaterMark->textColorValue()),
            ColorText(labWaterMark->backColorValue()),
            flag(cheBackStyle),
            flag(cheBorder),
            flag(che3DBorder),
            flag(cheUnderline),
            flag(cheStrikethru),
            QString::number(cobLevel->currentIndex()),
            QString::number(cobVertical->currentIndex()),
            QString::number(cobPicLevel->currentIndex()),
            QString::number(cobPicVertical->currentIndex()),
            flag(chePicBorder),
            flag(chePic3DBorder),
            labPicWatermark->text(),
            ExtensionOf(labPicWaterPath->text()),
            labBorder->text()};
}

bool frm水印设置::Save()
{
    const QStringList fields = Fields();
    const QString folder = MemberFolder();
    bool ok = true;
    QString error;
    // A record mark inside a value would split the record on the next read.
    for (const QString& f : fields)
        if (f.contains(QLatin1String("</F>")) || f.contains(QLatin1String("<//R>")) ||
            f.contains(QLatin1String("<///T>")))
            ok = false;
    // From here each step runs only while ok still holds, so the first failure skips everything
    // after it.
    const QString picture = labPicWaterPath->text();
    if (ok && labPicWatermark->text() == QLatin1String("1") && QFileInfo(picture).isFile())
        ok = copySide(picture, WaterMark::WatermarkPicturePath(folder, WaterMark::ExtensionOf(picture)), &error);
    const QString border = labBorderPath->text();
    if (ok && !border.isEmpty() && QFileInfo(border).isFile())
        ok = copySide(border, WaterMark::BorderPicturePath(folder), &error);
    // The record goes last, so it does not announce a new picture whose copying has failed.
    if (ok)
        ok = WaterMark::Write(WaterMark::SettingsPath(folder), fields, &error);
    // cmdSave stays enabled after a failure, so the settings still count as unsaved and closing
    // the form asks again. The text in error is not shown; the member gets the general message.
    if (!ok) {
        MsgBox::show(Forms::kUnexpectedError, MsgBox::Icon::Information);
        return false;
    }
    MsgBox::show(kSaved, MsgBox::Icon::Information);
    cmdSave->setEnabled(false);
    return true;
}

void frm水印设置::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    // The enabled state of cmdSave doubles as the mark for unsaved changes, so code that switches
    // it also decides whether this question appears. An unload in AppWindows mode goes through
    // without asking.
    if (!cmdSave->isEnabled() || unloadMode == AppWindows)
        return;
    // Answering No leaves cancel untouched, and the form closes without storing the changes.
    if (MsgBox::show(kAskSave, MsgBox::Icon::Question, MsgBox::kTitle, MsgBox::Buttons::YesNo) == MsgBox::Result::Yes)
        // Settings that could not be written stay on the screen rather than being lost.
        cancel = !Save();
}
