// The image editor opened from the main window and driven through its real
// widgets on the offscreen platform: open, save, crop, sizes, the panels and
// the advert strips. File dialogs and message boxes are answered ahead.
#include "ImageEditorFixture.h"

#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The window starts on entry 3 of the size list. Each open then picks an entry from the picture's
// proportions: wider than tall gives 1, taller than wide gives 2, equal sides give 0.
TEST_F(ImageEditorTest, OpenChoosesTheEntryByShapeAndTheLabelsFollow)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("图像编辑"));
    EXPECT_EQ(editor->cobSetSize->currentIndex(), 3);
    // The geometry model counts in twips, 15 to a pixel, so 7500 is a frame 500 pixels wide.
    EXPECT_EQ(editor->geometryModel().frame().width, 7500);
    const struct {
        int w, h, entry;
    } cases[] = {{800, 600, 1}, {600, 800, 2}, {600, 600, 0}};
    for (const auto& c : cases) {
        const QString path = fixture(QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h), fourColours(c.w, c.h));
        open(path);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("图像编辑[") + path + QStringLiteral("]"));
        EXPECT_EQ(editor->labOpenPath->text(), path);
        // The size labels hold twips, not pixels: an 800 x 600 picture reads 12000 and 9000.
        EXPECT_EQ(editor->labImgW->text(), QString::number(c.w * 15));
        EXPECT_EQ(editor->labImgH->text(), QString::number(c.h * 15));
        EXPECT_EQ(editor->cobSetSize->currentIndex(), c.entry);
        // The result is dereferenced unchecked, so the entry selected by the open has to be one
        // that names a preset size.
        const QSize px = *FrameSizes::PresetPixels(editor->cobSetSize->currentText());
        EXPECT_EQ(editor->geometryModel().frame().width, px.width() * 15);
        EXPECT_EQ(editor->geometryModel().frame().height, px.height() * 15);
        EXPECT_EQ(editor->imgPic->Picture().size(), QSize(c.w, c.h));
    }
    // An icon opens too.
    const QString icon = QDir(root()).filePath("small.ico");
    ASSERT_TRUE(fourColours(48, 32).save(icon, "ICO"));
    open(icon);
    EXPECT_EQ(editor->imgPic->Picture().size(), QSize(48, 32));
    // At 48 x 32 the icon is far smaller than any preset, yet it gets the same entry as 800 x 600,
    // because only the proportions decide.
    EXPECT_EQ(editor->cobSetSize->currentIndex(), 1);
    // Gives the failing open below a known picture to keep, one whose size differs from the
    // icon's.
    open(fixture("square.png", fourColours(600, 600)));
    // The open dialog proposes the last file; an unreadable one keeps the picture.
    const QString bad = QDir(root()).filePath("broken.jpg");
    writeFileBytes(bad, "not a picture");
    MsgBox::clear();
    open(bad);
    // Compared after the failure, so this also requires the label to have kept the path that was
    // proposed, not taken the broken file's.
    EXPECT_EQ(FileDialog::requests().last().fileName, editor->labOpenPath->text());
    ASSERT_FALSE(MsgBox::shown().isEmpty());
    EXPECT_TRUE(MsgBox::last().text.contains(bad));
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    EXPECT_EQ(editor->imgPic->Picture().size(), QSize(600, 600));
    EXPECT_NE(editor->windowTitle(), QStringLiteral("图像编辑[") + bad + QStringLiteral("]"));
}

