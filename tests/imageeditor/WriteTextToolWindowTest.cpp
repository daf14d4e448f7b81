// The write-text tool opened by name as the area designer opens it, with a
// stand-in designer holding the flag label and the foreground size boxes,
// driven through its real widgets; the result checked with a JPEG reader.
#include "imageeditor/ImageEditorForms.h"
#include "imageeditor/frm在图片上写字.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/Pages.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"
#include "tutorial/TeachPanel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "../shell/ShellFixture.h"
#include "ControlFit.h"
#include "JpegFiles.h"
#include "PixelAccess.h"

namespace {

// The designer's three controls the tool reads and writes.
class WriteTextOpenerStandIn : public Form {
public:
    // The form carries the name SetUp registers it under, and its controls are its children, so
    // they are deleted with it.
    WriteTextOpenerStandIn() : Form(QStringLiteral("frm图片设置"))
    {
        labXZFlag = HiddenLabel(this, "labXZFlag");
        txtQJW = named(new QLineEdit(this), "txtQJW");
        txtQJH = named(new QLineEdit(this), "txtQJH");
    }
    // In these tests "0" asks for the background picture (shopb4.jpg, path in DialogParams item 3)
    // and "1" for the foreground (shopp4.jpg, item 4). The tool sets it to "OK" after a successful
    // save and leaves it alone on cancel or failure.
    QLabel* labXZFlag;
    // Target width and height for the foreground picture. When the width is no number, or both are
    // empty, the picture keeps its own size.
    QLineEdit* txtQJW;
    QLineEdit* txtQJH;
};

class WriteTextToolTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the registrations, because the load below asks for
        // the form by its registered name.
        ShellTest::SetUp();
        RegisterImageEditorForms();
        Forms::registerForm(QStringLiteral("frm图片设置"), [] { return new WriteTextOpenerStandIn; });
        AppVersion = "2.0";
        CurrentUser = "bob";
        CreateAppFolders();
        UserDataPath = Paths::data("\\UserData\\bob");
        LoginInfo = QStringList(17, QString());
        // Items 11 and 6 come back as k1 and k2 in the page address, AppVersion as k3.
        LoginInfo[6] = "wwwbob";
        LoginInfo[11] = "key11";
        // The message and colour dialog records are static and outlive a test; they are cleared
        // here so that a count of one message means this test's own.
        MsgBox::clear();
        ColorDialog::clear();
        opener = dynamic_cast<WriteTextOpenerStandIn*>(Forms::load(QStringLiteral("frm图片设置")));
        ASSERT_NE(opener, nullptr);
    }

    QString bmp(const QString& name, const QImage& image)
    {
        const QString path = QDir(root()).filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    // The opener's part: the flag, the five items with the picture as item
    // 3, the area as parameter item 0, then the modal tool, driven by `drive`.
    void openTool(const QString& flag, const QString& picture, const std::function<void(frm在图片上写字&)>& drive)
    {
        // Flag, arguments and parameters are set before showModal, since the tool takes its input
        // from them; the 4 becomes the digit in shopb4.jpg and shopp4.jpg.
        opener->labXZFlag->setText(flag);
        DialogArgs = QStringList{"", "", "", picture, ""};
        DialogParams = QStringList{"4"};
        // Takes the place of the modal loop: showModal hands the form over, the test's function
        // works it, and only then does showModal return. References to the caller's locals
        // therefore stay valid while it runs. A form that is not the tool is just answered with 0.
        onModal = [&](Form& f) {
            auto* tool = dynamic_cast<frm在图片上写字*>(&f);
            if (tool) {
                tool->show();
                drive(*tool);
            }
            return 0;
        };
        Forms::showModal(QStringLiteral("frm在图片上写字"));
        // Carries out pending deletions, so a closed tool is gone before the test checks
        // Forms::loaded or opens another.
        flushDeletes();
    }

    static void type(frm在图片上写字& tool, const QString& text)
    {
        tool.txtText->setFocus();
        QTest::keyClicks(tool.txtText, text);
    }

    // The label's rectangle in the picture's pixels.
    static QRect labelInPicture(frm在图片上写字& tool)
    {
        // Subtracting the picture's corner gives picture pixels only while the picture is shown at
        // its own size, which the first test checks with 950 x 150.
        return QRect(tool.labText->pos() - tool.imgPic->pos(), tool.labText->size());
    }

    QString result(const char* name) const { return Paths::resolve(UserDataPath, QStringLiteral("\\temp\\") + name); }

    WriteTextOpenerStandIn* opener = nullptr;
};

}  // namespace

