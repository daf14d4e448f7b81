// The picture-space manager on the offscreen platform against the stand-in,
// opened from the main window's picture entry after a demo login: the album
// tree, the thumbnail pages with their cache and download queue, the modes,
// paging, selection and tips, and the faults of the service.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "LargeHeaders.h"
#include "ManagerFixture.h"
#include "localservice/Faults.h"
#include "picspace/ThumbnailPages.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"
#include "store/ServiceCall.h"
#include "store/TextGrid.h"

using localservice::Fault;

namespace {

// At fifteen tiles a page this album takes two pages, of fifteen and seven, which the paging tests
// count on.
const QString kManagerBigAlbum = QStringLiteral("店铺实拍");  // 22 files: a GIF, a PNG, a Flash file, 19 JPEGs

// Counts the times a widget is shown.
struct ShowCounter : QObject {
    int shows = 0;
    // Returning false lets the event go on to the widget, so counting does not change how it is
    // shown.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// Logs the demo member in and marks the four tips as read before each test, so that a test begins
// with the manager ready to be opened.
class ManagerWindowTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        // Login comes before the settings are written, because they belong to the logged-in
        // member.
        login();
        // Tips are tested on their own; elsewhere they stay out of the way.
        for (int n : {43, 44, 45, 46})
            SetUserSetting(n, "1");
    }
    // The tile showing the file, or -1. A hidden tile does not count even if its label has the
    // name.
    static int tileOf(frmMyUploadFiles& m, const QString& fileName)
    {
        for (int t = 0; t < 15; ++t)
            if (m.labFileName[t]->text() == fileName && !m.picPicInfo[t]->isHidden())
                return t;
        return -1;
    }
};

TEST_F(ManagerWindowTest, TreeShowsEveryGroupInRedAndMakesTheThumbnailFolders)
{
    openManager([&](frmMyUploadFiles& m) {
        EXPECT_EQ(m.windowTitle(), "图像管理");
        // The main window's picNetToService must be out of sight while the manager is shown.
        EXPECT_TRUE(Forms::find("frmMain", "picNetToService")->isHidden());
        const QStringList roots = m.tvwDir->ChildKeys({});
        // The order matters as well: the roots are compared as a list. wwwSiteBoot appears here
        // because the member has a site album.
        EXPECT_EQ(roots, (QStringList{"wwwGoodsBoot", "dadIvIrBoot", "wwwShopBoot", "wwwMyBoot", "wwwSiteBoot"}));
        for (const QString& r : roots) {
            EXPECT_EQ(m.tvwDir->ForeColor(r), QColor(255, 0, 0)) << r.toStdString();
            EXPECT_EQ(m.tvwDir->Image(r), "Rool");
            EXPECT_TRUE(m.tvwDir->Expanded(r));
        }
        EXPECT_EQ(m.tvwDir->Text("wwwshop"), "网店装修素材");
        // A system album's key is its group's prefix followed by its name. The tree shows the part
        // after the prefix, and the parent's key may be written in another letter case.
        EXPECT_EQ(m.tvwDir->ParentKey("dadivir网店官网六图滚动"), "dadIvIrBoot");
        EXPECT_EQ(m.tvwDir->Text("dadivir网店官网六图滚动"), "网店官网六图滚动");
        EXPECT_EQ(m.tvwDir->ParentKey("wwwsite首页"), "wwwSiteBoot");
        QStringList member;
        for (const QString& k : m.tvwDir->ChildKeys("wwwMyBoot"))
            member << m.tvwDir->Text(k);
        // The member's own albums have no prefix, so key and text are the same.
        EXPECT_EQ(member, (QStringList{"我的相册", kManagerBigAlbum, "新品预览"}));
        EXPECT_EQ(m.tvwDir->Image("wwwshop"), "Type");
        // Until an album is opened the label names the root and no node is selected.
        EXPECT_EQ(m.labDir->text(), "根目录");
        EXPECT_TRUE(m.tvwDir->SelectedItem().isEmpty());
        for (const char* key : {"Rool", "Type", "Edit", "Local", "Web", "flash"})
            EXPECT_TRUE(m.ImageList1->contains(key)) << key;
        EXPECT_EQ(m.imgFlash->ImageSize(), QSize(100, 100));
    });
    // No album was opened above, so loading the tree alone must have made these folders. They are
    // named by the album's key, not by the text in the tree.
    for (const QString& album : QStringList{"wwwshop", "wwwgoods", "dadivir", "我的相册", kManagerBigAlbum, "新品预览",
                                            "dadivir网店官网六图滚动", "wwwsite首页"})
        EXPECT_TRUE(QFileInfo(albumFolder(album)).isDir()) << album.toStdString();
    // openManager closed the window by its close command, which unloads it as well as hiding it.
    EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
}

TEST_F(ManagerWindowTest, AMemberWithoutAlbumsSeesPlaceholdersInEveryGroup)
{
    // The album list is refused and no cached list exists.
    server->faults().add({Fault::Kind::Refusal, "GetDirInfo", 0, 0, "Error_0001"});
    openManager([&](frmMyUploadFiles& m) {
        EXPECT_EQ(MsgBox::last().text, "读取相册信息失败！无法获得最新的相册信息，请您稍后再试。");
        // The site group is missing here: it has no placeholder and appears when there are albums
        // for it. The other four groups are shown even when empty.
        EXPECT_EQ(m.tvwDir->ChildKeys({}), (QStringList{"wwwGoodsBoot", "dadIvIrBoot", "wwwShopBoot", "wwwMyBoot"}));
        for (const auto& [root, placeholder] :
             {std::pair{"wwwGoodsBoot", "Goods"}, {"dadIvIrBoot", "DoDu"}, {"wwwShopBoot", "Shop"}, {"wwwMyBoot", "My"}}) {
            EXPECT_EQ(m.tvwDir->ChildKeys(root), QStringList{placeholder});
            EXPECT_EQ(m.tvwDir->Text(placeholder), "(无)");
            EXPECT_EQ(m.tvwDir->Image(placeholder), "Type");
        }
        // A placeholder opens nothing.
        m.tvwDir_NodeClick("My", "(无)");
        // The label still names the root, so the click on the placeholder did not count as opening
        // an album.
        EXPECT_EQ(m.labDir->text(), "根目录");
    });
}

