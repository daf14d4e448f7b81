// The watermark and border settings dialog through its real widgets: what it
// stores, what it loads back, the preview, the closing question and the
// failing saves.
#include "imaging/ImagingForms.h"
#include "imaging/WaterMark.h"
#include "imaging/WaterMarkLabel.h"
#include "imaging/frm水印设置.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "LargeHeaders.h"
#include "TestSupport.h"

namespace {

// Builds the plain text of one settings record: the mark </F> follows each field, the last one
// included, and the closing marks name the record. Two fields a and b give
// "a</F>b</F><//R>UploadWaterMarkAndBorder<///T>". The text is spelled out here by hand so that
// the tests do not lean on the dialog's own writer for the expected form.
QString recordText(const QStringList& fields)
{
    QString text;
    for (const QString& f : fields)
        text += f + QStringLiteral("</F>");
    return text + QStringLiteral("<//R>UploadWaterMarkAndBorder<///T>");
}

// A full record of 20 fields, by position: 0 text, 1 font, 2 size, 3 style, 4 text colour, 5 back
// colour, 6 transparent back, 7 border, 8 3-D border, 9 underline, 10 strike-out, 11 and 12 the
// place of the text across and down, 13 and 14 the place of the picture, 15 and 16 its border and
// 3-D border, 17 picture in use, 18 its extension, 19 border picture in use. Tests change single
// fields by these positions, so the order must not move.
QStringList storedFields()
{
    return {QStringLiteral("my shop"), QStringLiteral("Arial Black"), QStringLiteral("24"), QStringLiteral("粗体"),
            QStringLiteral("255"), QStringLiteral("65280"), QStringLiteral("0"), QStringLiteral("1"),
            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
            QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"),
            QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("png"), QStringLiteral("1")};
}

// Gives each test a fresh member folder and drives the dialog through queued answers: a test
// queues what a box shall return, then clicks the button that opens it.
class SettingsTest : public DataRootTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so the forms are dropped while the
        // data root is still there.
        DataRootTest::SetUp();
        // The forms and the two pickers are reached through static calls, so anything left by an
        // earlier test would carry over. The imaging forms are registered after the reset because
        // open() asks for the dialog by name.
        Forms::resetForTests();
        RegisterImagingForms();
        FileDialog::clear();
        ColorDialog::clear();
        CurrentUser = QStringLiteral("demo");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        ASSERT_TRUE(QDir().mkpath(UserDataPath));
        // Needs UserDataPath, so it is set after it. The folder is made above, but no settings
        // file exists until a test stores or saves one.
        wab = UserDataPath + QStringLiteral("/wab.dat");
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DataRootTest::TearDown();
    }

    // Puts a record in place as if an earlier session had saved it. It must run before open(),
    // since the dialog reads the file as it opens.
    void store(const QStringList& fields) { writeFileBytes(wab, EncodeText(recordText(fields), DataKey)); }

    // Writes a one-colour picture beside the member folder, not in it, so that a side file found
    // in the folder later must be a copy made by the dialog. The format is given apart from the
    // name because Qt writes no GIF: a file named .gif is filled with PNG bytes.
    QString picture(const QString& name, QSize size, QColor colour, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = UserDataPath + QStringLiteral("/../") + name;
        EXPECT_TRUE(image.save(path, format));
        return QFileInfo(path).absoluteFilePath();
    }

    // Opens the dialog modally as the batch upload does; `play` works it.
    void open(const std::function<void(frm水印设置&)>& play)
    {
        // The hook stands in for the modal loop: the form is shown, worked and unloaded inside the
        // showModal call, and nothing waits for a person.
        Forms::setModalHook([&](Form& form) {
            auto* dialog = dynamic_cast<frm水印设置*>(&form);
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                dialog->show();
                play(*dialog);
                // A test may already have closed the dialog with its quit button. The form is then
                // no longer loaded, and the pointer must not be used again.
                if (Forms::isLoaded(QStringLiteral("frm水印设置")))
                    dialog->Unload();
            }
            return 0;
        });
        Forms::showModal(QStringLiteral("frm水印设置"));
        // The hook holds references to this call's arguments, so it must not outlive the call.
        Forms::setModalHook({});
    }

    // Clicks near the left edge at half height, where a check box has its indicator. The middle of
    // a wide check box can lie outside the part that reacts to the mouse.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    static void key(QWidget* w, Qt::Key k, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w, k);
    }
    // Reads the file back through WaterMark::Read and gives nothing when there is no readable
    // record, so a test that depends on a save asserts a value first.
    std::optional<QStringList> saved() const { return WaterMark::Read(wab); }

    QString wab;
};

}  // namespace

