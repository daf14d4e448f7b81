// What the image editor tells the member when a save or an open cannot be
// done: the file named and the reason, in Chinese.
#include "ImageEditorFixture.h"
#include "LargeHeaders.h"

#include <unistd.h>

namespace {

TEST_F(ImageEditorTest, ASaveWhereNoFileCanBeWrittenNamesTheFileAndWhy)
{
    open(fixture("photo.png", fourColours(800, 600)));
    const QString title = editor->windowTitle();
    const QString plain = QDir(root()).filePath("plain.txt");
    writeFileBytes(plain, "a file, not a folder");
    const QString locked = QDir(root()).filePath("locked");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Case {
        QString target;
        QString reason;
    };
    QList<Case> cases = {
        {plain + "/out.jpg", QStringLiteral("“") + plain + QStringLiteral("”是一个文件，不是文件夹")},
        {plain + "/deeper/out.jpg", QStringLiteral("“") + plain + QStringLiteral("”是一个文件，不是文件夹")},
        {QDir(root()).filePath("missing/deeper/out.jpg"),
         QStringLiteral("文件夹“") + QDir(root()).filePath("missing/deeper") + QStringLiteral("”不存在")},
        // A virtual file system reports no free blocks but is not full: it
        // makes no files.
        {QStringLiteral("/proc/test.jpg"), QStringLiteral("不能在文件夹“/proc”中新建文件")},
    };
    // Permissions bind every user but the superuser, who writes anywhere.
    if (::geteuid() != 0)
        cases.push_back({locked + "/out.jpg", QStringLiteral("没有在文件夹“") + locked + QStringLiteral("”中写入文件的权限")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        MsgBox::clear();
        save(c.target);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text,
                  QStringLiteral("无法保存图像文件“") + c.target + QStringLiteral("”：") + c.reason + QStringLiteral("。"));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Critical);
        EXPECT_FALSE(QFileInfo::exists(c.target));
        EXPECT_EQ(editor->windowTitle(), title);
        EXPECT_TRUE(editor->labSavePath->text().isEmpty());
        EXPECT_TRUE(editor->fraWebTools->isVisible());
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readFileBytes(plain), QByteArray("a file, not a folder"));
}

// A tiny file that announces a huge picture: refused from its header, before
// anything is decoded, with its size, the picture shown before kept, and no
// wait cursor left behind. The second GIF's screen alone is that large: its
// one frame is a pixel, and a decoder fills the whole screen.
TEST_F(ImageEditorTest, APictureLargerThanTheEditorTakesIsRefusedWithItsSize)
{
    const QString photo = fixture("photo.png", fourColours(800, 600));
    open(photo);
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    const QString size = QStringLiteral("”：图像的大小是 1025×64513 像素，超出了本程序能处理的大小"
                                        "（最多 1 亿像素，每边最多 30000 像素）。");
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"tall.gif", gifAnnouncing(1025, 64513, 60)}, {"screen.gif", gifScreenAnnouncing(1025, 64513, 60)}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(f.bytes.size(), 60);
        const QString tall = QDir(root()).filePath(QString::fromLatin1(f.name));
        writeFileBytes(tall, f.bytes);
        const qint64 decodes = BoundedDecodesBegun();
        MsgBox::clear();
        open(tall);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开图像文件“") + tall + size);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_EQ(BoundedDecodesBegun(), decodes) << "refused only once decoded";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(editor->imgPic->Picture().size(), QSize(800, 600));
        EXPECT_EQ(editor->labOpenPath->text(), photo);

        // The inserted picture and the border are refused the same way.
        MsgBox::clear();
        FileDialog::queueAnswer(tall);
        click(editor->imgSetAddPic);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开图像文件“") + tall + size);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_EQ(editor->labPicture->text(), QStringLiteral("1"));
        FileDialog::queueAnswer(tall);
        click(editor->imgSetBorder);
        EXPECT_EQ(editor->labBorder->text(), QStringLiteral("1"));
        EXPECT_EQ(BoundedDecodesBegun(), decodes) << "refused only once decoded";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

}  // namespace
