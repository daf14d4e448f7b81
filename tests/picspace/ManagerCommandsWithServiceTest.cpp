// The manager's commands against the stand-in, the manager opened as each
// opener does: the picker in both modes, the list view and its preview cache,
// the full-size preview, copying, deleting and memos.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "LargeHeaders.h"
#include "ManagerFixture.h"
#include "localservice/Faults.h"
#include "picspace/PictureCodes.h"
#include "picspace/ThumbnailPages.h"
#include "picspace/frmViewPic.h"
#include "picspace/frm修改描述信息.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using localservice::Fault;

namespace {

// Both albums are seeded on the service before the tests run. The big one has 22 files, so its
// list has 23 rows counting the heading, and they do not all fit on the 15 tiles. Its list starts
// with intro.swf in row 1 and banner.gif in row 2. Tests that name a row number depend on this
// order.
const QString kBigAlbum = QStringLiteral("店铺实拍");
const QString kSmallAlbum = QStringLiteral("新品预览");  // photo03, photo02, photo01

// The HTML editor as the picker sees it: a window holding the web view webPage.
class EditorFixture : public Form {
public:
    // The form name has to match the one the tests register and load. A test casts the loaded form
    // back to this type to reach the web view.
    EditorFixture() : Form(QStringLiteral("frm编辑网页")) { webPage = WebView::create(this, QStringLiteral("webPage")); }
    WebView* webPage;
};

// Shared ground for the command tests: a logged-in member with a known clipboard, plus helpers
// that look at the same files from two sides. serviceFiles and serviceNames read the service's own
// state, while tileOf and gridNames read what the manager shows. A test can therefore tell a
// change that reached the service from one made on screen alone.
class ManagerCommandsTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        login();
        for (int n : {43, 44, 45, 46})
            SetUserSetting(n, "1");
        // The clipboard outlives a single test, so a known text replaces whatever an earlier test
        // left there.
        Clipboard::setText("before");
    }
    void TearDown() override
    {
        // Reset here and not at the end of the copy test, because a failed ASSERT leaves that test
        // early and the failing writes would carry over into the next one.
        Clipboard::failWritesForTests(false);
        ManagerTest::TearDown();
    }
    // Counts page requests for paths under /space/ since the log was last cleared. Service calls
    // such as DelFile are left out. The count runs on until the log is cleared, so a test clears
    // it just before the step it measures.
    int serviceGets() const
    {
        int n = 0;
        for (const localservice::LoggedRequest& r : server->requestLog().entries())
            if (r.kind == localservice::RequestClass::Page && r.path.startsWith("/space/"))
                ++n;
        return n;
    }
    // The album is given by name; its index in the album table leads to the folder, and the folder
    // to the files. The album and the member "demo" must both exist, since neither lookup is
    // checked before use.
    Table serviceFiles(const QString& album)
    {
        const QStringList member = *localservice::FindMember(server->state(), "demo");
        localservice::PictureStore store(server->state(), member);
        const Table albums = store.albums();
        return store.files(albums.at(store.findAlbum(albums, album)).value(localservice::DirField::Folder));
    }
    // Keeps the service's order, so a test can compare the whole list and not just its contents.
    QStringList serviceNames(const QString& album)
    {
        QStringList names;
        for (const QStringList& f : serviceFiles(album))
            names << f.value(localservice::FileField::FileName);
        return names;
    }
    // Finds the tile showing a file, or -1. Hidden tiles are passed over, so an emptied tile does
    // not match. Callers that use the result directly as an index rely on the file being among the
    // tiles on view.
    static int tileOf(frmMyUploadFiles& m, const QString& fileName)
    {
        for (int t = 0; t < 15; ++t)
            if (m.labFileName[t]->text() == fileName && !m.picPicInfo[t]->isHidden())
                return t;
        return -1;
    }
    // Row 0 holds the headings, so name i of the result stands in grid row i + 1. An album without
    // files still has one blank row and gives a single empty name, not an empty list.
    static QStringList gridNames(frmMyUploadFiles& m)
    {
        QStringList names;
        for (int r = 1; r < m.grdFile->Rows(); ++r)
            names << m.grdFile->TextMatrix(r, 6);
        return names;
    }
};

// Sends three shapes of request through the same tile pick. The answer must have the same layout
// whatever the length of the request, and the thumbnail option must not alter the address handed
// back.
TEST_F(ManagerCommandsTest, TilePickAnswersTheOpenerAndUnloadsTheWindow)
{
    struct Case {
        QStringList request;
        bool thumbnail;
    };
    // The editor's seven items; the main window's two; a thumbnail-size pick.
    const Case cases[] = {{{"1", "", "", "", "", "", "3"}, false}, {{"1", ""}, false}, {{"2"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.join(",").toStdString());
        PickPictureArgs = c.request;
        DialogResult = 0;
        QString address, memo, width, height;
        // The pick unloads the manager from inside this callback, which is why false is passed at
        // the end. Runs that leave the window open for openManager to close omit that argument.
        openManager([&](frmMyUploadFiles& m) {
            EXPECT_EQ(m.optSLT->isChecked(), c.thumbnail);
            openAlbum(m, kBigAlbum);
            const int t = tileOf(m, "banner.gif");
            ASSERT_GE(t, 0);
            // Copied out before the click, because the click unloads the window and its labels
            // with it.
            address = m.labURL[t]->text();
            memo = m.txtMemo[t]->text();
            width = m.labW[t]->text();
            height = m.labH[t]->text();
            QTest::mouseClick(m.imgPutIn[t], Qt::LeftButton);
        }, false);
        EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
        EXPECT_EQ(DialogResult, 1);
        // The request list is lengthened when it is short: {"2"} goes in with one item and comes
        // back with at least seven. The check also makes the read of item 6 below valid.
        ASSERT_GE(PickPictureArgs.size(), 7);
        EXPECT_EQ(PickPictureArgs.mid(1, 4), (QStringList{address, width, height, memo}));
        EXPECT_TRUE(address.endsWith("/banner.gif"));  // never the thumbnail's address
        EXPECT_EQ(width, "160");
        EXPECT_EQ(memo, "动态横幅");
        // Item 6 belongs to the opener and comes back as it was sent: "3" in the first case, and
        // empty for the two shorter requests, where value(6) finds nothing.
        EXPECT_EQ(PickPictureArgs.at(6), c.request.value(6));
        // Item 0 carries the request, "1" or "2" here, and is set to "0" once the pick has been
        // answered.
        EXPECT_EQ(PickPictureArgs.at(0), "0");
    }
}

// A Flash file cannot be inserted through a pick, so the click must end in a message with the
// window still open. The recognisable texts in items 1 to 4 would show any partial answer written
// before the refusal.
TEST_F(ManagerCommandsTest, RefusedPicksAndClosingWithoutAPickLeaveTheRequestAlone)
{
    PickPictureArgs = QStringList{"1", "keep1", "keep2", "keep3", "keep4", "0", "5"};
    DialogResult = 0;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kBigAlbum);
        QTest::mouseClick(m.imgPutIn[tileOf(m, "intro.swf")], Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, "抱歉！当前调用的功能无法插入Flash格式的图像。");
        EXPECT_TRUE(Forms::isLoaded("frmMyUploadFiles"));
    });
    EXPECT_EQ(DialogResult, 0);
    // Item 0 is left out of the comparison; the promise covers the items that would carry an
    // answer.
    EXPECT_EQ(PickPictureArgs.mid(1), (QStringList{"keep1", "keep2", "keep3", "keep4", "0", "5"}));
}