TEST_F(ManagerWindowTest, RefusedAlbumListFallsBackToTheCachedOne)
{
    // This opening succeeds and leaves the cached album list that the second one must fall back
    // on.
    openManager([](frmMyUploadFiles&) {});
    SetDownDirFlag("0");  // the next opening asks the service again
    server->faults().add({Fault::Kind::Refusal, "GetDirInfo", 0, 0, "Error_0001"});
    openManager([&](frmMyUploadFiles& m) {
        EXPECT_EQ(MsgBox::last().text, "读取相册信息失败！无法获得最新的相册信息，请您稍后再试。");
        EXPECT_EQ(m.tvwDir->Text("wwwshop"), "网店装修素材");
        // The service refused the list, so these three member albums can come from the cache
        // alone.
        EXPECT_EQ(m.tvwDir->ChildKeys("wwwMyBoot").size(), 3);
    });
}

// Two ways for the album list call to fail, told apart by how the member hears of it: the missing
// service description brings up the network error window, the late answer a message box.
TEST_F(ManagerWindowTest, FailingAlbumListCallsAreReportedAndTheWindowStillOpens)
{
    struct Case {
        Fault fault;
        // Whether frmNetError is expected; if not, the message box is checked.
        bool networkWindow;
    };
    const Case cases[] = {
        {{Fault::Kind::DescriptionNotFound, "shopimgser001", 404, 0, {}, 1}, true},
        {{Fault::Kind::Delay, "GetDirInfo", 0, 3000, {}, 1}, false},
    };
    // The second limit, 800 ms, is shorter than the 3000 ms delay in the second case, so that call
    // times out. TearDown puts the default limits back.
    Http::setTimeouts({5000, 800});
    for (const Case& c : cases) {
        SetDownDirFlag("0");
        server->faults().add(c.fault);
        MsgBox::clear();
        // Without this the second case would still find the window that the first one brought up.
        Forms::clearModalHistory();
        // Neither case has a cached list to use, so the tree has the four groups of a member
        // without albums.
        openManager([&](frmMyUploadFiles& m) { EXPECT_EQ(m.tvwDir->ChildKeys({}).size(), 4); });
        EXPECT_EQ(Forms::modalHistory().contains("frmNetError"), c.networkWindow);
        if (!c.networkWindow) {
            // The cause named after the general message.
            EXPECT_EQ(MsgBox::last().text, kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务器没有及时回答。"));
        }
    }
}

// Opens the manager once for each value of PickPictureArgs' first item: "0" manages, "1" and "2"
// pick a picture for the opener, and "2" starts on thumbnails.
TEST_F(ManagerWindowTest, ManageModeHidesInsertCommandsAndEveryLoadResetsTheMode)
{
    struct Case {
        QString item0;
        bool insertShown;
        // In twips, as is the place of imgRenew below: the remaining commands stand elsewhere when
        // the insert command is hidden.
        int urlLeft;
        bool thumbnailOption;
    };
    const Case cases[] = {{"0", false, 465, false}, {"1", true, 540, false}, {"2", true, 540, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item0.toStdString());
        PickPictureArgs = QStringList{c.item0, ""};
        MsgBox::clear();
        openManager([&](frmMyUploadFiles& m) {
            // The mode is taken over while the window loads and the argument is set back to "0" at
            // once, so it does not carry over to the next opening.
            EXPECT_EQ(PickPictureArgs.at(0), "0");
            for (int t = 0; t < 15; ++t) {
                EXPECT_EQ(!m.imgPutIn[t]->isHidden(), c.insertShown);
                EXPECT_EQ(Form::leftTwips(m.imgURL[t]), c.urlLeft);
                EXPECT_EQ(Form::leftTwips(m.imgRenew[t]), c.insertShown ? 1380 : 1230);
            }
            EXPECT_EQ(m.optSLT->isChecked(), c.thumbnailOption);
            EXPECT_EQ(m.optYT->isChecked(), !c.thumbnailOption);
            // The background tells the member which kind of picture is in use: reddish for
            // thumbnails, greenish for the originals.
            const QColor info = m.picFileInfo->palette().color(QPalette::Window);
            EXPECT_EQ(info, c.thumbnailOption ? QColor(255, 192, 192) : QColor(192, 255, 192));
            if (c.thumbnailOption) {
                // The messages were cleared just before the opening, so this one was shown by the
                // load itself.
                ASSERT_EQ(MsgBox::shown().size(), 1);
                EXPECT_EQ(MsgBox::last().text,
                          "提示：操作对象为“缩略图”是指在插入或复制网址及代码的图像的大小为缩略图的大小。");
                EXPECT_EQ(MsgBox::last().title, "提示");
            } else {
                EXPECT_TRUE(MsgBox::shown().isEmpty());
            }
            // The list's insert command follows the tiles' for a row with a file.
            m.tabFile->setTab(1);
            openAlbum(m, "新品预览");
            EXPECT_EQ(!m.imgGridPutIn->isHidden(), c.insertShown);
            // Copying the address is offered in all three modes; the insert command alone depends
            // on the mode.
            EXPECT_FALSE(m.imgGridURL->isHidden());
        });
    }
    // An opener that writes nothing after a pick-mode opening gets manage mode.
    openManager([](frmMyUploadFiles& m) { EXPECT_TRUE(m.imgPutIn[0]->isHidden()); });
}

TEST_F(ManagerWindowTest, ThirdTabCannotBeReachedAndTheAdvertNamesTheWeekAndMember)
{
    openManager([&](frmMyUploadFiles& m) {
        EXPECT_EQ(m.tabFile->Tabs(), 3);
        EXPECT_EQ(m.tabFile->TabCaption(0), "缩略图");
        EXPECT_EQ(m.tabFile->TabCaption(1), "列 表");
        m.tabFile->setTab(2);
        EXPECT_EQ(m.tabFile->Tab(), 0);
        // Two steps to the right from tab 0 would end on tab 2 if the keyboard could reach it.
        QTest::keyClick(m.tabFile->tabBar(), Qt::Key_Right);
        QTest::keyClick(m.tabFile->tabBar(), Qt::Key_Right);
        EXPECT_NE(m.tabFile->Tab(), 2);
        // The cast works because the fixture chose the headless backend before any form was made;
        // its history records the addresses it was sent to.
        auto* ad = qobject_cast<HeadlessWebView*>(m.webAD);
        ASSERT_NE(ad, nullptr);
        ASSERT_FALSE(ad->history().isEmpty());
        EXPECT_EQ(ad->history().last(), ManagerAdvertUrl(QDate::currentDate()));
        EXPECT_TRUE(ad->history().last().contains("/picmanage.html?k1=" + LoginField(11) + "&k2=" + LoginField(6)));
    });
}

TEST_F(ManagerWindowTest, AlbumOfTwentyFilesShowsPageOneOfTwoAndDownloadsOnlyWhatIsMissing)
{
    ShowCounter loads;
    openManager([&](frmMyUploadFiles& m) {
        // The filter goes on before the album is opened, so the showing caused by the first page
        // is counted. The counter is declared outside the callback and outlives the window.
        m.picLoadInfo->installEventFilter(&loads);
        openAlbum(m, kManagerBigAlbum);
        EXPECT_EQ(m.labDir->text(), kManagerBigAlbum);
        EXPECT_EQ(m.labPicDir->text(), kManagerBigAlbum);
        EXPECT_EQ(m.labPS->text(), "1");
        EXPECT_EQ(m.labAllPS->text(), "2");
        // 22 files and the heading row.
        EXPECT_EQ(m.grdFile->Rows(), 23);
        EXPECT_EQ(visibleTiles(m).size(), 15);
        EXPECT_FALSE(m.labPageDown->isHidden());
        EXPECT_TRUE(m.labPageUp->isHidden());
        // Fourteen thumbnails fetched; the Flash file has none.
        EXPECT_EQ(thumbnailsFetched().size(), 14);
        // The loading panel comes up once for the whole page, not once for each thumbnail.
        EXPECT_EQ(loads.shows, 1);
        EXPECT_TRUE(m.picLoadInfo->isHidden());
        // The queue moved the bar from a tenth to nine tenths of its length.
        EXPECT_EQ(m.proDL->objectName(), "proDL");
        EXPECT_EQ(m.proDL->value(), m.proDL->maximum() * 9 / 10);
        // The page's labels line up left to right.
        EXPECT_EQ(m.labPS->x(), m.labP1->x() + m.labP1->width());
        EXPECT_EQ(m.labP3->x(), m.labAllPS->x() + m.labAllPS->width());
    });
    // The second opening is judged by its own requests, so those of the first are dropped.
    server->requestLog().clear();
    openManager([&](frmMyUploadFiles& m) {
        // The window is a new one, so the filter has to be installed again and the count
        // restarted.
        loads.shows = 0;
        m.picLoadInfo->installEventFilter(&loads);
        openAlbum(m, kManagerBigAlbum);
        EXPECT_EQ(visibleTiles(m).size(), 15);
        for (int t = 0; t < 15; ++t)
            EXPECT_FALSE(m.imgView[t]->Picture().isNull()) << t;
    });
    EXPECT_TRUE(thumbnailsFetched().isEmpty()) << thumbnailsFetched().join(",").toStdString();
    EXPECT_EQ(loads.shows, 0);
    // The file list came from its cache too: an unchanged album needs no request at all for its
    // page.
    EXPECT_EQ(server->requestLog().of("GetDirFileInfo").size(), 0);
}

// Spoils three of the cached thumbnails, two by removal and one by a wrong length, and checks that
// exactly these are queued, fetched in tile order and put right on the disk.
TEST_F(ManagerWindowTest, MissingAndStaleThumbnailsAreQueuedInPageOrder)
{
    QStringList names;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kManagerBigAlbum);
        for (int t = 0; t < 15; ++t)
            names << m.labFileName[t]->text();
    });
    const QString folder = albumFolder(kManagerBigAlbum);
    // The cache file is the lower-cased name with its four-character extension replaced:
    // photo03.jpg is kept as photo03.dat.
    auto cacheOf = [&](int t) { return folder + "/" + names[t].left(names[t].size() - 4).toLower() + ".dat"; };
    for (int t : {2, 11})
        ASSERT_TRUE(QFile::remove(cacheOf(t))) << t;
    // A stale copy: its length differs from the one the list announces.
    QFile stale(cacheOf(7));
    // One byte more is enough, since a copy is judged by its length against the file list.
    ASSERT_TRUE(stale.open(QIODevice::Append));
    stale.write("x");
    stale.close();
    server->requestLog().clear();
    QString announced7;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kManagerBigAlbum);
        // Tile 7 on page 1 is grid row 8, because row 0 is the heading; column 11 holds the
        // thumbnail's length. It is kept for the check after the window has closed.
        announced7 = m.grdFile->TextMatrix(8, 11);
        const TextGrid& q = DownloadQueue();
        // A heading row and the three thumbnails.
        ASSERT_EQ(q.rows(), 4);
        for (int i = 0; i < 3; ++i) {
            const int t = QList<int>{2, 7, 11}[i];
            // Columns 5 and 6 tie a queue row to its tile and its grid row: tile 2 goes with row
            // 3. Column 1 is the file to write.
            EXPECT_EQ(q.textMatrix(i + 1, 5), QString::number(t));
            EXPECT_EQ(q.textMatrix(i + 1, 6), QString::number(t + 1));
            EXPECT_EQ(q.textMatrix(i + 1, 1), cacheOf(t));
            // Each held to the length the list announces for it.
            EXPECT_EQ(q.textMatrix(i + 1, 2), m.grdFile->TextMatrix(t + 1, 11));
            // Column 4 is "1" once the thumbnail has arrived; the failing downloads further down
            // leave "0".
            EXPECT_EQ(q.textMatrix(i + 1, 4), "1");
            EXPECT_FALSE(m.picPicInfo[t]->isHidden());
            EXPECT_FALSE(m.imgView[t]->Picture().isNull());
            EXPECT_EQ(m.txtMemo[t]->text(), m.grdFile->TextMatrix(t + 1, 2));
            EXPECT_EQ(m.labSize[t]->text(), m.grdFile->TextMatrix(t + 1, 3));
            EXPECT_EQ(m.labW[t]->text(), m.grdFile->TextMatrix(t + 1, 9));
            EXPECT_EQ(m.labH[t]->text(), m.grdFile->TextMatrix(t + 1, 10));
        }
    });
    // A thumbnail's address is the file's own address with .jpg added, so photo03.jpg is requested
    // as photo03.jpg.jpg.
    EXPECT_EQ(thumbnailsFetched(), (QStringList{names[2] + ".jpg", names[7] + ".jpg", names[11] + ".jpg"}));
    // The stale copy was replaced by a thumbnail of the announced length.
    EXPECT_EQ(QString::number(QFileInfo(cacheOf(7)).size()), announced7);
}

