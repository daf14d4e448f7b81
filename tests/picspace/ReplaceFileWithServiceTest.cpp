// The replace dialog on the offscreen platform against the stand-in, opened
// as the picture-space manager opens it: from a tile or from the list, with
// the hand-over written and the dialog shown by name. Choosing, the preview
// and its turns, the upload with the local lists, the rebuilt thumbnail in the
// manager, the failure answers and the warning prompt.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "imaging/Picture.h"
#include "localservice/DemoPictures.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "picspace/PicspaceForms.h"
#include "picspace/TurnedPicture.h"
#include "picspace/UploadRules.h"
#include "picspace/frm上传单个文件.h"
#include "picspace/frm上传截屏提示.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "support/UploadFixtures.h"
#include "support/UploadSession.h"

using namespace localservice;
using namespace uploadfixtures;

namespace {

// Replaces files through the dialog while the local service answers. TilesManager hands an index,
// album, name, address and image control to OpenReplaceDialog; the modal hook shows the dialog and
// runs the test's `drive` callback as the member's hands, and the result returns to the manager's
// refill(). Tests then compare the global AlbumFiles and DialogResult, the cache files and the
// service's own rows. `drive` has to be set before a manager command is called, because the whole
// dialog runs inside that call.
const QString kDialog = QStringLiteral("frm上传单个文件");
const QString kShop = QStringLiteral("wwwshop");
// Side of a tile's box in twips. At the 15 twips per pixel seen in the expected figures, this is
// 104 pixels.
constexpr int kTileBox = 1560;

// The manager's side of the replace road: its tiles and list preview show
// the open album's files, and its two commands hand one of them over.
class TilesManager : public Form {
public:
    TilesManager() : Form(kManager)
    {
        labDir = new QLabel(this);
        labDir->setObjectName(QStringLiteral("labDir"));
        // Tiles take indexes 0 to 14, which leaves 15 free to mean the list preview in
        // imgGridRenew_Click.
        for (int t = 0; t < 15; ++t) {
            QFrame* box = picView.load(t);
            placeTwips(box, 0, 0, kTileBox, kTileBox);
            ImageControl* image = imgView.load(t);
            // The image sits inside its box so that its position counts from the box's corner; the
            // centring checks depend on that.
            image->setParent(box);
            image->setStretch(true);
        }
        picGrdView = new QFrame(this);
        picGrdView->setObjectName(QStringLiteral("picGrdView"));
        placeTwips(picGrdView, 0, 0, 3000, 3000);
        imgFileView = new ImageControl(picGrdView, "imgFileView");
        imgFileView->setStretch(true);
    }
    // Shows the album's files on the tiles, as opening an album does.
    void openAlbum(const QString& album)
    {
        labDir->setText(album);
        for (int t = 0; t < 15; ++t) {
            // Cleared first, so a tile beyond the last file keeps nothing from the album shown
            // before.
            imgView[t]->setPicture(QImage());
            if (!IsNullTable(AlbumFiles) && t < AlbumFiles.size()) {
                // The old picture is 60 by 30 pixels, or 900 by 450 twips, a size no expected new
                // thumbnail has, so a replaced tile can be told by its size.
                QImage old(60, 30, QImage::Format_RGB32);
                old.fill(Qt::gray);
                imgView[t]->setPicture(old);
                imgView[t]->Move(30, 30, 900, 450);
            }
        }
    }
    void imgRenew_Click(int t)
    {
        // Column 9 is the file's name and column 0 its address. The tile's image control goes
        // along because the new thumbnail is to appear in it.
        const QStringList file = AlbumFiles.value(t);
        refill(OpenReplaceDialog({QString::number(t), labDir->text(), file.value(9), file.value(0), imgView[t]}));
    }
    void imgGridRenew_Click(int row)
    {
        // The row only picks the file; the dialog is given 15 as its index and the list preview as
        // its image.
        const QStringList file = AlbumFiles.value(row);
        refill(OpenReplaceDialog({QStringLiteral("15"), labDir->text(), file.value(9), file.value(0), imgFileView}));
    }
    void refill(bool replaced)
    {
        // Closing the dialog or failing to upload must leave both counters alone, which is how
        // tests see that nothing was refreshed.
        if (!replaced)
            return;
        ++refills;
        // A null table counts as zero rows and is not asked for its size.
        gridRows = IsNullTable(AlbumFiles) ? 0 : int(AlbumFiles.size());
    }

