// Every road by which the member chooses a picture, as the program declares
// them: a file that cannot be shown is refused at the choice, with the reason
// and nothing else, and the window keeps what it showed; an ordinary picture
// is taken.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QDirIterator>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <algorithm>
#include <functional>

#include "app/EveryForm.h"
#include "TestSupport.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormScreens.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/system/Desktop.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
QByteArray le32(quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 16 x 16 icon directory whose one entry is a 9000 x 9000 PNG that cannot
// be decoded: its header and a few bytes of no picture.
QByteArray iconOfUndecodablePng(int type)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += be32(13) + "IHDR" + be32(9000) + be32(9000) + QByteArray("\x08\x06\0\0\0", 5) + be32(0);
    png += be32(9) + "IDAT" + QByteArray(9, 'x') + be32(0);
    QByteArray icon = le16(0) + le16(type) + le16(1);
    icon += QByteArray("\x10\x10\0\0", 4) + le16(1) + le16(32) + le32(quint32(png.size())) + le32(22);
    return icon + png;
}

struct BadFile {
    const char* name;
    QByteArray bytes;
};

QList<BadFile> BadFiles()
{
    QImage small(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            small.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
    const QByteArray png = encoded(small, "PNG");
    return {
        {"icon.ico", iconOfUndecodablePng(1)},
        {"cursor.png", iconOfUndecodablePng(2)},
        {"cut.png", png.left(png.size() / 2)},
        {"empty.jpg", QByteArray()},
        {"text.png", "This is a note, not a picture.\n"},
        {"noframe.gif", QByteArray("GIF89a", 6) + le16(10) + le16(10) + QByteArray("\0\0\0;", 4)},
    };
}

// The files above written into `folder`: their paths.
QStringList WriteBadFiles(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (const BadFile& f : BadFiles()) {
        paths << folder + QLatin1Char('/') + QString::fromLatin1(f.name);
        writeFileBytes(paths.last(), f.bytes);
    }
    return paths;
}

// An ordinary small picture.
bool WritePicture(const QString& path, const char* format)
{
    QImage plain(8, 6, QImage::Format_RGB32);
    plain.fill(qRgb(30, 140, 90));
    return plain.save(path, format);
}

// What a window shows and holds: its boxes' and labels' texts, its pictures,
// which commands are on, and the dialogs' shared values.
QStringList windowState(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            out << name + QStringLiteral(" text ") + e->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            out << name + QStringLiteral(" label ") + l->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            out << name + QStringLiteral(" plain ") + p->toPlainText();
        else if (auto* i = qobject_cast<ImageControl*>(w))
            out << name + QStringLiteral(" picture ") + QString::number(i->Picture().cacheKey()) +
                       (i->isVisibleTo(window) ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << name + QStringLiteral(" on ") + QString::number(b->isEnabled());
    }
    out << DialogParams.join(QLatin1Char('|')) << CutPicArgs.join(QLatin1Char('|'));
    for (const QStringList& row : UploadList)
        out << row.join(QLatin1Char('|'));
    return out;
}

// The files below a folder, each with its size and time.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()) + QLatin1Char(' ') +
                   QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

class PictureRoadsTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        WebView::setBackend(WebView::Backend::Headless);
        freshWindows();
        Program::resetForTests();
        FileDialog::clear();
        MsgBox::clear();
        UserDataPath = dataPath("UserData/demo");
        QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
        CurrentUser = QStringLiteral("demo");
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Program::resetForTests();
        ClearPictureRoadsTaken();
        Desktop::setOpenUrlHook({});
        DataRootTest::TearDown();
    }

    static void freshWindows()
    {
        Forms::resetForTests();
        RegisterEveryForm();
        ResetDialogExchange();
        // The notices are read and the crop dialogs closed at once.
        Forms::setModalHook([](Form&) {
            DialogResult = 1;
            return int(QDialog::Rejected);
        });
    }

    // The road's control clicked as the member clicks it, the open box
    // answered with `path`.
    void take(const PictureRoad& road, const QString& path)
    {
        Form* form = Forms::load(road.form);
        ASSERT_NE(form, nullptr) << road.form.toStdString();
        QWidget* control = Forms::find(road.form, road.control);
        ASSERT_NE(control, nullptr) << road.control.toStdString();
        FileDialog::queueAnswer(path);
        ClearPictureRoadsTaken();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setEnabled(true);
            button->click();
        } else {
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(1, 1));
        }
        EXPECT_EQ(PictureRoadsTaken(), QList<const PictureRoad*>{&road}) << "the road did not open the file";
    }
};