// Starts from the defaults and reaches each choice with keys and clicks, so the expected indexes
// follow from the default ones: text place 2 and 2, picture place 0 and 2, size 15, style 斜体. One
// step up from 2 stores 1, two steps store 0.
TEST_F(SettingsTest, SavedChoicesAreTheHandWrittenRecordScrambled)
{
    const QString stamp = picture(QStringLiteral("stamp.jpg"), {40, 30}, Qt::cyan, "JPG");
    const QString frame = picture(QStringLiteral("frame.gif"), {60, 60}, Qt::black, "PNG");
    open([&](frm水印设置& d) {
        EXPECT_FALSE(d.cmdSave->isEnabled());
        // Clearing the default address counts as a change, which enables the save button, and
        // leaves the typed text as the whole text.
        click(d.cmdClearText);
        EXPECT_TRUE(d.cmdSave->isEnabled());
        QTest::keyClicks(d.txtWaterMark, QStringLiteral("shop.example"));
        key(d.cobFontSize, Qt::Key_Down);  // 16
        key(d.cobFontType, Qt::Key_Down);  // 粗体
        key(d.cobLevel, Qt::Key_Up);       // 居中对齐
        key(d.cobVertical, Qt::Key_Up, 2); // 顶端对齐
        // The answer has to be queued before the click, because the box is asked during it.
        // Colours are numbers with red in the lowest byte, so 255 is pure red.
        ColorDialog::queueAnswer(255);
        QTest::mouseClick(d.cmdSetFontColor, Qt::LeftButton);
        // 0x00FF00 is 65280 in the record, pure green.
        ColorDialog::queueAnswer(0x00FF00);
        QTest::mouseClick(d.cmdSetBackColor, Qt::LeftButton);
        // Choosing a back colour also unticks the transparent back, as the colour could not be
        // seen otherwise. This is why field 6 is stored as "0" without a click on the box.
        EXPECT_FALSE(d.cheBackStyle->isChecked());
        // The 3-D box can be used only while the border box is ticked, so the border has to be
        // clicked first.
        EXPECT_FALSE(d.che3DBorder->isEnabled());
        click(d.cheBorder);
        EXPECT_TRUE(d.che3DBorder->isEnabled());
        click(d.che3DBorder);
        click(d.cheUnderline);
        FileDialog::queueAnswer(stamp);
        QTest::mouseClick(d.cmdInputWaterPic, Qt::LeftButton);
        FileDialog::queueAnswer(frame);
        QTest::mouseClick(d.cmdBorder, Qt::LeftButton);
        click(d.chePicBorder);
        key(d.cobPicLevel, Qt::Key_Down);   // 居中对齐
        key(d.cobPicVertical, Qt::Key_Up);  // 居中对齐
        QTest::mouseClick(d.cmdSave, Qt::LeftButton);
        // A save that succeeds leaves nothing to store, and the button goes back to disabled.
        EXPECT_FALSE(d.cmdSave->isEnabled());
    });
    const QStringList expected{QStringLiteral("shop.example"), QStringLiteral("Arial Black"), QStringLiteral("16"),
                               QStringLiteral("粗体"), QStringLiteral("255"), QStringLiteral("65280"),
                               QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                               QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                               QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                               QStringLiteral("jpg"), QStringLiteral("1")};
    EXPECT_EQ(saved().value_or(QStringList()), expected);
    // Compares the raw bytes as well, so that the file format is held to the handwritten record
    // and not just to what WaterMark::Read makes of it.
    EXPECT_EQ(readFileBytes(wab), EncodeText(recordText(expected), DataKey));
    // The side files are byte copies of the chosen pictures, not pictures encoded anew, under
    // fixed names with the chosen extension.
    EXPECT_EQ(readFileBytes(UserDataPath + QStringLiteral("/watermark.jpg")), readFileBytes(stamp));
    EXPECT_EQ(readFileBytes(UserDataPath + QStringLiteral("/border.gif")), readFileBytes(frame));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("水印、边框信息保存成功！"));
    // Requests are kept in the order of the clicks: the picture first, then the border, which
    // accepts .gif names alone.
    EXPECT_EQ(FileDialog::requests().at(0).filter, QStringLiteral("图片文件 (*.gif;*.jpg;*.ico)|*.gif;*.jpg;*.ico"));
    EXPECT_EQ(FileDialog::requests().at(1).filter, QStringLiteral("图片文件 (*.gif)|*.gif"));
}