    QLabel* labDir;
    ControlArray<QFrame> picView{QStringLiteral("picView"), this};
    ControlArray<ImageControl> imgView{QStringLiteral("imgView"), this};
    QFrame* picGrdView;
    ImageControl* imgFileView;
    int refills = 0;
    // -1 means not refilled yet, as distinct from a refill that found 0 files.
    int gridRows = -1;
};

// The quarters differ in colour, with red at the top left, so a few pixels tell which way a stored
// picture lies.
QImage marked(int w, int h) { return MarkedPicture(w, h); }

// Acts for the member. Each test supplies `drive` for the dialog, while the warning prompt is
// answered by the hook itself. The helpers read the service's side directly, so local lists can be
// compared with what was really stored.
class ReplaceFileTest : public UploadServiceTest {
protected:
    void SetUp() override
    {
        UploadServiceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is asked for
        // here before building on a half-prepared fixture.
        if (HasFatalFailure())
            return;

        Forms::registerForm(kManager, [] { return new TilesManager; });
        // Called in place of a modal wait, for the dialog and also for the prompt that opens
        // during an upload. Any other form is passed over with 0.
        InstallUploadModalHook([this](Form& form) {
            if (form.formName() == kDialog) {
                auto* w = dynamic_cast<frm上传单个文件*>(&form);
                // Nothing else shows the form under this hook, so it is made visible before its
                // buttons are clicked.
                w->show();
                if (drive)
                    drive(*w);
            } else if (form.formName() == kPrompt) {
                ++prompts;
                // Noted while the prompt is open, because that is the moment the end-to-end test
                // asks about.
                builderLoadedAtPrompt = Forms::isLoaded(kBuilder);
                auto* prompt = dynamic_cast<frm上传截屏提示*>(&form);
                // The box is ticked before Yes is clicked, so that the answer carries it.
                if (tickPrompt)
                    prompt->chkIKnow->setChecked(true);
                QTest::mouseClick(prompt->cmdYes, Qt::LeftButton);
            }
            return 0;
        });
    }
    void TearDown() override
    {
        UploadServiceTest::TearDown();
    }

    // The album list and the album's files as the manager has them after opening it.
    TilesManager* openManager(const QString& album)
    {
        // The lists are refreshed first and the manager filled last, because openAlbum reads
        // AlbumFiles as it stands at that moment.
        EXPECT_TRUE(RefreshAlbumInfo());
        RefreshAlbumFiles(album);
        auto* manager = dynamic_cast<TilesManager*>(Forms::load(kManager));
        manager->openAlbum(album);
        return manager;
    }

    // Uploads a picture into an album on the service, as another client would.
    void uploadToService(const QString& album, const QString& path)
    {
        const QString answer = UploadPicture01(path, album, QStringLiteral("0"), QString(), QStringLiteral("memo"));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(IsUploadSuccess(answer)) << answer.toStdString();
    }

    static void choose(frm上传单个文件& w, const QString& path)
    {
        // The answer is queued before the click that opens the file box. A click with no queued
        // answer counts as cancelled, which the preview test uses.
        FileDialog::queueAnswer(path);
        QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    }
    static void upload(frm上传单个文件& w) { QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton); }

    // Finds the file's row in the service's own store: the album gives the folder, and the folder
    // its files. Stored addresses have no host, so the full address is matched by its ending. A
    // missing album or file gives an empty list, whose fields then read as empty strings.
    QStringList serviceRow(const QString& album, const QString& address)
    {
        // The server works on the same state, so its mutex is held for the whole lookup.
        QMutexLocker lock(&server->state().mutex());
        PictureStore space(server->state(), member);
        const Table albums = space.albums();
        const int row = space.findAlbum(albums, album);
        if (row < 0)
            return {};
        for (const QStringList& f : space.files(albums.at(row).value(DirField::Folder)))
            if (address.endsWith(f.value(FileField::Address)))
                return f;
        return {};
    }
    QString serviceStamp()
    {
        // The stamp is returned by value, so it stays usable after the lock is released.
        QMutexLocker lock(&server->state().mutex());
        return FindMember(server->state(), kDemoMember)->value(MemberField::AlbumStamp);
    }
    // Counts requests that reached the service. Zero therefore means the dialog refused before
    // sending, not that the service said no.
    int replaceCalls() { return int(server->requestLog().of(QStringLiteral("UploadFile02")).size()); }
    QString cacheThumb(const QString& album, const QString& name)
    {
        return Paths::resolve(UserDataPath, QStringLiteral("UpLoadPicture/") + album + QLatin1Char('/') + name);
    }

    // May stay empty; the dialog is then shown and the hook returns at once.
    std::function<void(frm上传单个文件&)> drive;
    int prompts = 0;
    bool tickPrompt = false;
    bool builderLoadedAtPrompt = false;
};

