// Qt's own boxes as the member sees them: in Chinese, with the program's
// filter texts, opening in a folder of the member's, and wide enough for
// their titles. These show the real boxes (not the test queue) and answer
// them from a timer inside their own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/LineBreaks.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/QtLanguage.h"
#include "platform/system/Paths.h"

namespace {

void writePicture(const QString& path)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(path, "JPG"));
}

// Shows the boxes for real for the length of a test.
class RealBoxes {
public:
    RealBoxes() { MsgBox::setTestMode(false); }
    ~RealBoxes() { MsgBox::setTestMode(true); }
};

// Runs `answer` on the first modal box of type T once it is up, and again on
// each tick while that box stays up: a file box may ignore an accept that
// comes before it has read its folder.
template <class T>
void whenShown(std::function<void(T*)> answer)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, first = QPointer<T>(), seen = false]() mutable {
        auto* box = qobject_cast<T*>(QApplication::activeModalWidget());
        if (seen && (!first || box != first)) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!box)
            return;
        seen = true;
        first = box;
        answer(box);
    });
    timer->start();
}

// Answers the next file box with `file`, typed as a whole path in its name
// box as a member may, with the box in `folder`: it need not have read the
// folder yet to take it.
void chooseWhenShown(const QString& folder, const QString& file)
{
    whenShown<QFileDialog>([folder, file](QFileDialog* box) {
        box->setDirectory(folder);
        if (auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(file);
        static_cast<QDialog*>(box)->accept();
    });
}

QPushButton* cancelOf(QWidget* box)
{
    const auto* buttons = box->findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
}

class QtBoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileDialog::clear();
        ASSERT_TRUE(InstallQtChinese()) << "Qt's translation qtbase_zh_CN is missing";
        // The program's working folder is never where a box opens.
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(m_work.isValid());
        QDir::setCurrent(m_work.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_oldCurrent);
        FileDialog::clear();
    }

    QTemporaryDir m_work;
    QString m_oldCurrent;
};