// Builds a scene whose parts lie inside, across and outside the frame, composes the expected image
// independently, and compares it with the decoded file. Two further saves then show that the
// result does not depend on what the screen displays.
TEST_F(ImageEditorTest, SaveWritesWhatTheFrameShowsWhereverTheWindowIs)
{
    const QImage picture = fourColours(800, 600);
    open(fixture("photo.png", picture));
    // Moved right: the frame reaches past the picture's left edge.
    editor->cobMoveStep->setCurrentText(QStringLiteral("10"));
    for (int i = 0; i < 3; ++i)
        click(editor->imgRight);
    // Text lines: one across the frame's top edge, one outside the frame.
    const EditorGeometry& g = editor->geometryModel();
    WaterMarkLabel* across = editor->labWaterMark->at(0);
    across->setText(QStringLiteral("水印 ACROSS"));
    across->setTransparent(false);
    across->setBackColorValue(0x00FFFF);
    // The line starts 8 pixels above the frame, so its top rows must be cut off while the rest is
    // saved.
    across->move(g.frameLeftPx() + 40, g.frameTopPx() - 8);
    across->show();
    WaterMarkLabel* outside = editor->labWaterMark->at(1);
    outside->setText(QStringLiteral("OUTSIDE"));
    outside->move(g.frameLeftPx() - 200, g.frameTopPx());
    outside->show();
    // Composed before the save, so that nothing the save does to the layout can find its way into
    // the expected image.
    const QImage want = composition(picture);
    shot("photo-in-frame");
    // A band of the canvas colour on the left.
    EXPECT_EQ(want.pixel(2, 2), SystemColor(12));

    const QString first = save(QDir(root()).filePath("out.jpg"));
    const QImage saved = DecodeJpegFile(first);
    ASSERT_FALSE(saved.isNull());
    // The file has the size of the landscape frame, 600 x 450, and not that of the 800 x 600
    // picture.
    EXPECT_EQ(saved.size(), QSize(600, 450));
    expectMatches(saved, want);
    // Qt's own image loader has to accept the file too, besides the decoder used for the
    // comparison.
    EXPECT_FALSE(QImage(first).isNull());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("图像编辑[") + first + QStringLiteral("]"));
    EXPECT_EQ(editor->labSavePath->text(), first);
    // The layout came back.
    EXPECT_TRUE(editor->fraWebTools->isVisible());
    EXPECT_TRUE(editor->shaCut->isVisible());
    // Only the position is tested, since width and height are read from the widget itself. 144 and
    // 127 pixels are the 2160 and 1905 twips of the normal layout.
    EXPECT_EQ(editor->picFrame->geometry(), QRect(144, 127, editor->picFrame->width(), editor->picFrame->height()));

    // Covered by another window, then off-screen: the same picture, and the
    // second save proposes the same path.
    QWidget cover;
    cover.setGeometry(editor->geometry());
    cover.show();
    cover.raise();
    const QString second = save(QDir(root()).filePath("covered.jpg"));
    EXPECT_EQ(FileDialog::requests().last().fileName, first);
    editor->move(-5000, -5000);
    const QString third = save(QDir(root()).filePath("away.jpg"));
    // Exact equality is possible here, where the first save needed expectMatches: the same pixels
    // encoded the same way decode to the same image, so one differing pixel means the capture
    // depended on the window's surroundings.
    EXPECT_EQ(DecodeJpegFile(second), saved);
    EXPECT_EQ(DecodeJpegFile(third), saved);
}

