// The image editor's advert strips in the real web engine against the
// stand-in's tiled pages: each strip shows its first tile at load and the
// second after one tick of the timer; the write-text tool's band shows its
// week's page.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "InProcessService.h"
#include "TestSupport.h"
#include "imageeditor/ImageEditorForms.h"
#include "imageeditor/frm图像编辑.h"
#include "imageeditor/frm在图片上写字.h"
#include "store/DialogExchange.h"
#include "platform/forms/Form.h"
#include "platform/web/WebView.h"
#include "store/MemberContext.h"

namespace {

class AdvertStripsEngineTest : public StandInTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        LoginInfo = QStringList(17, QString());
        LoginInfo[6] = QStringLiteral("wwwdemo");
        LoginInfo[11] = QStringLiteral("key11");
        AppVersion = QStringLiteral("2.0");
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterImageEditorForms();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        server->stop();
        StandInTest::TearDown();
    }

    // True once the panel shows `colour` at `at` (within a small tolerance).
    static bool shows(QWidget* panel, QPoint at, QRgb colour)
    {
        return QTest::qWaitFor(
            [&] {
                const QRgb got = panel->grab().toImage().pixel(at);
                return std::abs(qRed(got) - qRed(colour)) <= 8 && std::abs(qGreen(got) - qGreen(colour)) <= 8 &&
                       std::abs(qBlue(got) - qBlue(colour)) <= 8;
            },
            60000);
    }

};

TEST_F(AdvertStripsEngineTest, StripsShowTheirFirstTileThenTheSecondAfterATick)
{
    auto* editor = dynamic_cast<frm图像编辑*>(Forms::load(QStringLiteral("frm图像编辑")));
    ASSERT_NE(editor, nullptr);
    editor->show();
    // Inside each tile, away from its number: tile 1 red, tile 2 green.
    const QRgb tile1 = qRgb(0xe0, 0x3c, 0x31), tile2 = qRgb(0x2e, 0x8b, 0x57);
    const QPoint inColumn(100, 300), inStrip(400, 90);
    EXPECT_TRUE(shows(editor->picAD1, inColumn, tile1));
    EXPECT_TRUE(shows(editor->picAD2, inStrip, tile1));
    editor->TimerAD_Timer();
    EXPECT_TRUE(shows(editor->picAD1, inColumn, tile2));
    EXPECT_TRUE(shows(editor->picAD2, inStrip, tile2));
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        editor->grab().save(dir + QStringLiteral("/strips-tile2.png"));
}

TEST_F(AdvertStripsEngineTest, TheWriteTextBandShowsItsPage)
{
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString path = QDir(root()).filePath(QStringLiteral("area.bmp"));
    ASSERT_TRUE(picture.save(path, "BMP"));
    DialogArgs = QStringList{QString(), QString(), QString(), path, QString()};
    DialogParams = QStringList{QStringLiteral("4")};
    auto* tool = dynamic_cast<frm在图片上写字*>(Forms::load(QStringLiteral("frm在图片上写字")));
    ASSERT_NE(tool, nullptr);
    tool->show();
    EXPECT_TRUE(shows(tool->webAD, QPoint(600, 180), qRgb(0x1f, 0x5f, 0xbf)));
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        tool->txtText->setText(QStringLiteral("Sale 新品"));
        tool->grab().save(dir + QStringLiteral("/write-text-band.png"));
    }
}

}  // namespace
