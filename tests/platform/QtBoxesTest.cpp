// Qt's own boxes as the member sees them: in Chinese, with the program's
// filter texts, opening in a folder of the member's, and wide enough for
// their titles. These show the real boxes (not the test queue) and answer
// them from a timer inside their own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/LineBreaks.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/QtLanguage.h"

namespace {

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
    writeFileBytes(chosen, "jpg");
    {
        RealBoxes real;
        whenShown<QFileDialog>([&](QFileDialog* box) {
            // Typed as a whole path, as a member may: the box need not have
            // read the folder yet to take it.
            box->setDirectory(chosenDir.path());
            if (auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(chosen);
            static_cast<QDialog*>(box)->accept();
        });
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
    // Only invisible break chances were added.
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)), text);
    EXPECT_EQ(MsgBox::last().text, text);
}

TEST(LineBreaks, LongRunsGetBreakChancesAndOtherTextStaysAsItIs)
{
    EXPECT_EQ(BreakableRuns(QStringLiteral("www.shop.example 商品分类")), QStringLiteral("www.shop.example 商品分类"));
    const QString run(95, QLatin1Char('x'));
    const QStringList pieces = BreakableRuns(run, 40).split(QChar(0x200B));
    EXPECT_EQ(pieces, (QStringList{QString(40, 'x'), QString(40, 'x'), QString(15, 'x')}));
    EXPECT_EQ(BreakableRuns(QString(40, 'y') + QLatin1Char(' ') + QString(40, 'y'), 40),
              QString(40, 'y') + QLatin1Char(' ') + QString(40, 'y'));
}

}  // namespace
