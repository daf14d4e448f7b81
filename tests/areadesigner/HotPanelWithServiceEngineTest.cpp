// The hot-attention panel in the real browser engine: pictures stored by the
// stand-in show in the slots when the dialog opens, and the regenerated page
// of area 6 shows a picture once it was applied. With VELMORA_SCREENSHOT_DIR
// set (and a display) it keeps a picture of the dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "areadesigner/AreaDesignerForms.h"
#include "areadesigner/HotPanel.h"
#include "areadesigner/frm热点关注设置.h"
#include "localservice/Members.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/web/WebView.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "EngineScript.h"

namespace {

bool hotNear(QRgb pixel, QColor colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 40 && qAbs(qGreen(pixel) - colour.green()) < 40 &&
           qAbs(qBlue(pixel) - colour.blue()) < 40;
}

// The widget's grab once its pixel at `at` shows the colour, or a null image.
QImage hotShows(QWidget* w, QPoint at, QColor colour)
{
    QImage g;
    const bool shown = HoldsOncePainted(
        w,
        [&] {
            g = w->grab().toImage();
            return !g.isNull() && g.rect().contains(at) && hotNear(g.pixel(at), colour);
        },
        kEnginePageMs);
    return shown ? g : QImage();
}

void keepHot(QWidget* w, const char* name)
{
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        EXPECT_TRUE(w->grab().save(QDir(shots).filePath(QString::fromUtf8(name))));
}

class HotPanelEngineTest : public DemoServiceTest {
protected:
    HotPanelEngineTest() : DemoServiceTest(QStringLiteral("abcd")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ResetDialogExchange();
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Engine);
        RegisterAreaDesignerForms();
        Forms::setModalHook([](Form& f) {
            f.Unload();
            return 0;
        });
        ASSERT_TRUE(DownloadSite());
        SetDownDirFlag(QStringLiteral("0"));
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        FileDialog::clear();
        ResetDialogExchange();
        DemoServiceTest::TearDown();
    }
    frm热点关注设置* open()
    {
        DialogParams = QStringList(14);
        DialogParams[0] = QStringLiteral("6");
        DialogParams[1] = DialogParams[2] = QStringLiteral("50");
        DialogResult = 0;
        auto* f = dynamic_cast<frm热点关注设置*>(Forms::load(QStringLiteral("frm热点关注设置")));
        if (f) {
            f->show();
            f->vscSet_Change();
        }
        return f;
    }
    QString picture(const QString& name, QColor colour)
    {
        QImage image(QSize(50, 50), QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

// One test, so that the engine starts once for the whole file.
TEST_F(HotPanelEngineTest, StoredPicturesShowInTheSlotsAndTheAreaPageShowsANewOne)
{
    auto* f = open();
    ASSERT_NE(f, nullptr);
    FileDialog::queueAnswer(picture(QStringLiteral("red.png"), Qt::red));
    QTest::mouseClick(f->cmdSearchPic[0], Qt::LeftButton);
    f->txtTipText[0]->setText(QStringLiteral("红"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    ASSERT_EQ(DialogResult, 99);
    const QString stored = HotInfo.value(1).value(0);
    ASSERT_TRUE(stored.startsWith(QStringLiteral("http://"))) << stored.toStdString();

    // The area page as the builder shows it: the picture in the first cell
    // (10 pixels in, under the 30-pixel title row).
    QWebEngineView area;
    area.page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    area.resize(320, 210);
    area.show();
    area.load(QUrl::fromLocalFile(UserDataPath + QStringLiteral("/temp/6.html")));
    EXPECT_FALSE(hotShows(&area, {40, 58}, Qt::red).isNull());

    // Opened again, the slot previews the stand-in's picture.
    f->Unload();
    f = open();
    ASSERT_NE(f, nullptr);
    QWidget* box = f->webPic[0]->parentWidget();
    ASSERT_NE(box, nullptr);
    const QImage shown = hotShows(box, {box->width() / 2, box->height() / 2}, Qt::red);
    EXPECT_FALSE(shown.isNull());
    keepHot(f, "hot-panel-opened.png");
}

}  // namespace
