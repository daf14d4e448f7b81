// The image editor's overlays driven through their real widgets: the two
// watermark lines and their option rows, the caption box with its number
// boxes and sliders, the inserted picture, the border, and the merge that
// burns them into the picture.
#include "ImageEditorFixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace {

class ImageEditorOverlaysTest : public ImageEditorTest {
protected:
    WaterMarkLabel* line(int i) const { return editor->labWaterMark->at(i); }

    QPoint twipsPos(QWidget* w) const { return {Twips::fromPixels(w->x()), Twips::fromPixels(w->y())}; }

    // Chooses an entry of a list as the member does: typing into an editable
    // list applies nothing, activating an entry does.
    static void choose(QComboBox* box, const QString& entry)
    {
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->textActivated(entry);
    }

    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    // The frame of 500 x 500 pixels: 7500 twips a side.
    void frame500()
    {
        editor->cobSetSize->setCurrentIndex(3);
        editor->cobSetSize_Click();
        ASSERT_EQ(editor->geometryModel().frame().width, 7500);
    }

    void txtCaption(const QString& text) { QTest::keyClicks(editor->txtCaptionText, text); }

    static QRect pxRect(const TwipsRect& r)
    {
        return {Twips::toPixels(r.left), Twips::toPixels(r.top), Twips::toPixels(r.width), Twips::toPixels(r.height)};
    }
};

