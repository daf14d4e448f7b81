// Choosing the area designer's pictures without the designer: what each road
// puts into the dialog exchange, when the crop is offered and what it gives
// back, and what a refused or unreadable file leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineEdit>

#include "TestSupport.h"
#include "areadesigner/AreaPictureChooser.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

namespace {

// Runs the picture chooser with its dialogs played by the fixture and checks what it writes to the
// global dialog exchange. A background goes to DialogParams[3] and row 0 of UploadList, a
// foreground to DialogParams[4] and row 1. File choices come from a queue that a test fills before
// calling the chooser; modal forms go to a hook that logs the form's name and the crop request,
// then accepts or declines the crop. SetUp resets the shared globals first, so one test's choices
// do not reach the next.
class AreaPictureChooserTest : public DataRootTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base stops here, since the paths below are built on its data
        // root.
        ASSERT_NO_FATAL_FAILURE(DataRootTest::SetUp());
        ResetDialogExchange();
        Forms::resetForTests();
        FileDialog::clear();
        MsgBox::clear();
        CurrentUser = QStringLiteral("chooser");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\") + CurrentUser);
        // Working pictures such as shopb3.jpg have their paths in this temp folder.
        QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
        CreateUserSettings();
        for (const char* tool : {"frm背景图片设置", "frm前景图片设置", "frm更换前景图提示"})
            Forms::registerPlaceholder(QString::fromUtf8(tool), QString::fromUtf8(tool));
        // Items 1 and 2 are the area's width and height, 300 by 100 here; they come back in the
        // crop request and decide whether a crop is offered.
        ReDimArgs(DialogParams, 14);
        DialogParams[1] = QStringLiteral("300");
        DialogParams[2] = QStringLiteral("100");
        Forms::setModalHook([this](Form& f) {
            modals << f.formName();
            // Copied before the answer is written, so the logged request still has "0" in item 1.
            crops << CutPicArgs;
            // The size check matters for forms opened without a crop request, such as the notice,
            // when the list may be too short to index. A "1" in item 1 tells the chooser that the
            // crop was accepted.
            if (cropAccepted && CutPicArgs.size() > 1)
                CutPicArgs[1] = QStringLiteral("1");
            return 0;
        });
    }
    void TearDown() override
    {
        Forms::resetForTests();
        FileDialog::clear();
        ResetDialogExchange();
        DataRootTest::TearDown();
    }

    QString picture(const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = dataPath(name);
        // QImage picks the file format from the name's suffix, so the caller's file name decides
        // it.
        EXPECT_TRUE(img.save(path));
        return path;
    }

    // Declared first because box and measure take it as their parent; members are destroyed in
    // reverse, so box is gone before its parent is.
    QWidget host;
    QLineEdit box{&host};
    ImageControl* measure = new ImageControl(&host, "imgSize");
    AreaPictureChooser chooser{measure};
    QStringList modals;
    QList<QStringList> crops;
    bool cropAccepted = false;
};

