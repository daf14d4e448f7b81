// The shop sign saved through the real page-to-picture renderer in the web
// engine: the JPEG shows the background, the text and its glow where the
// designer put them; failures keep setting 10 and the target; a fresh member's
// sign shows the stand-in's default background; a second crop shows the new
// picture. Set VELMORA_GRAB_DIR to keep the saved signs there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "SignDesignerFixture.h"
#include "imaging/CaptureWindow.h"
#include "localservice/handlers/SignPages.h"

namespace {

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QImage readJpeg(const QString& path)
{
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg") << path.toStdString();
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

void keep(const QString& jpeg, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    if (!dir.isEmpty()) {
        QFile::remove(dir + QLatin1Char('/') + name);
        QFile::copy(jpeg, dir + QLatin1Char('/') + name);
    }
}

class SignSaveEngineTest : public SignDesignerTest {
protected:
    WebView::Backend backend() const override { return WebView::Backend::Engine; }

    void SetUp() override
    {
        SignDesignerTest::SetUp();
        // The renderer runs for real; the size prompt is played by `prompt`.
        onModal = [this](Form& f) {
            if (f.formName() == QStringLiteral("frm网络截图"))
                return f.exec();
            if (f.formName() == QStringLiteral("frm背景图片设置") && prompt)
                prompt();
            return 0;
        };
    }

    // Saves to `chosen` through the save box; the renderer's answer decides.
    static void save(frm店招图片设置* f, const QString& chosen)
    {
        MsgBox::clear();
        FileDialog::queueAnswer(chosen);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    }

    std::function<void()> prompt;
};

TEST_F(SignSaveEngineTest, TheSavedJpegShowsBackgroundTextAndGlowInsideTheMargins)
{
    const QColor ground(30, 140, 60);
    const QString background = picture(QStringLiteral("ground.jpg"), 950, 150, ground);
    run([&](frm店招图片设置* f) {
        FileDialog::queueAnswer(background);
        QTest::mouseClick(f->cmdSearchBJ, Qt::LeftButton);
        ASSERT_EQ(DialogParams[3], background);
        f->txtTxt->setPlainText(QStringLiteral("店招ABC"));
        f->cobFontSize->setCurrentText(QStringLiteral("60"));
        f->txtBJZ->setText(QStringLiteral("300"));
        f->txtBJY->setText(QStringLiteral("300"));
        f->txtBJS->setText(QStringLiteral("20"));
        f->txtBJX->setText(QStringLiteral("20"));
        QTest::mouseClick(f->cmdViewTxt, Qt::LeftButton);
        ASSERT_EQ(f->cobTX1->currentIndex(), 2);

        const QString target = file(QStringLiteral("my sign"));
        save(f, target);
        const QString jpeg = target + QStringLiteral(".jpg");
        ASSERT_EQ(MsgBox::last().text, QStringLiteral("图片成功保存到 ") + jpeg);
        EXPECT_EQ(GetUserSetting(10), jpeg);
        const QImage img = readJpeg(jpeg);
        keep(jpeg, QStringLiteral("sign-saved.jpg"));
        ASSERT_EQ(img.size(), QSize(950, 150));
        for (const QPoint p : {QPoint(3, 3), QPoint(946, 3), QPoint(3, 146), QPoint(946, 146)})
            EXPECT_TRUE(near(img.pixelColor(p), ground, 12)) << p.x() << "," << p.y();
        int white = 0, red = 0, outside = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 950; ++x) {
                const QColor c = img.pixelColor(x, y);
                const bool isWhite = near(c, Qt::white, 40);
                const bool isRed = c.red() > 180 && c.green() < 110 && c.blue() < 110;
                const bool inside = x >= 300 && x < 650 && y >= 20 && y < 130;
                if (inside) {
                    white += isWhite;
                    red += isRed;
                } else if (!near(c, ground, 40)) {
                    ++outside;
                }
            }
        EXPECT_GT(white, 300);
        EXPECT_GT(red, 100);
        EXPECT_EQ(outside, 0);

        // The next save offers that path.
        FileDialog::queueAnswer(QString());
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_EQ(FileDialog::requests().last().fileName, jpeg);

        // A missing folder, or a folder at the target: no success, setting 10 kept.
        save(f, file(QStringLiteral("missing/sign.jpg")));
        EXPECT_EQ(MsgBox::last().text, frm店招图片设置::kNotSaved);
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("missing"))));
        const QString folder = file(QStringLiteral("folder.jpg"));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
        save(f, folder);
        EXPECT_EQ(MsgBox::last().text, frm店招图片设置::kNotSaved);
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
        EXPECT_EQ(GetUserSetting(10), jpeg);
    });
}

TEST_F(SignSaveEngineTest, AFreshMembersSignShowsTheDefaultBackground)
{
    run([&](frm店招图片设置* f) {
        const QString jpeg = file(QStringLiteral("fresh.jpg"));
        QTest::mouseClick(f->cmdViewTxt, Qt::LeftButton);
        save(f, jpeg);
        ASSERT_EQ(MsgBox::last().text, QStringLiteral("图片成功保存到 ") + jpeg);
        const QImage img = readJpeg(jpeg);
        keep(jpeg, QStringLiteral("sign-default.jpg"));
        ASSERT_EQ(img.size(), QSize(950, 150));
        EXPECT_TRUE(near(img.pixelColor(4, 4), localservice::kDefaultSignColour, 12));
        EXPECT_TRUE(near(img.pixelColor(4, 75), localservice::kDefaultSignBand, 12));
        EXPECT_TRUE(near(img.pixelColor(945, 145), localservice::kDefaultSignColour, 12));
    });
}

TEST_F(SignSaveEngineTest, ASecondCropShowsTheNewPicture)
{
    const QString large = picture(QStringLiteral("large.jpg"), 1200, 300);
    run([&](frm店招图片设置* f) {
        QColor cropped = Qt::green;
        prompt = [&] {
            QImage img(950, 150, QImage::Format_RGB32);
            img.fill(cropped);
            ASSERT_TRUE(img.save(CutPicArgs[5], "JPG", 95));
            CutPicArgs[1] = QStringLiteral("1");
        };
        f->txtTxt->clear();
        for (const QColor colour : {QColor(Qt::green), QColor(200, 40, 160)}) {
            cropped = colour;
            FileDialog::queueAnswer(large);
            QTest::mouseClick(f->cmdSearchBJ, Qt::LeftButton);
            ASSERT_EQ(DialogParams[3], frm店招图片设置::cropOutputPath());
            // The preview shows the new picture too, not the one the engine had.
            const auto previewShows = [&] {
                // On the offscreen platform the engine draws a new frame of a
                // view nobody looks at only when the page is asked something;
                // a display asks on its own.
                f->webView->evaluate(QStringLiteral("document.readyState"));
                const QImage shown = CaptureWindow(f->picView, false, 0, 0, 950, 150);
                return !shown.isNull() && near(shown.pixelColor(475, 75), colour, 12);
            };
            EXPECT_TRUE(QTest::qWaitFor(previewShows, 30000)) << colour.name().toStdString();
            const QString jpeg = file(QStringLiteral("crop-%1.jpg").arg(colour.name().mid(1)));
            save(f, jpeg);
            ASSERT_EQ(MsgBox::last().text, QStringLiteral("图片成功保存到 ") + jpeg);
            const QImage img = readJpeg(jpeg);
            EXPECT_TRUE(near(img.pixelColor(475, 75), colour, 12)) << colour.name().toStdString() << " "
                                                                  << img.pixelColor(475, 75).name().toStdString();
        }
    });
}

}  // namespace