TEST_F(QtBoxesTest, QtsOwnButtonsAndBoxesSpeakChinese)
{
    // Installing twice is harmless.
    EXPECT_TRUE(InstallQtChinese());

    QMessageBox message(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("继续？"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(message.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(message.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(message.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));

    RealBoxes real;
    QString title, cancel, files;
    whenShown<QFileDialog>([&](QFileDialog* box) {
        title = box->windowTitle();
        if (auto* types = box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            files = types->currentText();
        QPushButton* button = cancelOf(box);
        cancel = button ? button->text() : QString();
        button ? button->click() : box->reject();
    });
    EXPECT_EQ(FileDialog::getOpenFileName(FileDialog::Request(QString(), QStringLiteral("图像文件(*.jpg)|*.jpg"))),
              QString());
    EXPECT_EQ(cancel, QStringLiteral("取消"));
    EXPECT_EQ(title, QStringLiteral("打开"));
    EXPECT_EQ(files, QStringLiteral("图像文件(*.jpg)"));

    QString colourTitle, colourCancel;
    whenShown<QColorDialog>([&](QColorDialog* box) {
        colourTitle = box->windowTitle();
        QPushButton* button = cancelOf(box);
        colourCancel = button ? button->text() : QString();
        box->reject();
    });
    int colour = 0x123456;
    EXPECT_FALSE(ColorDialog::pick(&colour));
    EXPECT_EQ(colour, 0x123456);
    EXPECT_EQ(colourTitle, QStringLiteral("选择颜色"));
    EXPECT_EQ(colourCancel, QStringLiteral("取消"));
}

// The colour box's HTML field takes a code as members write it, with or
// without the "#", typed key by key or pasted whole (blanks around a pasted
// code left out), in either case.
TEST_F(QtBoxesTest, TheColourBoxTakesACodeTypedWithOrWithoutTheHash)
{
    RealBoxes real;
    const struct {
        const char* typed;
        bool paste;
        int colour;  // red + 256 * green + 65536 * blue
    } cases[] = {
        {"FF0000", false, 0x0000FF}, {"ff0000", false, 0x0000FF}, {"#00FF00", false, 0x00FF00},
        {"0000ff", false, 0xFF0000}, {"123456", true, 0x563412},  {"#abcdef", true, 0xEFCDAB},
        {" ff8800 ", true, 0x0088FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString shown;
        whenShown<QColorDialog>([&](QColorDialog* box) {
            QLineEdit* field = nullptr;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().contains(QStringLiteral("HTML")))
                    field = qobject_cast<QLineEdit*>(label->buddy());
            if (!field) {
                box->reject();
                return;
            }
            field->setFocus();
            field->selectAll();
            if (c.paste) {
                QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(field, QString::fromLatin1(c.typed));
            }
            shown = field->text();
            const auto* buttons = box->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            ok ? ok->click() : box->reject();
        });
        int colour = 0x808080;
        EXPECT_TRUE(ColorDialog::pick(&colour));
        EXPECT_EQ(colour, c.colour) << std::hex << colour << " with the field showing " << shown.toStdString();
    }
}

TEST_F(QtBoxesTest, TheBoxShowsTheProgramsFiltersAndIsQtsOwn)
{
    const struct {
        QString filter;
        QStringList shown;
    } cases[] = {
        {QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png"),
         {QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)")}},
        {QStringLiteral("走马灯图片文件(*.zmd)|*.zmd"), {QStringLiteral("走马灯图片文件(*.zmd)")}},
        {QStringLiteral("jpg 文件(*.jpg)|*.jpg|所有文件(*.*)|*.*"),
         {QStringLiteral("jpg 文件(*.jpg)"), QStringLiteral("所有文件(*.*)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        const auto box = FileDialog::makeBox(FileDialog::Request(QString(), c.filter));
        EXPECT_TRUE(box->testOption(QFileDialog::DontUseNativeDialog));
        const auto* types = box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(QtBoxesTest, ABoxOpensWhereItWasLastLeftElseInTheHomeFolder)
{
    const QString pictures = QStringLiteral("图像文件(*.jpg)|*.jpg");
    const QString marquee = QStringLiteral("走马灯图片文件(*.zmd)|*.zmd");
    const QString home = QDir(QDir::homePath()).canonicalPath();
    const auto firstFolder = [](const FileDialog::Request& r) {
        return QDir(FileDialog::makeBox(r)->directory()).canonicalPath();
    };
    ASSERT_NE(home, QDir(m_work.path()).canonicalPath());
    EXPECT_EQ(firstFolder(FileDialog::Request(QString(), pictures)), home);

    // The member picks a file in a folder of theirs.
    QTemporaryDir chosenDir;
    const QString chosen = QDir(chosenDir.path()).filePath(QStringLiteral("店招.jpg"));
    // A picture: a box that offers pictures gives only ones it can read.
    writePicture(chosen);
    {
        RealBoxes real;
        chooseWhenShown(chosenDir.path(), chosen);
        EXPECT_EQ(QFileInfo(FileDialog::getOpenFileName(FileDialog::Request(QString(), pictures))).canonicalFilePath(),
                  QFileInfo(chosen).canonicalFilePath());
    }
    const QString there = QDir(chosenDir.path()).canonicalPath();
    const struct {
        FileDialog::Request request;
        QString folder;
    } cases[] = {
        {FileDialog::Request(QString(), pictures), there},                                  // the same box again
        {FileDialog::Request(QString(), pictures, QString(), QStringLiteral("店铺招牌.jpg")), there},  // with a name
        {FileDialog::Request(QString(), marquee), home},                                    // another box
        {FileDialog::Request(QString(), marquee, QString(), chosen), there},                // a full path names its folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.request.filter + QLatin1Char(' ') + c.request.fileName).toStdString());
        EXPECT_EQ(firstFolder(c.request), c.folder);
    }
    // A cancelled box leaves the folder as it was.
    {
        RealBoxes real;
        whenShown<QFileDialog>([](QFileDialog* box) { box->reject(); });
        EXPECT_EQ(FileDialog::getOpenFileName(FileDialog::Request(QString(), marquee)), QString());
    }
    EXPECT_EQ(firstFolder(FileDialog::Request(QString(), marquee)), home);
}

// Ends the test program with a failure when the test it guards has not
// finished in time: a box that blocks for good would otherwise hold the run.
class Watchdog {
public:
    explicit Watchdog(const char* what, std::chrono::seconds bound) : m_thread([this, what, bound] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_done.wait_for(lock, bound, [this] { return m_finished; })) {
            std::fprintf(stderr, "FAILED: %s has not finished after %lld s\n", what, (long long)bound.count());
            std::fflush(stderr);
            std::_Exit(1);
        }
    })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// The names of the entries of `folder` that were opened or read since the
// watch began.
class ReadWatch {
public:
    explicit ReadWatch(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~ReadWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }
    QStringList entriesRead()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                // The folder itself is listed, never any entry's contents.
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    names << QFile::decodeName(e->name);
                at += sizeof(inotify_event) + e->len;
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int m_fd;
};

// A file box draws its list from the entries' names: it reads no file, so a
// file that never ends when read (such as /proc/kmsg) or a pipe cannot hold it.
TEST_F(QtBoxesTest, AFileBoxListsAFolderWithoutReadingAnyFile)
{
    const Watchdog watchdog("the file box's list", std::chrono::seconds(90));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    // A picture under a name that tells no type: only its contents would.
    writeFileBytes(dir.filePath(QStringLiteral("kmsg")), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'));
    writeFileBytes(dir.filePath(QStringLiteral("店招.jpg")), "jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    ReadWatch watch(folder.path());
    ASSERT_TRUE(watch.isValid());

    const auto box = FileDialog::makeBox(
        FileDialog::Request(QString(), QStringLiteral("所有文件(*)|*"), folder.path()));
    box->show();
    auto* model = box->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // Every entry listed with its type, which the box's reader finds beside the list.
    const QStringList names = {QStringLiteral("kmsg"), QStringLiteral("店招.jpg"), QStringLiteral("pipe")};
    const auto typed = [&] {
        for (const QString& name : names) {
            const QModelIndex index = model->index(dir.filePath(name));
            if (!index.isValid() || model->type(index).isEmpty())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(typed, 30000));
    for (const QString& name : names) {
        const QModelIndex index = model->index(dir.filePath(name));
        EXPECT_FALSE(model->data(index, Qt::DecorationRole).value<QIcon>().isNull()) << qPrintable(name);
    }
    EXPECT_EQ(watch.entriesRead(), QStringList());
    box->hide();
}

// What Qt's boxes remember goes to the program's data folder: nothing is
// written to the desktop's configuration folder.
TEST_F(QtBoxesTest, WhatTheBoxesRememberStaysInTheProgramsDataFolder)
{
    QTemporaryDir home, config, chosenDir;
    ASSERT_TRUE(home.isValid() && config.isValid() && chosenDir.isValid());
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString chosen = QDir(chosenDir.path()).filePath(QStringLiteral("店招.jpg"));
    // A picture: a box that offers pictures gives only ones it can read.
    writePicture(chosen);
    {
        RealBoxes real;
        chooseWhenShown(chosenDir.path(), chosen);
        EXPECT_FALSE(FileDialog::getOpenFileName(FileDialog::Request(QString(), QStringLiteral("图像文件(*.jpg)|*.jpg")))
                         .isEmpty());
    }
    const auto written = [](const QString& root) {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    };
    EXPECT_EQ(written(config.path()), QStringList());
    EXPECT_EQ(written(home.path()), QStringList());
    const QString data = Paths::resolve(Paths::dataRoot(), QStringLiteral("data"));
    EXPECT_TRUE(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().startsWith(data + QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(QDir(data).filePath(QStringLiteral("QtProject.conf"))).isFile());
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(QtBoxesTest, MessageBoxesAreWideEnoughForTheirTitles)
{
    const struct {
        QString title;
        QString text;
    } cases[] = {
        {QStringLiteral("上传成功!"), QStringLiteral("上传成功!")},
        {QStringLiteral("提示"), QStringLiteral("好")},
        {QStringLiteral("意外错误提示"), QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QMessageBox box;
        box.setText(c.text);
        box.setIcon(QMessageBox::Information);
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        MsgBox::prepare(box, c.title);
        box.show();
        QCoreApplication::processEvents();
        const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
        EXPECT_GE(box.width(), fm.horizontalAdvance(c.title) + MsgBox::kTitleBarAllowance);
        EXPECT_EQ(MsgBox::widthForTitle(c.title), fm.horizontalAdvance(c.title) + MsgBox::kTitleBarAllowance);
        box.hide();
    }
    // An empty title asks for no width.
    EXPECT_EQ(MsgBox::widthForTitle(QString()), 0);
}

// The lines a label shows its text in, laid out as the label lays it out.
struct LabelLines {
    QStringList lines;
    QList<qreal> widths;
};
LabelLines linesOf(const QLabel* label)
{
    LabelLines shown;
    const int width = label->contentsRect().width();
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            shown.lines << paragraph.mid(line.textStart(), line.textLength());
            shown.widths << line.naturalTextWidth();
        }
        layout.endLayout();
    }
    return shown;
}

bool startsWithClosingMark(const QString& line)
{
    return !line.isEmpty() && QStringLiteral("。，、！？；：”）").contains(line.front());
}

TEST_F(QtBoxesTest, MessagesWrapLikeChineseTextInsideTheirBox)
{
    const QString cr = QStringLiteral("\r");
    const QString domain = QStringLiteral("www.abcdefghijklmnopqrstuvwxyz0123456789.velmora.localhost:8710");
    // Whether a paragraph is wider than any box: a box is at most 1000 pixels
    // wide, and the screen here is 800.
    enum Lines { OnePerParagraph, More, Either };
    const struct {
        QString text;
        Lines lines;
    } cases[] = {
        {QStringLiteral("用户名或密码不能为空。"), OnePerParagraph},
        {QStringLiteral("必须把新选择的图片文件上传到网络图片空间中才能完成保存操作，是否要继续？"), OnePerParagraph},
        {QStringLiteral("仅允许注册一个用户。IP地址前三段相同而且又同在一个小时内进入本软件注册用户的概率极小！"), OnePerParagraph},
        {QStringLiteral("您真的确定要注册域名：“") + domain + QStringLiteral("”吗？") + cr + cr +
             QStringLiteral("注：域名一旦注册成功将不能修改。"),
         OnePerParagraph},
        {QStringLiteral("恭喜！恭喜！") + cr + cr + QStringLiteral("域名：") + domain + QStringLiteral(" 注册成功!。"), OnePerParagraph},
        {QStringLiteral("抱歉！您已经注册了域名：“") + domain +
             QStringLiteral("”，不能再注册其它域名了，您可以在此界面上测试域名是否可用。") + cr + cr + cr +
             QStringLiteral("注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名，") + cr + cr +
             QStringLiteral("    然后再用新注册的用户名注册新的域名，域名一旦注册成功将不能修改。"),
         Either},
        {QStringLiteral("非常抱歉！在当前的小时内(2026-12-13 20:00)已有IP地址前3段与您的IP(221.162.68.1)") + cr +
             QStringLiteral("相同的用户进行了注册，为了防止暴力注册，本系统在此种情况下(每小时)只允许注册一位用户。") + cr +
             QStringLiteral("请您在下一个整点开始后再注册或者断网重新拨号(更换IP地址)后再试，由此给您带来的不便，我们深表歉意！"),
         OnePerParagraph},
        {QStringLiteral("提示：操作对象为“缩略图”是指在插入或复制网址及代码的图像的大小为缩略图的大小。"
                        "必须把新选择的图片文件上传到网络图片空间中才能完成保存操作，是否要继续？"
                        "仅允许注册一个用户。IP地址前三段相同而且又同在一个小时内进入本软件注册用户的概率极小！"),
         More},
        {QStringLiteral("抱歉！域名“") + QString(160, QLatin1Char('x')) + QStringLiteral("”已经被注册，您不能注册此域名。"),
         More},
    };
    RealBoxes real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QRect boxRect, labelRect, screen;
        LabelLines shown;
        int labelNeeds = 0;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            boxRect = box->geometry();
            screen = box->screen()->availableGeometry();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                labelRect = QRect(label->mapTo(box, QPoint(0, 0)), label->size());
                labelNeeds = label->heightForWidth(label->width());
                shown = linesOf(label);
            }
            box->accept();
        });
        MsgBox::info(c.text);
        ASSERT_FALSE(shown.lines.isEmpty());
        const std::string lines = shown.lines.join(QLatin1Char('|')).toStdString();

        // Every character of the message, in order: the box added line breaks only.
        EXPECT_EQ(shown.lines.join(QString()).toStdString(), QString(c.text).remove(cr).toStdString());
        const qsizetype paragraphs = c.text.split(cr).size();
        if (c.lines == More)
            EXPECT_GT(shown.lines.size(), paragraphs) << lines;
        else if (c.lines == OnePerParagraph)
            EXPECT_EQ(shown.lines.size(), paragraphs) << lines;
        qreal widest = 0;
        for (const qreal w : shown.widths)
            widest = qMax(widest, w);
        for (int i = 0; i < shown.lines.size(); ++i) {
            SCOPED_TRACE(shown.lines[i].toStdString());
            EXPECT_FALSE(startsWithClosingMark(shown.lines[i]));
            EXPECT_LE(shown.widths[i], labelRect.width());
        }
        // A wrapped sentence does not leave its last character or two on a line of their own.
        if (c.lines == More)
            EXPECT_GE(shown.widths.last(), widest / 3) << lines;
        EXPECT_GE(labelRect.height(), labelNeeds);
        EXPECT_TRUE(QRect(QPoint(0, 0), boxRect.size()).contains(labelRect));
        EXPECT_LE(boxRect.width(), screen.width());
    }
}

TEST_F(QtBoxesTest, AMessageWithAVeryLongNameWrapsInsideItsBoxOnTheScreen)
{
    const QString domain = QString(300, QLatin1Char('a')) + QStringLiteral(".velmora.localhost");
    const QString text = QStringLiteral("恭喜您！域名“") + domain + QStringLiteral("”注册成功。");
    RealBoxes real;
    QRect boxRect, screen;
    QSize labelSize;
    int labelNeeds = 0;
    QString shown;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        boxRect = box->frameGeometry();
        screen = box->screen()->availableGeometry();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            labelSize = label->size();
            labelNeeds = label->heightForWidth(label->width());
            shown = label->text();
        }
        box->accept();
    });
    MsgBox::info(text);
    EXPECT_LE(boxRect.width(), screen.width());
    EXPECT_GE(labelSize.height(), labelNeeds);
    EXPECT_GT(labelSize.height(), QFontMetrics(QApplication::font()).height() * 2);
    // Only line breaks were added.
    EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')).toStdString(), text.toStdString());
    EXPECT_EQ(MsgBox::last().text, text);
}

TEST_F(QtBoxesTest, AMessageIsShownAsPlainText)
{
    const QString text = QStringLiteral("<b>名称</b> 不能含有 < 或 >");
    RealBoxes real;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            format = label->textFormat();
        }
        box->accept();
    });
    MsgBox::info(text);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown.toStdString(), text.toStdString());
}

// A message's lines in a box of each width from narrow to wide.
TEST(LineBreaks, MessagesAreSetAsChineseTextAtEveryWidth)
{
    const QFont font = QApplication::font();
    const QFontMetricsF fm(font);
    const QString messages[] = {
        QStringLiteral("必须把新选择的图片文件上传到网络图片空间中才能完成保存操作，是否要继续？"),
        QStringLiteral("恭喜！恭喜！\r\r域名：www.shop.velmora.localhost:8710 注册成功!。"),
        QStringLiteral("抱歉！域名“") + QString(90, QLatin1Char('x')) + QStringLiteral("”已经被注册，您不能注册此域名。"),
        QStringLiteral("    然后再用新注册的用户名注册新的域名，域名一旦注册成功将不能修改。"),
        QStringLiteral("文件 ") + QString(70, QLatin1Char('y')) + QStringLiteral(".jpg, 无法读取!"),
    };
    for (const QString& text : messages) {
        const QStringList paragraphs = ShownLines(text).split(QLatin1Char('\n'));
        qreal natural = 0;
        for (const QString& p : paragraphs)
            natural = qMax(natural, fm.horizontalAdvance(p));
        for (int widest = 60; widest <= 700; widest += 7) {
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(widest));
            const MessageLines laid = LayOutMessage(text, font, widest);
            QString joined;
            qreal lineWidest = 0;
            for (const QString& line : laid.lines) {
                joined += line;
                lineWidest = qMax(lineWidest, fm.horizontalAdvance(line));
                EXPECT_LE(fm.horizontalAdvance(line), widest + 0.5) << line.toStdString();
                EXPECT_FALSE(startsWithClosingMark(line)) << line.toStdString();
                EXPECT_FALSE(line.endsWith(QStringLiteral("“"))) << line.toStdString();
                EXPECT_FALSE(line.contains(QChar(0x200B)));
            }
            EXPECT_EQ(joined.remove(QLatin1Char(' ')).toStdString(),
                      QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char(' ')).toStdString());
            EXPECT_NEAR(laid.width, lineWidest, 1.0);
            if (natural <= widest)
                EXPECT_EQ(laid.lines, paragraphs);
        }
    }
}

}  // namespace