// Covers how the typed name becomes the written one, the question before replacing a file, a
// target that cannot be written, and which flag values bring the watermark panel back.
TEST_F(ImageEditorTest, SaveNamesAndReplacing)
{
    open(fixture("photo.png", fourColours(600, 600)));
    const QString dir = root();
    // No extension gets .jpg; .JPG stays; .jpeg and .png get a further .jpg.
    const struct {
        const char* typed;
        const char* written;
    } names[] = {{"plain", "plain.jpg"}, {"upper.JPG", "upper.JPG"}, {"x.jpeg", "x.jpeg.jpg"}, {"y.png", "y.png.jpg"}};
    for (const auto& n : names) {
        // Each name is saved as if it were the first, with no earlier path left for the dialog to
        // propose.
        editor->labSavePath->clear();
        save(QDir(dir).filePath(QString::fromUtf8(n.typed)));
        EXPECT_TRUE(QFileInfo(QDir(dir).filePath(QString::fromUtf8(n.written))).isFile()) << n.typed;
        EXPECT_EQ(editor->labSavePath->text(), QDir(dir).filePath(QString::fromUtf8(n.written)));
    }
    // "a" when a.jpg exists asks: No keeps the old bytes, Yes replaces them.
    const QString a = QDir(dir).filePath("a.jpg");
    // These bytes are no JPEG, so both outcomes can be told apart: unchanged bytes prove that No
    // kept the file, and a successful decode proves that Yes replaced it.
    writeFileBytes(a, "old bytes");
    MsgBox::clear();
    MsgBox::queueAnswer(MsgBox::Result::No);
    save(QDir(dir).filePath("a"));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::YesNo);
    EXPECT_EQ(readFileBytes(a), QByteArray("old bytes"));
    MsgBox::queueAnswer(MsgBox::Result::Yes);
    save(QDir(dir).filePath("a"));
    EXPECT_FALSE(DecodeJpegFile(a).isNull());

    // A target that cannot be written: the message, the old one kept, the layout back.
    const QString blocked = QDir(dir).filePath("blocked.jpg");
    // A folder bearing the target's name makes the write fail. The file inside it shows afterwards
    // that the folder was not removed to make room.
    QDir().mkpath(blocked);
    writeFileBytes(blocked + "/inside", "kept");
    MsgBox::clear();
    // Queued in case the existing name raises the replace question. The checks below read only the
    // last message, so they hold whether or not that question came first.
    MsgBox::queueAnswer(MsgBox::Result::Yes);
    // With "1" a successful save would show the watermark panel. The panel must still be hidden at
    // the end of this block, so the failed save may not act on the flag.
    editor->labTemp->setText(QStringLiteral("1"));
    const QString before = editor->windowTitle();
    save(blocked);
    ASSERT_FALSE(MsgBox::shown().isEmpty());
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Critical);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法保存图像文件“") + blocked + QStringLiteral("”：“") + blocked +
                                       QStringLiteral("”是一个文件夹。"));
    EXPECT_EQ(readFileBytes(blocked + "/inside"), QByteArray("kept"));
    EXPECT_EQ(editor->windowTitle(), before);
    EXPECT_TRUE(editor->fraWebTools->isVisible());
    EXPECT_TRUE(editor->picSetWaterMark->isHidden());

    // The panel shows again after a save exactly when labTemp reads "1".
    for (const char* flag : {"1", "0", "Temp"}) {
        // "Temp" stands for any text that is neither flag value: it has to behave like "0", so the
        // editor must test for exactly "1".
        editor->labTemp->setText(QString::fromUtf8(flag));
        editor->picSetWaterMark->show();
        save(QDir(dir).filePath("flag.jpg"));
        // The QByteArray makes this a comparison of text; comparing the two char pointers directly
        // would compare addresses.
        EXPECT_EQ(editor->picSetWaterMark->isVisible(), QByteArray(flag) == "1") << flag;
    }
}

TEST_F(ImageEditorTest, CancelWritesNothingAnywhere)
{
    QTemporaryDir temp;
    // Set before the picture is opened, so that a temporary file written to this folder at any
    // step up to the cancelled save is caught by the empty-folder check.
    qputenv("TEMP", temp.path().toLocal8Bit());
    open(fixture("photo.png", fourColours(600, 600)));
    const QStringList before = QDir(root()).entryList(QDir::Files);
    // An empty file name is how the queued dialog reports Cancel.
    FileDialog::queueAnswer(QString());
    clickKey("Save");
    EXPECT_EQ(QDir(root()).entryList(QDir::Files), before);
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    // Here only leftovers with these two extensions count, whereas the temporary folder above must
    // be completely empty.
    EXPECT_TRUE(QDir(Paths::data("\\data")).entryList({"*.tmp", "*.bmp"}, QDir::Files).isEmpty());
    EXPECT_EQ(FileDialog::requests().last().title, QStringLiteral("保存图像文件"));
    EXPECT_EQ(FileDialog::requests().last().filter, QStringLiteral("JPEG (*.jpg)|*.jpg"));
    // The checks above are EXPECTs, which do not leave the test, so a failing one still reaches
    // this line. Otherwise later tests in the process would see a TEMP that names a deleted
    // folder.
    qunsetenv("TEMP");
}