TEST_F(ManagerWindowTest, FlashTileShowsTheFlashPictureAndTouchesNoCacheFile)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kManagerBigAlbum);
        const int t = tileOf(m, "intro.swf");
        ASSERT_GE(t, 0);
        // There is no thumbnail to fetch for a Flash file; the tile takes the window's own picture
        // for it instead.
        EXPECT_EQ(m.imgView[t]->Picture(), m.imgFlash->ListImages("flash").toImage());
        EXPECT_EQ(m.txtMemo[t]->text(), "店铺介绍动画");
        // Centred in its frame.
        EXPECT_EQ(m.imgView[t]->x(), (m.picView[t]->width() - m.imgView[t]->width()) / 2);
    });
    EXPECT_FALSE(QFile::exists(albumFolder(kManagerBigAlbum) + "/intro.dat"));
    EXPECT_FALSE(thumbnailsFetched().contains("intro.swf.jpg"));
}

// The data root is pinned before the login here.
class ManagerCacheRootTest : public ManagerTest {};

// Based on ManagerTest and not on ManagerWindowTest, whose set-up has already logged in: the
// member's paths are worked out from the root, so the root has to be set first.
TEST_F(ManagerCacheRootTest, CacheFileOfACapitalNameIsLowerCasedBelowARootWithCapitals)
{
    // The capitals and the space must survive: lowering the whole path instead of the file's name
    // would lead to another folder where letter case counts.
    const QString home = root() + "/Velmora Home";
    Paths::setDataRoot(home);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    localservice::PictureStore::NewFile file;
    file.name = "a.JPG";
    file.thumb = localservice::MakeThumbnail(picture);
    loginWithServiceFiles("wwwshop", {file});
    openManager([&](frmMyUploadFiles& m) {
        ManagerTest::openAlbum(m, "网店装修素材");
        EXPECT_EQ(m.labDir->text(), "wwwshop");
    });
    const QString cache = home + "/UserData/demo/UpLoadPicture/wwwshop/a.dat";
    EXPECT_TRUE(QFileInfo(cache).isFile()) << cache.toStdString();
    // The same length as the thumbnail given to the service, so the file was written whole.
    EXPECT_EQ(QFileInfo(cache).size(), file.thumb.size());
}