TEST_F(SettingsTest, LoadingPutsEveryFieldBackIntoItsControlAndThePreview)
{
    store(storedFields());
    QImage stamp(40, 30, QImage::Format_RGB32);
    stamp.fill(Qt::cyan);
    // The name comes from fields 17 to 19: picture in use, extension png, border in use. Both
    // files must be there before the dialog opens, as it shows them at once.
    ASSERT_TRUE(stamp.save(UserDataPath + QStringLiteral("/watermark.png"), "PNG"));
    QImage frame(50, 50, QImage::Format_RGB32);
    frame.fill(Qt::black);
    ASSERT_TRUE(frame.save(UserDataPath + QStringLiteral("/border.gif"), "PNG"));
    open([&](frm水印设置& d) {
        EXPECT_EQ(d.txtWaterMark->text(), QStringLiteral("my shop"));
        EXPECT_EQ(d.labWaterMark->text(), QStringLiteral("my shop"));
        EXPECT_EQ(d.cobFont->currentText(), QStringLiteral("Arial Black"));
        EXPECT_EQ(d.cobFontSize->currentText(), QStringLiteral("24"));
        // 24 points at 96 dots per inch are 24 * 96 / 72 = 32 pixels.
        EXPECT_EQ(d.labWaterMark->font().pixelSize(), 32);
        EXPECT_EQ(d.cobFontType->currentText(), QStringLiteral("粗体"));
        EXPECT_TRUE(d.labWaterMark->font().bold());
        EXPECT_FALSE(d.labWaterMark->font().italic());
        // Stored 255 has its low byte set and reads as red; 65280 has the second byte set and
        // reads as green.
        EXPECT_EQ(d.labWaterMark->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(d.labWaterMark->palette().color(QPalette::Window), QColor(0, 255, 0));
        EXPECT_FALSE(d.cheBackStyle->isChecked());
        EXPECT_TRUE(d.labWaterMark->autoFillBackground());
        EXPECT_TRUE(d.cheBorder->isChecked() && d.che3DBorder->isChecked() && d.che3DBorder->isEnabled());
        EXPECT_EQ(d.labWaterMark->frameShadow(), QFrame::Sunken);
        EXPECT_TRUE(d.cheUnderline->isChecked() && d.labWaterMark->font().underline());
        EXPECT_TRUE(d.cheStrikethru->isChecked() && d.labWaterMark->font().strikeOut());
        EXPECT_EQ(d.cobLevel->currentIndex(), 0);
        EXPECT_EQ(d.cobVertical->currentIndex(), 1);
        EXPECT_EQ(d.labWaterMark->x(), 20);
        // Index 1 centres the label in the height of 450. Halving an odd rest gives a fraction, so
        // one pixel of difference is allowed.
        EXPECT_NEAR(d.labWaterMark->y(), (450 - d.labWaterMark->height()) / 2.0, 1);
        EXPECT_EQ(d.cobPicLevel->currentIndex(), 2);
        EXPECT_EQ(d.cobPicVertical->currentIndex(), 0);
        EXPECT_TRUE(d.chePicBorder->isChecked());
        EXPECT_FALSE(d.chePic3DBorder->isChecked());
        EXPECT_EQ(d.labPicWatermark->text(), QStringLiteral("1"));
        EXPECT_EQ(d.labPicWaterPath->text(), QStringLiteral("png"));
        EXPECT_TRUE(d.imgWaterMark->isVisible());
        // Right, top: 20 pixels from the right and the top of the 600 x 450 area.
        EXPECT_EQ(d.imgWaterMark->geometry().right() + 1, 600 - 20);
        EXPECT_EQ(d.imgWaterMark->y(), 20);
        // The control keeps the picture at its own 50 by 50 and stretches it over the whole area
        // when drawing.
        EXPECT_EQ(d.imgBorder->Picture().size(), QSize(50, 50));
        EXPECT_EQ(d.imgBorder->geometry(), QRect(0, 0, 600, 450));
        EXPECT_EQ(d.labBorder->text(), QStringLiteral("1"));
        // The flag is set but the path is empty: a border is in use, and no new file has been
        // chosen for it. For the picture the path label holds just the stored extension in this
        // state.
        EXPECT_TRUE(d.labBorderPath->text().isEmpty());
        // Filling the controls while loading must not count as a change, or closing would ask
        // about a dialog nobody touched.
        EXPECT_FALSE(d.cmdSave->isEnabled());
        EXPECT_EQ(d.Fields(), storedFields());
    });
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(SettingsTest, WithoutSettingsTheTextIsTheMembersAddress)
{
    for (const char* sub : {"", "myshop"}) {
        LoginInfo = QStringList(13, QString());
        LoginInfo[12] = QString::fromUtf8(sub);
        open([&](frm水印设置& d) {
            EXPECT_EQ(d.txtWaterMark->text(), QStringLiteral("www.") + QString::fromUtf8(sub) + ServiceDomain);
            // No settings file exists here, so these are the defaults which the other tests count
            // their key steps from.
            EXPECT_EQ(d.cobLevel->currentIndex(), 2);
            EXPECT_EQ(d.cobVertical->currentIndex(), 2);
            EXPECT_EQ(d.cobPicLevel->currentIndex(), 0);
            EXPECT_EQ(d.cobPicVertical->currentIndex(), 2);
            EXPECT_EQ(d.cobFontType->currentText(), QStringLiteral("斜体"));
            EXPECT_FALSE(d.cmdSave->isEnabled());
        });
    }
}

TEST_F(SettingsTest, StoredEdgeCasesLoadAndSaveAsTheyAre)
{
    // Each case edits a good record through stored, and check looks at the dialog it opens.
    struct Case {
        const char* name;
        std::function<void(QStringList&)> stored;
        std::function<void(frm水印设置&)> check;
    };
    const Case cases[] = {
        {"a text of null is a text",
         [](QStringList& f) { f[0] = QStringLiteral("null"); },
         [](frm水印设置& d) {
             EXPECT_EQ(d.txtWaterMark->text(), QStringLiteral("null"));
             EXPECT_EQ(d.cobFontSize->currentText(), QStringLiteral("24"));
         }},
        {"an empty text",
         [](QStringList& f) { f[0].clear(); },
         [](frm水印设置& d) { EXPECT_TRUE(d.txtWaterMark->text().isEmpty()); }},
        {"places outside the lists keep the defaults",
         [](QStringList& f) {
             // The lists are indexed 0 to 2. These values are past the end, not a number, negative
             // and just past the end; each control falls back to its own default, 2, 2, 0 and 2.
             f[11] = QStringLiteral("5");
             f[12] = QStringLiteral("x");
             f[13] = QStringLiteral("-1");
             f[14] = QStringLiteral("3");
         },
         [](frm水印设置& d) {
             EXPECT_EQ(d.cobLevel->currentIndex(), 2);
             EXPECT_EQ(d.cobVertical->currentIndex(), 2);
             EXPECT_EQ(d.cobPicLevel->currentIndex(), 0);
             EXPECT_EQ(d.cobPicVertical->currentIndex(), 2);
         }},
        {"a disabled 3-D box keeps its value",
         [](QStringList& f) { f[7] = QStringLiteral("0"); },
         [](frm水印设置& d) {
             // Without a border the 3-D box is disabled but keeps its tick, so field 8 is saved as
             // "1" again and the choice is still there when the border comes back.
             EXPECT_FALSE(d.che3DBorder->isEnabled());
             EXPECT_TRUE(d.che3DBorder->isChecked());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList f = storedFields();
        c.stored(f);
        store(f);
        QStringList shown;
        open([&](frm水印设置& d) {
            c.check(d);
            shown = d.Fields();
            // A change, then a save, stores what was loaded.
            QTest::keyClick(d.txtWaterMark, Qt::Key_End);
            // Typing a sign and removing it leaves the text as it was but enables the save button;
            // without a change the click on it would do nothing.
            QTest::keyClicks(d.txtWaterMark, QStringLiteral("!"));
            QTest::keyClick(d.txtWaterMark, Qt::Key_Backspace);
            QTest::mouseClick(d.cmdSave, Qt::LeftButton);
        });
        ASSERT_TRUE(saved().has_value());
        // The file is compared with what the dialog showed, not with the stored record, because
        // places outside the lists come back as defaults: a stored "5" is saved as "2".
        EXPECT_EQ(*saved(), shown);
        // No case gives the text or the 3-D field a value that must be replaced, so these two have
        // to come through exactly as stored.
        EXPECT_EQ(shown.at(0), f.at(0));
        EXPECT_EQ(shown.at(8), f.at(8));
    }
}

TEST_F(SettingsTest, SidePicturesAreCopiedOnlyWhenChosenAndKept)
{
    const QString jpeg = picture(QStringLiteral("photo.jpeg"), {30, 20}, Qt::red, "JPG");
    // A four-letter extension is stored by its last three letters and found again.
    open([&](frm水印设置& d) {
        FileDialog::queueAnswer(jpeg);
        QTest::mouseClick(d.cmdInputWaterPic, Qt::LeftButton);
        QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    });
    EXPECT_EQ(saved()->at(18), QStringLiteral("peg"));
    EXPECT_EQ(readFileBytes(UserDataPath + QStringLiteral("/watermark.peg")), readFileBytes(jpeg));
    open([&](frm水印设置& d) {
        // The picture is found by its stored extension and decoded even though "peg" names no
        // picture format.
        EXPECT_TRUE(d.imgWaterMark->isVisible());
        EXPECT_EQ(d.imgWaterMark->Picture().size(), QSize(30, 20));
        // The side file itself chosen again is kept as it is.
        FileDialog::queueAnswer(UserDataPath + QStringLiteral("/watermark.peg"));
        // Source and target are the same file here. A copy that cleared the target first would
        // destroy the picture it was about to read.
        QTest::mouseClick(d.cmdInputWaterPic, Qt::LeftButton);
        QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    });
    EXPECT_EQ(readFileBytes(UserDataPath + QStringLiteral("/watermark.peg")), readFileBytes(jpeg));

    // Cancelling the picture and the border stores "0" and leaves the side files.
    writeFileBytes(UserDataPath + QStringLiteral("/border.gif"), readFileBytes(jpeg));
    open([&](frm水印设置& d) {
        QTest::mouseClick(d.cmdCancelWaterPic, Qt::LeftButton);
        QTest::mouseClick(d.cmdCancelBorder, Qt::LeftButton);
        EXPECT_FALSE(d.imgWaterMark->isVisible());
        QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    });
    EXPECT_EQ(saved()->at(17), QStringLiteral("0"));
    EXPECT_EQ(saved()->at(19), QStringLiteral("0"));
    // The extension is emptied together with the flag, so nothing in the record points to the side
    // file that stays behind.
    EXPECT_TRUE(saved()->at(18).isEmpty());
    EXPECT_TRUE(QFile::exists(UserDataPath + QStringLiteral("/watermark.peg")));
    EXPECT_TRUE(QFile::exists(UserDataPath + QStringLiteral("/border.gif")));

    // A border chosen and then cancelled copies nothing.
    QFile::remove(UserDataPath + QStringLiteral("/border.gif"));
    const QString frame = picture(QStringLiteral("frame.gif"), {60, 60}, Qt::black, "PNG");
    open([&](frm水印设置& d) {
        FileDialog::queueAnswer(frame);
        QTest::mouseClick(d.cmdBorder, Qt::LeftButton);
        QTest::mouseClick(d.cmdCancelBorder, Qt::LeftButton);
        QTest::mouseClick(d.cmdSave, Qt::LeftButton);
    });
    EXPECT_FALSE(QFile::exists(UserDataPath + QStringLiteral("/border.gif")));
}

TEST_F(SettingsTest, ClosingAsksOnlyAfterAChange)
{
    // asked tells whether the closing question must appear, stored whether a settings file must
    // exist afterwards. The answer in the rows without a question is the one that would give a
    // wrong outcome visible: Yes after no change would write a file.
    const struct {
        const char* name;
        bool change;
        bool saveFirst;
        MsgBox::Result answer;
        bool asked;
        bool stored;
    } cases[] = {
        {"no change", false, false, MsgBox::Result::Yes, false, false},
        {"a change, Yes", true, false, MsgBox::Result::Yes, true, true},
        {"a change, No", true, false, MsgBox::Result::No, true, false},
        {"saved, then closed", true, true, MsgBox::Result::No, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so its existence at the end is the work of this case
        // alone.
        QFile::remove(wab);
        MsgBox::clear();
        open([&](frm水印设置& d) {
            if (c.change)
                click(d.cheStrikethru);
            if (c.saveFirst)
                QTest::mouseClick(d.cmdSave, Qt::LeftButton);
            MsgBox::queueAnswer(c.answer);
            QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
            // Yes and No both close the dialog, as long as a save that is asked for succeeds.
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm水印设置")));
        });
        bool asked = false;
        // Looks for the question by its text, since a successful save adds a message of its own
        // and the number of messages differs between the cases.
        for (const MsgBox::Shown& s : MsgBox::shown())
            if (s.text == QStringLiteral("是否要保存刚才的设置？")) {
                asked = true;
                EXPECT_EQ(s.buttons, MsgBox::Buttons::YesNo);
                EXPECT_EQ(s.icon, MsgBox::Icon::Question);
            }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(QFile::exists(wab), c.stored);
        // An answer queued for a question that never came must not reach the next case.
        MsgBox::clear();
    }
}

TEST_F(SettingsTest, CancelledAndFailingBoxesChangeNothing)
{
    const QString broken = UserDataPath + QStringLiteral("/../broken.gif");
    // The file has a GIF signature and no picture behind it, so it passes the name filter and
    // fails when it is read.
    writeFileBytes(broken, "GIF89a but nothing more");
    open([&](frm水印设置& d) {
        const uint32_t before = d.labWaterMark->textColorValue();
        // -1 is the answer of a cancelled colour box; real colours are not negative.
        ColorDialog::queueAnswer(-1);
        QTest::mouseClick(d.cmdSetFontColor, Qt::LeftButton);
        ColorDialog::queueAnswer(-1);
        QTest::mouseClick(d.cmdSetBackColor, Qt::LeftButton);
        EXPECT_EQ(d.labWaterMark->textColorValue(), before);
        // The back must stay transparent: unticking belongs to a colour actually chosen, not to
        // opening the box.
        EXPECT_TRUE(d.cheBackStyle->isChecked());
        QTest::mouseClick(d.cmdInputWaterPic, Qt::LeftButton);  // cancelled: nothing queued
        EXPECT_FALSE(d.cmdSave->isEnabled());

        FileDialog::queueAnswer(broken);
        QTest::mouseClick(d.cmdInputWaterPic, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        // Compares only the start, because the reason after the colon comes from the failed read.
        EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("无法打开图像文件“%1”：").arg(broken)));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_EQ(d.labPicWatermark->text(), QStringLiteral("0"));
        EXPECT_TRUE(d.labPicWaterPath->text().isEmpty());
        EXPECT_FALSE(d.imgWaterMark->isVisible());
        EXPECT_FALSE(d.cmdSave->isEnabled());
    });
}

// A side picture that announces more than the program opens is refused from
// its header with its size; what was chosen before stays. A picture larger
// than a side picture usually is, but within the bound, is taken.
TEST_F(SettingsTest, SidePicturesLargerThanTheProgramOpensAreRefusedWithTheirSize)
{
    const QtReaderLimit limit;
    // Both pictures carry .gif names so that they suit either button, the border accepting no
    // other extension.
    const QString stamp = picture(QStringLiteral("stamp.gif"), {40, 30}, Qt::cyan, "PNG");
    const QString photo = picture(QStringLiteral("photo.gif"), {5000, 3400}, Qt::yellow, "PNG");
    open([&](frm水印设置& d) {
        for (QPushButton* button : {d.cmdInputWaterPic, d.cmdBorder}) {
            SCOPED_TRACE(button->objectName().toStdString());
            ImageControl* shown = button == d.cmdBorder ? d.imgBorder : d.imgWaterMark;
            QLabel* path = button == d.cmdBorder ? d.labBorderPath : d.labPicWaterPath;
            FileDialog::queueAnswer(stamp);
            QTest::mouseClick(button, Qt::LeftButton);
            // Keeps the picture as it is now. QImage compares by content, so the check below
            // notices any replacement, even one of the same size.
            const QImage held = shown->Picture();
            ASSERT_EQ(held.size(), QSize(40, 30));
            for (const LargePicture& large : LargePictures()) {
                SCOPED_TRACE(large.name);
                const QString file = UserDataPath + QStringLiteral("/../") + QString::fromLatin1(large.name);
                writeFileBytes(file, large.bytes);
                MsgBox::clear();
                FileDialog::queueAnswer(file);
                QTest::mouseClick(button, Qt::LeftButton);
                ASSERT_EQ(MsgBox::shown().size(), 1);
                EXPECT_TRUE(MsgBox::last().text.contains(large.sizeText())) << MsgBox::last().text.toStdString();
                EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
                EXPECT_EQ(shown->Picture(), held);
                // The path must stay with the picture shown. If it moved to the refused file, a
                // save would copy something other than what the member sees.
                EXPECT_EQ(path->text(), stamp);
            }
            MsgBox::clear();
            FileDialog::queueAnswer(photo);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_TRUE(MsgBox::shown().isEmpty());
            // The picture is held at full size, 17 million pixels, and not scaled down on the way
            // in.
            EXPECT_EQ(shown->Picture().size(), QSize(5000, 3400));
            EXPECT_EQ(path->text(), photo);
        }
    });
}

TEST_F(SettingsTest, AFailingSaveSaysSoAndKeepsTheOldSettings)
{
    store(storedFields());
    const QByteArray before = readFileBytes(wab);
    const QString stamp = picture(QStringLiteral("stamp.jpg"), {40, 30}, Qt::cyan, "JPG");
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    // The first case puts a folder where the copy of the stamp has to go, so the file cannot be
    // created. The second types the end mark of a field into the text, which would split one field
    // into two and shift all that follow.
    const Case cases[] = {
        {"the side copy cannot be written",
         [&] { QDir().mkpath(UserDataPath + QStringLiteral("/watermark.jpg")); },
         [&] { QDir(UserDataPath + QStringLiteral("/watermark.jpg")).removeRecursively(); }},
        {"a record mark in the text", [] {}, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        MsgBox::clear();
        open([&](frm水印设置& d) {
            if (std::string(c.name) == "a record mark in the text")
                QTest::keyClicks(d.txtWaterMark, QStringLiteral("</F>"));
            FileDialog::queueAnswer(stamp);
            QTest::mouseClick(d.cmdInputWaterPic, Qt::LeftButton);
            QTest::mouseClick(d.cmdSave, Qt::LeftButton);
            // The choices are still unsaved, so the button stays enabled for another try.
            EXPECT_TRUE(d.cmdSave->isEnabled());
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试..."));
            // Closing asks; Yes fails again and keeps the dialog open; No leaves.
            MsgBox::queueAnswer(MsgBox::Result::Yes);
            QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
            EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm水印设置")));
            MsgBox::queueAnswer(MsgBox::Result::No);
            QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
            EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm水印设置")));
        });
        // Compared byte for byte: a failed save must leave the earlier record whole, not partly
        // written.
        EXPECT_EQ(readFileBytes(wab), before);
        // The folder has to be gone before the next case, which chooses the same stamp and must
        // fail for its own reason.
        c.mend();
    }

    // The settings file itself cannot be replaced: no success, and the copy
    // that went before it is the only change.
    QFile::remove(wab);
    // A folder under the name of the settings file makes writing it fail whatever rights the test
    // runs with.
    ASSERT_TRUE(QDir().mkpath(wab));
    MsgBox::clear();
    open([&](frm水印设置& d) {
        click(d.cheUnderline);
        QTest::mouseClick(d.cmdSave, Qt::LeftButton);
        EXPECT_TRUE(d.cmdSave->isEnabled());
        // One message in all also shows that opening with a folder in that place said nothing.
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试..."));
        // The underline is still unsaved when the helper unloads the dialog, so a No is ready for
        // the closing question.
        MsgBox::queueAnswer(MsgBox::Result::No);
    });
    EXPECT_TRUE(QFileInfo(wab).isDir());
}

TEST_F(SettingsTest, TheFontListLeavesOutPrinterFonts)
{
    const QStringList fonts = frm水印设置::FontList();
    // This is the font the dialog starts with, so the list has to offer it.
    EXPECT_TRUE(fonts.contains(QStringLiteral("Arial Black")));
    for (const QString& f : fonts) {
        // Both marks are looked for in upper case, so a printer font such as "Roman 10cpi" is
        // caught however it is written.
        EXPECT_FALSE(f.toUpper().contains(QLatin1String("CPI"))) << f.toStdString();
        EXPECT_FALSE(f.toUpper().contains(QLatin1String("POINT"))) << f.toStdString();
    }
}

// A stored size the box cannot hold opens as the default, and the member is
// told so once as the dialog opens; an edit of something else and a save
// then tell nothing more and store what the box shows.
TEST_F(SettingsTest, AStoredSizeTheBoxCannotHoldIsToldOnceAtOpening)
{
    // The message quotes the stored value as it stands in the file, so "1501" appears in it next
    // to the 15 that replaces it.
    const auto replaced = [](const QString& stored) {
        return QStringLiteral("字号必须是1到1500之间的数字：水印设置保存的字号“%1”已改为15。").arg(stored);
    };
    // The rows mark the limits of a valid size: blanks around it are dropped, two decimals are
    // taken and three are not, 0 and 1501 lie just outside 1 to 1500, and a plus sign is refused
    // though 14 is in range. An empty field means no size was stored, so it becomes 15 without a
    // message.
    const struct {
        QString stored;
        QString shown;
        bool told;
    } cases[] = {
        {QStringLiteral("24"), QStringLiteral("24"), false},
        {QStringLiteral(" 24 "), QStringLiteral("24"), false},
        {QStringLiteral("15.75"), QStringLiteral("15.75"), false},
        {QString(), QStringLiteral("15"), false},
        {QStringLiteral("abc"), QStringLiteral("15"), true},
        {QStringLiteral("0"), QStringLiteral("15"), true},
        {QStringLiteral("1501"), QStringLiteral("15"), true},
        {QStringLiteral("+14"), QStringLiteral("15"), true},
        {QStringLiteral("14.125"), QStringLiteral("15"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QStringList f = storedFields();
        f[2] = c.stored;
        store(f);
        MsgBox::clear();
        open([&](frm水印设置& d) {
            EXPECT_EQ(d.cobFontSize->currentText(), c.shown);
            QStringList said;
            for (const MsgBox::Shown& m : MsgBox::shown())
                said << m.text;
            EXPECT_EQ(said, c.told ? QStringList{replaced(c.stored)} : QStringList{});
            // Drops what was said at opening, so that the loop below sees only messages from the
            // edit and the save.
            MsgBox::clear();
            QTest::keyClick(d.txtWaterMark, Qt::Key_End);
            QTest::keyClicks(d.txtWaterMark, QStringLiteral("!"));
            QTest::mouseClick(d.cmdSave, Qt::LeftButton);
            // The save still reports its success, so the check is for the word for size and not
            // for silence.
            for (const MsgBox::Shown& m : MsgBox::shown())
                EXPECT_FALSE(m.text.contains(QStringLiteral("字号"))) << m.text.toStdString();
        });
        ASSERT_TRUE(saved().has_value());
        // The value shown replaces the stored one: " 24 " is saved as "24" and "abc" as "15", and
        // the next opening finds a valid size.
        EXPECT_EQ(saved()->at(2), c.shown);
    }
}