TEST_F(AreaPictureChooserTest, ABackgroundIsTakenAsItIsOrCroppedToTheArea)
{
    // Nothing chosen: nothing changes.
    FileDialog::queueAnswer(QString());
    EXPECT_FALSE(chooser.chooseBackground(&box, 3));
    EXPECT_TRUE(DialogParams[3].isEmpty());

    // Within the area: the file itself, no crop offered.
    const QString small = picture(QStringLiteral("small.jpg"), 200, 80);
    FileDialog::queueAnswer(small);
    EXPECT_EQ(chooser.chooseBackground(&box, 3), small);
    EXPECT_EQ(DialogParams[3], small);
    // value() yields an empty item where a row is absent, so a missing entry fails the comparison
    // instead of indexing out of range.
    EXPECT_EQ(UploadList.value(0).value(1), small);
    EXPECT_TRUE(modals.isEmpty());

    // Larger than the area: the crop is offered at the area's size, into the
    // area's working picture; kept whole, or cropped.
    const QString large = picture(QStringLiteral("large.jpg"), 600, 80);
    const QString target = AreaPictureChooser::tempPicture(QStringLiteral("shopb"), 3);
    EXPECT_TRUE(target.endsWith(QStringLiteral("/temp/shopb3.jpg")));
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        cropAccepted = accepted;
        // Cleared for each pass so that crops[0] is this pass's request.
        modals.clear();
        crops.clear();
        FileDialog::queueAnswer(large);
        // The width alone, 600 against 300, calls for the crop; the height of 80 is within the
        // 100.
        EXPECT_EQ(chooser.chooseBackground(&box, 3), accepted ? target : large);
        ASSERT_EQ(modals, QStringList{QStringLiteral("frm背景图片设置")});
        // The area's size, the source and the target follow the two leading items.
        EXPECT_EQ(crops[0].mid(0, 6), (QStringList{"5", "0", "300", "100", large, target}));
        EXPECT_EQ(DialogParams[3], accepted ? target : large);
    }
}

TEST_F(AreaPictureChooserTest, AnUnreadableOrTooLargeFileIsRefusedAndLeavesThePictureAsItWas)
{
    // A value already in place shows that a refusal keeps the earlier picture rather than emptying
    // the item.
    DialogParams[3] = QStringLiteral("before.jpg");
    const QString broken = dataPath(QStringLiteral("broken.jpg"));
    writeFileBytes(broken, "not a picture");
    FileDialog::queueAnswer(broken);
    EXPECT_FALSE(chooser.chooseBackground(&box, 3));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开图像文件“%1”：它不是 JPG、GIF、PNG 或 BMP 图片。").arg(broken));
    EXPECT_TRUE(box.text().isEmpty());

    MsgBox::clear();
    const QString huge = dataPath(QStringLiteral("huge.gif"));
    // These bytes are no GIF either, yet the size message is the one expected, so the 614400 bytes
    // are judged before the content.
    writeFileBytes(huge, QByteArray(600 * 1024, 'g'));
    FileDialog::queueAnswer(huge);
    EXPECT_FALSE(chooser.chooseBackground(&box, 3));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, SizeRefusal(huge));
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(DialogParams[3], QStringLiteral("before.jpg"));
}

TEST_F(AreaPictureChooserTest, AForegroundGivesItsSizeBoxesAfterTheOneTimeNotice)
{
    // The notice first; closed without going on, no file is asked for.
    SetUserSetting(39, QString());
    DialogResult = 0;
    EXPECT_FALSE(chooser.chooseForeground(&box, 18));
    EXPECT_EQ(modals, QStringList{QStringLiteral("frm更换前景图提示")});
    EXPECT_TRUE(FileDialog::requests().isEmpty());

    SetUserSetting(39, QStringLiteral("1"));
    modals.clear();
    const QString small = picture(QStringLiteral("fg.jpg"), 120, 40);
    FileDialog::queueAnswer(small);
    const auto fg = chooser.chooseForeground(&box, 18);
    // Asserted because the result is dereferenced from here on.
    ASSERT_TRUE(fg);
    EXPECT_EQ(fg->type, QStringLiteral(".jpg"));
    EXPECT_FALSE(fg->flash);
    EXPECT_TRUE(fg->writable);
    // The boxes offer the picture's own 120 by 40, while the exchange keeps the area's width of
    // 300.
    EXPECT_EQ(fg->boxWidth, QStringLiteral("120"));
    EXPECT_EQ(fg->boxHeight, QStringLiteral("40"));
    EXPECT_EQ(DialogParams[4], small);
    EXPECT_EQ(DialogParams[5], QStringLiteral("300")) << "the stored size is the area's until applied";
    EXPECT_EQ(UploadList.value(1).value(1), small);
    EXPECT_TRUE(modals.isEmpty());
}

}  // namespace
