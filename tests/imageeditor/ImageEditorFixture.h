#pragma once
// The image editor opened from the main window on the offscreen platform,
// with the helpers its window tests share: fixtures, the toolbar's keys, and
// a composition of what the frame shows painted from the model.
#include "imageeditor/FrameSizes.h"
#include "imageeditor/ImageEditorForms.h"
#include "imageeditor/frm图像编辑.h"
#include "imaging/Picture.h"
#include "imaging/SystemColor.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Slider.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/Twips.h"
#include "shell/frmMain.h"
#include "store/Pages.h"
#include "store/TextHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

#include "../shell/ShellFixture.h"
#include "JpegFiles.h"
#include "PixelAccess.h"

class ImageEditorTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RegisterImageEditorForms();
        AppVersion = "2.0";
        CurrentUser = "bob";
        CreateAppFolders();
        UserDataPath = Paths::data("\\UserData\\bob");
        LoginInfo = QStringList(17, QString());
        LoginInfo[6] = "wwwbob";
        LoginInfo[11] = "key11";
        FileDialog::clear();
        Forms::load("frmLogin");
        auto* main = qobject_cast<frmMain*>(Forms::show("frmMain"));
        ASSERT_NE(main, nullptr);
        main->imgPicInfo_Click(0);
        editor = dynamic_cast<frm图像编辑*>(Forms::loaded("frm图像编辑"));
        ASSERT_NE(editor, nullptr);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        // Keys go to the focused box only in the active window.
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    }

    QString fixture(const QString& name, const QImage& image)
    {
        const QString path = QDir(root()).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    void clickKey(const char* key)
    {
        auto* button = editor->tooPic->findChild<QToolButton*>(QString::fromUtf8(key));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void open(const QString& path)
    {
        FileDialog::queueAnswer(path);
        clickKey("Open");
    }

    void click(ImageControl* control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3)); }

    // What the frame shows, painted from the model: the canvas colour, the
    // picture at its displayed size and the shown text lines.
    QImage composition(const QImage& picture, bool withOverlays = true) const
    {
        const EditorGeometry& g = editor->geometryModel();
        const int w = g.frameWidthPx(), h = g.frameHeightPx();
        QImage out(w, h, QImage::Format_RGB32);
        out.fill(SystemColor(12));
        QPainter p(&out);
        p.translate(-g.frameLeftPx(), -g.frameTopPx());
        if (!picture.isNull())
            p.drawImage(g.picturePx(), picture);
        if (withOverlays)
            for (int i = 0; i < 3; ++i) {
                QWidget* line = editor->labWaterMark->at(i);
                if (line->isVisible())
                    p.drawImage(line->pos(), line->grab().toImage());
            }
        return out;
    }

    // Compares a saved picture with the expected one: within 10 per channel
    // wherever the expected picture is one colour 3 pixels around, and a mean
    // absolute error of at most 2.
    static void expectMatches(const QImage& got, const QImage& want)
    {
        ASSERT_EQ(got.size(), want.size());
        double sum = 0;
        int checked = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                if (x % 7 || y % 7 || !uniformAround(want, x, y, 3))
                    continue;
                ++checked;
                EXPECT_TRUE(near(a, b, 10)) << "at " << x << "," << y << ": " << std::hex << a << " vs " << b;
            }
        EXPECT_GT(checked, 0);
        EXPECT_LE(sum / (3.0 * want.width() * want.height()), 2.0);
    }

    static bool uniformAround(const QImage& image, int x, int y, int d)
    {
        const QRgb c = image.pixel(x, y);
        for (int yy = std::max(0, y - d); yy <= std::min(image.height() - 1, y + d); ++yy)
            for (int xx = std::max(0, x - d); xx <= std::min(image.width() - 1, x + d); ++xx)
                if (image.pixel(xx, yy) != c)
                    return false;
        return true;
    }

    QString save(const QString& target)
    {
        FileDialog::queueAnswer(target);
        clickKey("Save");
        return target;
    }

    // A picture of the window for a person to look at, when asked for.
    void shot(const char* name) const
    {
        const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            editor->grab().save(QDir(dir).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    }

    frm图像编辑* editor = nullptr;
};