TEST_F(ManagerWindowTest, PagingCommandsAndTheGoToPageEntry)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kManagerBigAlbum);
        QTest::mouseClick(m.labPageDown, Qt::LeftButton);
        EXPECT_EQ(m.labPS->text(), "2");
        EXPECT_EQ(visibleTiles(m).size(), 7);
        // The second page starts after fifteen files, so its tile 0 is grid row 16; column 12
        // holds the name shown on the tile.
        EXPECT_EQ(m.labFileName[0]->text(), m.grdFile->TextMatrix(16, 12));
        EXPECT_TRUE(m.labPageDown->isHidden());
        EXPECT_TRUE(m.labGoEnd->isHidden());
        EXPECT_FALSE(m.labGoTop->isHidden());
        // A page begins with the tile area scrolled to the top.
        EXPECT_EQ(m.srcFile->value(), 0);
        QTest::mouseClick(m.labPageUp, Qt::LeftButton);
        EXPECT_EQ(m.labPS->text(), "1");
        QTest::mouseClick(m.labGoEnd, Qt::LeftButton);
        EXPECT_EQ(m.labPS->text(), "2");
        QTest::mouseClick(m.labGoTop, Qt::LeftButton);
        EXPECT_EQ(m.labPS->text(), "1");
        EXPECT_EQ(m.cobPage->count(), 2);
        EXPECT_EQ(m.cobPage->currentText(), "1");
        // Entries outside the pages, or of letters, do nothing.
        for (const char* entry : {"3", "0", "abc", "", "2"}) {
            // The entries run in this order so that page 1 stays in place until the final "2",
            // which shows that the command does work for a valid page.
            m.cobPage->setEditText(entry);
            QTest::mouseClick(m.cmdGotoPage, Qt::LeftButton);
            EXPECT_EQ(m.labPS->text(), QString(entry) == "2" ? "2" : "1") << entry;
        }
        // Scrolling moves the tile area.
        m.srcFile->setValue(600);
        // The bar counts in twips, and the tile area moves up by its value.
        EXPECT_EQ(Form::topTwips(m.picFile), -600);
        // So does the wheel over the tiles, as over their bar.
        m.srcFile->setValue(0);
        // One notch of the wheel, 120 units, moves the bar by this much.
        const int step = m.srcFile->singleStep() * QApplication::wheelScrollLines();
        const int end = m.srcFile->maximum();
        // There must be more than one notch to scroll, or the first turn would stop at the end and
        // not at step.
        ASSERT_GT(end, step);
        TurnWheel(m.txtMemo[0], -120);
        EXPECT_EQ(m.srcFile->value(), step);
        EXPECT_EQ(Form::topTwips(m.picFile), -step);
        TurnWheel(m.imgView[1], -120);
        // The second notch would go past the end, so the bar stops at its maximum.
        EXPECT_EQ(m.srcFile->value(), end);
        TurnWheel(m.picFileFrame, 120);
        EXPECT_EQ(m.srcFile->value(), end - step);
        // The delete button lies outside the tile area, so a turn over it leaves the bar alone.
        TurnWheel(m.cmdDelSelectFiles, 120);
        EXPECT_EQ(m.srcFile->value(), end - step);
    });
}