// With item 0 set to "2" and an editor loaded, the list's insert button writes into the editor's
// document and does not answer through PickPictureArgs and DialogResult.
TEST_F(ManagerCommandsTest, ListInsertSendsInsertImageToTheHtmlEditorsDocument)
{
    Forms::registerForm("frm编辑网页", [] { return new EditorFixture; });
    // The editor is loaded before the manager opens, so its document is there to be found when the
    // insert button is pressed.
    auto* editor = static_cast<EditorFixture*>(Forms::load("frm编辑网页"));
    // The recorded commands are available on the headless view type, so the cast must succeed
    // before anything can be checked.
    auto* web = qobject_cast<HeadlessWebView*>(editor->webPage);
    ASSERT_NE(web, nullptr);
    PickPictureArgs = QStringList{"2", "x"};  // the HTML editor sets item 0 only
    DialogResult = 0;
    QString address;
    openManager([&](frmMyUploadFiles& m) {
        m.tabFile->setTab(1);
        openAlbum(m, kBigAlbum);
        m.grdFile->setRow(2);  // banner.gif
        // setRow moves the selection from code, so the click handler is called by hand to run what
        // a member's click on that row would.
        m.grdFile_Click();
        address = m.grdFile->TextMatrix(2, 4);
        ASSERT_FALSE(m.imgGridPutIn->isHidden());
        QTest::mouseClick(m.imgGridPutIn, Qt::LeftButton);
    }, false);
    EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
    ASSERT_FALSE(web->commands().isEmpty());
    EXPECT_EQ(web->commands().last().name, "InsertImage");
    // The list's thumbnail address is the file's address followed by its own last four characters,
    // so ".../banner.gif" becomes ".../banner.gif.gif". A tile's thumbnail address ends in ".jpg"
    // instead.
    EXPECT_EQ(web->commands().last().value.toString(), address + ".gif");  // the thumbnail option of mode 2
    // Item 0 is cleared to mark the request as done, while item 1 keeps its "x" and the list is
    // not lengthened.
    EXPECT_EQ(PickPictureArgs, (QStringList{"0", "x"}));
    // The picture has already gone into the document, so the opener is not told of a pick it would
    // have to insert itself.
    EXPECT_EQ(DialogResult, 0);
}

// The counterpart of the previous test. An editor is loaded here as well, so item 0 being "1" and
// not "2" is what decides where the picture goes.
TEST_F(ManagerCommandsTest, ListInsertWithoutAnEditorDocumentAnswersAsATilePick)
{
    // An item-picture pick while the HTML editor happens to be open: the
    // pick goes back to its opener, not into that editor's document.
    Forms::registerForm("frm编辑网页", [] { return new EditorFixture; });
    auto* web = qobject_cast<HeadlessWebView*>(static_cast<EditorFixture*>(Forms::load("frm编辑网页"))->webPage);
    PickPictureArgs = QStringList{"1", ""};
    DialogResult = 0;
    QStringList row;
    openManager([&](frmMyUploadFiles& m) {
        m.tabFile->setTab(1);
        openAlbum(m, kSmallAlbum);
        // Grid columns 4, 9, 10 and 2 hold address, width, height and memo, the order in which a
        // tile pick fills items 1 to 4. They are read before the click because the window is gone
        // afterwards.
        row = QStringList{m.grdFile->TextMatrix(1, 4), m.grdFile->TextMatrix(1, 9), m.grdFile->TextMatrix(1, 10),
                          m.grdFile->TextMatrix(1, 2)};
        // No row is clicked first: opening the album already puts row 1 in force.
        QTest::mouseClick(m.imgGridPutIn, Qt::LeftButton);
    }, false);
    EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(PickPictureArgs.mid(1, 4), row);
    EXPECT_TRUE(web->commands().isEmpty());
}