TEST_F(PictureRoadsTest, EveryRoadRefusesAtTheChoiceWhatCannotBeShownAndTakesAPicture)
{
    const QList<const PictureRoad*> roads = PictureRoads();
    // The roads of the designers, the editor and the upload windows are there.
    QStringList forms;
    for (const PictureRoad* road : roads)
        forms << road->form;
    for (const char* form : {"frm店招图片设置", "frm图片设置", "frm图像编辑", "frmHot图片设置", "frm上传特定", "frm水印设置"})
        EXPECT_TRUE(forms.contains(QString::fromUtf8(form))) << form;

    const QString folder = dataPath("chosen");
    const QStringList bad = WriteBadFiles(folder);
    const QString ordinary = folder + QStringLiteral("/ordinary.jpg");
    ASSERT_TRUE(WritePicture(ordinary, "JPG"));

    // Larger than one request to the service takes: refused by its length,
    // before a byte is read (a sparse file of no data).
    const QString huge = folder + QStringLiteral("/huge.bmp");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(MostUploadFileBytes() + 1));
    }

    for (const PictureRoad* road : roads) {
        SCOPED_TRACE((road->form + QLatin1Char(' ') + road->control).toStdString());
        freshWindows();
        Form* form = Forms::load(road->form);
        ASSERT_NE(form, nullptr);
        for (const QString& path : road->options.upload ? bad + QStringList{huge} : bad) {
            SCOPED_TRACE(path.toStdString());
            const QStringList before = windowState(form);
            const QStringList files = filesBelow(UserDataPath);
            MsgBox::clear();
            take(*road, path);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("无法打开图像文件“") + path + QStringLiteral("”：")))
                << MsgBox::last().text.toStdString();
            if (path == huge)
                EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("48.0 MB，超出了一次能上传的最大大小（47.9 MB）")))
                    << MsgBox::last().text.toStdString();
            EXPECT_EQ(windowState(form), before);
            EXPECT_EQ(filesBelow(UserDataPath), files);
        }
        MsgBox::clear();
        take(*road, ordinary);
        for (const MsgBox::Shown& shown : MsgBox::shown())
            EXPECT_FALSE(shown.text.startsWith(QStringLiteral("无法打开图像文件"))) << shown.text.toStdString();
    }
}

// The open box itself, called as a road that never declared itself would:
// a box that offers pictures gives no file that cannot be shown, and tells
// why; what else its filter offers (flash) passes, and a box of no pictures
// gives what was chosen.
TEST_F(PictureRoadsTest, AnOpenBoxThatOffersPicturesRefusesWhatCannotBeShownWhoeverCallsIt)
{
    const QString folder = dataPath("direct");
    const QStringList bad = WriteBadFiles(folder);
    const QString ordinary = folder + QStringLiteral("/ordinary.png");
    ASSERT_TRUE(WritePicture(ordinary, "PNG"));
    const QString flash = folder + QStringLiteral("/movie.swf");
    writeFileBytes(flash, "FWS not read here");

    const QString pictureFilters[] = {
        QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png"),
        QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.swf;*.png)|*.jpg;*.gif;*.bmp;*.swf;*.png"),
        QStringLiteral("图像文件(*.gif;*.jpg)|*.gif;*.jpg|其他图像文件(*.bmp;*.png;*.ico)|*.bmp;*.png;*.ico"),
        QStringLiteral("边框文件 (*.GIF)|*.GIF|所有文件(*.*)|*.*"),
    };
    const std::function<QStringList(const FileDialog::Request&)> calls[] = {
        [](const FileDialog::Request& r) { return QStringList{FileDialog::getOpenFileName(r)}; },
        [](const FileDialog::Request& r) { return FileDialog::getOpenFileNames(r); },
    };
    for (const QString& filter : pictureFilters) {
        SCOPED_TRACE(filter.toStdString());
        EXPECT_TRUE(FileDialog::offersPictures(filter));
        const FileDialog::Request request(QString(), filter);
        for (const auto& call : calls) {
            for (const QString& path : bad) {
                SCOPED_TRACE(path.toStdString());
                FileDialog::clear();
                MsgBox::clear();
                FileDialog::queueAnswer(path);
                QStringList given = call(request);
                given.removeAll(QString());
                EXPECT_EQ(given, QStringList());
                ASSERT_EQ(MsgBox::shown().size(), 1);
                EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("无法打开图像文件“") + path + QStringLiteral("”："))) << MsgBox::last().text.toStdString();
                EXPECT_EQ(FileDialog::undeclaredPictureBoxes().size(), 1);
            }
            MsgBox::clear();
            FileDialog::queueAnswer(ordinary);
            EXPECT_EQ(call(request), QStringList{ordinary});
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        }
    }
    // The many-file box keeps the files that can be shown.
    MsgBox::clear();
    FileDialog::queueAnswers({bad.first(), ordinary, bad.last()});
    EXPECT_EQ(FileDialog::getOpenFileNames({QString(), pictureFilters[0]}), QStringList{ordinary});
    EXPECT_EQ(MsgBox::shown().size(), 2);
    // Flash offered beside the pictures is taken as it is.
    MsgBox::clear();
    FileDialog::queueAnswer(flash);
    EXPECT_EQ(FileDialog::getOpenFileName({QString(), pictureFilters[1]}), flash);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    // A box of no pictures gives what was chosen, and is no picture box.
    FileDialog::clear();
    for (const QString& filter : {QStringLiteral("模板文件(*.mb)|*.mb"), QStringLiteral("HTML 文件(*.html;*.htm)|*.html;*.htm|所有文件(*.*)|*.*")}) {
        EXPECT_FALSE(FileDialog::offersPictures(filter));
        FileDialog::queueAnswer(bad.first());
        EXPECT_EQ(FileDialog::getOpenFileName({QString(), filter}), bad.first());
    }
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_TRUE(FileDialog::undeclaredPictureBoxes().isEmpty());
}