TEST_F(WriteTextToolTest, TwoTextsWithAMergeBetweenThemWriteTheBackgroundJpeg)
{
    const QImage base = fourColours(950, 150);
    const QString picture = bmp("area.bmp", base);
    // A file left from before would let the later checks pass without a save.
    QFile::remove(result("shopb4.jpg"));
    QList<QRect> inked;
    openTool("0", picture, [&](frm在图片上写字& tool) {
        EXPECT_EQ(tool.imgPic->size(), QSize(950, 150));
        // A back colour makes the label's whole rectangle ink.
        ColorDialog::queueAnswer(0x00FFFF);  // yellow
        // The queued value is read as blue, green, red from the high byte down: 0x00FFFF is no
        // blue, full green and full red. Choosing a back colour also unticks the transparent box.
        QTest::mouseClick(tool.cmdSetBackColor, Qt::LeftButton);
        EXPECT_FALSE(tool.cheBackStyle->isChecked());
        type(tool, "AB");
        EXPECT_EQ(tool.labText->text(), "AB");
        // Drag the label towards the upper left with the right button.
        QTest::mousePress(tool.labText, Qt::RightButton, {}, QPoint(1, 1));
        // A move changes no button, so the right one appears only as held. The point counts from
        // the label's corner: 100 pixels to the left and 30 above.
        QMouseEvent move(QEvent::MouseMove, QPointF(-100, -30), QPointF(), Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(tool.labText, &move);
        QTest::mouseRelease(tool.labText, Qt::RightButton, {}, QPoint(1, 1));
        // Taken before the merge, because the merge empties the text and the label with it.
        inked << labelInPicture(tool);
        // The merge draws the label into the picture and leaves an empty label for the next text,
        // with the picture's size unchanged.
        QTest::mouseClick(tool.cmdMergePic, Qt::LeftButton);
        EXPECT_EQ(tool.txtText->text(), "");
        EXPECT_EQ(tool.labText->text(), "");
        EXPECT_EQ(tool.imgPic->Picture().size(), QSize(950, 150));
        type(tool, "CD");
        inked << labelInPicture(tool);
        // OK draws the text still on the label as well: the second rectangle is looked for in the
        // saved file though it was never merged by its own click.
        QTest::mouseClick(tool.cmdOK, Qt::LeftButton);
    });
    ASSERT_EQ(inked.size(), 2);
    EXPECT_NE(inked[0].topLeft(), inked[1].topLeft());
    EXPECT_EQ(DialogParams.value(3), result("shopb4.jpg"));
    EXPECT_EQ(opener->labXZFlag->text(), "OK");
    EXPECT_EQ(Forms::loaded(QStringLiteral("frm在图片上写字")), nullptr);
    const QImage decoded = DecodeJpegFile(result("shopb4.jpg"));
    ASSERT_EQ(decoded.size(), QSize(950, 150));
    EXPECT_EQ(QImage(result("shopb4.jpg")).size(), QSize(950, 150));
    // Outside the labels (and away from the quarters' edges, where the
    // encoder rings) the picture; inside each label the yellow back colour.
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 950; x += 3) {
            const QPoint p(x, y);
            // The colours meet at half of 950 and half of 150, that is at 475 and 75; a band of
            // under eight pixels either side is left out, and so is an eight pixel rim around each
            // label.
            const bool nearEdge = std::abs(x - 475) < 8 || std::abs(y - 75) < 8;
            const bool nearLabel = inked[0].adjusted(-8, -8, 8, 8).contains(p) || inked[1].adjusted(-8, -8, 8, 8).contains(p);
            if (!nearEdge && !nearLabel)
                ASSERT_TRUE(near(decoded.pixel(p), base.pixel(p), 10)) << x << "," << y;
        }
    for (const QRect& r : inked) {
        const QPoint c = r.center();
        // Two rows below the label's top edge the encoder's ringing still reaches, so the
        // tolerance is 40 here and 10 elsewhere.
        EXPECT_TRUE(near(decoded.pixel(c.x(), r.top() + 2), qRgb(255, 255, 0), 40)) << c.x() << "," << r.top();
    }
}