TEST_F(ReplaceFileTest, ATileReplacedEndToEnd)
{
    TilesManager* manager = openManager(kShop);
    ASSERT_FALSE(IsNullTable(AlbumFiles));
    // A copy taken before the dialog runs, because a successful replacement rewrites this row in
    // AlbumFiles.
    const QStringList before = AlbumFiles.at(0);
    const int files = int(AlbumFiles.size());
    const QString chosen = file(QStringLiteral("new.jpg"), marked(200, 100), "JPG");

    // Kept outside the callback because the dialog is unloaded by the time they are checked.
    QString handedName, handedPath, filter;
    drive = [&](frm上传单个文件& w) {
        handedName = w.labFileName->text();
        handedPath = w.labWebPath->text();
        EXPECT_EQ(w.labWebDir->text(), kShop);
        EXPECT_EQ(w.labIndex->text(), "0");
        EXPECT_EQ(w.imgView->Width(), 900) << "the tile's picture is handed over";
        // There is nothing to turn until a file has been chosen.
        EXPECT_FALSE(w.cmdLeft->isEnabled());
        choose(w, chosen);
        filter = FileDialog::requests().value(0).filter;
        EXPECT_EQ(w.txtPath->text(), chosen);
        upload(w);
    };
    manager->imgRenew_Click(0);

    // The dialog's label holds the name without its extension, so the extension is added back for
    // the comparison.
    EXPECT_EQ(handedName + QStringLiteral(".jpg"), before.value(9));
    EXPECT_EQ(handedPath, before.value(0));
    EXPECT_EQ(filter, "图像文件(*.jpg)|*.jpg");
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(builderLoadedAtPrompt) << "the prompt needs no builder window";
    EXPECT_EQ(MsgBox::last().text, "上传成功!");
    // A replacement leaves 99 here; the tests of failed and closed dialogs expect 0.
    EXPECT_EQ(DialogResult, 99);
    EXPECT_FALSE(Forms::isLoaded(kDialog));

    // The service holds the new bytes at the old address.
    const Http::Response stored = Http::get(before.value(0));
    ASSERT_TRUE(stored.succeeded());
    // A JPEG that was not turned goes out byte for byte, without being encoded again.
    EXPECT_EQ(stored.body, readFileBytes(chosen));
    const QStringList row = serviceRow(kShop, before.value(0));
    EXPECT_EQ(row.value(FileField::Width), "200");

    // The local lists carry the new values; the address, memo, time and name stay.
    const QStringList after = AlbumFiles.at(0);
    EXPECT_EQ(after.value(0), before.value(0));
    EXPECT_EQ(after.value(1), before.value(1));
    EXPECT_EQ(after.value(3), before.value(3));
    EXPECT_EQ(after.value(9), before.value(9));
    // Size and thumbnail length are the service's figures, so they are checked against its row
    // rather than against fixed numbers.
    EXPECT_EQ(after.value(2), row.value(FileField::SizeKB));
    EXPECT_EQ(after.value(4), row.value(FileField::ThumbLength));
    EXPECT_EQ(after.value(7), "200");
    EXPECT_EQ(after.value(8), "100");
    const Table cached = ReadTable(Paths::resolve(UserDataPath, QStringLiteral("data/wwwshop.dat")), "FileInfo");
    EXPECT_EQ(cached.value(0), after);
    const Table albums = ReadTable(Paths::resolve(UserDataPath, QStringLiteral("data/F01.dat")), "DirInfo");
    bool stamped = false;
    // Name and stamp have to match in the same row; the right stamp on another album does not
    // count.
    for (const QStringList& a : albums)
        stamped = stamped || (a.value(0) == kShop && a.value(6) == serviceStamp());
    EXPECT_TRUE(stamped);

    // The rebuilt thumbnail is the preview box's picture, shown in the tile.
    const QImage thumb = LoadPicture(cacheThumb(kShop, handedName + QStringLiteral(".jpg")));
    ASSERT_FALSE(thumb.isNull());
    // 200 by 100 pixels fitted to the 100-pixel box gives 100 by 50. In the tile that is 1500 by
    // 750 twips, so centring in 1560 puts it at left 30 and top 405.
    EXPECT_EQ(thumb.size(), QSize(100, 50));
    EXPECT_EQ(manager->imgView[0]->Picture().size(), QSize(100, 50));
    EXPECT_DOUBLE_EQ(manager->imgView[0]->Left(), (kTileBox - 1500) / 2.0);
    EXPECT_DOUBLE_EQ(manager->imgView[0]->Top(), (kTileBox - 750) / 2.0);
    // Both points lie well inside their quarters and the limits are loose, because JPEG shifts
    // colours and blurs edges.
    const QRgb topLeft = thumb.pixel(10, 10), bottomRight = thumb.pixel(90, 40);
    EXPECT_GT(qRed(topLeft), 150);
    EXPECT_GT(qGreen(bottomRight), 100);
    EXPECT_FALSE(QFileInfo::exists(Paths::resolve(UserDataPath, QStringLiteral("temp.bmp"))));
    EXPECT_FALSE(QFileInfo::exists(Paths::resolve(UserDataPath, QStringLiteral("temp.jpg"))));

    EXPECT_EQ(manager->refills, 1);
    // Replacing neither adds nor removes a file, so the refilled list has as many rows as before.
    EXPECT_EQ(manager->gridRows, files);
}