TEST_F(ImageEditorOverlaysTest, WatermarkLinesFollowTheirEntryBoxesOptionsAndDrags)
{
    // Frame at 1590, 250, 7500 x 7500: the lines' starting places.
    open(fixture("square.png", fourColours(600, 600)));
    frame500();
    const TwipsRect frame = editor->geometryModel().frame();
    click(editor->imgAddWaterMark);
    EXPECT_TRUE(editor->picSetWaterMark->isVisible());
    EXPECT_EQ(editor->labTemp->text(), QStringLiteral("1"));
    EXPECT_TRUE(editor->txtWaterMark->at(0)->hasFocus());
    EXPECT_NEAR(twipsPos(line(0)).x(), frame.left + 1875, 15);
    EXPECT_NEAR(twipsPos(line(0)).y(), frame.top + 3750, 15);
    EXPECT_NEAR(twipsPos(line(1)).x(), frame.left + 1500, 15);
    EXPECT_NEAR(twipsPos(line(1)).y(), twipsPos(line(0)).y() + Twips::fromPixels(line(0)->height()) + 60, 15);
    // The row shows the line's starting style.
    EXPECT_EQ(editor->cobFontSize->at(0)->currentText(), QStringLiteral("15.75"));
    EXPECT_EQ(editor->cobFontType->at(0)->currentText(), QStringLiteral("常规"));
    EXPECT_EQ(editor->cobFontType->at(1)->currentText(), QStringLiteral("粗体"));
    EXPECT_TRUE(editor->cheBackStyle->at(0)->isChecked());

    // Blanks are trimmed; blanks only keep the line hidden.
    QTest::keyClicks(editor->txtWaterMark->at(0), QStringLiteral("  abc "));
    EXPECT_EQ(line(0)->text(), QStringLiteral("abc"));
    EXPECT_TRUE(line(0)->isVisible());
    QTest::keyClicks(editor->txtWaterMark->at(1), QStringLiteral("   "));
    EXPECT_FALSE(line(1)->isVisible());

    // Style list: bold then italic gives both; regular clears both.
    choose(editor->cobFontType->at(0), QStringLiteral("粗体"));
    choose(editor->cobFontType->at(0), QStringLiteral("斜体"));
    EXPECT_TRUE(line(0)->font().bold());
    EXPECT_TRUE(line(0)->font().italic());
    choose(editor->cobFontType->at(0), QStringLiteral("常规"));
    EXPECT_FALSE(line(0)->font().bold());
    EXPECT_FALSE(line(0)->font().italic());
    // A size the box shows is the size drawn, however it came there.
    EXPECT_EQ(line(0)->points(), 15.75);
    editor->cobFontSize->at(0)->setEditText(QStringLiteral("47"));
    EXPECT_EQ(line(0)->points(), 47);
    choose(editor->cobFontSize->at(0), QStringLiteral("24"));
    EXPECT_EQ(line(0)->points(), 24);
    EXPECT_EQ(line(1)->points(), 12);

    // A cancelled colour dialog changes nothing and opened on the line's colour.
    ColorDialog::clear();
    ColorDialog::queueAnswer(-1);
    QTest::mouseClick(editor->cmdSetBackColor->at(0), Qt::LeftButton);
    EXPECT_TRUE(line(0)->isTransparent());
    EXPECT_TRUE(editor->cheBackStyle->at(0)->isChecked());
    ColorDialog::queueAnswer(0x0000FF);
    QTest::mouseClick(editor->cmdSetBackColor->at(0), Qt::LeftButton);
    EXPECT_FALSE(line(0)->isTransparent());
    EXPECT_FALSE(editor->cheBackStyle->at(0)->isChecked());
    EXPECT_EQ(line(0)->backColorValue(), 0x0000FFu);
    ColorDialog::queueAnswer(0x00FF00);
    QTest::mouseClick(editor->cmdSetFontColor->at(0), Qt::LeftButton);
    EXPECT_EQ(line(0)->textColorValue(), 0x00FF00u);
    ASSERT_EQ(int(ColorDialog::requests().size()), 3);
    EXPECT_EQ(ColorDialog::requests().at(2), 0x80FFFF);

    // Border and 3-D: 3-D follows the border's tick and keeps both colours.
    EXPECT_FALSE(editor->che3DBorder->at(0)->isEnabled());
    editor->cheBorder->at(0)->click();
    EXPECT_TRUE(line(0)->hasBorder());
    EXPECT_TRUE(editor->che3DBorder->at(0)->isEnabled());
    editor->che3DBorder->at(0)->click();
    EXPECT_TRUE(line(0)->is3D());
    EXPECT_EQ(line(0)->backColorValue(), 0x0000FFu);
    EXPECT_EQ(line(0)->textColorValue(), 0x00FF00u);

    // Any button drags: the line's middle goes under the pointer.
    const QPoint before = line(0)->pos();
    const QPoint grip(line(0)->width() / 2, line(0)->height() / 2);
    QTest::mousePress(line(0), Qt::RightButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 25)), line(0)->mapToGlobal(QPointF(grip + QPoint(40, 25))),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(line(0), &move);
    QTest::mouseRelease(line(0), Qt::RightButton, {}, grip + QPoint(40, 25));
    EXPECT_NEAR(line(0)->x() - before.x(), 40, 1);
    EXPECT_NEAR(line(0)->y() - before.y(), 25, 1);

    // Clear: the line hides and waits 100 twips right of and below line 0's start.
    QTest::mouseClick(editor->cmdClearText->at(0), Qt::LeftButton);
    EXPECT_FALSE(line(0)->isVisible());
    EXPECT_NEAR(twipsPos(line(0)).x(), frame.left + 1875 + 100, 15);
    EXPECT_NEAR(twipsPos(line(0)).y(), frame.top + 3750 + 100, 15);
    // The row refresh of a bordered 3-D line ticks both boxes.
    editor->RefreshRow(0);
    EXPECT_TRUE(editor->cheBorder->at(0)->isChecked());
    EXPECT_TRUE(editor->che3DBorder->at(0)->isChecked());
}