TEST_F(WriteTextToolTest, ForegroundSizesAndLargePictures)
{
    // Entered width and height, the picture's own size, the size expected in the file, and whether
    // another window lies over the tool. 300 and 200 stretch 950 x 150 out of proportion; abc is
    // no number, so 200 is ignored too; 1200 x 600 must come out whole; covered, it must come out
    // the same, so what is visible on screen cannot be the source.
    const struct {
        const char *w, *h;
        QSize natural;
        QSize written;
        bool covered;
    } cases[] = {
        {"300", "200", QSize(950, 150), QSize(300, 200), false},
        {"abc", "200", QSize(950, 150), QSize(950, 150), false},
        {"", "", QSize(1200, 600), QSize(1200, 600), false},
        {"", "", QSize(1200, 600), QSize(1200, 600), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.w) + " " + std::to_string(c.natural.width()) + (c.covered ? " covered" : ""));
        opener->txtQJW->setText(QString::fromUtf8(c.w));
        opener->txtQJH->setText(QString::fromUtf8(c.h));
        const QImage base = fourColours(c.natural.width(), c.natural.height());
        const QString picture = bmp("fg.bmp", base);
        QFile::remove(result("shopp4.jpg"));
        DialogParams.clear();
        openTool("1", picture, [&](frm在图片上写字& tool) {
            QWidget cover;
            if (c.covered) {
                cover.setGeometry(tool.geometry());
                cover.show();
                cover.raise();
            }
            QTest::mouseClick(tool.cmdOK, Qt::LeftButton);
        });
        // Writing item 4 stretches the one-item list to five, with empty strings between; item 3
        // stays empty because it belongs to the background picture.
        EXPECT_EQ(DialogParams.size(), 5);
        EXPECT_EQ(DialogParams.value(4), result("shopp4.jpg"));
        EXPECT_EQ(DialogParams.value(3), "");
        EXPECT_EQ(opener->labXZFlag->text(), "OK");
        const QImage decoded = DecodeJpegFile(result("shopp4.jpg"));
        ASSERT_EQ(decoded.size(), c.written);
        // The whole picture, also the parts beyond the editing area.
        const QImage expected = base.scaled(c.written, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // One point in each quarter, ten pixels in from the corners: for 300 x 200 they are 10,10,
        // then 290,10, then 10,190 and 290,190.
        for (const QPoint p : {QPoint(10, 10), QPoint(c.written.width() - 10, 10), QPoint(10, c.written.height() - 10),
                               QPoint(c.written.width() - 10, c.written.height() - 10)})
            EXPECT_TRUE(near(decoded.pixel(p), expected.pixel(p), 10)) << p.x() << "," << p.y();
    }
}