// The cached preview is used when its size in bytes equals the length in grid column 11, and
// fetched otherwise. The test goes through a missing file, a matching file, a file of the wrong
// size and a length that cannot be read, counting requests to tell them apart.
TEST_F(ManagerCommandsTest, ListRowShowsItsPreviewFromTheCacheOrDownloadsIt)
{
    openManager([&](frmMyUploadFiles& m) {
        m.tabFile->setTab(1);
        server->requestLog().clear();
        openAlbum(m, kBigAlbum);  // row 1 (the Flash file) is shown at once
        m.grdFile->setRow(2);
        // Drops the requests made for opening the album and for row 1's preview, leaving those of
        // row 2 to be counted.
        server->requestLog().clear();
        m.grdFile_Click();
        const QString cache = m.listPreviewPath("banner.gif");
        EXPECT_EQ(cache, albumFolder(kBigAlbum) + "/banner.gif");
        EXPECT_EQ(serviceGets(), 1);
        EXPECT_EQ(server->requestLog().entries().last().path.section('/', -1), "banner.gif.gif");
        // The downloaded file has the length the list announces. Without this match the repeated
        // click below would fetch it again.
        EXPECT_EQ(QString::number(QFileInfo(cache).size()), m.grdFile->TextMatrix(2, 11));
        EXPECT_FALSE(m.imgFileView->Picture().isNull());
        EXPECT_EQ(m.txtGridMemo->text(), "动态横幅");
        // The picture is centred across its panel, with the same whole-number division as the
        // layout uses.
        EXPECT_EQ(m.imgFileView->x(), (m.picGrdView->width() - m.imgFileView->width()) / 2);

        // The same length again: shown with no request.
        server->requestLog().clear();
        m.grdFile_Click();
        EXPECT_EQ(serviceGets(), 0);
        EXPECT_FALSE(m.imgFileView->Picture().isNull());

        // Another length, or a length that is no number: fetched again.
        writeFileBytes(cache, "stale");
        // "stale" is five bytes long, which does not match the announced length, so the cached
        // file is replaced.
        m.grdFile_Click();
        EXPECT_EQ(serviceGets(), 1);
        // The last click left a cache file of the right size, so the unreadable length is now the
        // one reason to fetch again.
        m.grdFile->setTextMatrix(2, 11, "n/a");
        m.grdFile_Click();
        // The log was not cleared after the previous fetch, so the count goes from 1 to 2.
        EXPECT_EQ(serviceGets(), 2);

        // The empty row of an album without files clears the panel.
        m.grdFile->setRows(2);
        // Builds by hand what an empty album looks like in the grid: the heading and one row of 13
        // blank cells.
        m.grdFile->cells()->setRowTexts(1, {QStringList(13)});
        m.grdFile->setRow(1);
        m.grdFile_Click();
        EXPECT_TRUE(m.txtGridMemo->text().isEmpty());
        EXPECT_TRUE(m.imgFileView->Picture().isNull());
        EXPECT_TRUE(m.imgGridURL->isHidden());
        EXPECT_TRUE(m.imgGridPutIn->isHidden());
        // A double click there opens nothing.
        Forms::clearModalHistory();
        m.grdFile_DblClick();
        EXPECT_FALSE(Forms::modalHistory().contains("frmViewPic"));
        // Before an album is opened the previews lie in the folder itself.
        m.labDir->setText("根目录");
        EXPECT_EQ(m.listPreviewPath("a.jpg").toStdString(), (Paths::resolve(UserDataPath, "UpLoadPicture") + "/a.jpg").toStdString());
        // A name that climbs out of the preview folder gets an empty path and not one outside the
        // folder.
        EXPECT_TRUE(m.listPreviewPath("../a.jpg").isEmpty());
    });
}

// The window is opened twice, from a tile and from a list row, and closed in two ways, by the
// space key and by the button. The modal hook acts while the window is up; the code after each
// opening checks what closing left behind.
TEST_F(ManagerCommandsTest, PreviewWindowShowsTheFileAndEveryWayOfClosingDeletesThePage)
{
    const QString page = frmViewPic::PreviewPagePath();
    // The old page is made longer than the new one, so a write that did not truncate the file
    // would leave a tail and fail the byte comparison in the hook.
    writeFileBytes(page, "left over from an earlier run, longer than the new page................................"
                         "........................................................................................");
    int shown = 0;
    QString lastAddress;
    // Runs inside the modal call and plays the member's part. It tells the two openings apart by
    // its counter and reads lastAddress by reference, so that variable must be set before each
    // opening.
    onOtherModal = [&](Form& f) {
        if (f.formName() != "frmViewPic")
            return 0;
        ++shown;
        auto& v = static_cast<frmViewPic&>(f);
        auto* web = qobject_cast<HeadlessWebView*>(v.webViewPic);
        if (shown == 1) {
            // Opened from a tile, the window browses to a local page built around the picture's
            // address. Opened from the list, in the second round, it browses to the address
            // itself.
            EXPECT_EQ(readFileBytes(page), PicturePreviewPageBytes(lastAddress));
            EXPECT_TRUE(web->history().last().endsWith("VievPhoto.html"));
            // A hidden window cannot give its child the keyboard focus, so the form is shown
            // before the key is sent.
            v.show();
            // The space key closes it while the browser has the focus.
            v.webViewPic->setFocus();
            QTest::keyClick(v.webViewPic, Qt::Key_Space);
        } else if (shown == 2) {
            EXPECT_EQ(web->history().last(), lastAddress);
            v.show();
            QTest::mouseClick(v.cmdClose, Qt::LeftButton);
        }
        return 0;
    };
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kSmallAlbum);
        lastAddress = m.labURL[0]->text();
        m.imgView_Click(0);
        EXPECT_FALSE(Forms::isLoaded("frmViewPic"));
        // The page exists while the window is up and is removed when it closes, including the copy
        // that lay there before the test.
        EXPECT_FALSE(QFile::exists(page));
        m.tabFile->setTab(1);
        m.grdFile->setRow(1);
        lastAddress = m.grdFile->TextMatrix(1, 4);
        m.grdFile_DblClick();
        EXPECT_FALSE(Forms::isLoaded("frmViewPic"));
    });
    // Confirms that the hook ran for both openings; otherwise the expectations inside it would be
    // skipped without a failure.
    EXPECT_EQ(shown, 2);
}