TEST_F(ReplaceFileTest, FromTheListTheListPreviewShowsTheNewThumbnail)
{
    TilesManager* manager = openManager(kShop);
    const int last = int(AlbumFiles.size()) - 1;
    // 50 by 80 already fits the 100-pixel box, so the thumbnail keeps that size and cannot be
    // mistaken for the 60 by 30 tiles.
    const QString chosen = file(QStringLiteral("list.jpg"), marked(50, 80), "JPG");
    drive = [&](frm上传单个文件& w) {
        EXPECT_EQ(w.labIndex->text(), "15");
        choose(w, chosen);
        upload(w);
    };
    manager->imgGridRenew_Click(last);
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(manager->imgFileView->Picture().size(), QSize(50, 80));
    EXPECT_EQ(AlbumFiles.at(last).value(7), "50");
    EXPECT_EQ(manager->gridRows, int(AlbumFiles.size())) << "every file, the last one included";
    // The chosen file may also be on a tile, but only the control that was handed over may change.
    for (int t = 0; t < 15; ++t)
        EXPECT_NE(manager->imgView[t]->Picture().size(), QSize(50, 80)) << "no tile takes the list's thumbnail";
}

TEST_F(ReplaceFileTest, AMixedCaseSystemAlbumIsSentAndCachedUnderItsServiceName)
{
    const QString album = QStringLiteral("dadivirMixedCase");
    // Uploaded before the manager opens, since the album and its file have to be in the lists read
    // there.
    uploadToService(album, file(QStringLiteral("seed.jpg"), marked(40, 40), "JPG"));
    TilesManager* manager = openManager(album);
    ASSERT_FALSE(IsNullTable(AlbumFiles));
    const QString chosen = file(QStringLiteral("mixed.jpg"), marked(80, 40), "JPG");
    drive = [&](frm上传单个文件& w) {
        choose(w, chosen);
        upload(w);
    };
    manager->imgRenew_Click(0);
    EXPECT_EQ(DialogResult, 99) << MsgBox::last().text.toStdString();
    // The fourth parameter of the call is the album. Its capitals have to survive here, in the
    // cache file's name and in the stamped album row.
    EXPECT_EQ(server->requestLog().of(QStringLiteral("UploadFile02")).value(0).text(3), album);
    EXPECT_EQ(ReadTable(Paths::resolve(UserDataPath, QStringLiteral("data/") + album + QStringLiteral(".dat")), "FileInfo")
                  .value(0)
                  .value(7),
              "80");
    EXPECT_FALSE(LoadPicture(cacheThumb(album, AlbumFiles.at(0).value(9))).isNull());
    const Table albums = ReadTable(Paths::resolve(UserDataPath, QStringLiteral("data/F01.dat")), "DirInfo");
    bool stamped = false;
    for (const QStringList& a : albums)
        stamped = stamped || (a.value(0) == album && a.value(6) == serviceStamp());
    EXPECT_TRUE(stamped);
}

TEST_F(ReplaceFileTest, APngIsReplacedButKeepsItsOldLocalThumbnail)
{
    TilesManager* manager = openManager(QStringLiteral("dadivir"));
    ASSERT_FALSE(IsNullTable(AlbumFiles));
    const QString name = AlbumFiles.at(0).value(9);
    ASSERT_TRUE(name.endsWith(QLatin1String(".png")));
    const QString thumb = cacheThumb(QStringLiteral("dadivir"), name);
    QDir().mkpath(QFileInfo(thumb).absolutePath());
    // Bytes that are no picture at all, so any rewriting of the thumbnail would show.
    writeFileBytes(thumb, "old thumbnail");
    const QString chosen = file(QStringLiteral("new.png"), marked(30, 20), "PNG");
    QImage shown, iconPng;
    drive = [&](frm上传单个文件& w) {
        choose(w, chosen);
        shown = w.imgView->Picture();
        iconPng = w.imglPic->ListImages(QStringLiteral("png1")).toImage();
        EXPECT_FALSE(w.cmdLeft->isEnabled());
        upload(w);
    };
    manager->imgRenew_Click(0);
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(shown, iconPng) << "the type's icon, not the picture";
    EXPECT_EQ(readFileBytes(thumb), "old thumbnail");
    // The row takes the new width even though the local thumbnail was left alone.
    EXPECT_EQ(AlbumFiles.at(0).value(7), "30");
}

