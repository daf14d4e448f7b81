// The preview pages read by the real web engine, as the member sees them: the
// picture of a ".jpg" page comes from the picture host although the page is a
// local file, and the Flash page's elements are where the page says.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/Seed.h"
#include "picspace/PicspaceForms.h"
#include "picspace/PictureCodes.h"
#include "picspace/frmViewPic.h"
#include "platform/forms/Form.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

// Loads preview pages into the real web engine and questions the loaded document through
// evaluate(). The fixture selects the engine before any form exists and returns to the headless
// backend afterwards. show() writes the page bytes to the preview path, then sends the form's own
// browser there. The picture address comes from the service's store, so the image has to travel
// from the running server. The form is unloaded between the two pages, so the second starts with a
// new one.
class PreviewEngineTest : public StandInTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp would only leave that function; the wrapper makes
        // this one stop too.
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        UserHost = QStringLiteral("www1001");
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterPicspaceForms();
    }
    void TearDown() override
    {
        // Forms are reset while the engine backend is still selected; the backend is a static
        // setting, so it is put back for later tests in the same process.
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        server->stop();
        StandInTest::TearDown();
    }
    // Writes the preview page of `address` and shows it in the preview's browser.
    WebView* show(const QString& address)
    {
        const QString page = frmViewPic::PreviewPagePath();
        QDir().mkpath(QFileInfo(page).absolutePath());
        writeFileBytes(page, PicturePreviewPageBytes(address));
        auto* v = Forms::get<frmViewPic>(QStringLiteral("frmViewPic"));
        // The spy is attached before navigate(). A timeout is recorded as a failure but the view
        // is still returned.
        QSignalSpy loaded(v->webViewPic, &WebView::navigationComplete);
        v->show();
        v->webViewPic->navigate(page);
        EXPECT_TRUE(loaded.wait(kEnginePageMs));
        return v->webViewPic;
    }

};

// One test, so that the engine starts once for the whole program.
TEST_F(PreviewEngineTest, PreviewPagesAreReadAsWrittenAndShowTheServicesPicture)
{
    const QStringList member = *localservice::FindMember(server->state(), localservice::kDemoMember);
    const localservice::PictureStore store(server->state(), member);
    const Table albums = store.albums();
    const Table files =
        store.files(albums.at(store.findAlbum(albums, QStringLiteral("新品预览"))).value(localservice::DirField::Folder));
    ASSERT_FALSE(files.isEmpty());
    const QString address = QStringLiteral("http://") + ServiceHost(HostRole::Picture) + files.at(0).value(0);

    WebView* web = show(address);
    EXPECT_EQ(web->evaluate(QStringLiteral("document.images.length")).value_or(0).toInt(), 1);
    EXPECT_EQ(web->evaluate(QStringLiteral("document.images[0].getAttribute('src')")).value_or(QString()).toString(),
              address);
    // The image arrives after the page. Until it is complete the script gives false, read as 0, so
    // polling goes on until naturalWidth equals the width in column 7 or ten seconds pass.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return web->evaluate(QStringLiteral("document.images[0].complete && document.images[0].naturalWidth"))
                       .value_or(0)
                       .toInt() == files.at(0).value(7).toInt();
        },
        10000));
    // The page file lives no longer than the form: unloading has to remove it.
    Forms::unload(QStringLiteral("frmViewPic"));
    EXPECT_FALSE(QFile::exists(frmViewPic::PreviewPagePath()));

    // Only attributes and text are read below, so the movie need not exist on the host.
    const QString flash = QStringLiteral("http://") + ServiceHost(HostRole::Picture) + QStringLiteral("/space/x/y/片头.swf");
    web = show(flash);
    const QString read = web
                             ->evaluate(QStringLiteral(
                                 "[document.querySelector('object').getAttribute('width'),"
                                 " document.querySelector('embed').getAttribute('height'),"
                                 " document.querySelector('embed').getAttribute('src'),"
                                 " document.querySelector('param[name=movie]').getAttribute('value'),"
                                 " document.querySelector('font').textContent].join('|')"))
                             .value_or(QString())
                             .toString();
    EXPECT_EQ(read, QStringLiteral("800|500|") + flash + QLatin1Char('|') + flash +
                        QStringLiteral("|注意：Flash图像可能被放大或缩小"));
    Forms::unload(QStringLiteral("frmViewPic"));
}

}  // namespace