// The layout is worked out in twips from the window's outer size. At 15 twips to a pixel, rounding
// moves a value by at most 7.5 twips, which is where the tolerance of 8 comes from.
TEST_F(ManagerCommandsTest, PreviewWindowLayoutFollowsItsSize)
{
    auto* v = Forms::get<frmViewPic>("frmViewPic");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), "图片预览");
    v->resize(700, 500);
    // Qt holds back the resize event of a window that is not shown, so the handler is called
    // directly.
    v->Form_Resize();
    // Within a pixel: the twips are shown rounded to pixels.
    const int browserWidth = v->outerWidthTwips() - 100;
    const int browserHeight = v->outerHeightTwips() - 930;
    EXPECT_NEAR(Form::widthTwips(v->webViewPic), browserWidth, 8);
    EXPECT_NEAR(Form::heightTwips(v->webViewPic), browserHeight, 8);
    // The close button is aligned to the right: its right edge stays 200 twips inside the
    // browser's, and its top 50 twips below the browser's bottom edge.
    EXPECT_NEAR(Form::leftTwips(v->cmdClose), browserWidth - Form::widthTwips(v->cmdClose) - 200, 8);
    EXPECT_NEAR(Form::topTwips(v->cmdClose), browserHeight + 50, 8);
    Forms::unload("frmViewPic");
}

// Follows one address through the ways of copying it: the information panel, a tile's button and
// the list's button, with the full-size and the thumbnail option. A copy counts as done when both
// the clipboard and the message agree.
TEST_F(ManagerCommandsTest, CopyCommandsPutTheAddressOrCodeOnTheClipboard)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kBigAlbum);
        const int png = tileOf(m, "logo.png");
        const int swf = tileOf(m, "intro.swf");
        const QString pngUrl = m.labURL[png]->text();
        const QString swfUrl = m.labURL[swf]->text();
        // The information panel over a tile's picture.
        QTest::mouseMove(m.imgView[png], QPoint(5, 5));
        // The handler is called with the tile's index so that the panel is filled for this tile
        // before it is checked.
        m.imgView_MouseMove(png);
        ASSERT_FALSE(m.picFileInfo->isHidden());
        EXPECT_EQ(m.txtShowURL->text(), pngUrl);
        EXPECT_EQ(m.labShowFileName->text(), "logo.png");
        // Beside the tile, 15 twips (one pixel) below its top, in the tile area's terms.
        const QPoint tile = m.picPicInfo[png]->mapTo(&m, QPoint(0, 0));
        EXPECT_EQ(m.picFileInfo->y(), tile.y() + 1);
        // 2040 - 278 = 1762 twips, about 117 pixels to the right of the tile's left edge at 15
        // twips a pixel.
        EXPECT_EQ(m.picFileInfo->x(), tile.x() + Twips::toPixels(2040 - 278));
        QTest::mouseClick(m.cmdCopyURL, Qt::LeftButton);
        EXPECT_EQ(Clipboard::text(), pngUrl);
        EXPECT_EQ(MsgBox::last().title, "复制成功");
        EXPECT_EQ(MsgBox::last().text, CopiedAddressMessage(pngUrl));
        QTest::mouseClick(m.cmdCopyCode, Qt::LeftButton);
        EXPECT_EQ(Clipboard::text(), "<img src=\"" + pngUrl + "\" />");
        EXPECT_EQ(MsgBox::last().text, kCopiedCodeMessage);
        // The panel now describes the Flash file, and the same copy button yields Flash code where
        // the picture gave an img tag.
        m.imgView_MouseMove(swf);
        QTest::mouseClick(m.cmdCopyCode, Qt::LeftButton);
        EXPECT_EQ(Clipboard::text(), FlashCode(swfUrl));
        // A mouse move elsewhere hides the panel.
        QTest::mouseMove(m.picPicInfo[png], QPoint(2, 2));
        // The event is sent straight to the tile's frame, so it is handled before the next line
        // runs. The check just ahead of sending it shows that the panel was still up, so this
        // event is what hides it.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        EXPECT_TRUE(m.picFileInfo->isVisible());
        QCoreApplication::sendEvent(m.picPicInfo[png], &move);
        EXPECT_TRUE(m.picFileInfo->isHidden());

        // Thumbnail option: tiles copy address + ".jpg", Flash is refused.
        m.optSLT->setChecked(true);
        // setChecked does not emit Qt's clicked signal, so the option's click handler has to be
        // called as well.
        m.optSLT_Click();
        QTest::mouseClick(m.imgURL[png], Qt::LeftButton);
        EXPECT_EQ(Clipboard::text(), pngUrl + ".jpg");
        // A marker text, so that a refused copy can be told from one that wrote something.
        Clipboard::setText("unchanged");
        QTest::mouseClick(m.imgURL[swf], Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, kFlashNoThumbnailCopy);
        EXPECT_EQ(Clipboard::text(), "unchanged");
        // The list copies its own thumbnail address.
        m.tabFile->setTab(1);
        m.grdFile->setRow(3);
        m.grdFile_Click();
        QTest::mouseClick(m.imgGridURL, Qt::LeftButton);
        // Row 3 is a PNG file, so its own last four characters give ".png", where the tile above
        // added ".jpg".
        EXPECT_EQ(Clipboard::text(), m.grdFile->TextMatrix(3, 4) + ".png");
        // A copy that does not reach the clipboard is not reported as done.
        Clipboard::failWritesForTests(true);
        MsgBox::clear();
        // Back to the full-size option, so the success message to be ruled out below is the one
        // with the plain address.
        m.optYT->setChecked(true);
        QTest::mouseClick(m.imgGridURL, Qt::LeftButton);
        // The title separates the outcomes: a successful copy is headed "复制成功", this one "提示".
        EXPECT_EQ(MsgBox::last().title, "提示");
        EXPECT_NE(MsgBox::last().text, CopiedAddressMessage(m.grdFile->TextMatrix(3, 4)));
    });
}