TEST_F(WriteTextToolTest, CancelAndAMissingPictureChangeNothing)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    QFile::remove(result("shopb4.jpg"));
    openTool("0", picture, [&](frm在图片上写字& tool) {
        type(tool, "AB");
        // Merges change only the picture the tool holds; until OK nothing reaches the file, the
        // flag or the parameters.
        QTest::mouseClick(tool.cmdMergePic, Qt::LeftButton);
        type(tool, "CD");
        QTest::mouseClick(tool.cmdMergePic, Qt::LeftButton);
        QTest::mouseClick(tool.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(opener->labXZFlag->text(), "0");
    EXPECT_EQ(DialogParams, QStringList{"4"});
    EXPECT_FALSE(QFile::exists(result("shopb4.jpg")));
    EXPECT_EQ(Forms::loaded(QStringLiteral("frm在图片上写字")), nullptr);

    // A picture that cannot be read: the message, and only Cancel is left.
    const QString missing = QDir(root()).filePath("gone.bmp");
    // Both start as true, so the checks can only pass if the lambda ran and read the buttons.
    bool mergeEnabled = true, okEnabled = true;
    openTool("0", missing, [&](frm在图片上写字& tool) {
        mergeEnabled = tool.cmdMergePic->isEnabled();
        okEnabled = tool.cmdOK->isEnabled();
        tool.close();
    });
    EXPECT_FALSE(mergeEnabled);
    EXPECT_FALSE(okEnabled);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开要写字的图片：") + missing);
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    EXPECT_EQ(opener->labXZFlag->text(), "0");
    EXPECT_EQ(DialogParams, QStringList{"4"});
}

TEST_F(WriteTextToolTest, AnAreaThatIsNotAPlainNameIsRefusedAndTheBandShowsTheWeeksPage)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    QString navigated;
    // Set up by hand, as openTool always passes 4 as the area.
    opener->labXZFlag->setText("0");
    DialogArgs = QStringList{"", "", "", picture, ""};
    // As part of the result's file name, the dots and backslashes would lead it out of the temp
    // folder.
    DialogParams = QStringList{"..\\..\\x"};
    onModal = [&](Form& f) {
        if (auto* tool = dynamic_cast<frm在图片上写字*>(&f)) {
            navigated = tool->webAD->location();
            QTest::mouseClick(tool->cmdOK, Qt::LeftButton);
            EXPECT_NE(Forms::loaded(QStringLiteral("frm在图片上写字")), nullptr);
            tool->close();
        }
        return 0;
    };
    Forms::showModal(QStringLiteral("frm在图片上写字"));
    flushDeletes();
    EXPECT_EQ(opener->labXZFlag->text(), "0");
    EXPECT_EQ(DialogParams, QStringList{"..\\..\\x"});
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Critical);
    EXPECT_TRUE(navigated.endsWith(QStringLiteral("/shop2/") + YearWeek(QDate::currentDate()) +
                                   QStringLiteral("/setpic1.html?k1=key11&k2=wwwbob&k3=2.0")))
        << navigated.toStdString();
}

// The member's temp folder cannot take the result (a file stands where it
// should be): the message names the result file and why, the tool stays open
// and the designer is untouched.
TEST_F(WriteTextToolTest, AResultThatCannotBeWrittenIsNamedWithItsReason)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    const QString temp = Paths::resolve(UserDataPath, QStringLiteral("\\temp"));
    // The folder has to go before a file can take its name; with that file in place no folder can
    // be made and no result written.
    QDir(temp).removeRecursively();
    writeFileBytes(temp, "a file, not a folder");
    bool stayed = false;
    openTool("0", picture, [&](frm在图片上写字& tool) {
        type(tool, "AB");
        QTest::mouseClick(tool.cmdOK, Qt::LeftButton);
        // Compares addresses, so that a closed and reopened tool would not pass for the one that
        // stayed.
        stayed = Forms::loaded(QStringLiteral("frm在图片上写字")) == &tool;
        tool.close();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法保存图像文件“") + result("shopb4.jpg") + QStringLiteral("”：“") +
                                       temp + QStringLiteral("”是一个文件，不是文件夹。"));
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Critical);
    EXPECT_EQ(opener->labXZFlag->text(), "0");
    EXPECT_EQ(DialogParams, QStringList{"4"});
    QFile::remove(temp);
}

