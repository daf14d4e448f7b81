// The goods editor with the web engine against the stand-in: the previews
// show the stored goods pictures at 160 x 160 and, after a choice, the local
// one. Set VELMORA_SCREENSHOT_DIR (and run under a display) to keep pictures
// of the three slot dialogs and of an upload report there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "EngineScript.h"
#include "TestSupport.h"
#include "imaging/ImagingForms.h"
#include "imaging/frm素材.h"
#include "localservice/Members.h"
#include "localservice/SiteStore.h"
#include "localservice/PictureStore.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/web/WebView.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "sitecontent/SiteContentForms.h"
#include "sitecontent/frm分店设置.h"
#include "sitecontent/frm商品设置.h"
#include "platform/web/EngineWebView.h"
#include "site/Publish.h"
#include <QLabel>
#include <QLineEdit>
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

namespace {

// Allows a difference below 40 in each channel, since a picture scaled by the engine need not keep
// exact values. The test colours stay well apart: red 220, 30, 30 and blue 30, 40, 220 differ by
// 190 in two channels.
bool nearRgb(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 && qAbs(qBlue(a) - b.blue()) < 40;
}

class GoodsEditorEngineTest : public DemoServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ResetDialogExchange();
        // The engine is chosen before any form is loaded, so that the previews of the dialogs are
        // real engine views.
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterImagingForms();
        RegisterSiteContentForms();
        Http::setTimeouts({2000, 2000});
        ASSERT_TRUE(DownloadSite());
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        // Switched back once the forms and their engine views are gone, so that later tests in the
        // same process run headless.
        WebView::setBackend(WebView::Backend::Headless);
        Http::setTimeouts({});
        ResetDialogExchange();
        DemoServiceTest::TearDown();
    }

    QString picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        // QImage::save does not create directories, so the folder has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // A picture of one colour stored on the stand-in; the address it serves it at.
    QString stored(const QString& name, QColor colour)
    {
        const QString path = picture(name + QStringLiteral(".png"), {200, 200}, colour);
        // The upload has returned before the lock below is taken, which leaves the service free to
        // use its state while handling the request.
        EXPECT_TRUE(IsUploadSuccess(UploadPicture01(path, QStringLiteral("dadivir商品"), "1", name, "engine")));
        QMutexLocker lock(&service->state().mutex());
        const QStringList member = *localservice::FindMember(service->state(), localservice::kDemoMember);
        localservice::PictureStore store(service->state(), member);
        const Table albums = store.albums();
        // value() gives an empty row and an empty folder if the album is not found, so a failed
        // lookup does not read out of range. A missing address ends as an empty string.
        const QString folder =
            albums.value(store.findAlbum(albums, QStringLiteral("dadivir商品"))).value(localservice::DirField::Folder);
        return PictureSpaceAddress(folder, name + QStringLiteral(".png")).value_or(QString());
    }

    // The colour the box shows in its middle and near its far corner, once it does.
    static bool shows(QWidget* box, QColor colour)
    {
        // Two points are checked so that a picture drawn too small fails: in a 160 x 160 box they
        // are (80, 80) and (156, 156), and only a picture filling the box covers both.
        const auto looks = [&] {
            const QImage g = box->grab().toImage();
            return !g.isNull() && nearRgb(g.pixel(g.width() / 2, g.height() / 2), colour) &&
                   nearRgb(g.pixel(g.width() - 4, g.height() - 4), colour);
        };
        // Grabbing without pause keeps the engine from painting: each look
        // waits for the page in the box to have drawn a frame first.
        auto* view = box->findChild<EngineWebView*>();
        // Repeated until both points match or the time is up. A box without an engine view is
        // simply grabbed, since there is no frame to wait for.
        return QTest::qWaitFor([&] { return (!view || FramePainted(*view, kEnginePageMs)) && looks(); },
                               kEnginePageMs);
    }
    static void keep(QWidget* w, const QString& name)
    {
        // Without the variable nothing is grabbed or written, so the calls cost an ordinary run
        // nothing.
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            EXPECT_TRUE(w->grab().save(QDir(shots).filePath(name)));
    }

    // The material library's page, played as the member plays it.
    static EngineWebView* libraryView(frm素材& f) { return dynamic_cast<EngineWebView*>(f.webSC); }
    static bool libraryShows(frm素材& f, const QString& text)
    {
        // Polls because the page loads and changes on its own time; text that is not available yet
        // counts as empty and is asked for again.
        return QTest::qWaitFor([&] { return libraryView(f)->pageText().value_or(QString()).contains(text); }, kEnginePageMs);
    }
    static QString materialAddress(frm素材& f, int index)
    {
        // Reads the data-id of the entry at a zero-based position. A script that yields nothing
        // gives an empty string, which the caller has to check.
        return libraryView(f)
            ->evaluate(QStringLiteral("document.querySelectorAll('a.entry')[%1].getAttribute('data-id')").arg(index))
            .value_or(QVariant())
            .toString();
    }
    // A real mouse click on material `index` where the engine lays it out.
    static bool clickMaterialAt(frm素材& f, int index)
    {
        // The script returns the middle of the entry in page coordinates: left 10 and width 100
        // give x = 60. They are used directly as widget coordinates, so the page must be neither
        // scrolled nor zoomed.
        const QVariantList box =
            libraryView(f)
                ->evaluate(QStringLiteral("(function(){var r=document.querySelectorAll('a.entry')[%1]"
                                          ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()")
                               .arg(index))
                .value_or(QVariant())
                .toList();
        // QWebEngineView passes input to an inner widget, its focus proxy; a click sent to the
        // view itself would not reach the page.
        QWidget* target = libraryView(f)->engineView()->focusProxy();
        // A failed script leaves an empty list, so the size check comes before the two coordinates
        // are read.
        if (box.size() != 2 || !target)
            return false;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
        // The page shows the chosen address between triple braces, so success means that the page
        // has taken the click and not merely that it was sent.
        return libraryShows(f, QStringLiteral("{{{") + materialAddress(f, index) + QStringLiteral("}}}"));
    }
};

}  // namespace