// A deletion shows in four places: the tiles, the list, the service's files and the local album
// table F01. The test checks all four, then reopens the album to see that the deleted files stay
// away.
TEST_F(ManagerCommandsTest, DeletingTickedTilesEndToEnd)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kBigAlbum);
        // Nothing ticked.
        QTest::mouseClick(m.cmdDelSelectFiles, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, "请先择要删除的文件。");
        const int gif = tileOf(m, "banner.gif");
        const int png = tileOf(m, "logo.png");
        m.cheSelect[gif]->setChecked(true);
        m.cheSelect[png]->setChecked(true);
        // Cancel sends nothing.
        MsgBox::queueAnswer(MsgBox::Result::Cancel);
        QTest::mouseClick(m.cmdDelSelectFiles, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, DeleteConfirmation(2));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Question);
        EXPECT_TRUE(server->requestLog().of("DelFile").isEmpty());
        // 22 files and the heading. After the two deletions below the list has 21 rows.
        EXPECT_EQ(m.grdFile->Rows(), 23);

        // The answer is queued before the click because the question appears, and is answered,
        // while the click is still being handled.
        MsgBox::queueAnswer(MsgBox::Result::Ok);
        QTest::mouseClick(m.cmdDelSelectFiles, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, "删除成功！");
        const auto calls = server->requestLog().of("DelFile");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.first().text(3), kBigAlbum);
        // Names are joined in tile order with a colon after each one, the last included. Argument
        // 3 is the album and argument 4 this list.
        EXPECT_EQ(calls.first().text(4), "banner.gif:logo.png:");
        // Tiles are emptied in place and the others do not move up, so the index found before the
        // deletion is still the right one.
        EXPECT_TRUE(m.picPicInfo[gif]->isHidden());
        EXPECT_TRUE(m.labFileName[gif]->text().isEmpty());
        EXPECT_EQ(m.grdFile->Rows(), 21);
        EXPECT_FALSE(gridNames(m).contains("banner.gif"));
        EXPECT_FALSE(m.cheSelectAll->isChecked());
        // The ticks stay on emptied tiles but they are not counted again.
        m.cheSelect[0]->setChecked(false);
        QTest::mouseClick(m.cmdDelSelectFiles, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, "请先择要删除的文件。");
    });
    EXPECT_FALSE(serviceNames(kBigAlbum).contains("banner.gif"));
    EXPECT_FALSE(serviceNames(kBigAlbum).contains("logo.png"));
    // F01 holds the album's new stamp.
    const Table f01 = ReadTable(Paths::resolve(UserDataPath, "data/F01.dat"), "DirInfo");
    const QStringList member = *localservice::FindMember(server->state(), "demo");
    const localservice::PictureStore store(server->state(), member);
    const Table albums = store.albums();
    QString local;
    for (const QStringList& r : f01)
        if (r.value(0) == kBigAlbum)
            local = r.value(6);
    // The stamp from the service's answer must be stored locally too, or the two sides would
    // disagree about an album that has just been brought up to date here.
    EXPECT_EQ(local, albums.at(store.findAlbum(albums, kBigAlbum)).value(6));
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kBigAlbum);
        EXPECT_EQ(m.grdFile->Rows(), 21);
        EXPECT_FALSE(gridNames(m).contains("logo.png"));
    });
}

// The list's preview of a file whose thumbnail announces more than the
// program opens stays empty (nothing decoded); the other files' previews show.
TEST_F(ManagerCommandsTest, AListPreviewLargerThanTheProgramOpensIsNotDecoded)
{
    const QtReaderLimit limit;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    localservice::PictureStore::NewFile fine;
    fine.name = "fine.jpg";
    fine.thumb = localservice::MakeThumbnail(picture);
    // The ordinary picture goes first as a control: it shows that the previews work in this album,
    // so an empty one is due to the picture's size.
    QList<localservice::PictureStore::NewFile> files{fine};
    for (const LargePicture& large : LargePictures()) {
        localservice::PictureStore::NewFile f;
        // Named as a JPEG, whose thumbnail the service keeps; the content decides.
        f.name = QString::fromLatin1(large.name) + QStringLiteral(".jpg");
        f.thumb = large.bytes;
        files << f;
    }
    addServiceFiles("wwwShopBanner", files);
    openManager([&](frmMyUploadFiles& m) {
        m.tabFile->setTab(1);
        openAlbum(m, "Banner");
        const QStringList names = gridNames(m);
        for (const auto& f : files) {
            SCOPED_TRACE(f.name.toStdString());
            // A name missing from the list gives index -1 and so row 0, the heading, which the
            // next check rejects.
            const int row = int(names.indexOf(f.name)) + 1;
            ASSERT_GT(row, 0);
            m.grdFile->setRow(row);
            m.grdFile_Click();
            // One comparison covers both outcomes: the preview must be empty for the oversized
            // files and present for fine.jpg.
            EXPECT_EQ(m.imgFileView->Picture().isNull(), f.name != fine.name);
        }
    });
}

// The album goes by three spellings: "wwwShopBanner" on the service, "Banner" when it is opened
// and "wwwshopbanner" in the manager's label. The deletion has to reach the right album all the
// same. The second half takes away the last file.
TEST_F(ManagerCommandsTest, DeletingInAMixedCaseSystemAlbumAndTheLastFileOfAnAlbum)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    localservice::PictureStore::NewFile one, two;
    one.name = "a.jpg";
    one.thumb = localservice::MakeThumbnail(picture);
    two = one;
    two.name = "b.jpg";
    addServiceFiles("wwwShopBanner", {one, two});
    SetDownDirFlag("0");
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "Banner");
        EXPECT_EQ(m.labDir->text(), "wwwshopbanner");
        m.cheSelect[tileOf(m, "a.jpg")]->setChecked(true);
        MsgBox::queueAnswer(MsgBox::Result::Ok);
        QTest::mouseClick(m.cmdDelSelectFiles, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, "删除成功！");
    });
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "Banner");
        // The album is reopened, so this list shows what lasted beyond the first window. With
        // b.jpg alone in it, that file is on tile 0.
        EXPECT_EQ(gridNames(m), QStringList{"b.jpg"});
        m.cheSelect[0]->setChecked(true);
        MsgBox::queueAnswer(MsgBox::Result::Ok);
        QTest::mouseClick(m.cmdDelSelectFiles, Qt::LeftButton);
        // An emptied album keeps two rows, the heading and a blank one, as it does after reopening
        // below.
        EXPECT_EQ(m.grdFile->Rows(), 2);
        EXPECT_TRUE(m.grdFile->TextMatrix(1, 1).isEmpty());
        EXPECT_EQ(m.grdFile->TextMatrix(0, 1), "[   上  传  时  间   ]");
        m.tabFile->setTab(1);
        // The blank row has no address to copy, so the list's copy button is hidden.
        EXPECT_TRUE(m.imgGridURL->isHidden());
    });
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "Banner");
        EXPECT_EQ(m.grdFile->Rows(), 2);
        EXPECT_TRUE(m.grdFile->TextMatrix(1, 6).isEmpty());
    });
}