TEST_F(WriteTextToolTest, TheStyleListTurnsBoldAndItalicOnAndOff)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    struct Step {
        Qt::Key key;
        bool bold, italic;
    };
    // Each step builds on the one before. From the plain start, italic gives italic alone; bold
    // adds to it; going back up to italic leaves both on; only the plain entry clears them.
    const Step steps[] = {
        {Qt::Key_Down, false, true},  // 斜体
        {Qt::Key_Down, true, true},   // 粗体 keeps the italic
        {Qt::Key_Up, true, true},     // 斜体 keeps the bold
        {Qt::Key_Up, false, false},   // 常规 clears both
    };
    openTool("0", picture, [&](frm在图片上写字& tool) {
        EXPECT_EQ(tool.cobFontType->currentText(), QStringLiteral("常规"));
        EXPECT_FALSE(tool.labText->font().italic());
        EXPECT_FALSE(tool.labText->font().bold());
        for (const Step& s : steps) {
            QTest::keyClick(tool.cobFontType, s.key);
            SCOPED_TRACE(tool.cobFontType->currentText().toStdString());
            EXPECT_EQ(tool.labText->font().bold(), s.bold);
            EXPECT_EQ(tool.labText->font().italic(), s.italic);
        }
        // A size the box shows, no list entry, is the size drawn.
        tool.cobFontSize->lineEdit()->setText(QStringLiteral("40"));
        EXPECT_EQ(tool.labText->points(), 40);
        tool.close();
    });
}

TEST_F(WriteTextToolTest, ACancelledColourDialogChangesNothingAndOpensOnTheCurrentColour)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    openTool("0", picture, [&](frm在图片上写字& tool) {
        const uint32_t ink = tool.labText->textColorValue();
        const uint32_t paper = tool.labText->backColorValue();
        // -1 stands for a cancelled dialog, which is why the transparent box stays ticked although
        // a chosen back colour would untick it.
        ColorDialog::queueAnswer(-1);
        QTest::mouseClick(tool.cmdSetFontColor, Qt::LeftButton);
        ColorDialog::queueAnswer(-1);
        QTest::mouseClick(tool.cmdSetBackColor, Qt::LeftButton);
        EXPECT_EQ(tool.labText->textColorValue(), ink);
        EXPECT_EQ(tool.labText->backColorValue(), paper);
        EXPECT_TRUE(tool.cheBackStyle->isChecked());
        // The requests come in click order, text colour first, and hold just the low 24 bits, the
        // blue, green and red bytes.
        EXPECT_EQ(ColorDialog::requests(), (QList<int>{int(ink & 0xFFFFFF), int(paper & 0xFFFFFF)}));
        // A chosen text colour is kept when the border is switched on, which
        // applies the colours again from the buttons' faces.
        ColorDialog::queueAnswer(0x0000FF);
        QTest::mouseClick(tool.cmdSetFontColor, Qt::LeftButton);
        tool.cheBorder->click();
        // 0x0000FF is pure red in this byte order; had the button's face not been updated, the
        // border would bring the old colour back.
        EXPECT_EQ(tool.labText->textColorValue(), 0x0000FFu);
        EXPECT_TRUE(tool.che3DBorder->isEnabled());
        tool.close();
    });
}