TEST_F(ReplaceFileTest, AJpegTurnedOnceArrivesTurned)
{
    TilesManager* manager = openManager(kShop);
    const QString address = AlbumFiles.at(0).value(0);
    const QString chosen = file(QStringLiteral("turn.jpg"), marked(120, 60), "JPG");
    drive = [&](frm上传单个文件& w) {
        choose(w, chosen);
        // One click to the right is one quarter turn. The upload has to carry it, not just the
        // preview.
        QTest::mouseClick(w.cmdRight, Qt::LeftButton);
        EXPECT_EQ(w.previewTurns(), 1);
        upload(w);
    };
    manager->imgRenew_Click(0);
    ASSERT_EQ(DialogResult, 99);
    const QImage stored = QImage::fromData(Http::get(address).body);
    // A quarter turn swaps the sides: 120 by 60 becomes 60 by 120, and the row below must report
    // the turned width and height.
    EXPECT_EQ(stored.size(), QSize(60, 120));
    // Turned clockwise: the red top-left quarter is now at the top right.
    EXPECT_GT(qRed(stored.pixel(45, 15)), 150);
    // This point came from the bottom-left quarter, which is not red, so an upload that was not
    // turned fails here.
    EXPECT_LT(qRed(stored.pixel(15, 15)), 100);
    EXPECT_EQ(AlbumFiles.at(0).value(7), "60");
    EXPECT_EQ(AlbumFiles.at(0).value(8), "120");
    // 60 by 120 fitted to 100 pixels on the longer side gives 50 by 100.
    EXPECT_EQ(LoadPicture(cacheThumb(kShop, AlbumFiles.at(0).value(9))).size(), QSize(50, 100));
    EXPECT_EQ(QImage(chosen).size(), QSize(120, 60)) << "the chosen file itself is not changed";
    EXPECT_FALSE(QFileInfo::exists(Paths::resolve(UserDataPath, QStringLiteral("temp/replace.jpg"))));
}

TEST_F(ReplaceFileTest, FailureAnswersKeepTheDialogOpenAndTheListsAsTheyWere)
{
    struct Case {
        const char* name;
        Fault fault;
        QString message;
    };
    const Case cases[] = {
        {"Error_0001", Fault(Fault::Kind::Refusal, "UploadFile02", 500, 0, "Error_0001", 1), "错误 0001，上传失败。"},
        {"Error_0002", Fault(Fault::Kind::Refusal, "UploadFile02", 500, 0, "Error_0002", 1), "错误 0002，上传失败。"},
        {"Error_0003", Fault(Fault::Kind::Refusal, "UploadFile02", 500, 0, "Error_0003", 1), "错误 0003，上传失败。"},
        {"Error_0004", Fault(Fault::Kind::Refusal, "UploadFile02", 500, 0, "Error_0004", 1),
         "错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。"},
        {"lower-case status", Fault(Fault::Kind::Refusal, "UploadFile02", 500, 0, "error_0001", 1),
         "错误 0006：上传失败！意外错误，请您重新登录本软件再试。"},
        {"SOAP fault", Fault(Fault::Kind::SoapFault, "UploadFile02", 500, 0, "broken", 1),
         "错误 0000，上传失败：网络中断，请稍候再试。"},
        // The service may have done it: an error status without its fault
        // says nothing of what it did.
        // Told as not known (the message is empty here): UploadNotKnownAnswer
        // with the time it may still land until.
        {"HTTP error", Fault(Fault::Kind::HttpStatus, "UploadFile02", 503, 0, {}, 1), {}},
    };
    TilesManager* manager = openManager(kShop);
    // The reference for every case. One manager serves them all, because no failure may change the
    // lists.
    const Table files = AlbumFiles;
    const QString chosen = file(QStringLiteral("fail.jpg"), marked(40, 20), "JPG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog opens and cleared at the end of the round, so a fault cannot reach
        // the next case.
        server->faults().add(c.fault);
        MsgBox::clear();
        // A global that outlives the dialog: without the reset, a value from earlier could decide
        // the check after the command.
        DialogResult = 0;
        // Shows that the callback ran to its end; otherwise its checks could be skipped without a
        // failure.
        bool tested = false;
        drive = [&](frm上传单个文件& w) {
            choose(w, chosen);
            upload(w);
            if (c.message.isEmpty())
                EXPECT_TRUE(IsUploadNotKnownAnswer(MsgBox::last().text)) << MsgBox::last().text.toStdString();
            else
                EXPECT_EQ(MsgBox::last().text, c.message);
            EXPECT_EQ(MsgBox::last().title, "提示");
            EXPECT_TRUE(Forms::isLoaded(kDialog));
            EXPECT_EQ(w.txtPath->text(), chosen);
            // After a failed attempt the path stays and Upload can be pressed again, but another
            // file can be browsed for only after cmdReSelect, which also empties the path.
            EXPECT_FALSE(w.cmdSearch->isEnabled());
            EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
            EXPECT_TRUE(w.picWait->isHidden());
            QTest::mouseClick(w.cmdReSelect, Qt::LeftButton);
            EXPECT_TRUE(w.cmdSearch->isEnabled());
            EXPECT_TRUE(w.txtPath->text().isEmpty());
            QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
            tested = true;
        };
        manager->imgRenew_Click(0);
        EXPECT_TRUE(tested);
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(AlbumFiles, files);
        EXPECT_EQ(manager->refills, 0);
        server->faults().clear();
    }
    // The cache file has to be untouched as well, not only the list in memory.
    EXPECT_EQ(ReadTable(Paths::resolve(UserDataPath, QStringLiteral("data/wwwshop.dat")), "FileInfo"), files);
}