// Three ways for a deletion to fail: the service refuses, its description cannot be fetched, or
// the answer comes too late. After each one the tile, its tick and the list must be as before, so
// the member can try again.
TEST_F(ManagerCommandsTest, FailedDeletesChangeNothing)
{
    struct Case {
        Fault fault;
        QString message;  // empty: the network-error window
    };
    // The second limit, 800, is well below the 3000 of the delayed answer, so the client gives up
    // before the service replies.
    Http::setTimeouts({5000, 800});
    const Case cases[] = {
        {{Fault::Kind::Refusal, "DelFile", 0, 0, "Error_0001", 1}, "遇到错误：无法返回服务器的操作结果，请您稍后再试。"},
        {{Fault::Kind::DescriptionNotFound, "shopimgser001", 404, 0, {}, 1}, {}},
        // Still running when the client gave up: it may yet delete the file.
        {{Fault::Kind::Delay, "DelFile", 0, 3000, {}, 1}, kChangeNotKnownMessage + QStringLiteral("\r\r原因：服务器没有及时回答。")},
    };
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kSmallAlbum);
        for (const Case& c : cases) {
            server->faults().add(c.fault);
            // The tick is set again at the start of each round, although a failed deletion is
            // expected to leave it in place.
            m.cheSelect[1]->setChecked(true);
            Forms::clearModalHistory();
            // Emptied in each round along with the modal history, so that a message or window from
            // an earlier case cannot satisfy this one.
            MsgBox::clear();
            MsgBox::queueAnswer(MsgBox::Result::Ok);
            QTest::mouseClick(m.cmdDelSelectFiles, Qt::LeftButton);
            if (c.message.isEmpty())
                EXPECT_TRUE(Forms::modalHistory().contains("frmNetError"));
            else
                EXPECT_EQ(MsgBox::last().text, c.message);
            EXPECT_EQ(m.grdFile->Rows(), 4);
            EXPECT_FALSE(m.picPicInfo[1]->isHidden());
            EXPECT_TRUE(m.cheSelect[1]->isChecked());
            // The panel shown during the network call must be put away on failure as well as on
            // success.
            EXPECT_TRUE(m.picNetToService->isHidden());
        }
    });
    EXPECT_EQ(serviceNames(kSmallAlbum).size(), 3);
}

// The memo dialog, driven through the modal hook.
class MemoTest : public ManagerCommandsTest {
protected:
    // Opens the dialog for tile t; `act` plays the member's part in it.
    void editMemo(frmMyUploadFiles& m, int t, const std::function<void(frm修改描述信息&)>& act)
    {
        // The hook is offered other modal forms too, so the cast picks out the memo dialog and the
        // rest get the plain answer 0. The dialog is shown first so that it can take focus and
        // keys.
        onOtherModal = [&](Form& f) {
            if (auto* d = dynamic_cast<frm修改描述信息*>(&f)) {
                d->show();
                act(*d);
            }
            return 0;
        };
        // Returns after the dialog has been dealt with, so the caller can check its effects
        // straight away.
        m.picEdit_Click(t);
        // The hook holds act by reference, and act may not outlive this call, so the hook must not
        // stay installed.
        onOtherModal = nullptr;
    }
};

TEST_F(MemoTest, MemoIsSentShownAndCachedAndSurvivesReopening)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kSmallAlbum);
        const QString file = m.labFileName[1]->text();
        editMemo(m, 1, [&](frm修改描述信息& d) {
            EXPECT_EQ(d.windowTitle(), "修改图片描述信息");
            // The present memo appears in a label, while the entry box starts empty: a new memo is
            // typed afresh, not edited.
            EXPECT_EQ(d.labMemo->text(), m.txtMemo[1]->text());
            EXPECT_TRUE(d.txtMemo->text().isEmpty());
            // Typed as an input method puts it in: whole characters at the caret.
            d.txtMemo->insert("  新的描述 ");
            // Counted in bytes, two for each Chinese character: 2 spaces + 4 × 2 + 1 space = 11.
            // The count covers the text as typed, blanks included.
            EXPECT_EQ(d.labWordLen->text(), "11");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        // 99 tells the opener that a memo was saved; a dialog closed without saving leaves 0.
        EXPECT_EQ(DialogResult, 99);
        EXPECT_FALSE(Forms::isLoaded("frm修改描述信息"));
        EXPECT_EQ(MsgBox::last().text, "文件信息修改成功！");
        // The blanks at both ends are cut off before the memo is sent, shown or stored.
        EXPECT_EQ(m.txtMemo[1]->text(), "新的描述");
        EXPECT_EQ(m.grdFile->Rows(), 4);
        // Tile 1 corresponds to grid row 2, as tiles count from 0 and row 0 is the heading.
        EXPECT_EQ(m.grdFile->TextMatrix(2, 2), "新的描述");
        const auto calls = server->requestLog().of("EditPicMemo");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.first().text(3), kSmallAlbum);
        EXPECT_EQ(calls.first().text(4), file);
        EXPECT_EQ(calls.first().text(5), "新的描述");
    });
    EXPECT_EQ(serviceFiles(kSmallAlbum).at(1).value(1), "新的描述");
    server->requestLog().clear();
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kSmallAlbum);
        EXPECT_EQ(m.txtMemo[1]->text(), "新的描述");
    });
    // Reopening asked the service for no file list, so the memo seen just above came from the
    // local copy. That copy must have been updated together with the screen.
    EXPECT_TRUE(server->requestLog().of("GetDirFileInfo").isEmpty());
}