TEST_F(ImageEditorOverlaysTest, TheWatermarkPanelComesBackAfterASaveUnlessClosed)
{
    open(fixture("square.png", fourColours(600, 600)));
    const QString target = QDir(root()).filePath("out.jpg");
    click(editor->imgAddWaterMark);
    click(editor->imgAddWaterMark);  // hidden by the tool button: the flag stays "1"
    EXPECT_FALSE(editor->picSetWaterMark->isVisible());
    save(target);
    EXPECT_TRUE(editor->picSetWaterMark->isVisible());
    QTest::mouseClick(editor->cmdCloseWaterMark, Qt::LeftButton);
    save(target);
    EXPECT_FALSE(editor->picSetWaterMark->isVisible());
}

TEST_F(ImageEditorOverlaysTest, CaptionBoxSizesThroughTypingAndTheSliders)
{
    open(fixture("square.png", fourColours(600, 600)));
    frame500();
    const TwipsRect f = editor->geometryModel().frame();
    WaterMarkLabel* caption = line(2);
    click(editor->imgText);
    EXPECT_EQ(editor->labMyText->text(), QStringLiteral("0"));
    EXPECT_TRUE(editor->picAddText->isVisible());
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(editor->txtWidth->text(), QStringLiteral("88"));
    EXPECT_EQ(editor->txtHeight->text(), QStringLiteral("26"));
    EXPECT_EQ(editor->sliWidth->Value(), 4989);
    EXPECT_EQ(editor->sliHeight->Value(), 1474);
    EXPECT_NEAR(twipsPos(caption).x(), f.left + 2481, 15);
    EXPECT_NEAR(twipsPos(caption).y(), f.top + 5996, 15);
    EXPECT_NEAR(Twips::fromPixels(editor->txtCaptionText->width()), 5244, 15);

    MsgBox::clear();
    const struct {
        const char* typed;
        const char* box;
        int slider;
        int messages;
    } cases[] = {{"200", "20", 1134, 1}, {"158", "158", 8958, 0}, {"159", "15", 850, 1},
                 {"12.5", "12.5", 680, 0}, {"13.5", "13.5", 793, 0}, {"12a", "12", 680, 1}};
    for (const auto& c : cases) {
        MsgBox::clear();
        retype(editor->txtWidth, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor->txtWidth->text(), QString::fromUtf8(c.box)) << c.typed;
        EXPECT_EQ(editor->sliWidth->Value(), c.slider) << c.typed;
        EXPECT_NEAR(Twips::fromPixels(caption->width()), c.slider, 15) << c.typed;
        EXPECT_EQ(int(MsgBox::shown().size()), c.messages) << c.typed;
        if (c.messages) {
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
            EXPECT_TRUE(MsgBox::last().text == QStringLiteral("宽度不能大于158毫米。") ||
                        MsgBox::last().text == QStringLiteral("宽度必须是数字！"));
        }
    }
    // Typing never widens the entry box.
    EXPECT_NEAR(Twips::fromPixels(editor->txtCaptionText->width()), 5244, 15);
    MsgBox::clear();
    retype(editor->txtHeight, QStringLiteral("x"));
    ASSERT_EQ(int(MsgBox::shown().size()), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("高度必须是数字！"));

    // The member's slider move: 1000 shows 17, and the slider jumps to 963.
    // Moving the position runs the slider's move action, as a drag does.
    editor->sliWidth->setSliderPosition(1000);
    EXPECT_EQ(editor->txtWidth->text(), QStringLiteral("17"));
    EXPECT_EQ(editor->sliWidth->Value(), 963);
    EXPECT_NEAR(Twips::fromPixels(editor->txtCaptionText->width()), 1218, 15);

    // Off, then on again: the boxes already read 88 and 26.
    click(editor->imgText);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(editor->picAddText->isVisible());
    click(editor->imgText);
    click(editor->imgText);
    click(editor->imgText);
    EXPECT_NEAR(Twips::fromPixels(caption->width()), 5000, 15);
    EXPECT_NEAR(Twips::fromPixels(caption->height()), 1500, 15);
    EXPECT_NEAR(twipsPos(caption).x(), f.left + 2470, 15);

    // The caption text wraps in its fixed box; its font row reaches the entry box.
    QTest::keyClicks(editor->txtCaptionText, QStringLiteral("  note text "));
    EXPECT_EQ(caption->text(), QStringLiteral("note text"));
    EXPECT_FALSE(caption->autoSize());
    editor->cheUnderline->at(2)->click();
    EXPECT_TRUE(caption->font().underline());
    EXPECT_TRUE(editor->txtCaptionText->font().underline());
}