TEST_F(ReplaceFileTest, NothingIsSentForAnEmptyPathAFileThatGrewOrOneThatWentAway)
{
    TilesManager* manager = openManager(kShop);
    const QString grows = file(QStringLiteral("grows.jpg"), marked(40, 20), "JPG");
    const QString goes = file(QStringLiteral("goes.jpg"), marked(40, 20), "JPG");
    // With the box ticked at the first attempt, the two later ones must go ahead without a prompt.
    tickPrompt = true;
    drive = [&](frm上传单个文件& w) {
        // No file has been chosen yet. The prompt still appears, so it comes before the empty path
        // stops the attempt.
        upload(w);
        EXPECT_EQ(prompts, 1);
        EXPECT_FALSE(w.cmdSearch->isEnabled()) << "an attempt disables browsing until reselect";
        EXPECT_TRUE(w.picWait->isHidden());

        QTest::mouseClick(w.cmdReSelect, Qt::LeftButton);
        choose(w, grows);
        // The file was small enough when chosen and is then padded to 513,537 bytes, one over the
        // limit, so the size has to be checked again at upload.
        QByteArray bytes = readFileBytes(grows);
        bytes.append(QByteArray(513537 - bytes.size(), '\0'));
        writeFileBytes(grows, bytes);
        upload(w);
        EXPECT_EQ(w.labSelectInfo->text(),
                  "上传失败！文件的大小超出500K，请先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再试。");

        QTest::mouseClick(w.cmdReSelect, Qt::LeftButton);
        choose(w, goes);
        // Removed between choosing and uploading; the message must come from the upload attempt,
        // which is why the box is cleared next.
        QFile::remove(goes);
        MsgBox::clear();
        upload(w);
        EXPECT_EQ(MsgBox::last().text, "文件不存在，上传失败！");
        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
    };
    manager->imgRenew_Click(0);
    EXPECT_EQ(replaceCalls(), 0);
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(prompts, 1) << "three attempts, one warning: the member ticked the box";
}

TEST_F(ReplaceFileTest, ChoosingRefusesWhatCannotReplaceTheFile)
{
    TilesManager* manager = openManager(kShop);
    const QString missing = QDir(root()).filePath(QStringLiteral("pictures/none.jpg"));
    QByteArray big = readFileBytes(file(QStringLiteral("a.jpg"), marked(20, 20), "JPG"));
    // Zeros after the JPEG's own data change its length but leave it readable. 513,536 bytes is
    // the largest size accepted, and one byte more is refused.
    const QString atLimit = bytesFile(QStringLiteral("limit.jpg"), big + QByteArray(513536 - big.size(), '\0'));
    const QString overLimit = bytesFile(QStringLiteral("over.jpg"), big + QByteArray(513537 - big.size(), '\0'));
    const QString otherType = file(QStringLiteral("other.png"), marked(20, 20), "PNG");
    const QString oversizeText = QStringLiteral("错误！文件：") + overLimit + QStringLiteral(" 的大小超出500K。\r\r") +
                                 QStringLiteral("请您先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再上传。");
    struct Case {
        const char* name;
        QString path;
        QString message;  // empty: accepted
        QString title;
    };
    // The oversize message has an empty title, unlike the other two. The accepted case comes last
    // and must show no message.
    const Case cases[] = {
        {"missing", missing, QStringLiteral("无法打开图像文件“%1”：文件不存在。").arg(missing), "提示"},
        {"another type", otherType, QStringLiteral("注：重新上传的文件的格式必须与所更新的文件的格式一致。"), "提示"},
        {"513,537 bytes", overLimit, oversizeText, QString()},
        {"513,536 bytes", atLimit, QString(), QString()},
    };
    drive = [&](frm上传单个文件& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case starts from an empty path, so an empty path afterwards belongs to this
            // choice and not to an earlier one.
            QTest::mouseClick(w.cmdReSelect, Qt::LeftButton);
            MsgBox::clear();
            choose(w, c.path);
            if (c.message.isEmpty()) {
                EXPECT_TRUE(MsgBox::shown().isEmpty());
                EXPECT_EQ(w.txtPath->text(), c.path);
                EXPECT_TRUE(w.cmdRight->isEnabled());
            } else {
                EXPECT_EQ(MsgBox::last().text, c.message);
                EXPECT_EQ(MsgBox::last().title, c.title);
                EXPECT_TRUE(w.txtPath->text().isEmpty());
                EXPECT_FALSE(w.cmdRight->isEnabled());
            }
            // Accepted or refused, the dialog must take input again.
            EXPECT_TRUE(w.isEnabled());
        }
        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
    };
    manager->imgRenew_Click(0);
    EXPECT_EQ(replaceCalls(), 0);
}