TEST_F(ManagerWindowTest, SelectionAndSelectAllFollowTheVisibleTiles)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "新品预览");  // three files
        ASSERT_EQ(visibleTiles(m).size(), 3);
        // The click is aimed near the left edge, where the box itself is drawn, and not at the
        // middle of the control.
        for (int t = 0; t < 3; ++t)
            QTest::mouseClick(m.cheSelect[t], Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_FALSE(m.cheSelectAll->isChecked());  // hidden tiles are unticked
        // Leaves a mixed state, one tile off and two on, from which the next click must still tick
        // all three.
        m.cheSelect[0]->setChecked(false);
        QTest::mouseClick(m.cheSelectAll, Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(m.cheSelectAll->isChecked());
        // Hidden tiles stay unticked, so a file that is not on the page cannot be part of the
        // selection.
        for (int t = 0; t < 15; ++t)
            EXPECT_EQ(m.cheSelect[t]->isChecked(), t < 3) << t;

        openAlbum(m, kManagerBigAlbum);
        // The box was ticked in the previous album. This click can only tick it again if opening
        // the album has cleared it.
        QTest::mouseClick(m.cheSelectAll, Qt::LeftButton, {}, QPoint(4, 4));
        for (int t = 0; t < 15; ++t)
            EXPECT_TRUE(m.cheSelect[t]->isChecked());
        // Unticking one tile unticks "全选" and leaves the others ticked.
        QTest::mouseClick(m.cheSelect[4], Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_FALSE(m.cheSelectAll->isChecked());
        for (int t = 0; t < 15; ++t)
            EXPECT_EQ(m.cheSelect[t]->isChecked(), t != 4) << t;
        // Ticking it again makes all fifteen ticked: "全选" follows.
        QTest::mouseClick(m.cheSelect[4], Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(m.cheSelectAll->isChecked());
        // A new page starts unticked.
        QTest::mouseClick(m.labPageDown, Qt::LeftButton);
        for (int t = 0; t < 15; ++t)
            EXPECT_FALSE(m.cheSelect[t]->isChecked());
    });
}

TEST_F(ManagerWindowTest, OpeningAlbumsAgainAndOnTheListTab)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "新品预览");
        // Drops the requests of the first opening, so that any entry found next comes from the
        // second click.
        server->requestLog().clear();
        // A second click on the open member album does nothing.
        openAlbum(m, "新品预览");
        EXPECT_TRUE(server->requestLog().entries().isEmpty());
        // A system album opens again on every click, at page 1.
        openAlbum(m, "网店装修素材");
        const int before = server->requestLog().entries().size();
        // The handler is called with the node's key directly, as a click on the node already open
        // would do.
        m.tvwDir_NodeClick("wwwshop", "网店装修素材");
        EXPECT_EQ(m.labPS->text(), "1");
        EXPECT_GE(server->requestLog().entries().size(), before);
        // The list tab shows the album in the grid, row 1 current.
        m.tabFile->setTab(1);
        openAlbum(m, kManagerBigAlbum);
        EXPECT_EQ(m.grdFile->Row(), 1);
        EXPECT_EQ(m.labPicDir2->text(), kManagerBigAlbum);
        EXPECT_EQ(m.grdFile->TextMatrix(0, 1), "[   上  传  时  间   ]");
        // These columns hold data for the program, such as the file name and the thumbnail's
        // length. Their width is 0, so the member does not see them, but TextMatrix still reads
        // them.
        for (int c = 5; c <= 12; ++c)
            EXPECT_EQ(m.grdFile->ColWidth(c), 0) << c;
        EXPECT_EQ(m.grdFile->TextMatrix(1, 6), m.grdFile->TextMatrix(1, 12));
        EXPECT_TRUE(m.grdFile->TextMatrix(1, 3).endsWith("KB"));
    });
}

// The list shows each file's upload time, memo and size whole; the empty
// first column is a narrow strip and the address takes the rest of the row.
TEST_F(ManagerWindowTest, ListColumnsFitTheirContentAndTheAddressFillsTheRow)
{
    openManager([&](frmMyUploadFiles& m) {
        m.tabFile->setTab(1);
        openAlbum(m, kManagerBigAlbum);
        Grid* g = m.grdFile;
        ASSERT_GT(g->Rows(), 2);
        // Pending layout events are delivered first, since the column widths are measured against
        // the size of the view.
        QCoreApplication::processEvents();
        const QFontMetrics fm = g->fontMetrics();
        for (int col : {1, 2, 3, 4}) {
            // Starts from the heading in the header's own font; the rows are then measured in the
            // grid's font, and the widest text decides.
            int widest = g->horizontalHeader()->fontMetrics().horizontalAdvance(g->TextMatrix(0, col));
            for (int r = 1; r < g->Rows(); ++r)
                widest = qMax(widest, fm.horizontalAdvance(g->TextMatrix(r, col)));
            EXPECT_GE(Twips::toPixels(g->ColWidth(col)), widest) << col;
        }
        EXPECT_LE(Twips::toPixels(g->ColWidth(0)), 16);
        // The address column reaches the right edge of the view at least.
        int used = 0;
        for (int col = 0; col < g->Cols(); ++col)
            used += Twips::toPixels(g->ColWidth(col));
        // The sum includes column 0, so the width of the vertical header is added to that of the
        // view. One pixel is allowed for rounding from twips.
        EXPECT_GE(used, g->viewport()->width() + g->verticalHeader()->width() - 1);
        for (int c = 5; c <= 12; ++c)
            EXPECT_EQ(g->ColWidth(c), 0) << c;
    });
}