// Stored pictures are shown first, then a local choice replaces one of them. The two stored
// addresses are used again for the other slot dialogs, so the goods buffer must stay as filled.
TEST_F(GoodsEditorEngineTest, PreviewsShowStoredPicturesAndThenTheChosenOne)
{
    const QColor red(220, 30, 30), blue(30, 40, 220), green(30, 170, 60);
    // One category and a spare record, with CurrentGoodsType on the first.
    GoodsArea = {QStringList(132), QStringList(132)};
    GoodsArea[0][0] = QStringLiteral("茶");
    CurrentGoodsType = 0;
    GoodsEditBuffer = MakeTable(13, 11);
    GoodsEditBuffer[0][0] = QStringLiteral("红茶");
    // Stored at 200 x 200 and shown in a box of 160 x 160, so the preview has to scale it down to
    // fill the box.
    GoodsEditBuffer[0][1] = stored(QStringLiteral("red"), red);
    GoodsEditBuffer[1][0] = QStringLiteral("蓝茶");
    GoodsEditBuffer[1][1] = stored(QStringLiteral("blue"), blue);
    DialogParams = {"26", "160", "160"};
    auto* f = dynamic_cast<frm商品设置*>(Forms::load(QStringLiteral("frm商品设置")));
    ASSERT_NE(f, nullptr);
    f->show();
    EXPECT_EQ(f->picPic[0]->size(), QSize(160, 160));
    EXPECT_TRUE(shows(f->picPic[0], red));
    EXPECT_TRUE(shows(f->picPic[1], blue));
    // Exactly the slot's size, so it needs no cropping; there is no hook here that would answer
    // such a window.
    FileDialog::queueAnswer(picture(QStringLiteral("green.png"), {160, 160}, green));
    QTest::mouseClick(f->cmdSearchPic[1], Qt::LeftButton);
    EXPECT_TRUE(shows(f->picPic[1], green));
    keep(f, QStringLiteral("goods-editor.png"));
    f->Unload();

    // The other two slot dialogs with pictures, for the eye.
    GoodsInfo = MakeTable(6, 7);
    GoodsInfo[0] = {"推荐", GoodsEditBuffer[0][1], "1", "0", "", "", ""};
    ShopInfo = MakeTable(5, 7);
    ShopInfo[0] = {"青禾分店", GoodsEditBuffer[1][1], "http://shop1.example.test/", "1", "鹊语", "店主", ""};
    // Each tuple holds a form name, its parameters and a screenshot name. Both dialogs are handled
    // through SlotWindow, the base that carries their picture boxes.
    for (const auto& [form, params, shot] :
         {std::tuple{"frm推荐商品设置", QStringList{"18", "950", "290"}, "recommended-goods.png"},
          std::tuple{"frm分店设置", QStringList{"8", "180", "50"}, "branch-shops.png"}}) {
        DialogParams = params;
        auto* w = dynamic_cast<SlotWindow*>(Forms::load(QString::fromUtf8(form)));
        ASSERT_NE(w, nullptr);
        w->show();
        // One side is a std::string, so the names are compared by content; two plain literals
        // would compare as pointers. Branches were given the blue picture and recommended goods
        // the red one.
        EXPECT_TRUE(shows(w->picPic[0], form == std::string("frm分店设置") ? blue : red));
        keep(w, QString::fromUtf8(shot));
        w->Unload();
    }
    // This box exists only to be photographed, so it is built only when a folder for pictures is
    // set.
    if (!qEnvironmentVariable("VELMORA_SCREENSHOT_DIR").isEmpty()) {
        QMessageBox box(QMessageBox::Information, QString(),
                        QStringLiteral("商品1 图片上传成功！\r商品2 图片上传失败！\r商品3 图片上传成功！\r"));
        MsgBox::prepare(box, QString());
        box.show();
        // Grabbed only after the window is exposed, so that the picture shows a drawn box.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        keep(&box, QStringLiteral("goods-upload-report.png"));
    }
}