TEST_F(ReplaceFileTest, AFileThatIsNoPictureIsRefusedAndTheChosenPictureStays)
{
    TilesManager* manager = openManager(kShop);
    const QString good = file(QStringLiteral("good.jpg"), marked(20, 20), "JPG");
    // The extension is right, so the file passes the type rule and is refused for its content
    // alone.
    const QString broken = bytesFile(QStringLiteral("broken.jpg"), "not a picture at all");
    drive = [&](frm上传单个文件& w) {
        choose(w, good);
        const QImage shown = w.imgView->Picture();
        ASSERT_FALSE(shown.isNull());
        MsgBox::clear();
        choose(w, broken);
        // One message only: a second box for the same file would fail here. A failed ASSERT leaves
        // the callback, not the test.
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开图像文件“%1”：它不是 JPG、GIF、PNG 或 BMP 图片。").arg(broken));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        // The refusal must come before anything is replaced: path, preview and turn button still
        // belong to the first file.
        EXPECT_EQ(w.txtPath->text(), good);
        EXPECT_EQ(w.imgView->Picture(), shown);
        EXPECT_TRUE(w.cmdRight->isEnabled());
        EXPECT_TRUE(w.isEnabled());
        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
    };
    manager->imgRenew_Click(0);
    EXPECT_EQ(replaceCalls(), 0);
}

// A file announcing more than the program opens is refused from its header,
// the member told its size; the picture chosen before stays.
TEST_F(ReplaceFileTest, APictureLargerThanTheProgramOpensIsRefusedWithItsSize)
{
    // Held in a local until the test ends, so it covers every file opened below.
    const QtReaderLimit limit;
    TilesManager* manager = openManager(kShop);
    const QString good = file(QStringLiteral("good.jpg"), marked(20, 20), "JPG");
    drive = [&](frm上传单个文件& w) {
        choose(w, good);
        const QImage shown = w.imgView->Picture();
        ASSERT_FALSE(shown.isNull());
        for (const LargePicture& large : LargePictures()) {
            SCOPED_TRACE(large.name);
            // Named as the replaced picture's type; the content decides.
            const QString path = bytesFile(QString::fromLatin1(large.name) + QStringLiteral(".jpg"), large.bytes);
            MsgBox::clear();
            choose(w, path);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            // The message has to name both the announced size and the path, so the member knows
            // which file was refused and why.
            EXPECT_TRUE(MsgBox::last().text.contains(large.sizeText())) << MsgBox::last().text.toStdString();
            EXPECT_TRUE(MsgBox::last().text.contains(path));
            EXPECT_EQ(w.txtPath->text(), good);
            EXPECT_EQ(w.imgView->Picture(), shown);
        }
        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
    };
    manager->imgRenew_Click(0);
    EXPECT_EQ(replaceCalls(), 0);
}