TEST_F(ImageEditorTest, CropTakesTheFramedPictureWithoutTheOverlays)
{
    // Before any picture: the canvas colour, placed on the frame.
    click(editor->imgCutPic);
    // A reference to the live model: every later reading through g sees the state at that moment,
    // not the state here.
    const EditorGeometry& g = editor->geometryModel();
    EXPECT_EQ(g.picture(), g.frame());
    EXPECT_EQ(editor->imgPic->Picture().size(), QSize(500, 500));
    EXPECT_EQ(editor->imgPic->Picture().pixel(250, 250), SystemColor(12));

    const QImage picture = fourColours(800, 600);
    open(fixture("photo.png", picture));
    // Zooming and moving on both axes makes the picture differ from the frame in size and in
    // position, so a crop that ignored the scale or either offset could not match.
    editor->cobStep->setCurrentText(QStringLiteral("1.3"));
    click(editor->imgZoomIn);
    editor->cobMoveStep->setCurrentText(QStringLiteral("5"));
    click(editor->imgLeft);
    click(editor->imgUp);
    // Overlays as their tools leave them: a text line and a border.
    WaterMarkLabel* line = editor->labWaterMark->at(0);
    line->setText(QStringLiteral("文字"));
    line->move(g.frameLeftPx() + 20, g.frameTopPx() + 20);
    line->show();
    QImage border(600, 450, QImage::Format_RGB32);
    // Solid black over the whole frame size: if the border were burned in, the crop would differ
    // from the expected image almost everywhere.
    border.fill(Qt::black);
    editor->imgBorder->setPicture(border);
    // "0" is what the border tool writes when a border is in place; "1" means there is none.
    editor->labBorder->setText(QStringLiteral("0"));
    editor->imgBorder->show();
    // The second argument leaves the overlays out. The image has to be composed before the crop,
    // which replaces the picture and its place.
    const QImage want = composition(picture, false);
    // Copied by value because g follows the model; reading the canvas top only after the crop
    // would compare it with itself.
    const double scroll = g.canvas().top;

    click(editor->imgCutPic);
    EXPECT_EQ(g.picture(), g.frame());
    EXPECT_EQ(editor->labImgW->text(), QString::number(g.frame().width));
    EXPECT_EQ(editor->labImgH->text(), QString::number(g.frame().height));
    expectMatches(editor->imgPic->Picture(), want);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(editor->imgBorder->isVisible());
    EXPECT_EQ(g.canvas().top, scroll);
    // The busy mark must be cleared once the crop is done.
    EXPECT_FALSE(g.cutBusy());
    // No drag right after the crop; one after a move.
    QTest::mousePress(editor->imgPic, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(g.dragging());
    QTest::mouseRelease(editor->imgPic, Qt::LeftButton, {}, QPoint(10, 10));
    // Any move of the picture makes dragging possible again; without this click the next press
    // would be refused like the one before.
    click(editor->imgRight);
    QTest::mousePress(editor->imgPic, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(g.dragging());
    QTest::mouseRelease(editor->imgPic, Qt::LeftButton, {}, QPoint(10, 10));
}

// Every frame size shows whole in the narrow size box, the closing bracket
// included, as the member reads it before opening the list.
TEST_F(ImageEditorTest, EverySizeEntryShowsWholeInTheBox)
{
    QComboBox* box = editor->cobSetSize;
    QStyleOptionComboBox option;
    option.initFrom(box);
    // The style's edit field leaves out the frame and the arrow, so its width is the room the text
    // really has.
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_GT(box->count(), 0);
    for (int i = 0; i < box->count(); ++i)
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), field.width() - 2)
            << box->itemText(i).toStdString();
    // Shrinking the font is one way to make the entries fit, so this sets a floor. pixelSize()
    // gives -1 for a font sized in points, which fails here too.
    EXPECT_GE(box->font().pixelSize(), 8);
}