TEST_F(ImageEditorOverlaysTest, InsertedPictureAndBorderTools)
{
    open(fixture("square.png", fourColours(600, 600)));
    const TwipsRect f = editor->geometryModel().frame();
    // Cancel changes nothing.
    FileDialog::clear();
    FileDialog::queueAnswer(QString());
    click(editor->imgSetAddPic);
    EXPECT_EQ(editor->labPicture->text(), QStringLiteral("1"));
    EXPECT_FALSE(editor->imgAddPic->isVisible());
    // The dialog opened on the name Open last used.
    EXPECT_EQ(FileDialog::requests().last().fileName, editor->labOpenPath->text());
    EXPECT_EQ(FileDialog::requests().last().filter, frm图像编辑::kInsertFilter);

    // A failure gives its message and leaves the tool empty.
    const QString bad = QDir(root()).filePath("bad.gif");
    writeFileBytes(bad, "GIF? no");
    MsgBox::clear();
    FileDialog::queueAnswer(bad);
    click(editor->imgSetAddPic);
    ASSERT_EQ(int(MsgBox::shown().size()), 1);
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("无法打开图像文件“") + bad + QStringLiteral("”：")));
    EXPECT_EQ(editor->labPicture->text(), QStringLiteral("1"));

    // A picture wider and taller than the frame is centred on it.
    QImage big(700, 650, QImage::Format_RGB32);
    big.fill(Qt::magenta);
    FileDialog::queueAnswer(fixture("big.png", big));
    click(editor->imgSetAddPic);
    EXPECT_EQ(editor->labPicture->text(), QStringLiteral("0"));
    EXPECT_TRUE(editor->chePicBorder->isVisible());
    EXPECT_FALSE(editor->chePicBorder->isChecked());
    EXPECT_NEAR(twipsPos(editor->imgAddPic).x(), f.left + (f.width - 700 * 15) / 2, 15);
    EXPECT_NEAR(twipsPos(editor->imgAddPic).y(), f.top + (f.height - 650 * 15) / 2, 15);
    // Stacking: the picture over the border, under the watermark lines.
    const QObjectList& order = editor->picPic->children();
    EXPECT_GT(order.indexOf(line(1)), order.indexOf(editor->imgAddPic));
    EXPECT_GT(order.indexOf(line(0)), order.indexOf(editor->imgAddPic));
    editor->chePicBorder->click();
    EXPECT_EQ(editor->imgAddPic->BorderStyle(), ImageControl::Border::FixedSingle);

    // The border: the default file is proposed, then the last one.
    FileDialog::queueAnswer(Paths::install(QStringLiteral("\\边框\\边框1.gif")));
    click(editor->imgSetBorder);
    EXPECT_EQ(FileDialog::requests().last().fileName, Paths::install(QStringLiteral("\\边框\\边框1.gif")));
    EXPECT_EQ(FileDialog::requests().last().filter, frm图像编辑::kBorderFilter);
    EXPECT_EQ(editor->labBorder->text(), QStringLiteral("0"));
    EXPECT_TRUE(editor->imgBorder->isVisible());
    EXPECT_FALSE(editor->imgBorder->Picture().isNull());
    EXPECT_EQ(editor->imgBorder->geometry(), pxRect(f));
    EXPECT_GT(order.indexOf(editor->imgAddPic), order.indexOf(editor->imgBorder));
    // A new frame size re-stretches the border; the inserted picture stays put.
    const QPoint inserted = editor->imgAddPic->pos();
    editor->cobSetSize->setCurrentIndex(1);
    editor->cobSetSize_Click();
    EXPECT_EQ(editor->imgBorder->geometry(), pxRect(editor->geometryModel().frame()));
    EXPECT_EQ(editor->imgAddPic->pos(), inserted);
    // The insert dialog now opens on the border's name (one shared dialog).
    click(editor->imgSetAddPic);  // removes
    EXPECT_FALSE(editor->chePicBorder->isVisible());
    EXPECT_FALSE(editor->chePicBorder->isChecked());
    EXPECT_EQ(editor->imgAddPic->BorderStyle(), ImageControl::Border::None);
    FileDialog::queueAnswer(QString());
    click(editor->imgSetAddPic);
    EXPECT_EQ(FileDialog::requests().last().fileName, Paths::install(QStringLiteral("\\边框\\边框1.gif")));
    // Removing the border keeps its path for the next dialog.
    click(editor->imgSetBorder);
    EXPECT_EQ(editor->labBorder->text(), QStringLiteral("1"));
    EXPECT_FALSE(editor->imgBorder->isVisible());
    FileDialog::queueAnswer(QString());
    click(editor->imgSetBorder);
    EXPECT_EQ(FileDialog::requests().last().fileName, Paths::install(QStringLiteral("\\边框\\边框1.gif")));
    EXPECT_EQ(editor->labBorder->text(), QStringLiteral("1"));
}

