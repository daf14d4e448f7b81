// The slot window's previews with the web engine: after a choice and the
// preview's refresh, the box shows the chosen local picture drawn at the
// frame's size. Set VELMORA_SCREENSHOT_DIR (and run under a display) to keep
// pictures of the windows there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/WebView.h"
#include "site/SlotWindow.h"
#include "sitecontent/SiteContentForms.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "EngineScript.h"

namespace {

bool nearColour(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 && qAbs(qBlue(a) - b.blue()) < 40;
}

class SlotWindowEngineTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetDialogExchange();
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterSiteContentForms();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        ResetDialogExchange();
        FileDialog::clear();
        DataRootTest::TearDown();
    }

    // A picture whose left half is `left` and right half `right`.
    QString halves(const QString& name, QSize size, QColor left, QColor right)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(right);
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), left);
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The box's grab once its corners show the two colours, or a null image.
    static QImage showsHalves(QFrame* box, QColor left, QColor right)
    {
        QImage g;
        const bool shown = HoldsOncePainted(
            box,
            [&] {
                g = box->grab().toImage();
                if (g.isNull())
                    return false;
                const int w = g.width(), h = g.height();
                return nearColour(g.pixel(3, 3), left) && nearColour(g.pixel(3, h - 4), left) &&
                       nearColour(g.pixel(w - 4, 3), right) && nearColour(g.pixel(w - 4, h - 4), right);
            },
            kEnginePageMs);
        return shown ? g : QImage();
    }

    static void keep(QWidget* w, const char* name)
    {
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            EXPECT_TRUE(w->grab().save(QDir(shots).filePath(QString::fromUtf8(name))));
    }
};


TEST_F(SlotWindowEngineTest, AChosenPictureShowsAtTheFrameSizeAfterTheRefresh)
{
    const struct {
        const char* form;
        QStringList params;
        QSize frame;
        QSize picture;  // smaller than the frame: the page stretches it
        const char* shot;
    } cases[] = {
        {"frm推荐商品设置", {"18", "950", "290"}, {160, 160}, {80, 120}, "slots-recommended-goods.png"},
        {"frm分店设置", {"8", "180", "50"}, {180, 50}, {60, 20}, "slots-branch-shops.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        DialogParams = c.params;
        auto* w = dynamic_cast<SlotWindow*>(Forms::load(QString::fromUtf8(c.form)));
        ASSERT_NE(w, nullptr);
        w->show();
        const QColor left(220, 30, 30), right(30, 40, 220);
        FileDialog::queueAnswer(halves(QStringLiteral("halves.png"), c.picture, left, right));
        QTest::mouseClick(w->cmdSearchPic[1], Qt::LeftButton);
        ASSERT_FALSE(w->labUploadPath[1]->text().isEmpty());
        EXPECT_EQ(w->picPic[1]->size(), c.frame);
        const QImage shown = showsHalves(w->picPic[1], left, right);
        ASSERT_FALSE(shown.isNull());
        // The split lies in the middle of the frame: the picture fills it.
        const int mid = c.frame.width() / 2, y = c.frame.height() / 2;
        EXPECT_TRUE(nearColour(shown.pixel(mid - 4, y), left));
        EXPECT_TRUE(nearColour(shown.pixel(mid + 4, y), right));
        keep(w, c.shot);
        w->Unload();
    }
}

}  // namespace