TEST_F(ImageEditorTest, FreeSizePanelAndSlider)
{
    click(editor->imgZoomIn);  // nothing open: only the frame shows
    QTest::mouseClick(editor->cmdOtherSize, Qt::LeftButton);
    EXPECT_TRUE(editor->picSetSize->isVisible());
    EXPECT_FALSE(editor->shaCut->isVisible());
    // The limit is the outer window width less 330 twips, turned into pixels. A window 18000 twips
    // wide would give 17670 / 15 = 1178.
    EXPECT_EQ(editor->labMaxWidth->text(),
              FrameSizes::MaxText((editor->outerWidthTwips() - 330) / 15.0));
    MsgBox::clear();
    // Return in the width box only moves on to the height box; Return there confirms the size.
    // Both boxes are still empty, so one message has to name both errors.
    QTest::keyClick(editor->txtSizeW, Qt::Key_Return);
    EXPECT_TRUE(editor->txtSizeH->hasFocus());
    QTest::keyClick(editor->txtSizeH, Qt::Key_Return);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误：宽度必须是数字；高度必须是数字，请您重新输入。"));
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Warning);
    EXPECT_TRUE(editor->picSetSize->isVisible());
    shot("free-size-refused");
    QTest::keyClicks(editor->txtSizeW, QStringLiteral(" 300 "));
    QTest::keyClicks(editor->txtSizeH, QStringLiteral("200"));
    QTest::mouseClick(editor->cmdSetSizeYes, Qt::LeftButton);
    EXPECT_FALSE(editor->picSetSize->isVisible());
    EXPECT_EQ(editor->labOtherSize->text(), QStringLiteral("300×200 (像素)"));
    EXPECT_EQ(editor->cobSetSize->currentText(), QStringLiteral("其它大小"));
    // 300 pixels x 15 = 4500 twips, and 200 x 15 = 3000.
    EXPECT_EQ(editor->geometryModel().frame().width, 4500);
    EXPECT_EQ(editor->geometryModel().frame().height, 3000);
    EXPECT_TRUE(editor->shaCut->isVisible());

    // The slider follows the member's moves only.
    open(fixture("photo.png", fourColours(600, 400)));
    editor->sli1->setFocus();
    QTest::keyClick(editor->sli1, Qt::Key_Right);
    // One key step takes the slider from 100 to 101 percent: 600 pixels are 9000 twips, which
    // become 9090.
    EXPECT_EQ(editor->geometryModel().picture().width, 9000 * 101 / 100.0);
    // setValue changes the slider from code, without a slider action. The picture must stay at
    // 9090 twips even though the slider now reads 100.
    editor->sli1->setValue(100);
    EXPECT_EQ(editor->geometryModel().picture().width, 9000 * 101 / 100.0);
}

