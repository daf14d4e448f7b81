// The certificate with the real browser engine: the congratulation page over
// its dark backdrop inside the page frame, and the same pixels in the saved
// JPEG. Set VELMORA_SCREENSHOT_DIR (and run under a display) to keep a
// picture of the window there.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/EngineWebView.h"
#include "sitecontent/DomainRules.h"
#include "sitecontent/SiteContentForms.h"
#include "sitecontent/frm站长证书.h"
#include "store/MemberContext.h"
#include "EngineScript.h"

namespace {

// Blue has to be low while red and green are high: (255, 255, 0) counts, white with its blue of
// 255 does not.
bool isYellow(QRgb p) { return qRed(p) > 190 && qGreen(p) > 190 && qBlue(p) < 110; }
// Each channel may be off by up to 23, which leaves room for the small colour changes of JPEG
// compression.
bool isBackdrop(QRgb p)
{
    const QColor d = frm站长证书::PageBackdrop();
    return qAbs(qRed(p) - d.red()) < 24 && qAbs(qGreen(p) - d.green()) < 24 && qAbs(qBlue(p) - d.blue()) < 24;
}

// Yellow pixels inside the band of the name, and backdrop pixels above it,
// in the page's 267 x 407 pixels at `origin` of the picture.
void expectPage(const QImage& picture, QPoint origin)
{
    // The name's band is rows 185 to 234 of the page. Yellow anywhere else would mean that the
    // page is shifted or scaled, so none is allowed there. The picture must reach at least 267 x
    // 407 pixels beyond `origin`.
    int yellow = 0;
    int yellowOutside = 0;
    for (int y = 0; y < 407; ++y)
        for (int x = 0; x < 267; ++x)
            if (isYellow(picture.pixel(origin + QPoint(x, y))))
                ++(y >= 185 && y < 235 ? yellow : yellowOutside);
    EXPECT_GT(yellow, 40);
    EXPECT_EQ(yellowOutside, 0);
    for (const QPoint p : {QPoint(5, 5), QPoint(260, 100), QPoint(130, 300), QPoint(5, 400)})
        EXPECT_TRUE(isBackdrop(picture.pixel(origin + p))) << p.x() << "," << p.y() << " "
                                                           << QColor(picture.pixel(origin + p)).name().toStdString();
}

class CertificateEngineTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // Chosen before a form is loaded, because the certificate window creates its web view when
        // it is built.
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterSiteContentForms();
        FileDialog::clear();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        LoginInfo = QStringList(17, QString());
        LoginInfo[3] = QStringLiteral("2024-03-05");
        LoginInfo[12] = QStringLiteral("abcd12");
    }
    void TearDown() override
    {
        // The windows go first, while the backend they were made with is still set.
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        FileDialog::clear();
        DataRootTest::TearDown();
    }
};

TEST_F(CertificateEngineTest, ThePageStandsOnItsBackdropInTheFrameAndInTheSavedPicture)
{
    // The page file has to exist before the window opens and sends the engine to it.
    ASSERT_TRUE(PrepareCongratulationPage(CurrentUser));
    auto* f = dynamic_cast<frm站长证书*>(Forms::load(QStringLiteral("frm站长证书")));
    ASSERT_NE(f, nullptr);
    auto* view = qobject_cast<EngineWebView*>(f->webQZ);
    ASSERT_NE(view, nullptr);
    // Attached before the window is shown, so that a quick end of the navigation is not missed.
    QSignalSpy done(view, &WebView::navigationComplete);
    f->show();
    view->engineView();
    ASSERT_TRUE(done.wait(kEnginePageMs));
    QImage frame;
    // A finished navigation does not mean that the pixels are painted yet. Point (133, 210) is in
    // the middle of the name's band, and the last grab is kept in `frame` for the checks below.
    HoldsOncePainted(
        f->Picture2,
        [&] {
            frame = f->Picture2->grab().toImage();
            return isYellow(frame.pixel(133, 210));
        },
        kEnginePageMs);
    ASSERT_EQ(frame.size(), QSize(267, 407));
    expectPage(frame, QPoint(0, 0));

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    FileDialog::queueAnswer(out.filePath("cert"));
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    QImage saved;
    ASSERT_TRUE(saved.load(out.filePath("cert.jpg"), "JPEG"));
    ASSERT_EQ(saved.size(), QSize(647, 451));
    // The page frame stands at (350, 22) in the certificate, so the same checks hold there: 350 +
    // 267 = 617 and 22 + 407 = 429 are both inside 647 x 451.
    expectPage(saved, QPoint(350, 22));

    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        EXPECT_TRUE(f->grab().save(QDir(shots).filePath("certificate.png")));
    }
}

}  // namespace