TEST_F(ImageEditorOverlaysTest, MergeBurnsTheOverlaysInCutAtTheFrame)
{
    const QImage base = fourColours(800, 600);
    open(fixture("photo.png", base));
    editor->cobSetSize->setCurrentIndex(0);  // 600 x 600
    editor->cobSetSize_Click();
    editor->cobStep->setCurrentText(QStringLiteral("1.2"));
    click(editor->imgZoomIn);
    const EditorGeometry& g = editor->geometryModel();
    const QRect frame = pxRect(g.frame());

    // A solid inserted picture dragged across the frame's right edge.
    QImage patch(120, 80, QImage::Format_RGB32);
    patch.fill(QColor(20, 200, 220));
    FileDialog::queueAnswer(fixture("patch.png", patch));
    click(editor->imgSetAddPic);
    QTest::mousePress(editor->imgAddPic, Qt::LeftButton, {}, QPoint(60, 40));
    const QPoint to(frame.right() - 20 - editor->imgAddPic->x(), 150 + frame.top() - editor->imgAddPic->y());
    QMouseEvent move(QEvent::MouseMove, QPointF(to), editor->imgAddPic->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->imgAddPic, &move);
    QTest::mouseRelease(editor->imgAddPic, Qt::LeftButton, {}, to);
    ASSERT_GT(editor->imgAddPic->geometry().right(), frame.right());
    // The shipped border.
    FileDialog::queueAnswer(Paths::install(QStringLiteral("\\边框\\边框1.gif")));
    click(editor->imgSetBorder);
    ASSERT_TRUE(editor->imgBorder->isVisible());
    // A text line with a solid back colour straddling the bottom edge.
    click(editor->imgAddWaterMark);
    QTest::keyClicks(editor->txtWaterMark->at(0), QStringLiteral("WM text"));
    ColorDialog::queueAnswer(0xFFFFFF);
    QTest::mouseClick(editor->cmdSetBackColor->at(0), Qt::LeftButton);
    ColorDialog::queueAnswer(0x000000);
    QTest::mouseClick(editor->cmdSetFontColor->at(0), Qt::LeftButton);
    line(0)->move(frame.left() + 100, frame.bottom() - line(0)->height() / 2);
    const QRect lineRect = line(0)->geometry();
    // A second, see-through watermark line and the caption box, both whole
    // inside the frame: their rectangles hold ink.
    QTest::keyClicks(editor->txtWaterMark->at(1), QStringLiteral("second"));
    click(editor->imgText);
    txtCaption(QStringLiteral("caption text"));
    ASSERT_TRUE(line(1)->isVisible());
    ASSERT_TRUE(line(2)->isVisible());
    const QRect captionRect = line(2)->geometry();

    // The test's own composition, from the model and the files.
    QImage want(frame.size(), QImage::Format_RGB32);
    want.fill(SystemColor(12));
    {
        QPainter p(&want);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(-frame.topLeft());
        p.drawImage(pxRect(g.picture()), base);
        p.drawImage(frame, QImage(Paths::install(QStringLiteral("\\边框\\边框1.gif"))));
        p.drawImage(editor->imgAddPic->pos(), patch);
        p.fillRect(lineRect, Qt::white);
        p.fillRect(captionRect, Qt::white);
    }
    const QRect lineInFrame = lineRect.translated(-frame.topLeft());
    const QRect captionInFrame = captionRect.translated(-frame.topLeft());
    const QRect secondInFrame = line(1)->geometry().translated(-frame.topLeft());

    shot("overlays-before-merge");
    click(editor->imgHBPic);
    shot("overlays-after-merge");
    const QImage merged = editor->imgPic->Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(merged.size(), frame.size());
    EXPECT_EQ(g.picture(), g.frame());
    EXPECT_EQ(editor->labImgW->text(), QString::number(g.frame().width));
    int solid = 0, ink = 0, captionInk = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            if (secondInFrame.adjusted(-1, -1, 1, 1).contains(x, y))
                continue;
            if (lineInFrame.adjusted(-1, -1, 1, 1).contains(x, y) ||
                captionInFrame.adjusted(-1, -1, 1, 1).contains(x, y)) {
                if (qGray(merged.pixel(x, y)) < 128) {
                    if (lineInFrame.contains(x, y))
                        ++ink;
                    else if (captionInFrame.adjusted(2, 2, -2, -2).contains(x, y))
                        ++captionInk;
                }
                continue;
            }
            if (!uniformAround(want, x, y, 3))
                continue;
            ++solid;
            ASSERT_EQ(merged.pixel(x, y), want.pixel(x, y)) << x << "," << y;
        }
    EXPECT_GT(solid, frame.width() * frame.height() / 2);
    EXPECT_GT(ink, 10);
    EXPECT_GT(captionInk, 10);
    // The caption tool is off after the merge.
    EXPECT_EQ(editor->labMyText->text(), QStringLiteral("1"));
    EXPECT_FALSE(line(2)->isVisible());
    EXPECT_FALSE(editor->picAddText->isVisible());
    EXPECT_TRUE(editor->txtCaptionText->toPlainText().isEmpty());

    // Everything cleared, the lines back at their starting places.
    EXPECT_FALSE(editor->imgAddPic->isVisible());
    EXPECT_TRUE(editor->imgAddPic->Picture().isNull());
    EXPECT_FALSE(editor->imgBorder->isVisible());
    EXPECT_EQ(editor->labBorder->text(), QStringLiteral("1"));
    EXPECT_EQ(editor->labPicture->text(), QStringLiteral("1"));
    EXPECT_FALSE(editor->chePicBorder->isVisible());
    EXPECT_FALSE(line(0)->isVisible());
    EXPECT_TRUE(editor->txtWaterMark->at(0)->text().isEmpty());
    EXPECT_TRUE(editor->picSetWaterMark->isVisible());
    EXPECT_NEAR(twipsPos(line(0)).x(), g.frame().left + g.frame().width / 4, 15);
    EXPECT_NEAR(twipsPos(line(0)).y(), g.frame().top + g.frame().height / 2, 15);
    EXPECT_FALSE(editor->labBorderPath->text().isEmpty());

    // A following save writes the merged picture.
    const QString target = save(QDir(root()).filePath("merged.jpg"));
    expectMatches(DecodeJpegFile(target), merged);
}