// A number past any size is too large, whichever box holds it; a size with a
// fraction or an exponent shows as the whole pixels the frame takes.
TEST_F(ImageEditorTest, AFreeSizeIsToldTooLargeAndShowsTheSizeItTakes)
{
    // Types a size as the member would and confirms it. Both boxes are emptied first because they
    // can still hold earlier text, and the messages are cleared just before the click, so that
    // what is counted afterwards comes from this confirmation alone.
    const auto confirm = [&](const char* w, const char* h) {
        QTest::mouseClick(editor->cmdOtherSize, Qt::LeftButton);
        for (QLineEdit* box : {editor->txtSizeW, editor->txtSizeH}) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        QTest::keyClicks(editor->txtSizeW, QString::fromUtf8(w));
        QTest::keyClicks(editor->txtSizeH, QString::fromUtf8(h));
        MsgBox::clear();
        QTest::mouseClick(editor->cmdSetSizeYes, Qt::LeftButton);
    };
    // 1e400 is beyond the range of a double, which ends near 1.8e308. It must be reported as too
    // large, or as not above 0 when negative, rather than as something that is no number.
    const struct {
        const char *w, *h, *said;
        QLabel* limit;
    } refused[] = {
        {"300", "1e400", "错误：高度不能大于", editor->labMaxHeight},
        {"1e400", "200", "错误：宽度不能大于", editor->labMaxWidth},
        {"300", "-1e400", "错误：高度必须大于0", nullptr},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.w) + " x " + r.h);
        confirm(r.w, r.h);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        // The limit is read from its label after the panel has opened, so the message must quote
        // the very figure the panel shows. The message about 0 has no limit, hence the null
        // pointer.
        EXPECT_EQ(MsgBox::last().text, QString::fromUtf8(r.said) + (r.limit ? r.limit->text() : QString()) +
                                           QStringLiteral("，请您重新输入。"));
        EXPECT_TRUE(editor->picSetSize->isVisible());
        // A refusal leaves the panel open, so it is closed here and the next case starts from the
        // same state.
        QTest::mouseClick(editor->cmdSetSizeCancel, Qt::LeftButton);
    }
    // A half goes to the even neighbour: 300.5 gives 300 while 301.5 gives 302. " 2e2 " shows that
    // surrounding blanks and an exponent are accepted, as 200.
    const struct {
        const char *w, *h, *label;
        int width, height;
    } taken[] = {
        {"300.5", "200", "300×200 (像素)", 300, 200},
        {"301.5", " 2e2 ", "302×200 (像素)", 302, 200},
    };
    for (const auto& t : taken) {
        SCOPED_TRACE(std::string(t.w) + " x " + t.h);
        confirm(t.w, t.h);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_FALSE(editor->picSetSize->isVisible());
        EXPECT_EQ(editor->labOtherSize->text(), QString::fromUtf8(t.label));
        // The model must hold the same whole pixels as the label, so the fraction may not survive
        // in the frame.
        EXPECT_EQ(editor->geometryModel().frameWidthPx(), t.width);
        EXPECT_EQ(editor->geometryModel().frameHeightPx(), t.height);
    }
}

