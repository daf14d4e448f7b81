// The inserted picture on a bare canvas, without the editor: chosen, centred
// on the frame, framed, dragged and taken away.
#include "imageeditor/EditorGeometry.h"
#include "imageeditor/InsertedPicture.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>

namespace {

// Takes an inserted picture through its whole life on a canvas that is never shown. The fixture
// hands InsertedPicture the geometry, the controls, a callback and the file name; the tests then
// call toggle, which asks for a file when nothing is inserted and removes the picture otherwise,
// or press, drag and release. FileDialog answers must be queued before the toggle that uses them.
// Results are read back from the same controls, the recorded callback keys and the shared file
// name.
class InsertedPictureTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        FileDialog::clear();
        // 15 twips make a pixel, so the window is 1024 x 712 pixels inside plus 120 and 465 twips
        // of border.
        geo.Load(15, 15360 + 120, 10680 + 465);
        canvas.resize(700, 1300);
        for (int i = 0; i < 3; ++i)
            lines.load(i);
        picture->hide();
        border->hide();
    }

    QString pictureFile(const char* name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString path = QDir(root()).filePath(QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    EditorGeometry geo;
    QWidget canvas;
    ImageControl* picture = new ImageControl(&canvas, "imgAddPic");
    ControlArray<WaterMarkLabel> lines{QStringLiteral("labWaterMark"), &canvas,
                                       [](QWidget* parent) { return new WaterMarkLabel(parent, nullptr); }};
    QCheckBox* border = new QCheckBox(&canvas);
    QLabel* flag = new QLabel(QStringLiteral("1"), &canvas);
    QStringList faces;
    QString fileName = QStringLiteral("last.gif");
    // Declared last because members are built in order of declaration, and this one is handed the
    // controls and strings above it.
    InsertedPicture inserted{geo,
                             {picture, border, flag, &lines, [this](const QString& key) { faces << key; }},
                             fileName};
};

TEST_F(InsertedPictureTest, AChosenPictureStartsInTheMiddleOfTheFrameAndTheButtonTakesItAway)
{
    FileDialog::queueAnswer(pictureFile("logo.png", {120, 60}));
    inserted.toggle();
    ASSERT_EQ(FileDialog::requests().size(), 1);
    EXPECT_EQ(FileDialog::requests().last().fileName, "last.gif");  // where the box was left
    EXPECT_EQ(FileDialog::requests().last().filter, InsertedPicture::kFilter);
    EXPECT_TRUE(fileName.endsWith("logo.png"));
    const TwipsRect& f = geo.frame();
    // In twips: 120 x 60 pixels at 15 each are 1800 x 900.
    EXPECT_EQ(picture->Left(), f.left + (f.width - 1800) / 2);
    EXPECT_EQ(picture->Top(), f.top + (f.height - 900) / 2);
    EXPECT_FALSE(picture->isHidden());
    EXPECT_FALSE(border->isHidden());
    EXPECT_EQ(flag->text(), "0");
    // The watermarks stay above it.
    const QObjectList& order = canvas.children();
    // Qt paints children in list order, so a higher index lies on top.
    EXPECT_GT(order.indexOf(lines.at(0)), order.indexOf(picture));
    EXPECT_GT(order.indexOf(lines.at(1)), order.indexOf(picture));

    border->setChecked(true);
    EXPECT_EQ(picture->BorderStyle(), ImageControl::Border::FixedSingle);
    inserted.toggle();  // "取消图片"
    EXPECT_TRUE(picture->isHidden());
    EXPECT_TRUE(picture->Picture().isNull());
    EXPECT_TRUE(border->isHidden());
    EXPECT_FALSE(border->isChecked());
    EXPECT_EQ(picture->BorderStyle(), ImageControl::Border::None);
    EXPECT_EQ(flag->text(), "1");
    // After each change the key names the next action: removal once a picture is in, adding once
    // it is gone.
    EXPECT_EQ(faces, QStringList({"RemovePicture", "AddPicture"}));
    EXPECT_EQ(FileDialog::requests().size(), 1);  // taking away asks nothing
}

TEST_F(InsertedPictureTest, ACancelOrAnUnreadableFileInsertsNothing)
{
    FileDialog::queueAnswer(QString());
    inserted.toggle();
    const QString bad = QDir(root()).filePath("bad.gif");
    writeFileBytes(bad, "GIF? no");
    FileDialog::queueAnswer(bad);
    inserted.toggle();
    // One message for two attempts: the empty answer counts as a cancel and stays silent.
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("无法打开图像文件“") + bad + QStringLiteral("”：")));
    EXPECT_TRUE(picture->isHidden());
    EXPECT_EQ(flag->text(), "1");
    EXPECT_TRUE(faces.isEmpty());
}

TEST_F(InsertedPictureTest, OnlyAPressedPictureFollowsThePointer)
{
    FileDialog::queueAnswer(pictureFile("logo.png", {40, 20}));
    inserted.toggle();
    picture->move(100, 100);
    inserted.drag(900, 900);
    EXPECT_EQ(picture->pos(), QPoint(100, 100));
    inserted.press();
    // 600 and 300 twips are 40 and 20 pixels, so the pointer is at 140,120; less half of 40 x 20
    // that gives 120,110.
    inserted.drag(600, 300);  // twips from the corner: the middle goes there
    EXPECT_EQ(picture->pos(), QPoint(100 + 40 - 20, 100 + 20 - 10));
    inserted.release();
    inserted.drag(0, 0);
    EXPECT_EQ(picture->pos(), QPoint(120, 110));
}

}  // namespace