TEST_F(ImageEditorOverlaysTest, CropLeavesTheOverlaysFloating)
{
    open(fixture("photo.png", fourColours(800, 600)));
    QImage patch(50, 50, QImage::Format_RGB32);
    patch.fill(QColor(20, 200, 220));
    FileDialog::queueAnswer(fixture("patch.png", patch));
    click(editor->imgSetAddPic);
    click(editor->imgAddWaterMark);
    QTest::keyClicks(editor->txtWaterMark->at(1), QStringLiteral("text"));
    click(editor->imgCutPic);
    EXPECT_TRUE(editor->imgAddPic->isVisible());
    EXPECT_TRUE(line(1)->isVisible());
    EXPECT_EQ(editor->labPicture->text(), QStringLiteral("0"));
    // Not burned in: the middle of the inserted picture is the base picture's colour.
    const QImage cropped = editor->imgPic->Picture();
    const QPoint mid = editor->imgAddPic->geometry().center() - editor->imgPic->pos();
    EXPECT_NE(cropped.pixel(mid), QColor(20, 200, 220).rgb());
}


// Resizing the window re-centres the frame and the picture across the
// canvas; the overlays the member placed go with them, so that a merge after
// the resize burns what a save before it took.
TEST_F(ImageEditorOverlaysTest, OverlaysKeepTheirPlaceOnThePictureWhenTheWindowIsResized)
{
    open(fixture("large.png", fourColours(4000, 3000)));
    QImage patch(90, 60, QImage::Format_RGB32);
    patch.fill(QColor(20, 200, 220));
    FileDialog::queueAnswer(fixture("patch.png", patch));
    click(editor->imgSetAddPic);
    click(editor->imgAddWaterMark);
    QTest::keyClicks(editor->txtWaterMark->at(0), QStringLiteral("watermark"));
    ColorDialog::queueAnswer(0xFFFFFF);
    QTest::mouseClick(editor->cmdSetBackColor->at(0), Qt::LeftButton);
    click(editor->imgText);
    txtCaption(QStringLiteral("caption"));
    QTest::mouseClick(editor->cmdCloseAddText, Qt::LeftButton);
    QTest::mouseClick(editor->cmdCloseWaterMark, Qt::LeftButton);
    const QList<QWidget*> overlays = {line(0), line(2), editor->imgAddPic};
    for (QWidget* w : overlays)
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // Each overlay's and the picture's place from the frame's corner.
    const auto places = [&] {
        QList<QPoint> out;
        for (QWidget* w : overlays)
            out << w->pos() - editor->shaCut->pos();
        out << editor->imgPic->pos() - editor->shaCut->pos();
        return out;
    };
    const QList<QPoint> before = places();
    save(QDir(root()).filePath("before.jpg"));
    const QImage saved = editor->picSaveJPG->Picture().convertToFormat(QImage::Format_RGB32);
    const int frameX = editor->shaCut->x();

    // Un-maximised, wider, narrower, odd widths: every size re-centres the
    // frame; an odd canvas width leaves the frame's left half a pixel above a
    // whole one and the photo's, which is wider than the canvas, half a pixel
    // below 0.
    for (const QSize size : {QSize(1300, 740), QSize(1023, 712), QSize(980, 640), QSize(1301, 700), QSize(1024, 712)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        ASSERT_TRUE(ResizeAndWait(editor, size));
        ASSERT_EQ(editor->size(), size);
        EXPECT_EQ(places(), before);
    }
    // A merge after a resize to an odd width burns what the save took.
    ASSERT_TRUE(ResizeAndWait(editor, QSize(981, 640)));
    ASSERT_NE(editor->shaCut->x(), frameX);
    click(editor->imgHBPic);
    EXPECT_EQ(editor->imgPic->Picture().convertToFormat(QImage::Format_RGB32), saved);
}

}  // namespace