TEST_F(ImageEditorTest, WidgetsFollowTheLayoutAndTheCaptureLayoutComesBack)
{
    ASSERT_TRUE(ResizeAndWait(editor, QSize(1200, 900)));
    const EditorGeometry& g = editor->geometryModel();
    EXPECT_EQ(g.windowWidth(), editor->outerWidthTwips());
    // Position and size are converted separately, each rounded by itself, and the expected
    // rectangles must be built this way to match the widgets exactly.
    auto px = [](const TwipsRect& r) {
        return QRect(Twips::toPixels(r.left), Twips::toPixels(r.top), Twips::toPixels(r.width), Twips::toPixels(r.height));
    };
    // Expected places in twips, each relative to the widget's parent. The viewport lies inside the
    // picture area, so its size is the area's less a further 2235 across and 465 down.
    const struct {
        QWidget* widget;
        TwipsRect want;
    } cases[] = {
        {editor->picFrame, {2160, 1905, g.windowWidth() - 2295, g.windowHeight() - 2805}},
        {editor->picPic1, {2220, 405, g.windowWidth() - 2295 - 2235, g.windowHeight() - 2805 - 465}},
        {editor->vscr1, g.scrollBar()},
        {editor->shaCut, g.frame()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.widget->geometry(), px(c.want)) << c.widget->objectName().toStdString();
    EXPECT_EQ(editor->picAD1->height(), Twips::toPixels(g.windowHeight() - 900));
    EXPECT_EQ(editor->picAD2->width(), Twips::toPixels(g.windowWidth() - 2295));
    // The scroll limit can be negative, while a scroll bar needs its minimum below its maximum.
    // The range therefore runs between 0 and the limit in either direction: a limit of -300 gives
    // -300 to 0.
    EXPECT_EQ(editor->vscr1->minimum(), std::min(0, g.scrollMax()));
    EXPECT_EQ(editor->vscr1->maximum(), std::max(0, g.scrollMax()));

    // Scrolled, then through the capture layout and back.
    editor->vscr1->setValue(editor->vscr1->maximum() / 3);
    const QRect area = editor->picFrame->geometry(), viewport = editor->picPic1->geometry(),
                canvas = editor->picPic->geometry();
    // The bar's value is in twips and the canvas moves against it: a value of 1500 puts the canvas
    // top at -100 pixels.
    EXPECT_EQ(canvas.top(), -Twips::toPixels(double(editor->vscr1->value())));
    // Opened so that the trip through the capture layout has something to close: unlike the frame
    // outline, the help page must not come back with RestoreLayout.
    editor->picHelp->show();
    editor->EnterCaptureLayout();
    EXPECT_EQ(editor->picFrame->geometry().topLeft(), QPoint(0, 0));
    EXPECT_FALSE(editor->fraWebTools->isVisible());
    EXPECT_FALSE(editor->shaCut->isVisible());
    editor->RestoreLayout();
    EXPECT_EQ(editor->picFrame->geometry(), area);
    EXPECT_EQ(editor->picPic1->geometry(), viewport);
    EXPECT_EQ(editor->picPic->geometry(), canvas);
    EXPECT_TRUE(editor->shaCut->isVisible());
    EXPECT_FALSE(editor->picHelp->isVisible());

    // Grown taller than the canvas: the range turns negative and the canvas
    // stays with the bar.
    ASSERT_TRUE(ResizeAndWait(editor, QSize(1200, 1000)));
    EXPECT_LT(g.scrollMax(), 0);
    EXPECT_EQ(editor->picPic->y(), -Twips::toPixels(double(editor->vscr1->value())));
    // A scroll bar clamps values outside its range, so reading the negative limit back proves that
    // the range really reaches it. The canvas then lies below the viewport's top edge.
    editor->vscr1->setValue(g.scrollMax());
    EXPECT_EQ(editor->vscr1->value(), g.scrollMax());
    EXPECT_EQ(editor->picPic->y(), -Twips::toPixels(double(g.scrollMax())));

    // Stacking, bottom first: a later control lies above an earlier one.
    auto below = [](QWidget* lower, QWidget* upper) {
        // Qt keeps siblings in stacking order in the parent's child list, the topmost last. An
        // upper widget with another parent is not found, gets index -1 and fails the check.
        const QObjectList order = lower->parent()->children();
        return order.indexOf(lower) < order.indexOf(upper);
    };
    const QList<QWidget*> onCanvas = {editor->imgPic,          editor->imgBorder,  editor->shaCut,
                                    editor->labWaterMark->at(0), editor->labWaterMark->at(1), editor->imgAddPic,
                                    editor->labWaterMark->at(2), editor->picSaveJPG};
    const QList<QWidget*> inArea = {editor->tooPic, editor->fraWebTools, editor->picPic1, editor->picSetSize,
                                  editor->picSetWaterMark, editor->picHelp};
    const QList<QWidget*> inWindow = {editor->staPicInfo, editor->picAD2, editor->picAD1, editor->picFrame,
                                    editor->picAddText};
    // Both panels are opened first, so that the order is checked after they have been shown and
    // not just as it was built.
    QTest::mouseClick(editor->cmdOtherSize, Qt::LeftButton);
    click(editor->cmdHelp);
    for (const QList<QWidget*>& stack : {onCanvas, inArea, inWindow})
        for (int i = 1; i < stack.size(); ++i)
            EXPECT_TRUE(below(stack[i - 1], stack[i])) << stack[i]->objectName().toStdString();

    // Not below 800 x 600.
    EXPECT_TRUE(ResizeAndWait(editor, QSize(500, 400)));
    EXPECT_GE(editor->width(), 800);
    EXPECT_GE(editor->height(), 600);
}

TEST_F(ImageEditorTest, PanelsCloseButtonsAndStrips)
{
    click(editor->cmdHelp);
    EXPECT_TRUE(editor->picHelp->isVisible());
    shot("help");
    EXPECT_EQ(editor->picCloseHelp->toolTip(), QStringLiteral("关闭当前的页面"));
    click(editor->picCloseHelp);
    EXPECT_FALSE(editor->picHelp->isVisible());
    editor->picSetWaterMark->show();
    QTest::mouseClick(editor->cmdCloseWaterMark, Qt::LeftButton);
    // "0" keeps the next save from showing the panel again.
    EXPECT_EQ(editor->labTemp->text(), QStringLiteral("0"));
    // The caption flag runs the other way round from labTemp: "0" means the tool is on and "1"
    // that it is off, which is why closing its panel has to leave "1".
    editor->labMyText->setText(QStringLiteral("0"));
    editor->picAddText->show();
    QTest::mouseClick(editor->cmdCloseAddText, Qt::LeftButton);
    EXPECT_EQ(editor->labMyText->text(), QStringLiteral("1"));
    EXPECT_FALSE(editor->picAddText->isVisible());

    // Both pages were asked for at load.
    const auto* ad1 = qobject_cast<HeadlessWebView*>(editor->webAD1);
    const auto* ad2 = qobject_cast<HeadlessWebView*>(editor->webAD2);
    ASSERT_TRUE(ad1 && ad2);
    const QString week = YearWeek(QDate::currentDate());
    EXPECT_TRUE(ad1->history().value(0).contains("/qrlx/" + week + "/picedit1.html?k1=key11&k2=wwwbob&k3=2.0"));
    EXPECT_TRUE(ad2->history().value(0).contains("/qrlx/" + week + "/picedit2.html?k1=key11&k2=wwwbob&k3=2.0"));
    EXPECT_TRUE(editor->TimerAD->isActive());
    // In milliseconds, so the adverts move on every 20 seconds.
    EXPECT_EQ(editor->TimerAD->interval(), 20000);
    // Column paged to 4, strip to 2; a tick shows 5 and 3.
    for (int i = 0; i < 3; ++i)
        editor->imgAD_Click(1);
    // Index 1 pages the column forward and index 3 the strip. From page 1, three clicks bring the
    // column to 4 and one brings the strip to 2.
    editor->imgAD_Click(3);
    // The handler is called directly, so the test need not wait for the timer.
    editor->TimerAD_Timer();
    EXPECT_EQ(editor->labADPage1->text(), QStringLiteral("5"));
    EXPECT_EQ(editor->labADPage2->text(), QStringLiteral("3"));
    // Page n lies n - 1 steps away from the -30 start. The column moves left, -30 - 4 x 2115 =
    // -8490 for page 5, and the strip moves up, -30 - 2 x 1830 = -3690 for page 3.
    EXPECT_EQ(Form::leftTwips(editor->webAD1), -30 - 4 * 2115);
    EXPECT_EQ(Form::topTwips(editor->webAD2), -30 - 2 * 1830);
    EXPECT_TRUE(editor->imgAD->at(0)->isVisible());

    click(editor->picBack);
    // Looked up by name, since the editor pointer should not be used once the form has been
    // closed.
    EXPECT_FALSE(Forms::isLoaded("frm图像编辑"));
}

}  // namespace