TEST_F(MemoTest, AMemoInASystemAlbumReachesTheServiceUnderTheAlbumsName)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "网店装修素材");
        editMemo(m, 0, [&](frm修改描述信息& d) {
            d.txtMemo->setText("招牌");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(m.grdFile->TextMatrix(1, 2), "招牌");
    });
    // The album is opened under its display name but the call must carry its service name, or the
    // service would not find it.
    EXPECT_EQ(server->requestLog().of("EditPicMemo").first().text(3), "wwwshop");
    EXPECT_EQ(serviceFiles("wwwshop").at(0).value(1), "招牌");
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "网店装修素材");
        EXPECT_EQ(m.txtMemo[0]->text(), "招牌");
    });
}

// A memo pasted past its 30 bytes keeps what fits and says so once, instead
// of a refusal for each character taken back; a paste that fits says nothing.
TEST_F(MemoTest, AMemoPastedTooLongIsHeldToItsBytesAndToldOnce)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kSmallAlbum);
        editMemo(m, 0, [&](frm修改描述信息& d) {
            // The paste key goes to the entry box, which needs the focus to act on it.
            d.txtMemo->setFocus();
            d.txtMemo->clear();
            MsgBox::clear();
            // Ctrl+V in a Qt line edit reads the application's clipboard, so the text is put there
            // directly.
            QGuiApplication::clipboard()->setText("新品");
            QTest::keyClick(d.txtMemo, Qt::Key_V, Qt::ControlModifier);
            EXPECT_TRUE(MsgBox::shown().isEmpty());
            QGuiApplication::clipboard()->setText(QString(20, QChar(0x4E2D)));
            QTest::keyClick(d.txtMemo, Qt::Key_V, Qt::ControlModifier);
            // The two characters already present take 4 of the 30 bytes. The remaining 26 hold 13
            // of the 20 pasted characters, bringing the count to exactly 30.
            EXPECT_EQ(d.txtMemo->text(), "新品" + QString(13, QChar(0x4E2D)));
            EXPECT_EQ(d.labWordLen->text(), "30");
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text,
                      "粘贴的文字太长：此处最多只能有30字节，只粘贴了前13个字，其余的没有粘贴。");
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(DialogResult, 99);
        EXPECT_EQ(m.txtMemo[0]->text(), "新品" + QString(13, QChar(0x4E2D)));
    });
    EXPECT_EQ(serviceFiles(kSmallAlbum).at(0).value(1), "新品" + QString(13, QChar(0x4E2D)));
}

// Text over the limit is cut back from its end, one character and one message at a time, unlike a
// paste, which gives one message in all. The test then has the service refuse a memo and closes
// the dialog unsaved, which must change nothing anywhere.
TEST_F(MemoTest, TheByteLimitRefusalsAndClosingWithoutConfirming)
{
    QString before;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kSmallAlbum);
        before = m.txtMemo[0]->text();
        editMemo(m, 0, [&](frm修改描述信息& d) {
            const QString fifteen = QString("商品图片描述信息很长很长的文字").left(15);
            // The byte counts below depend on exactly 15 characters of two bytes each, 30 in all.
            ASSERT_EQ(fifteen.size(), 15);
            d.txtMemo->setText(fifteen);
            EXPECT_EQ(d.labWordLen->text(), "30");
            MsgBox::clear();
            d.txtMemo->setFocus();
            d.txtMemo->end(false);
            d.txtMemo->insert("多");
            // Typed at the end, the new character is itself the last one, so it is the one removed
            // and the text is unchanged.
            EXPECT_EQ(d.txtMemo->text(), fifteen);
            EXPECT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, "抱歉！输入错误：描述信息过长，请限制在30字节（15个汉字以内）。");
            // Typed in the middle: kept there, and the text's last character goes.
            d.txtMemo->setCursorPosition(5);
            d.txtMemo->insert("新");
            // 5 characters, the new one and the 10 after it make 16; dropping the last brings the
            // text back to 15.
            EXPECT_EQ(d.txtMemo->text(), fifteen.left(5) + "新" + fifteen.mid(5).chopped(1));
            d.txtMemo->setText(fifteen);
            // Three characters too many: three removed, three messages.
            MsgBox::clear();
            d.txtMemo->setText(fifteen + "abc");
            EXPECT_EQ(d.txtMemo->text(), fifteen);
            EXPECT_EQ(MsgBox::shown().size(), 3);
            // Thirty letters are taken, a thirty-first is not.
            d.txtMemo->setText(QString(30, 'x'));
            QTest::keyClicks(d.txtMemo, "y");
            EXPECT_EQ(d.txtMemo->text(), QString(30, 'x'));
            // A refusal keeps the dialog open with the typed memo.
            server->faults().add({Fault::Kind::Refusal, "EditPicMemo", 0, 0, "Error_0003", 1});
            MsgBox::clear();
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            EXPECT_EQ(MsgBox::last().text, "意外错误，请您稍后再试。");
            EXPECT_TRUE(Forms::isLoaded("frm修改描述信息"));
            EXPECT_EQ(d.txtMemo->text(), QString(30, 'x'));
            // A refusal must not set the 99 of a saved memo, since the dialog can still be closed
            // without saving.
            EXPECT_EQ(DialogResult, 0);
            QTest::mouseClick(d.cmdCloseUpload, Qt::LeftButton);
        });
        EXPECT_EQ(DialogResult, 0);
        EXPECT_FALSE(Forms::isLoaded("frm修改描述信息"));
        EXPECT_EQ(m.txtMemo[0]->text(), before);
        EXPECT_EQ(m.grdFile->TextMatrix(1, 2), before);
    });
    EXPECT_EQ(serviceFiles(kSmallAlbum).at(0).value(1), before);
}