// Every command of every window of the program pressed, every open box it
// shows answered with a picture that cannot be shown: each box that offers
// pictures belongs to a declared road (so the table above drives it) and
// refused the file. The roads are found from the program, not from the list.
TEST_F(PictureRoadsTest, EveryPictureBoxOfEveryWindowIsADeclaredRoad)
{
    // No service answers: a command that calls one is told at once; the
    // member's browser is not started.
    ServiceDomain = QStringLiteral(".velmora.localhost:1");
    Desktop::setOpenUrlHook([](const QUrl&) { return true; });
    const QString folder = dataPath("pressed");
    QDir().mkpath(folder);
    const QString icon = folder + QStringLiteral("/icon.png");
    const QByteArray iconBytes = BadFiles().at(1).bytes;

    // Commands, and pictures that act as commands; a button that opens a
    // menu waits for the member's choice there.
    const auto commands = [](const QWidget* window) {
        QList<QWidget*> out;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const auto* push = qobject_cast<QPushButton*>(w);
            const auto* tool = qobject_cast<QToolButton*>(w);
            if ((push && push->menu()) || (tool && tool->menu()))
                continue;
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<ImageControl*>(w))
                out << w;
        }
        return out;
    };
    const auto load = [](const QString& name) -> Form* {
        try {
            return Forms::load(name);
        } catch (...) {
            return nullptr;
        }
    };

    QStringList met;  // form.control of each command that opened a file by a road
    QStringList undeclared;
    for (const QString& name : Forms::registeredNames()) {
        SCOPED_TRACE(name.toStdString());
        freshWindows();
        const Form* first = load(name);
        if (!first)
            continue;
        const qsizetype count = commands(first).size();
        // Each command pressed in a window just opened, as the member meets it.
        for (qsizetype i = 0; i < count; ++i) {
            freshWindows();
            Form* form = load(name);
            ASSERT_NE(form, nullptr);
            const QList<QWidget*> all = commands(form);
            ASSERT_EQ(all.size(), count);
            QPointer<QWidget> control = all.at(i);
            const QString what = name + QLatin1Char('.') + control->objectName();
            writeFileBytes(icon, iconBytes);
            FileDialog::clear();
            MsgBox::clear();
            FileDialog::queueAnswer(icon);
            ClearPictureRoadsTaken();
            {
                const StallGuard guard("pressing " + what.toStdString());
                if (auto* button = qobject_cast<QAbstractButton*>(control.data())) {
                    button->setEnabled(true);
                    button->click();
                } else {
                    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(1, 1));
                }
            }
            if (!FileDialog::undeclaredPictureBoxes().isEmpty())
                undeclared << what;
            if (!PictureRoadsTaken().isEmpty())
                met << what;
            for (const FileDialog::Request& r : FileDialog::requests()) {
                if (r.kind == FileDialog::Request::Save || !FileDialog::offersPictures(r.filter))
                    continue;
                bool refused = false;
                for (const MsgBox::Shown& shown : MsgBox::shown())
                    refused = refused || shown.text.startsWith(QStringLiteral("无法打开图像文件“") + icon);
                EXPECT_TRUE(refused) << what.toStdString();
            }
            Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(undeclared.isEmpty()) << "picture boxes no road declared: " << undeclared.join(u' ').toStdString();
    // The search reaches every road the program declares.
    for (const PictureRoad* road : PictureRoads())
        EXPECT_TRUE(met.contains(road->form + QLatin1Char('.') + road->control))
            << (road->form + QLatin1Char('.') + road->control).toStdString() << " not met; met "
            << met.join(u' ').toStdString();
}

}  // namespace