TEST_F(WriteTextToolTest, TheTutorialOpensByItselfOnItsFirstUses)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    // User setting 34 before and after one opening. An empty value counts as none: the tutorial
    // opens and it becomes 1; from 1 it opens and becomes 2; 3 stays 3 and opens nothing.
    const struct {
        const char *before, *after;
        bool shown;
    } cases[] = {{"", "1", true}, {"1", "2", true}, {"3", "3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SetUserSetting(34, QString::fromUtf8(c.before));
        bool shown = !c.shown;
        openTool("0", picture, [&](frm在图片上写字& tool) {
            shown = !tool.teachpicTeach->isHidden();
            tool.close();
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(GetUserSetting(34), QString::fromUtf8(c.after));
    }
}

// The member closes the tutorial that opened by itself: the close button is
// in sight (the control under its middle is the button itself, not the
// panel) and a click there closes the panel and puts the open button, as
// visible, in its place.
TEST_F(WriteTextToolTest, TheTutorialThatOpenedByItselfClosesWithItsButton)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    SetUserSetting(34, QString());
    openTool("0", picture, [&](frm在图片上写字& tool) {
        ASSERT_FALSE(tool.teachpicTeach->isHidden());
        auto underMiddle = [&tool](QWidget* button) {
            return tool.childAt(button->mapTo(&tool, button->rect().center()));
        };
        // A picture of the window for a person to look at, when asked for.
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            tool.grab().save(QDir(shots).filePath(QStringLiteral("write-text-tutorial.png")));
        const QStringList faults = ControlFit::faults(&tool, {tool.teachpicTeach, tool.picEdit});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(tool.cmdCloseTeach->isVisible());
        QWidget* hit = underMiddle(tool.cmdCloseTeach);
        ASSERT_EQ(hit, tool.cmdCloseTeach) << (hit ? hit->objectName().toStdString() : "nothing");
        // Nothing of the button lies under another control.
        for (QWidget* other : tool.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != tool.cmdCloseTeach && other->isVisible() &&
                tool.children().indexOf(other) > tool.children().indexOf(tool.cmdCloseTeach))
                EXPECT_FALSE(other->geometry().intersects(tool.cmdCloseTeach->geometry()))
                    << other->objectName().toStdString();
        QTest::mouseClick(hit, Qt::LeftButton);
        EXPECT_TRUE(tool.teachpicTeach->isHidden());
        EXPECT_FALSE(tool.cmdCloseTeach->isVisible());
        ASSERT_TRUE(tool.cmdOpenTeach->isVisible());
        EXPECT_EQ(underMiddle(tool.cmdOpenTeach), tool.cmdOpenTeach);
        tool.close();
    });
    // Opening alone would have left 1; closing with the button jumps to 3, the value at which the
    // tutorial no longer opens by itself.
    EXPECT_EQ(GetUserSetting(34), QStringLiteral("3"));
}

// Dragged as small as it goes, the tool keeps every command in the window
// and uncovered, and the text where it starts in sight; with its borders
// and a task bar it fits a 1024 x 768 screen.
TEST_F(WriteTextToolTest, TheSmallestWindowKeepsEveryCommandInSight)
{
    const QString picture = bmp("area.bmp", fourColours(400, 100));
    // At 3 the tutorial stays closed and cannot cover the commands.
    SetUserSetting(34, QStringLiteral("3"));
    openTool("0", picture, [&](frm在图片上写字& tool) {
        type(tool, "AB");
        // Too small both ways, then too low only, then too narrow only.
        for (const QSize asked : {QSize(100, 100), QSize(1016, 100), QSize(100, 712)}) {
            SCOPED_TRACE(testing::Message() << asked.width() << " x " << asked.height());
            ASSERT_TRUE(ResizeAndWait(&tool, asked));
            const QSize smallest = tool.size();
            // expandedTo takes the larger value per side: 1016 x 100 keeps its width and gets the
            // minimum height. The next two lines allow 8 pixels for the side borders, 31 for
            // caption and border and 40 for the task bar, so the minimum may be at most 1016 x
            // 697.
            EXPECT_EQ(smallest, tool.minimumSize().expandedTo(asked));
            EXPECT_LE(tool.minimumSize().width() + 8, 1024);
            EXPECT_LE(tool.minimumSize().height() + 31, 768 - 40);
            const QList<QWidget*> commands = {
                tool.txtText,       tool.cmdClearText,  tool.cobFont,      tool.cobFontSize,   tool.cobFontType,
                tool.cmdSetFontColor, tool.cmdSetBackColor, tool.cheBackStyle, tool.cheBorder, tool.che3DBorder,
                tool.cheUnderline,  tool.cheStrikethru, tool.cmdMergePic,  tool.cmdOK,         tool.cmdCancel,
                tool.cmdOpenTeach,  tool.labText};
            for (QWidget* w : commands) {
                ASSERT_NE(w, nullptr);
                const QRect inWindow(w->mapTo(&tool, QPoint(0, 0)), w->size());
                // Lying inside the window is not enough, as another control could still cover this
                // one; hiddenPart has to come back empty as well.
                EXPECT_TRUE(tool.rect().contains(inWindow)) << w->objectName().toStdString();
                EXPECT_EQ(ControlFit::hiddenPart(w, &tool), QString()) << w->objectName().toStdString();
            }
        }
        tool.close();
    });
}