// A memo holding a marker of the service's record files, or of their wire
// form, would split the file's row: the member is told which texts a memo
// cannot hold before anything is sent, and the dialog keeps the memo to mend.
TEST_F(MemoTest, AMemoHoldingARecordMarkerIsRefusedBeforeItIsSent)
{
    const QString list = QStringLiteral("描述信息中不能含有以下文字：</F>、<//R>、<///T>、{/F}、{//R}、{///T}，请您修改后再试。");
    const struct {
        const char* memo;
        const char* mark;
    } cases[] = {{"红色</F>款", "</F>"}, {"<//R>", "<//R>"}, {"a<///T>b", "<///T>"},
                 {"新款{/F}", "{/F}"},   {"{//R}x", "{//R}"}, {"{///T}", "{///T}"}};
    QString before;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kSmallAlbum);
        before = m.txtMemo[0]->text();
        editMemo(m, 0, [&](frm修改描述信息& d) {
            for (const auto& c : cases) {
                SCOPED_TRACE(c.memo);
                d.txtMemo->setText(QString::fromUtf8(c.memo));
                // Cleared after the text is set, so the single message counted below is the one
                // from the OK button.
                MsgBox::clear();
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
                ASSERT_EQ(MsgBox::shown().size(), 1);
                EXPECT_EQ(MsgBox::last().text, QStringLiteral("抱歉！描述信息中不能含有标记文字“") +
                                                   QString::fromUtf8(c.mark) + QStringLiteral("”。\r") + list);
                EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
                EXPECT_TRUE(Forms::isLoaded("frm修改描述信息"));
                EXPECT_EQ(d.txtMemo->text(), QString::fromUtf8(c.memo));
                EXPECT_EQ(DialogResult, 0);
            }
            // None of the six refused memos led to a call, so the check comes before the request
            // and not from the service's answer.
            EXPECT_TRUE(server->requestLog().of("EditPicMemo").isEmpty());
            // Angle brackets and braces by themselves are a memo like any other.
            d.txtMemo->setText(QStringLiteral("<新款>{F}"));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(DialogResult, 99);
        EXPECT_EQ(m.txtMemo[0]->text(), QStringLiteral("<新款>{F}"));
    });
    // One call in all, for the memo that was accepted after the refusals.
    EXPECT_EQ(server->requestLog().of("EditPicMemo").size(), 1);
    EXPECT_EQ(serviceFiles(kSmallAlbum).at(0).value(1), QStringLiteral("<新款>{F}"));
}

}  // namespace

namespace {

// The stand-in's side of the two calls: refusals remove and change nothing.
TEST_F(ManagerCommandsTest, StandInRefusesUnknownAlbumsAndNamesWithoutChangingAnything)
{
    // The two commands live on different hosts: DelFile on the picture host, EditPicMemo on the
    // service host.
    const QString pictures = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    const QString service = ServiceWsdlUrl(ServiceHost(HostRole::Service), "webser002");
    // Both methods take the three login values, the album and a name or list of names; EditPicMemo
    // takes the memo as well. A refusal is still a successful call with an error code as its
    // answer, so the call itself is expected to succeed here.
    auto call = [&](const QString& wsdl, const QString& method, const QString& album, const QString& a,
                    const QString& b = {}) {
        QList<QVariant> args{CurrentUser, LoginField(5), LoginField(6), album, a};
        if (method == "EditPicMemo")
            args << b;
        const CallOutcome o = CallService(wsdl, method, args);
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        return o.answer;
    };
    const Table before = serviceFiles(kSmallAlbum);
    EXPECT_EQ(call(pictures, "DelFile", "没有的相册", "photo01.jpg:"), "Error_0002");
    // photo01.jpg exists, but a single unknown name refuses the whole list. The comparison with
    // the earlier table shows that photo01.jpg was not deleted first.
    EXPECT_EQ(call(pictures, "DelFile", kSmallAlbum, "photo01.jpg:nothere.jpg:"), "Error_0003");
    EXPECT_EQ(call(service, "EditPicMemo", "没有的相册", "photo01.jpg", "x"), "Error_0002");
    EXPECT_EQ(call(service, "EditPicMemo", kSmallAlbum, "nothere.jpg", "x"), "Error_0003");
    EXPECT_EQ(serviceFiles(kSmallAlbum), before);
    // A memo keeps the album's stamp; a delete gives a new one.
    const QStringList member = *localservice::FindMember(server->state(), "demo");
    const localservice::PictureStore store(server->state(), member);
    // Reads the album table anew on every call, so it gives the stamp as it stands at that moment.
    auto stamp = [&] { const Table a = store.albums(); return a.at(store.findAlbum(a, kSmallAlbum)).value(6); };
    const QString first = stamp();
    // The file is stored as photo01.jpg, so this also shows that the service ignores letter case
    // when it looks up a name.
    EXPECT_EQ(call(service, "EditPicMemo", kSmallAlbum, "PHOTO01.jpg", "备注"), "OK_0001");
    EXPECT_EQ(stamp(), first);
    const QString answer = call(pictures, "DelFile", kSmallAlbum, "photo01.jpg:");
    // A successful deletion answers with the new stamp after "OK_0001_". The answer is stored
    // first so that stamp() reads the state after the deletion.
    EXPECT_EQ(answer, "OK_0001_" + stamp());
    EXPECT_NE(stamp(), first);
    EXPECT_EQ(serviceNames(kSmallAlbum), (QStringList{"photo03.jpg", "photo02.jpg"}));

    // The list preview of a file: its address followed by its own last four
    // characters, as long as the list announces.
    const Table files = serviceFiles(kBigAlbum);
    for (const QStringList& f : files) {
        if (f.value(9) != "banner.gif")
            continue;
        // Field 0 holds the path on the server, so the picture host is put in front to make a full
        // address.
        const QString address = "http://" + ServiceHost(HostRole::Picture) + f.value(0);
        const Http::Response r = Http::get(ListThumbnailAddress(address));
        ASSERT_TRUE(r.succeeded());
        EXPECT_EQ(QString::number(r.body.size()), f.value(4));
        // Bytes that do not decode give a null image of width 0, so this shows that the answer is
        // a real picture as well as one of the right length.
        EXPECT_TRUE(QImage::fromData(r.body).width() > 0);
    }
}

}  // namespace