// Chooses a banner with a real click in the library's page, applies it, and follows the same
// address from the page to the slot, the branch table, the panel and a new download.
TEST_F(GoodsEditorEngineTest, ABranchBannerFromTheMaterialLibraryIsPublished)
{
    ShopInfo = MakeTable(5, 7);
    DialogParams = {"8", "180", "50"};
    auto* f = dynamic_cast<frm分店设置*>(Forms::load(QStringLiteral("frm分店设置")));
    ASSERT_NE(f, nullptr);
    f->show();
    // Set after loading, so that the 99 expected at the end can come only from the apply.
    DialogResult = 2;
    QString banner;
    // The hook works on local variables by reference and is removed right after the click that
    // uses it.
    Forms::setModalHook([&](Form& form) {
        auto* library = dynamic_cast<frm素材*>(&form);
        EXPECT_NE(library, nullptr);
        if (!library)
            return 0;
        library->show();
        libraryView(*library)->engineView();
        // Waits for this text so that the entries are there before one is asked for its address.
        EXPECT_TRUE(libraryShows(*library, QStringLiteral("[[[]]]")));
        // Read before the click and kept outside the hook, as the expected value for the checks
        // that follow.
        banner = materialAddress(*library, 2);
        EXPECT_TRUE(clickMaterialAt(*library, 2));
        QTest::mouseClick(library->cmdOK, Qt::LeftButton);
        return 0;
    });
    QTest::mouseClick(f->cmdSC[0], Qt::LeftButton);
    Forms::setModalHook({});
    // Fails here if the hook never ran or the page gave no address; otherwise the comparisons
    // below could match empty against empty.
    ASSERT_FALSE(banner.isEmpty());
    EXPECT_EQ(f->labPicSC[0]->text(), banner);
    // Choosing a banner leaves the slot not marked as deleted.
    EXPECT_EQ(f->labDelFlag[0]->text(), QStringLiteral("0"));
    f->txtShopURL[0]->setText(QStringLiteral("http://shop1.example.test/"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("分店信息成功应用到网站中！"));
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(ShopInfo[0][1], banner);
    // The banner must also stand in the panel's HTML as an image source, since that text is what
    // visitors get.
    EXPECT_TRUE(SiteInfo[WorkingVersion][86].contains(QStringLiteral("<img src=\"") + banner + QStringLiteral("\"")));
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    // The tables were emptied before the download, so this address has been through the service.
    EXPECT_EQ(ShopInfo[0][1], banner);
}