TEST_F(ManagerWindowTest, AlbumListRefusedOrMissingShowsTheAlbumEmptyNeverThePreviousOne)
{
    openManager([&](frmMyUploadFiles& m) {
        // Fills all fifteen tiles first, so that anything left over from this album would show in
        // the empty one.
        openAlbum(m, kManagerBigAlbum);
        ASSERT_EQ(visibleTiles(m).size(), 15);
        // Refused, without a cache file: shown empty.
        server->faults().add({Fault::Kind::Refusal, "GetDirFileInfo", 0, 0, "Error_0001", 1});
        openAlbum(m, "新品预览");
        EXPECT_EQ(MsgBox::last().text, "读取文件信息失败！无法获得最新的文件信息，请您稍后再试。");
        // An empty list still has one blank row below the heading, which is why the address in row
        // 1 is checked as well.
        EXPECT_EQ(m.grdFile->Rows(), 2);
        EXPECT_TRUE(m.grdFile->TextMatrix(1, 4).isEmpty());
        EXPECT_TRUE(visibleTiles(m).isEmpty());
        // An empty album reads as page 1 of 0, and there is nothing to page through, so the paging
        // controls below are hidden.
        EXPECT_EQ(m.labPS->text(), "1");
        EXPECT_EQ(m.labAllPS->text(), "0");
        EXPECT_EQ(m.cobPage->count(), 0);
        EXPECT_EQ(m.cobPage->currentText(), "1");
        for (QWidget* w : std::initializer_list<QWidget*>{m.labGoTop, m.labPageUp, m.labPageDown, m.labGoEnd,
                                                          m.labGoto, m.cobPage, m.cmdGotoPage})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_TRUE(IsNullTable(AlbumFiles) || AlbumFiles.isEmpty());
    });
    // Refused with a cache file: the cached list shows.
    const QString f03 = Paths::resolve(UserDataPath, "data/F03.dat");
    openManager([&](frmMyUploadFiles& m) {
        // Removed after the window has loaded and before the album is opened, so the album's own
        // cached list is still there to fall back on.
        ASSERT_TRUE(QFile::remove(f03));  // the stamps are gone: the service is asked
        server->faults().add({Fault::Kind::Refusal, "GetDirFileInfo", 0, 0, "Error_0001", 1});
        MsgBox::clear();
        openAlbum(m, kManagerBigAlbum);
        EXPECT_EQ(MsgBox::last().text, "读取文件信息失败！无法获得最新的文件信息，请您稍后再试。");
        EXPECT_EQ(m.grdFile->Rows(), 23);
        EXPECT_EQ(visibleTiles(m).size(), 15);
    });
}

TEST_F(ManagerWindowTest, ADamagedFileListIsRefusedNamingTheAnswerOrTheFile)
{
    // 10,000 empty fields, then 4,000 empty rows: 120 KB, and 40 million
    // cells were its rows padded to the first one's width.
    const QString damaged = QString("</F>").repeated(10000) + QString("<//R>").repeated(4001) + "FileInfo<///T>";
    // The fault's text is sent as the answer. With OK_0001_ in front it reads as a success, so the
    // list inside is really parsed and it is the parser that must turn it down.
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kManagerBigAlbum);
        // From the service.
        server->faults().add({Fault::Kind::Refusal, "GetDirFileInfo", 0, 0, "OK_0001_" + ToWireText(damaged), 1});
        MsgBox::clear();
        openAlbum(m, "新品预览");
        const QString told = MsgBox::last().text;
        EXPECT_TRUE(told.contains("服务器送来的文件列表") && told.contains("损坏")) << told.toStdString();
        // The album is shown empty after the message, without any rows from the damaged list.
        EXPECT_TRUE(visibleTiles(m).isEmpty());
    });
    // From the album's cache file, which the next opening reads.
    const QString cache = Paths::resolve(UserDataPath, "data/" + kManagerBigAlbum + ".dat");
    ASSERT_TRUE(QFileInfo(cache).isFile());
    // Cache files are stored encoded with DataKey, so the damaged text is encoded the same way;
    // otherwise decoding would fail before the list was parsed.
    writeFileBytes(cache, EncodeText(damaged, DataKey));
    server->requestLog().clear();
    openManager([&](frmMyUploadFiles& m) {
        MsgBox::clear();
        openAlbum(m, kManagerBigAlbum);
        const QString told = MsgBox::last().text;
        // Here the message names the file's path, as the damage lies on the member's disk and not
        // in the answer.
        EXPECT_TRUE(told.contains(cache) && told.contains("损坏")) << told.toStdString();
        EXPECT_TRUE(visibleTiles(m).isEmpty());
    });
}

// Fails the first thumbnail's download in three ways and checks the tile, the queue and the cache
// file: an older copy stays byte for byte, and without one no partial file is left behind.
TEST_F(ManagerWindowTest, BrokenThumbnailDownloadsLeaveTheTileShownAndKeepAnOlderCopy)
{
    QStringList names;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "新品预览");
        // Keeps the address from the path on, without scheme and host, which is the form the fault
        // below is matched against.
        for (int t = 0; t < 3; ++t)
            names << m.labURL[t]->text().section("/", 3);
    });
    const QString folder = albumFolder("新品预览");
    const QString cache0 = folder + "/photo03.dat";  // listed first
    // The thumbnail as first downloaded, from which the stale copies are made.
    const QByteArray good = readFileBytes(cache0);
    ASSERT_FALSE(good.isEmpty());
    struct Case {
        Fault::Kind kind;
        bool olderKept;  // with a stale copy in place
    };
    for (const Case& c : {Case{Fault::Kind::HttpStatus, true}, Case{Fault::Kind::TruncatedBody, true},
                          Case{Fault::Kind::HttpStatus, false}}) {
        SCOPED_TRACE(int(c.kind));
        // Three bytes after the JPEG's end change its length, so the copy counts as stale, yet it
        // can still be decoded and shown.
        const QByteArray stale = good + "old";
        if (c.olderKept)
            writeFileBytes(cache0, stale);
        else
            QFile::remove(cache0);
        server->faults().add({c.kind, "/" + names[0] + ".jpg", 500, 0, {}, 1});
        openManager([&](frmMyUploadFiles& m) {
            openAlbum(m, "新品预览");
            EXPECT_FALSE(m.picPicInfo[0]->isHidden());
            EXPECT_EQ(m.txtMemo[0]->text(), m.grdFile->TextMatrix(1, 2));
            EXPECT_EQ(m.labFileName[0]->text(), "photo03.jpg");
            // With the older copy the tile shows that picture; without one it stays empty, though
            // its texts are filled in.
            EXPECT_EQ(m.imgView[0]->Picture().isNull(), !c.olderKept);
            // The queue's first entry stays at "0", as its thumbnail did not arrive.
            EXPECT_EQ(DownloadQueue().textMatrix(1, 4), "0");
        });
        if (c.olderKept)
            EXPECT_EQ(readFileBytes(cache0), stale);
        else
            EXPECT_FALSE(QFile::exists(cache0));
    }
}