TEST_F(ReplaceFileTest, TheFilterTheIconAndTheTurnButtonsFollowTheReplacedType)
{
    struct Case {
        const char* type;
        QString chosen;
        QString icon;  // the image-list key shown instead of the picture, or empty
        bool turns;
    };
    // A GIF is shown but cannot be turned, PNG and SWF are shown by an icon, and BMP and JPEG are
    // shown and can be turned. The SWF is just its signature and filler bytes, since no movie is
    // drawn.
    const Case cases[] = {
        {"gif", bytesFile(QStringLiteral("c.gif"), EncodeGif(marked(30, 20).convertToFormat(QImage::Format_Indexed8))),
         QString(), false},
        {"png", file(QStringLiteral("c.png"), marked(30, 20), "PNG"), QStringLiteral("png1"), false},
        {"swf", bytesFile(QStringLiteral("c.swf"), QByteArray("FWS") + QByteArray(200, '\1')), QStringLiteral("swf1"), false},
        {"bmp", file(QStringLiteral("c.bmp"), marked(30, 20), "BMP"), QString(), true},
        {"jpg", file(QStringLiteral("c.jpg"), marked(30, 20), "JPG"), QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Old requests are dropped so that value(0) is this round's file box.
        FileDialog::clear();
        Forms::load(kDialog);
        QString filter;
        QImage shown, icon;
        bool turns = false;
        // Takes the place of the fixture's hook, so `drive` is not used here; forms other than the
        // dialog are passed over.
        InstallUploadModalHook([&](Form& form) {
            auto* w = dynamic_cast<frm上传单个文件*>(&form);
            if (!w)
                return 0;
            w->show();
            choose(*w, c.chosen);
            filter = FileDialog::requests().value(0).filter;
            shown = w->imgView->Picture();
            // Fetched while the dialog is open, because the image list belongs to it.
            if (!c.icon.isEmpty())
                icon = w->imglPic->ListImages(c.icon).toImage();
            turns = w->cmdLeft->isEnabled() && w->cmdRight->isEnabled();
            w->cmdCloseUpload_Click();
            return 0;
        });
        // Opened without a manager: no image control is handed over, and the extension of the name
        // and address sets the type.
        OpenReplaceDialog({QStringLiteral("0"), kShop, QStringLiteral("x.") + QString::fromLatin1(c.type),
                           QStringLiteral("http://img.example/space/f/d1/x.") + QString::fromLatin1(c.type), nullptr});
        const QString t = QString::fromLatin1(c.type);
        EXPECT_EQ(filter, QStringLiteral("图像文件(*.") + t + QStringLiteral(")|*.") + t);
        // 30 by 20 pixels fits the box, so a shown picture keeps its own size.
        if (c.icon.isEmpty())
            EXPECT_EQ(shown.size(), QSize(30, 20));
        else
            EXPECT_EQ(shown, icon);
        EXPECT_EQ(turns, c.turns);
    }
}

TEST_F(ReplaceFileTest, ThePreviewFitsTheBoxAndTurnsByQuarters)
{
    const QString small = file(QStringLiteral("small.jpg"), marked(60, 40), "JPG");
    const QString wide = file(QStringLiteral("wide.jpg"), marked(3000, 1500), "JPG");
    const QString square = file(QStringLiteral("sq.bmp"), marked(60, 40), "BMP");
    bool ran = false;
    drive = [&](frm上传单个文件& w) {
        const auto geometry = [&w] {
            return QRectF(w.imgView->Left(), w.imgView->Top(), w.imgView->Width(), w.imgView->Height());
        };
        choose(w, small);
        // 60 by 40 pixels is 900 by 600 twips. In the 1500-twip box that leaves 300 at the left
        // and 450 at the top.
        EXPECT_EQ(geometry(), QRectF(300, 450, 900, 600)) << "never enlarged, centred";
        QTest::mouseClick(w.cmdRight, Qt::LeftButton);
        // Turned, 40 by 60 is scaled to 67 by 100 pixels, or 1005 by 1500 twips, and (1500 - 1005)
        // / 2 gives 247.5. Unlike the unturned preview, this one is enlarged.
        EXPECT_EQ(geometry(), QRectF(247.5, 0, 1005, 1500)) << "the turned preview has its longer side at 100 pixels";
        EXPECT_EQ(LoadPicture(Paths::resolve(UserDataPath, QStringLiteral("savepic.bmp"))).size(), QSize(67, 100));

        choose(w, wide);
        // Choosing another file starts the count again, so an old turn is not applied to the new
        // picture.
        EXPECT_EQ(w.previewTurns(), 0);
        // 3000 by 1500 pixels shrinks to 100 by 50, or 1500 by 750 twips, with 375 left above it.
        EXPECT_EQ(geometry(), QRectF(0, 375, 1500, 750));

        // Drawn straight from the file as the reference; after a full circle the preview must
        // equal it pixel for pixel.
        const QImage unturned = TurnedPreviewFromFile(wide, 0, kReplaceTurnBoxPixels);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(w.cmdRight, Qt::LeftButton);
        // Four turns to the right count as none, not as 4.
        EXPECT_EQ(w.previewTurns(), 0);
        EXPECT_EQ(w.imgView->Picture(), unturned);
        QTest::mouseClick(w.cmdLeft, Qt::LeftButton);
        // The count is signed: one turn to the left from 0 gives -1, not 3.
        EXPECT_EQ(w.previewTurns(), -1);
        EXPECT_EQ(w.imgView->Picture(), TurnedPreviewFromFile(wide, -1, kReplaceTurnBoxPixels));
        QTest::mouseClick(w.cmdRight, Qt::LeftButton);
        EXPECT_EQ(w.imgView->Picture(), unturned);

        // A cancelled file box after a turn keeps the turned preview and its count.
        QTest::mouseClick(w.cmdRight, Qt::LeftButton);
        const QImage turned = w.imgView->Picture();
        QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
        EXPECT_EQ(w.previewTurns(), 1);
        EXPECT_EQ(w.imgView->Picture(), turned);
        EXPECT_EQ(w.txtPath->text(), wide);

        // A file that cannot be read ends a turn quietly, the button usable again.
        writeFileBytes(square, "not a picture");
        // The path is put in directly, because choosing this file would be refused before any turn
        // could be tried.
        w.txtPath->setText(square);
        MsgBox::clear();
        QTest::mouseClick(w.cmdLeft, Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_TRUE(w.cmdLeft->isEnabled());
        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
        ran = true;
    };
    // No manager and no handed-over picture are needed, since the preview uses only the files
    // chosen in the callback.
    OpenReplaceDialog({QStringLiteral("0"), kShop, QStringLiteral("x.jpg"), QStringLiteral("http://h/space/f/d1/x.jpg"),
                       nullptr});
    // The checks above sit in the callback, so this makes sure it ran to its last line.
    EXPECT_TRUE(ran);
}

}  // namespace