TEST_F(ManagerWindowTest, AnHtmlPageInPlaceOfAThumbnailShowsNoPictureAndIsFetchedAgain)
{
    QString path;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "新品预览");
        path = m.labURL[1]->text().section("/", 3) + ".jpg";
    });
    // Without its cache file the thumbnail has to be downloaded again, which is when the fault
    // applies.
    QFile::remove(albumFolder("新品预览") + "/photo02.dat");
    // The page comes with status 200, so the status does not give it away; its content has to be
    // found not to be a picture.
    server->faults().add({Fault::Kind::HtmlErrorPage, "/" + path, 200, 0, {}, 1});
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "新品预览");
        EXPECT_FALSE(m.picPicInfo[1]->isHidden());
        EXPECT_TRUE(m.imgView[1]->Picture().isNull());
    });
    server->requestLog().clear();
    // The fault was for one request, so this opening gets the real thumbnail. It asks for it at
    // all because the HTML page was not accepted as a cached copy.
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "新品预览");
        EXPECT_FALSE(m.imgView[1]->Picture().isNull());
    });
    EXPECT_EQ(thumbnailsFetched(), QStringList{"photo02.jpg.jpg"});
}

TEST_F(ManagerWindowTest, ACacheFileThatCannotBeWrittenIsReportedAndThePageGoesOn)
{
    openManager([&](frmMyUploadFiles& m) {
        // The album's folder is taken by a plain file: no thumbnail can be written.
        const QString folder = albumFolder("新品预览");
        // Loading the window has made the folder, so it is removed before a file of the same name
        // can take its place.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        writeFileBytes(folder, "not a folder");
        openAlbum(m, "新品预览");
        ASSERT_FALSE(MsgBox::shown().isEmpty());
        EXPECT_EQ(MsgBox::last().title, "意外错误提示");
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        // The failed writing does not end the page: all three tiles are shown and the loading
        // panel is gone.
        EXPECT_EQ(visibleTiles(m).size(), 3);
        EXPECT_TRUE(m.picLoadInfo->isHidden());
    });
}

TEST_F(ManagerWindowTest, UnsafeNamesFromTheServiceNeverReachTheFileSystem)
{
    // The first name climbs two folders when joined to the album's path. The second is nothing but
    // an extension, so cutting off four characters leaves no name for a cache file.
    addServiceFiles("新品预览", {{"..\\..\\evil.jpg", "", {}, {}, 500}, {".jpg", "", {}, {}, 500}});
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "新品预览");
        // The two added files come first among five, so tiles 0 and 1 are theirs. They are listed,
        // but without a picture.
        EXPECT_EQ(visibleTiles(m).size(), 5);
        EXPECT_TRUE(m.imgView[0]->Picture().isNull());
        EXPECT_TRUE(m.imgView[1]->Picture().isNull());
    });
    EXPECT_FALSE(thumbnailsFetched().contains(".jpg.jpg"));
    for (const QString& name : thumbnailsFetched())
        EXPECT_FALSE(name.contains("evil"));
    const QDir member(UserDataPath);
    // Two folders up from the album's folder is the member's folder, and one up is UpLoadPicture;
    // neither may hold the file.
    EXPECT_FALSE(QFile::exists(member.filePath("evil.dat")));
    EXPECT_FALSE(QFile::exists(member.filePath("UpLoadPicture/evil.dat")));
}

TEST_F(ManagerWindowTest, TipsShowByTheMemberSettingsAndEachPanelRemembersItsOwn)
{
    // An empty setting means the tip has not been dismissed, which undoes what the set-up wrote.
    for (int n : {43, 44, 45, 46})
        SetUserSetting(n, "");
    // Pick mode puts the insert commands on the tiles too, so the overlap checks are made with
    // them in place.
    PickPictureArgs = QStringList{"1", ""};
    openManager([&](frmMyUploadFiles& m) {
        // Three panels share four tips: panel 1 asks for an album (43), panel 2 explains deleting
        // (44) and then paging (45), and panel 0 has 46.
        TipPanel* p0 = m.picOpeMsg[0];
        TipPanel* p1 = m.picOpeMsg[1];
        TipPanel* p2 = m.picOpeMsg[2];
        EXPECT_FALSE(p1->isHidden());
        EXPECT_EQ(p1->labOpeMsg()->text(), "提示：请您先在左边选择一个需要管理的相册。");
        // ControlsUnder gives the names of the controls the panel would cover, so an empty list
        // means it hides none.
        EXPECT_EQ(ControlsUnder(&m, p1), QStringList()) << ControlsUnder(&m, p1).join(' ').toStdString();
        EXPECT_EQ(m.labMsgSN->text(), "43");
        EXPECT_EQ(p1->chkIKnowOpe()->text(), "我知道了，请不要再提示我了");

        openAlbum(m, kManagerBigAlbum);
        EXPECT_TRUE(p1->isHidden());
        EXPECT_FALSE(p2->isHidden());
        EXPECT_EQ(p2->labMsgSN()->text(), "44");
        // Not over "删除选定的文件" nor any other control.
        EXPECT_EQ(ControlsUnder(&m, p2), QStringList()) << ControlsUnder(&m, p2).join(' ').toStdString();
        EXPECT_FALSE(p0->isHidden());
        EXPECT_EQ(p0->labMsgSN()->text(), "46");
        // The window's own label holds the number of the tip shown last, while each panel keeps
        // its own. Both are checked because a panel must save under its own number.
        EXPECT_EQ(m.labMsgSN->text(), "46");
        EXPECT_EQ(ControlsUnder(&m, p0), QStringList()) << ControlsUnder(&m, p0).join(' ').toStdString();

        // Ticking the box on the delete tip remembers the delete tip only,
        // and closing it brings the paging tip back in the same panel.
        QTest::mouseClick(p2->chkIKnowOpe(), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(p2->cmdClosOpeMsg(), Qt::LeftButton);
        // The window's label says 46 at this moment, so 44 being written shows that the number
        // came from the panel that was closed.
        EXPECT_EQ(GetUserSetting(44), "1");
        EXPECT_EQ(GetUserSetting(46), "");
        EXPECT_FALSE(p2->isHidden());
        EXPECT_EQ(p2->labMsgSN()->text(), "45");
        EXPECT_EQ(ControlsUnder(&m, p2), QStringList()) << ControlsUnder(&m, p2).join(' ').toStdString();
        // The box is cleared for the next tip; left ticked, closing the paging tip would dismiss
        // that one for good as well.
        EXPECT_FALSE(p2->chkIKnowOpe()->isChecked());
        // The corner picture closes like the button.
        p0->imgCloseOpe()->click();
        EXPECT_TRUE(p0->isHidden());
        // Closed without a tick, so nothing is stored and the tip may come again.
        EXPECT_EQ(GetUserSetting(46), "");

        // On the last page no paging tip.
        QTest::mouseClick(m.labGoEnd, Qt::LeftButton);
        EXPECT_TRUE(p2->isHidden());
    });
    // With setting 43 at "1" the first tip stays away when the window is opened again.
    SetUserSetting(43, "1");
    openManager([&](frmMyUploadFiles& m) { EXPECT_TRUE(m.picOpeMsg[1]->isHidden()); });
}

TEST_F(ManagerWindowTest, EveryWayOfClosingUnloadsTheWindowAndTheNextOpeningLoadsAgain)
{
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, kManagerBigAlbum);
        // Closes the window as its title bar would. The false given to openManager keeps it from
        // clicking the close command afterwards.
        m.close();
    }, false);
    EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
    openManager([&](frmMyUploadFiles& m) {
        // The album opened before is forgotten: the window was loaded anew, not just shown again.
        EXPECT_EQ(m.labDir->text(), "根目录");
        EXPECT_TRUE(visibleTiles(m).isEmpty());
        QTest::keyClick(&m, Qt::Key_Escape);
        m.reject();
    }, false);
    EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
    openManager([&](frmMyUploadFiles& m) { QTest::mouseClick(m.cmdClose, Qt::LeftButton); }, false);
    EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
    // The stamp rule closes it too when a stamp cannot be kept in the list.
    openManager([&](frmMyUploadFiles&) {
        // With the flag at "0" the album list does not count as loaded, so the new stamp has no
        // list to be kept in.
        SetDownDirFlag("0");
        ApplyAlbumStamp("新品预览", "2030-01-01 00:00:00");
        EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
    }, false);
}

}  // namespace

namespace {

// A 100 x 100 JPEG of `bytes` bytes: the picture, then comments that fill it,
// as a camera or editor may leave in a small picture.
QByteArray jpegWithComments(qint64 bytes)
{
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 60));
    QByteArray jpeg = jpegOf(picture, false);
    QByteArray comments;
    // Adds comment segments until the total is reached. A segment is 4 bytes of marker and length
    // plus at most 65533 of body, so 83000 bytes need two. The total is exact as long as at least
    // 4 bytes are left for a segment's head.
    while (jpeg.size() + comments.size() < bytes) {
        const qint64 body = qMin<qint64>(65533, bytes - jpeg.size() - comments.size() - 4);
        // FF FE marks a comment. The two length bytes, high byte first, count themselves too,
        // hence body + 2, which is at most 65535.
        comments += QByteArray("\xFF\xFE", 2) + char((body + 2) >> 8) + char((body + 2) & 0xFF) + QByteArray(body, 'm');
    }
    // The segments go in after the two-byte start marker, which must remain the first thing in a
    // JPEG.
    return jpeg.insert(2, comments);
}

// Logs in within the test and not in the set-up, because the file has to be on the service before
// the login.
class LongThumbnailTest : public ManagerTest {};

TEST_F(LongThumbnailTest, AThumbnailLongerThan64KiBIsShownAtTheLengthListed)
{
    localservice::PictureStore::NewFile file;
    file.name = "meta.jpg";
    file.thumb = jpegWithComments(83 * 1000);
    // Checks the made picture first: it has the exact length and still decodes, so a failure
    // further down lies with the manager.
    ASSERT_EQ(file.thumb.size(), 83 * 1000);
    ASSERT_EQ(QImage::fromData(file.thumb, "JPEG").size(), QSize(100, 100));
    loginWithServiceFiles("wwwshop", {file});
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "网店装修素材");
        int t = 0;
        // The bound is tested before the label is read, so a missing file ends the search at
        // kTilesPerPage and the assertion below reports it.
        while (t < kTilesPerPage && m.labFileName[t]->text() != "meta.jpg")
            ++t;
        ASSERT_LT(t, kTilesPerPage);
        EXPECT_EQ(m.grdFile->TextMatrix(t + 1, 11), "83000");
        EXPECT_EQ(m.imgView[t]->Picture().size(), QSize(100, 100));
    });
    EXPECT_TRUE(thumbnailsFetched().contains("meta.jpg.jpg"));
    // The whole thumbnail is on the disk, not cut at 64 KiB.
    EXPECT_EQ(QFileInfo(albumFolder("wwwshop") + "/meta.dat").size(), 83 * 1000);
}

class UnsafeAlbumTest : public ManagerTest {};

// The album's name contains a step to the parent folder. The album is listed and its file shown as
// a tile, but no folder is made, no thumbnail is queued and none is requested.
TEST_F(UnsafeAlbumTest, AnAlbumThatCannotBeAFolderIsListedAndOpensWithoutTouchingTheDisk)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    localservice::PictureStore::NewFile file;
    file.name = "a.jpg";
    file.thumb = localservice::MakeThumbnail(picture);
    loginWithServiceFiles("../逃出", {file});
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "../逃出");
        EXPECT_EQ(m.labDir->text(), "../逃出");
        // The file list itself is fetched and shown; what is left out is the work on the disk.
        EXPECT_EQ(m.grdFile->TextMatrix(1, 6), "a.jpg");
        EXPECT_FALSE(m.picPicInfo[0]->isHidden());
        EXPECT_TRUE(m.imgView[0]->Picture().isNull());
        // Row 1 of the queue is blank, so the page asked for no download.
        EXPECT_TRUE(DownloadQueue().textMatrix(1, 0).isEmpty());
    });
    EXPECT_TRUE(thumbnailsFetched().isEmpty());
    // Joined to UpLoadPicture the name would lead to this folder, directly below the member's own.
    // The next line asks for the same place by the path as it would be joined.
    EXPECT_FALSE(QFileInfo::exists(Paths::resolve(UserDataPath, "逃出")));
    EXPECT_FALSE(QFileInfo::exists(Paths::resolve(UserDataPath, "UpLoadPicture") + "/../逃出"));
}

}  // namespace
