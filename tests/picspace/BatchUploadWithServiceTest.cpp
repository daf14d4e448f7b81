// The batch upload window on the offscreen platform against the stand-in,
// opened by the website builder's fixture as its first picture module does:
// rows filled through multiple selection, cropped and turned pictures, the
// run with its statuses, summary and strip, rows that fail on spoiled calls
// and their retry, the preparation, the album stamp, and the window's frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMouseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSet>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <functional>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "localservice/DemoPictures.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "picspace/PicspaceForms.h"
#include "picspace/UploadRules.h"
#include "picspace/frm上传截屏提示.h"
#include "picspace/frm上传特定.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Twips.h"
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

// The website builder's first module uploads into this album; the window shows its name in
// labWebDir.
const QString kAlbum = QStringLiteral("dadivir网店官网六图滚动");
// Captions are compared exactly, so the space between the two characters belongs to the text.
const QString kCancel = QStringLiteral("取 消");
const QString kRetry = QStringLiteral("重新上传");

// What the tests compare of a file the service keeps. The address also tells files that were there
// before the test from those a run added.
struct StoredPicture {
    QString memo;
    QSize size;
    QString address;
};

// Modal windows are answered by a hook here, so a test hands its steps to open() and they run
// while the batch window is up. After open() returns, the test looks at what the service stored
// and what is left on disk.
class BatchUploadTest : public UploadServiceTest {
protected:
    void SetUp() override
    {
        UploadServiceTest::SetUp();
        // A fatal failure in the base set-up returns from that function only, so it has to be
        // asked for here before the service is used.
        if (HasFatalFailure())
            return;
        // The demo member's album may hold demo pictures already; the tests
        // look only at what the runs add.
        for (const StoredPicture& p : stored())
            seeded << p.address;
        SmallScreen = false;

        // The hook stands in for the modal loop. The batch window is shown before the steps run,
        // because they check visibility and click its controls; the prompt is answered with yes,
        // so an upload run can go on. Other modal forms just get 0 back.
        InstallUploadModalHook([this](Form& form) {
            if (form.formName() == kBatch) {
                auto* w = dynamic_cast<frm上传特定*>(&form);
                w->show();
                if (drive)
                    drive(*w);
            } else if (form.formName() == kPrompt) {
                ++prompts;
                // onPrompt runs before the click, while the prompt is still waiting for its
                // answer.
                auto* prompt = dynamic_cast<frm上传截屏提示*>(&form);
                if (onPrompt)
                    onPrompt(*prompt);
                QTest::mouseClick(prompt->cmdYes, Qt::LeftButton);
            }
            return 0;
        });
    }
    void TearDown() override
    {
        // Timeouts and SmallScreen are global and would carry over into the next test.
        Http::setTimeouts({});
        SmallScreen = false;
        UploadServiceTest::TearDown();
    }

    // Tests keep this pointer across several open() calls, relying on load to hand back the form
    // that is already loaded.
    BuilderFixture* builder() { return dynamic_cast<BuilderFixture*>(Forms::load(kBuilder)); }

    // Opens the window as the builder's first module does and runs `steps` in it.
    void open(std::function<void(frm上传特定&)> steps)
    {
        // The hook calls drive from inside the click below, so all the steps are done when the
        // click returns. An ASSERT inside the steps leaves only the steps; the test goes on after
        // open().
        drive = std::move(steps);
        builder()->cmdUploadAreaPic_Click(0);
        // The steps usually capture the test's locals by reference, so they must not stay callable
        // once open() has returned.
        drive = nullptr;
    }

    // Saves a marked picture under the test's root and returns its path. The format is given apart
    // from the name, so a name such as "named.jpeg" can hold ordinary JPEG data.
    QString pictureFile(const QString& name, int w, int h, const char* format)
    {
        const QString path = QDir(root()).filePath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(marked(w, h).save(path, format));
        return path;
    }
    // Writes a GIF and, when padTo exceeds its encoded length, fills it with zero bytes up to
    // padTo. This gives a file of a chosen weight without needing a large picture.
    QString gifFile(const QString& name, int w, int h, qsizetype padTo = 0)
    {
        QByteArray bytes = EncodeGif(marked(w, h).convertToFormat(QImage::Format_Indexed8));
        EXPECT_FALSE(bytes.isEmpty());
        if (bytes.size() < padTo)
            bytes.append(QByteArray(padTo - bytes.size(), '\0'));
        const QString path = QDir(root()).filePath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileBytes(path, bytes);
        return path;
    }
    // A JPEG of w x h padded after its end to `bytes`, which readers skip.
    QString paddedJpeg(const QString& name, int w, int h, qsizetype bytes)
    {
        const QString path = pictureFile(name, w, h, "JPG");
        // The target has to be at least the length of the saved JPEG, since only the difference is
        // appended.
        QByteArray data = readFileBytes(path);
        data.append(QByteArray(bytes - data.size(), '\0'));
        writeFileBytes(path, data);
        return path;
    }
    static QImage marked(int w, int h) { return MarkedPicture(w, h); }

    // The answer is queued before the click because the click itself opens the file box and takes
    // it. An empty list stands for a box that was cancelled.
    static void choose(frm上传特定& w, int row, const QStringList& files)
    {
        FileDialog::queueAnswers(files);
        QTest::mouseClick(w.cmdSearch[row], Qt::LeftButton);
    }
    // Grid row 0 is the heading, so window row 0 is grid row 1; column 5 holds the status text.
    static QString status(frm上传特定& w, int row) { return w.grdUpLoad->TextMatrix(row + 1, 5); }
    // Sizes are in twips, 15 to the pixel: a picture 40 pixels wide measures 600.
    static QSizeF thumbSize(frm上传特定& w, int row) { return {w.imgView[row]->Width(), w.imgView[row]->Height()}; }
    // Tells which picture the upload button wears by comparing the icon with the named entry of
    // the image list, pixel by pixel. An icon's pixmap is never larger than asked for, so the
    // list's picture must fit in 100 x 100.
    static bool faceIs(frm上传特定& w, const char* key)
    {
        return w.cmdUploadFiles->icon().pixmap(100, 100).toImage() ==
               w.imglPic->ListImages(QString::fromUtf8(key)).toImage();
    }

    // The album's files as the service keeps them, latest first.
    QList<StoredPicture> stored()
    {
        // The running service shares this state, so its mutex is held until the list has been
        // copied out.
        QMutexLocker lock(&server->state().mutex());
        PictureStore space(server->state(), member);
        const Table albums = space.albums();
        const int row = space.findAlbum(albums, kAlbum);
        // An album that does not exist counts as holding nothing, so tests can call this before
        // the first upload.
        if (row < 0)
            return {};
        QList<StoredPicture> out;
        // Files whose address is in seeded are left out. During SetUp that set is still empty,
        // which is how the first call finds the files to put in it.
        for (const QStringList& f : space.files(albums.at(row).value(DirField::Folder)))
            if (!seeded.contains(f.value(FileField::Address)))
                out << StoredPicture{f.value(FileField::Memo),
                                     {f.value(FileField::Width).toInt(), f.value(FileField::Height).toInt()},
                                     f.value(FileField::Address)};
        return out;
    }
    // Reads the picture from the service's own file, so a test sees the pixels that were really
    // stored and not what the window shows.
    QImage storedImage(const StoredPicture& p)
    {
        QMutexLocker lock(&server->state().mutex());
        return QImage(StoredFilePath(server->state(), p.address));
    }
    // Resolves a name inside the member's data folder, where the window keeps its cropped and
    // prepared pictures.
    QString memberFile(const QString& name) const { return Paths::resolve(UserDataPath, name); }

    // Addresses found in the album before the test began.
    QSet<QString> seeded;
    // The steps for the batch window, set only while open() runs.
    std::function<void(frm上传特定&)> drive;
    // An optional look at the prompt before the hook answers it.
    std::function<void(frm上传截屏提示&)> onPrompt;
    int prompts = 0;
};

// Samples the middle of the two upper quarters: in a 30 x 60 picture the points (22, 15) and (7,
// 15). A quarter turn to the right carries the top left to the top right, so red at the right and
// none at the left proves the turn. The loose limits leave room for JPEG colour loss.
bool redAtTopRight(const QImage& image)
{
    const QRgb tr = image.pixel(3 * image.width() / 4, image.height() / 4);
    const QRgb tl = image.pixel(image.width() / 4, image.height() / 4);
    return qRed(tr) > 150 && qGreen(tr) < 100 && qRed(tl) < 100;
}

TEST_F(BatchUploadTest, ChosenPicturesAreCheckedCroppedTurnedAndUploadedIntoTheModulesAlbum)
{
    const QString big = pictureFile(QStringLiteral("big.jpg"), 240, 60, "JPG");
    const QString turn = pictureFile(QStringLiteral("turn.jpg"), 60, 30, "JPG");
    const QString gif = gifFile(QStringLiteral("anim.gif"), 40, 20);
    const QString png = pictureFile(QStringLiteral("p.png"), 30, 30, "PNG");
    const QString bmp = pictureFile(QStringLiteral("b.bmp"), 50, 40, "BMP");
    const QString jpeg = pictureFile(QStringLiteral("named.jpeg"), 20, 20, "JPG");
    // 600 * 1024 = 614400 bytes is above the 500K a GIF may have when it is chosen.
    const QString hugeGif = gifFile(QStringLiteral("huge.gif"), 40, 20, 600 * 1024);
    const QString cut0 = memberFile(QStringLiteral("Cut0.jpg"));

    open([&](frm上传特定& w) {
        EXPECT_EQ(w.labWebDir->text(), kAlbum);
        // The click is on row 3, yet several files chosen at once fill the free rows from row 0.
        choose(w, 3, {big, turn, gif, png, bmp, jpeg, hugeGif});

        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！文件：") + hugeGif +
                                           QStringLiteral(" 的大小超出500K。\r\r请您先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再上传。"));
        EXPECT_EQ(MsgBox::last().title, QString());
        // The refused GIF takes no row, so six paths remain and rows 6 to 9 are empty. The file
        // named .jpeg does get a row here and fails only in the run.
        const QStringList expectedPaths = {big, turn, gif, png, bmp, jpeg, {}, {}, {}, {}};
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(w.txtPath[r]->text(), expectedPaths[r]) << r;

        // Only the picture larger than the module went through the crop, from this window's imgSize.
        ASSERT_EQ(CropFixture::requests.size(), 1);
        // The request carries the module's size, 100 x 40, then the chosen file and the file the
        // crop is to write. Row 0 afterwards works from Cut0.jpg while its path box still shows
        // the chosen file.
        EXPECT_EQ(CropFixture::requests[0],
                  (QStringList{"7", "0", "100", "40", big, cut0, QString()}));
        EXPECT_EQ(CropFixture::callerPictures[0], QSize(240, 60));
        EXPECT_EQ(w.slotPath(0), cut0);

        struct Row {
            bool shown, turnable, command;
            QSizeF thumb;
        };
        // Thumbnails are fitted into 600 x 600 twips with their proportions kept. The cropped 100
        // x 40 picture is 1500 x 600 twips and shrinks to 600 x 240; the 50 x 40 bitmap is 750 x
        // 600 and shrinks to 600 x 480. The 30 x 30 PNG shows at 600 x 600 because a placeholder
        // stands in for it. GIF and PNG rows cannot be turned, and the .jpeg row has neither
        // thumbnail nor command.
        const Row rows[] = {{true, true, true, {600, 240}},  {true, true, true, {600, 300}},
                            {true, false, true, {600, 300}}, {true, false, true, {600, 600}},
                            {true, true, true, {600, 480}},  {false, false, false, {}}};
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(!w.picView[r]->isHidden(), rows[r].shown) << r;
            EXPECT_EQ(w.cmdRight[r]->isEnabled(), rows[r].turnable) << r;
            EXPECT_EQ(w.cmdOperation[r]->isEnabled(), rows[r].command) << r;
            if (rows[r].shown) {
                EXPECT_EQ(thumbSize(w, r), rows[r].thumb) << r;
            }
        }
        EXPECT_TRUE(w.txtUploadInfo->isVisible());

        // One turn to the right counts as +1 and swaps the sides of the thumbnail, from 600 x 300
        // to 300 x 600.
        QTest::mouseClick(w.cmdRight[1], Qt::LeftButton);
        EXPECT_EQ(w.slotTurns(1), 1);
        EXPECT_EQ(thumbSize(w, 1), QSizeF(300, 600));
        EXPECT_TRUE(QFileInfo::exists(memberFile(QStringLiteral("savepic.bmp"))));

        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        // The prompt comes up once for the whole run, not once for each row.
        EXPECT_EQ(prompts, 1);
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(status(w, r), kStatusUploaded) << r;
            EXPECT_FALSE(w.cmdOperation[r]->isEnabled()) << r;
        }
        // The unsupported row ends with its own status and does not hold back the five before it.
        EXPECT_EQ(status(w, 5), QStringLiteral("不支持此文件类型上传，上传失败！"));
        EXPECT_EQ(w.cmdOperation[5]->text(), kCancel);
        EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：5 个，失败：1 个。"));
        // labUpload holds the window's state as text: "2" after a finished run, "1" once the
        // window is ready for a new batch. The button's face changes with it.
        EXPECT_EQ(w.labUpload->text(), QStringLiteral("2"));
        EXPECT_TRUE(faceIs(w, "upload2"));
        EXPECT_TRUE(w.cmdUploadAgain->isVisible());
        EXPECT_FALSE(w.cmdSearch[0]->isEnabled());
        EXPECT_EQ(w.txtMemo[0]->text(), QStringLiteral("big.jpg"));
        // The run empties entry 7, the list stamp, so that the next refresh fetches the listing
        // again.
        EXPECT_EQ(LoginInfo.value(7), QString());

        // The strip: the newest upload (row 4) at the left in tile 5, the first in tile 9.
        EXPECT_EQ(w.labPX->text(), QStringLiteral("5"));
        // Places count from the newest upload in steps of 750: tile 5 comes first at 120, and tile
        // 9, the oldest of five, is four steps on at 3120.
        EXPECT_EQ(Form::leftTwips(w.picUpload[5]), 120);
        EXPECT_EQ(Form::leftTwips(w.picUpload[9]), 120 + 750 * 4);
        EXPECT_TRUE(w.imgUpload[9]->isVisible());
        EXPECT_FALSE(w.imgUpload[4]->isVisible());
        EXPECT_EQ(w.imgUpload[9]->Width(), 600);
        EXPECT_EQ(w.imgUpload[9]->Height(), 240);

        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
    });

    EXPECT_FALSE(Forms::isLoaded(kBatch));
    const QList<StoredPicture> files = stored();
    ASSERT_EQ(files.size(), 5);
    // Keyed by memo, so the comparison does not depend on the order in which the service lists the
    // files. An uploaded row's memo is the name of its file.
    QMap<QString, QSize> sizes;
    for (const StoredPicture& f : files)
        sizes.insert(f.memo, f.size);
    // The crop and the turn show in the stored sizes: big.jpg went in as 100 x 40 and turn.jpg,
    // once 60 x 30, as 30 x 60. The .jpeg and the heavy GIF are absent.
    const QMap<QString, QSize> expected = {{QStringLiteral("big.jpg"), {100, 40}},
                                           {QStringLiteral("turn.jpg"), {30, 60}},
                                           {QStringLiteral("anim.gif"), {40, 20}},
                                           {QStringLiteral("p.png"), {30, 30}},
                                           {QStringLiteral("b.bmp"), {50, 40}}};
    EXPECT_EQ(sizes, expected);
    // The member's own listing, fetched anew since the run cleared the list stamp.
    ASSERT_TRUE(RefreshAlbumInfo());
    ASSERT_TRUE(RefreshAlbumFiles(kAlbum));
    QMap<QString, QSize> listed;
    // The member's listing gives whole addresses while seeded holds the service's paths, so only
    // the path part is compared. Column 1 is the memo, and columns 7 and 8 are width and height.
    for (const QStringList& f : AlbumFiles)
        if (!seeded.contains(QUrl(f.value(0)).path()))
            listed.insert(f.value(1), {f.value(7).toInt(), f.value(8).toInt()});
    EXPECT_EQ(listed, expected);
    for (const StoredPicture& f : files) {
        // The size alone cannot tell a right turn from a left one, so the pixels are looked at as
        // well.
        if (f.memo == QLatin1String("turn.jpg")) {
            EXPECT_TRUE(redAtTopRight(storedImage(f)));
        }
    }

    // Nothing of the run is left behind, and every chosen file is still there.
    EXPECT_FALSE(QFileInfo::exists(cut0));
    EXPECT_FALSE(QFileInfo::exists(memberFile(QStringLiteral("temp.jpg"))));
    for (const QString& chosen : {big, turn, gif, png, bmp, jpeg})
        EXPECT_TRUE(QFileInfo::exists(chosen)) << qPrintable(chosen);

    // The closing tip on the builder, placed by its tool panels.
    BuilderFixture* b = builder();
    // Asked relative to the builder, so the answer does not depend on the builder itself being on
    // screen.
    EXPECT_TRUE(b->picOpeMsg->isVisibleTo(b));
    // 42 is the tip's number and also the number of the user setting that remembers it was
    // dismissed.
    EXPECT_EQ(b->picOpeMsg->labMsgSN()->text(), QStringLiteral("42"));
    EXPECT_EQ(b->picOpeMsg->labOpeMsg()->text(),
              QStringLiteral("提示：\n    您可以在“图片管理”功能中删除已经上传的图片。"));
    EXPECT_EQ(Form::topTwips(b->picOpeMsg), 600 + 900);
    EXPECT_EQ(Form::leftTwips(b->picOpeMsg), 300 + 6660);
}

// Three openings in a row: the tip is closed without a tick and stores nothing, then closed with a
// tick and stores "1" in setting 42, and then it no longer appears. Showing the tip must clear the
// box first, or a tick left by another tip would count as the member's answer.
TEST_F(BatchUploadTest, TheClosingTipShowsItsTwoLinesAndATickLeftFromAnEarlierTipStoresNothing)
{
    // An earlier tip on the same panel was left with its box ticked.
    BuilderFixture* b = builder();
    b->picOpeMsg->chkIKnowOpe()->setChecked(true);
    b->picOpeMsg->hide();

    open([](frm上传特定& w) { QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton); });

    ASSERT_TRUE(b->picOpeMsg->isVisibleTo(b));
    EXPECT_EQ(b->picOpeMsg->labMsgSN()->text(), QStringLiteral("42"));
    EXPECT_EQ(b->picOpeMsg->labOpeMsg()->text().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("提示："), QStringLiteral("    您可以在“图片管理”功能中删除已经上传的图片。")}));
    EXPECT_FALSE(b->picOpeMsg->chkIKnowOpe()->isChecked());
    QTest::mouseClick(b->picOpeMsg->cmdClosOpeMsg(), Qt::LeftButton);
    // Closed with the box unticked, so setting 42 stays empty and the next opening shows the tip
    // again.
    EXPECT_EQ(GetUserSetting(42), QString());

    // Told once, never again.
    open([](frm上传特定& w) { QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton); });
    b->picOpeMsg->chkIKnowOpe()->setChecked(true);
    QTest::mouseClick(b->picOpeMsg->cmdClosOpeMsg(), Qt::LeftButton);
    EXPECT_EQ(GetUserSetting(42), QStringLiteral("1"));
    open([](frm上传特定& w) { QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton); });
    EXPECT_FALSE(b->picOpeMsg->isVisibleTo(b));
}

TEST_F(BatchUploadTest, FailingRowsShowTheirStatusTheRunGoesOnAndARetrySendsTheRowAsTheRunWould)
{
    const QString big = pictureFile(QStringLiteral("big.jpg"), 240, 60, "JPG");
    const QString gif = gifFile(QStringLiteral("b.gif"), 40, 20);
    const QString png = pictureFile(QStringLiteral("c.png"), 30, 30, "PNG");
    const QString bmp = pictureFile(QStringLiteral("d.bmp"), 50, 40, "BMP");
    // 513537 bytes is above 500 * 1024 = 512000, yet choosing this JPEG raises no message; the row
    // fails in the run with kStatusTooLarge. A GIF over the limit is refused as soon as it is
    // chosen.
    const QString fat = paddedJpeg(QStringLiteral("fat.jpg"), 100, 40, 513537);
    const QString ok = pictureFile(QStringLiteral("e.jpg"), 80, 40, "JPG");
    Faults& faults = server->faults();
    // The number in the last braces picks the call to spoil. Rows go up in order, one upload each,
    // so calls 1 to 4 fall on rows 0 to 3. No fault covers later calls, which is why the retry of
    // row 0 gets through.
    faults.add({Fault::Kind::Refusal, QStringLiteral("UploadFile01"), 0, 0, QStringLiteral("Error_0001"), -1, {1}});
    faults.add({Fault::Kind::Refusal, QStringLiteral("UploadFile01"), 0, 0, QStringLiteral("Error_0004"), -1, {2}});
    faults.add({Fault::Kind::SoapFault, QStringLiteral("UploadFile01"), 0, 0, QStringLiteral("server trouble"), -1, {3}});
    faults.add({Fault::Kind::DescriptionNotFound, QStringLiteral("shopimgser001"), 0, 0, {}, -1, {4}});
    const QString cut0 = memberFile(QStringLiteral("Cut0.jpg"));

    open([&](frm上传特定& w) {
        choose(w, 0, {big, gif, png, bmp, fat, ok});
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        QTest::mouseClick(w.cmdRight[0], Qt::LeftButton);
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);

        // An error reply from the service and a missing service description both reach the member
        // as a lost connection, so rows 2 and 3 share this text.
        const QString lost = QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。");
        struct Row {
            QString status;
            QString caption;
            bool enabled;
        };
        // A row that failed in a way worth trying again offers the retry. A full album offers the
        // cancel caption instead, though its button stays enabled, while the uploaded row's button
        // is disabled.
        const Row rows[] = {
            {QStringLiteral("错误 0001，上传失败。"), kRetry, true},
            {QStringLiteral("错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。"), kCancel, true},
            {lost, kRetry, true},
            {lost, kRetry, true},
            {kStatusTooLarge, kRetry, true},
            {kStatusUploaded, kCancel, false},
        };
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(status(w, r), rows[r].status) << r;
            EXPECT_EQ(w.cmdOperation[r]->text(), rows[r].caption) << r;
            EXPECT_EQ(w.cmdOperation[r]->isEnabled(), rows[r].enabled) << r;
        }
        EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：1 个，失败：5 个。"));
        // The cropped picture has to outlive the failed run, because the retry sends that file.
        EXPECT_TRUE(QFileInfo::exists(cut0));

        // The retry of the first row sends its cropped, turned picture.
        QTest::mouseClick(w.cmdOperation[0], Qt::LeftButton);
        EXPECT_EQ(status(w, 0), kStatusUploaded);
        EXPECT_FALSE(w.cmdOperation[0]->isEnabled());
        // The summary counts the retry alone: one success and no failures, though four other rows
        // still show theirs.
        EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：1 个，失败：0 个。"));
        // A retry leaves a very old date in the list stamp, where a full run leaves it empty.
        EXPECT_EQ(LoginInfo.value(7), QStringLiteral("1900-01-01 01:01:01"));
        EXPECT_EQ(w.labUpload->text(), QStringLiteral("2"));
        // labPX counts the uploads in the strip: e.jpg from the run was the first and the retried
        // row is the second.
        EXPECT_EQ(w.labPX->text(), QStringLiteral("2"));

        // A too-large row stays too large when tried again.
        QTest::mouseClick(w.cmdOperation[4], Qt::LeftButton);
        EXPECT_EQ(status(w, 4), kStatusTooLarge);
        EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：0 个，失败：1 个。"));
    });

    const QList<StoredPicture> files = stored();
    // Latest first, so the retried big.jpg comes before e.jpg. Its size is the 100 x 40 crop after
    // one turn, 40 x 100.
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].memo, QStringLiteral("big.jpg"));
    EXPECT_EQ(files[0].size, QSize(40, 100));
    EXPECT_TRUE(redAtTopRight(storedImage(files[0])));
    EXPECT_EQ(files[1].memo, QStringLiteral("e.jpg"));
    for (const QString& chosen : {big, gif, png, bmp, fat, ok})
        EXPECT_TRUE(QFileInfo::exists(chosen)) << qPrintable(chosen);
    // The steps never pressed the close button, so the window is still loaded; unloading it is
    // what removes the cropped file.
    Forms::unload(kBatch);
    EXPECT_FALSE(QFileInfo::exists(cut0));
}

// "上传" with no row filled says so, and nothing is run or sent.
TEST_F(BatchUploadTest, UploadingWithNoFileChosenSaysSo)
{
    open([&](frm上传特定& w) {
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("您还没有选择要上传的文件，请先点“浏览”选择文件。"));
        // The panel that reports the run never opens, and the buttons stay usable for choosing a
        // file.
        EXPECT_FALSE(w.picWait->isVisible());
        EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
        EXPECT_TRUE(w.cmdSearch[0]->isEnabled());
    });
    EXPECT_TRUE(stored().isEmpty());
}

// A memo is refused when it contains text that marks the end of a field or record, such as "</F>".
// All memos are checked before the first row is sent, so a bad memo in row 1 also keeps row 0 from
// going up, and the rows stay filled for another attempt.
TEST_F(BatchUploadTest, AMemoHoldingARecordMarkerStopsTheRunBeforeAnyRowIsSent)
{
    const QString first = pictureFile(QStringLiteral("a.jpg"), 80, 40, "JPG");
    const QString second = pictureFile(QStringLiteral("b.jpg"), 80, 40, "JPG");
    for (const QString& marker : {QStringLiteral("</F>"), QStringLiteral("{//R}")}) {
        // Taken anew for each marker, since the files of the first pass are still in the album
        // during the second.
        const qsizetype before = stored().size();
        open([&](frm上传特定& w) {
            choose(w, 0, {first, second});
            w.txtMemo[1]->setText(QStringLiteral("新品") + marker);
            QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
            ASSERT_EQ(MsgBox::shown().size(), 1) << qPrintable(marker);
            EXPECT_TRUE(MsgBox::shown().first().text.contains(QStringLiteral("“") + marker + QStringLiteral("”")));
            EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
            EXPECT_NE(status(w, 0), kStatusUploaded);
            // Messages pile up across runs, and the next pass counts exactly one.
            MsgBox::clear();

            // Mended, the same run sends both rows.
            w.txtMemo[1]->setText(QStringLiteral("新品"));
            QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
            EXPECT_EQ(status(w, 0), kStatusUploaded);
            EXPECT_EQ(status(w, 1), kStatusUploaded);
        });
        EXPECT_EQ(stored().size(), before + 2) << qPrintable(marker);
        // The steps leave the window open, so it is unloaded here and the next marker starts with
        // empty rows.
        Forms::unload(kBatch);
    }
}

// The album keeps 30 bytes of memo wherever the memo is written: a long memo
// pasted into a row goes in as far as it fits, the member is told, and the
// album stores what the box shows.
TEST_F(BatchUploadTest, APastedMemoIsHeldToTheAlbumsThirtyBytes)
{
    const QString picture = pictureFile(QStringLiteral("memo.jpg"), 80, 40, "JPG");
    // Four characters repeated four times make 16, and the first 15 are kept. Each counts as two
    // bytes, which fills the thirty exactly.
    const QString held = QStringLiteral("春季新品").repeated(4).left(15);  // 30 bytes
    const qsizetype before = stored().size();
    open([&](frm上传特定& w) {
        choose(w, 0, {picture});
        // The box starts empty, so the whole thirty bytes are available to the paste.
        w.txtMemo[0]->clear();
        w.txtMemo[0]->setFocus();
        MsgBox::clear();
        // 4000 characters, far beyond the limit.
        QGuiApplication::clipboard()->setText(QStringLiteral("春季新品").repeated(1000));
        QTest::keyClick(w.txtMemo[0], Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.txtMemo[0]->text(), held);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text,
                  QStringLiteral("粘贴的文字太长：此处最多只能有30字节，只粘贴了前15个字，其余的没有粘贴。"));
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        EXPECT_EQ(status(w, 0), kStatusUploaded);
    });
    const QList<StoredPicture> now = stored();
    ASSERT_EQ(now.size(), before + 1);
    EXPECT_EQ(now.first().memo, held);
    Forms::unload(kBatch);
}

TEST_F(BatchUploadTest, WithTheWatermarkBoxJpegAndBmpRowsGoThroughThePreparation)
{
    const QString turn = pictureFile(QStringLiteral("turn.jpg"), 60, 30, "JPG");
    // 700 * 1024 = 716800 bytes, above the upload limit. This row still succeeds below, because
    // the prepared picture goes up in place of the chosen file.
    const QString fat = paddedJpeg(QStringLiteral("fat.jpg"), 100, 40, 700 * 1024);
    const QString png = pictureFile(QStringLiteral("p.png"), 30, 30, "PNG");
    const QString temp = memberFile(QStringLiteral("temp.jpg"));

    open([&](frm上传特定& w) {
        choose(w, 0, {turn, fat, png});
        QTest::mouseClick(w.cmdRight[0], Qt::LeftButton);
        QTest::mouseClick(w.cheWatermarkAndBorder, Qt::LeftButton);
        ASSERT_TRUE(w.cheWatermarkAndBorder->isChecked());
        // An older prepared picture must not stand in for a row whose preparation wrote none.
        writeFileBytes(temp, readFileBytes(png));
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);

        // Only the JPEG rows are prepared here; the PNG goes up as it is. The first entry is the
        // row's turns, 1 for the turned picture and 0 for the other, and the second is the chosen
        // file.
        EXPECT_EQ(PrepareFixture::requests,
                  (QList<QStringList>{{"1", turn, "1"}, {"0", fat, "1"}}));
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(status(w, r), kStatusUploaded) << r;
        // The prepared picture is a working file, gone once the run has ended.
        EXPECT_FALSE(QFileInfo::exists(temp));

        // "继续上传" empties every row and keeps the strip.
        QTest::mouseClick(w.cmdUploadAgain, Qt::LeftButton);
        EXPECT_FALSE(w.picWait->isVisible());
        EXPECT_EQ(w.labUpload->text(), QStringLiteral("1"));
        EXPECT_TRUE(faceIs(w, "upload1"));
        for (int r = 0; r < 10; ++r) {
            EXPECT_TRUE(w.txtPath[r]->text().isEmpty());
            EXPECT_TRUE(w.cmdSearch[r]->isEnabled());
            EXPECT_EQ(status(w, r), QString());
        }
        EXPECT_TRUE(w.imgUpload[9]->isVisible());
        // The strip's count stays at the three uploads already made, so the next one continues
        // from there.
        EXPECT_EQ(w.labPX->text(), QStringLiteral("3"));

        // The fixture now writes no picture, while an older temp.jpg lies ready. The row must fail
        // with kStatusUnexpected instead of sending that old file.
        PrepareFixture::writeNothing = true;
        writeFileBytes(temp, readFileBytes(png));
        choose(w, 0, {turn});
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        EXPECT_EQ(status(w, 0), kStatusUnexpected);
        EXPECT_EQ(w.cmdOperation[0]->text(), kRetry);
    });

    const QList<StoredPicture> files = stored();
    // The failed row added nothing. Latest first, the files are the PNG, the heavy JPEG and the
    // turned one, whose 60 x 30 became 30 x 60.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[2].size, QSize(30, 60));
    EXPECT_EQ(files[1].size, QSize(100, 40));
    EXPECT_EQ(files[0].size, QSize(30, 30));
}

// After each upload the album's entry in AlbumList gets a new stamp in column 6, and the table is
// written to F01.dat, but only when the flag says "1". With "0" both are left alone. In either
// case the run empties the list stamp and closes an open picture manager.
TEST_F(BatchUploadTest, EachSuccessStoresTheAlbumStampByTheFlagAndARunClosesTheManager)
{
    const QString png = pictureFile(QStringLiteral("p.png"), 30, 30, "PNG");
    for (const bool fetched : {true, false}) {
        SCOPED_TRACE(fetched);
        // The row carries the module's album name, so the upload can find it, and a recognisable
        // stamp to see whether it was replaced.
        AlbumList = Table{{kAlbum, QStringLiteral("f9"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                           QString(), QStringLiteral("old")}};
        SetDownDirFlag(fetched ? QStringLiteral("1") : QStringLiteral("0"));
        const QString f01 = memberFile(QStringLiteral("data\\F01.dat"));
        // Removed before each pass: the file written while the flag was "1" would otherwise still
        // be there when the second pass checks that none exists.
        QFile::remove(f01);
        // A value to be wiped, so that finding the entry empty afterwards proves the run did it.
        LoginInfo[7] = QStringLiteral("before");
        // The manager has to be loaded first, or finding it unloaded after the run would prove
        // nothing.
        Forms::load(kManager);
        open([&](frm上传特定& w) {
            choose(w, 0, {png});
            QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
            EXPECT_EQ(status(w, 0), kStatusUploaded);
            QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
        });
        EXPECT_FALSE(Forms::isLoaded(kManager));
        EXPECT_EQ(LoginInfo.value(7), QString());
        if (fetched) {
            EXPECT_NE(AlbumList[0][6], QStringLiteral("old"));
            EXPECT_FALSE(AlbumList[0][6].isEmpty());
            // The whole table is compared, so the file must hold the new stamp as well as the
            // untouched columns.
            EXPECT_EQ(ReadTable(f01, QStringLiteral("DirInfo")), AlbumList);
        } else {
            EXPECT_EQ(AlbumList[0][6], QStringLiteral("old"));
            EXPECT_FALSE(QFileInfo::exists(f01));
        }
    }
}

TEST_F(BatchUploadTest, ChoosingAgainEmptiesTheRowFirstAndVanishedOrCancelledRowsAreEmptiedWhole)
{
    const QString big = pictureFile(QStringLiteral("big.jpg"), 240, 60, "JPG");
    const QString small = pictureFile(QStringLiteral("small.jpg"), 30, 30, "JPG");
    const QString other = pictureFile(QStringLiteral("other.bmp"), 20, 20, "BMP");
    const QString cut0 = memberFile(QStringLiteral("Cut0.jpg"));

    open([&](frm上传特定& w) {
        // A cancelled crop leaves the row empty.
        CropFixture::confirm = false;
        choose(w, 0, {big});
        EXPECT_TRUE(w.txtPath[0]->text().isEmpty());
        EXPECT_TRUE(w.picView[0]->isHidden());
        EXPECT_FALSE(w.cmdRight[0]->isEnabled());
        EXPECT_FALSE(w.cmdOperation[0]->isEnabled());

        // A single file on a waiting row: the row is emptied first.
        CropFixture::confirm = true;
        choose(w, 0, {big});
        ASSERT_EQ(w.slotPath(0), cut0);
        QTest::mouseClick(w.cmdLeft[0], Qt::LeftButton);
        // A left turn counts as -1, so turns carry a sign.
        EXPECT_EQ(w.slotTurns(0), -1);
        w.txtMemo[0]->setText(QStringLiteral("memo"));
        // Replacing the file must drop everything tied to the old one: the turn, the cropped file
        // with its path, and the memo. Otherwise the small picture would go up turned or under the
        // wrong memo.
        choose(w, 0, {small});
        EXPECT_EQ(w.txtPath[0]->text(), small);
        EXPECT_EQ(w.slotTurns(0), 0);
        EXPECT_EQ(w.slotPath(0), QString());
        EXPECT_EQ(w.txtMemo[0]->text(), QString());
        EXPECT_FALSE(QFileInfo::exists(cut0));
        // 30 pixels are 450 twips. Pictures smaller than the 600 frame are not enlarged but
        // centred: (600 - 450) / 2 = 75.
        EXPECT_EQ(thumbSize(w, 0), QSizeF(450, 450));
        EXPECT_EQ(w.imgView[0]->Left(), 75);

        // A file gone before the next choice: named, and its row emptied whole.
        choose(w, 1, {other});
        ASSERT_TRUE(QFile::remove(small));
        MsgBox::clear();
        // Choosing for row 2 also looks again at the rows already filled, which is how the missing
        // file of row 0 is noticed.
        choose(w, 2, {other});
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！文件：") + small + QStringLiteral(" 不存在。"));
        EXPECT_TRUE(w.txtPath[0]->text().isEmpty());
        EXPECT_TRUE(w.picView[0]->isHidden());
        EXPECT_FALSE(w.cmdOperation[0]->isEnabled());
        // The same file may stand in two rows at once.
        EXPECT_EQ(w.txtPath[1]->text(), other);
        EXPECT_EQ(w.txtPath[2]->text(), other);

        // Twelve files with rows 1, 2 and 5 taken: seven places, the rest named in the message.
        choose(w, 5, {other});
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve << pictureFile(QStringLiteral("m%1.bmp").arg(i), 10, 10, "BMP");
        MsgBox::clear();
        // Clicked on row 9, but the files go to the free rows in ascending order. The first seven
        // find places and the last five are left out.
        choose(w, 9, twelve);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("您选择了 12 个文件，但当前只有 7 个上传位置可供使用，")));
        const QList<int> free = {0, 3, 4, 6, 7, 8, 9};
        for (int i = 0; i < free.size(); ++i)
            EXPECT_EQ(w.txtPath[free[i]]->text(), twelve[i]) << free[i];

        // A cancelled file box changes nothing.
        MsgBox::clear();
        // Only a real choice empties a row. After a cancelled box, row 0 keeps its file.
        choose(w, 0, {});
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_EQ(w.txtPath[0]->text(), twelve[0]);
        EXPECT_TRUE(w.isEnabled());
    });
}

TEST_F(BatchUploadTest, TheFrameLaysOutScrollsPreviewsAndOpensTheManager)
{
    const QString wide = pictureFile(QStringLiteral("wide.bmp"), 100, 40, "BMP");
    const QString png = pictureFile(QStringLiteral("P.PNG"), 30, 30, "PNG");
    const QString jpeg = pictureFile(QStringLiteral("x.jpeg"), 30, 30, "JPG");
    // Marks the closing tip as already dismissed, so closing the window at the end must not show
    // it.
    SetUserSetting(42, QStringLiteral("1"));
    // On a small screen the window opens maximised, as the first check in the steps expects.
    SmallScreen = true;
    PickPictureArgs = QStringList{QStringLiteral("1"), QStringLiteral("x")};

    open([&](frm上传特定& w) {
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(w.grdUpLoad->TextMatrix(r, 0), QString::number(r));

        // Layout: the scroll bar only when the rows are taller than the list panel.
        w.showNormal();
        w.setClientSizeTwips(15360, 20000);
        // Called directly, so the layout is up to date without waiting for a resize event.
        w.Form_Resize();
        EXPECT_TRUE(w.vscPicBox->isHidden());
        w.setClientSizeTwips(15360, 6000);
        w.Form_Resize();
        ASSERT_FALSE(w.vscPicBox->isHidden());
        const int boxHeight = w.outerHeightTwips() - Form::heightTwips(w.picAD) - 505;
        // Widgets sit on whole pixels, so a height may differ from its twips value by up to one
        // pixel, 15 twips.
        EXPECT_NEAR(Form::heightTwips(w.picBox), boxHeight, Twips::kPerPixel);
        // The bar's range is the part of the rows that does not fit: the frame's height less the
        // panel's. Its value is the distance the frame moves up, so 1500 puts the top at -1500.
        EXPECT_EQ(w.vscPicBox->Max(), Form::heightTwips(w.picFrame) - boxHeight);
        w.vscPicBox->setValue(1500);
        EXPECT_EQ(Form::topTwips(w.picFrame), -1500);

        // The large preview: a picture at its own size, centred; a PNG as its placeholder.
        choose(w, 0, {wide, png, jpeg});
        w.imgView_MouseMove(0);
        EXPECT_TRUE(w.picBigView->isVisible());
        // 100 x 40 pixels at 15 twips are 1500 x 600. With 1500 free on the left and 1950 above,
        // the picture is centred in a square of 4500.
        EXPECT_EQ(QSizeF(w.imgBigView->Width(), w.imgBigView->Height()), QSizeF(1500, 600));
        EXPECT_EQ(w.imgBigView->Left(), 1500);
        EXPECT_EQ(w.imgBigView->Top(), 1950);
        w.imgView_MouseMove(1);
        EXPECT_EQ(QSizeF(w.imgBigView->Width(), w.imgBigView->Height()), QSizeF(1500, 1500));
        EXPECT_EQ(w.imgBigView->Picture(), w.imglPic->ListImages(QStringLiteral("png2")).toImage());
        // The .jpeg row has no picture to show, so the image hides while the preview panel stays
        // open.
        w.imgView_MouseMove(2);
        EXPECT_FALSE(w.imgBigView->isVisible());
        EXPECT_TRUE(w.picBigView->isVisible());
        // Sent straight to the grid's viewport: moving over the bare grid is what closes the
        // preview.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), w.grdUpLoad->viewport()->mapToGlobal(QPointF(40, 30)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.grdUpLoad->viewport(), &move);
        EXPECT_FALSE(w.picBigView->isVisible());

        QTest::mouseClick(w.cmdViewPhoto, Qt::LeftButton);
        EXPECT_EQ(ManagerFixture::modes, QStringList{QStringLiteral("0")});
        EXPECT_FALSE(w.picNetToService->isVisible());
        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
    });
    EXPECT_FALSE(builder()->picOpeMsg->isVisibleTo(builder()));
}

// The large preview opens while the pointer rests on a row's turn button; a
// click where the member sees a button reaches that button, in every row, and
// the row so turned goes up turned though the watermark box is not ticked.
TEST_F(BatchUploadTest, ThePreviewLeavesEveryButtonClickableAndATurnedRowGoesUpTurned)
{
    QStringList files;
    for (int i = 0; i < 10; ++i)
        files << pictureFile(QStringLiteral("row%1.jpg").arg(i), 60, 30, "JPG");
    open([&](frm上传特定& w) {
        w.showNormal();
        // 15360 x 10680 twips are 1024 x 712 pixels.
        w.setClientSizeTwips(15360, 10680);
        QApplication::processEvents();
        // The clicks below go through the window's native handle, so the window has to be exposed
        // before they can arrive.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        choose(w, 0, files);
        ASSERT_FALSE(w.cheWatermarkAndBorder->isChecked());

        // What a click at a point of the window reaches.
        const auto hit = [&](QWidget* target) {
            QWidget* at = w.childAt(target->mapTo(&w, target->rect().center()));
            return at == target || (at && target->isAncestorOf(at));
        };
        for (int row = 0; row < 10; ++row) {
            SCOPED_TRACE(row);
            // Closes the preview left from the row before, so that each row has to open its own.
            w.hideBigView();
            QTest::mouseMove(w.cmdRight[row]);
            QApplication::processEvents();
            ASSERT_TRUE(w.picBigView->isVisible());
            // Checks every visible button in the window, not just the one under the pointer, while
            // the preview is open.
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
                if (b->isVisible())
                    EXPECT_TRUE(hit(b)) << qPrintable(b->objectName());
            }
            // The click is sent to the window at a point and not to the button, so it lands on
            // whatever really lies there, as a member's click would.
            const QPoint at = w.cmdRight[row]->mapTo(&w, w.cmdRight[row]->rect().center());
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
            EXPECT_EQ(w.slotTurns(row), 1);
            // The open preview shows the turned picture.
            EXPECT_TRUE(w.picBigView->isVisible());
            // The preview must follow the turn at once. A 60 x 30 picture stands upright after one
            // turn, so its height exceeds its width.
            EXPECT_EQ(w.imgBigView->Picture(), w.imgView[row]->Picture());
            EXPECT_GT(w.imgBigView->Height(), w.imgBigView->Width());
        }
        // Rows 1 to 9 are cleared; row 0, turned once, goes up.
        for (int row = 1; row < 10; ++row)
            QTest::mouseClick(w.cmdOperation[row], Qt::LeftButton);
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        EXPECT_EQ(status(w, 0), kStatusUploaded);
    });
    const QList<StoredPicture> up = stored();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up.first().size, QSize(30, 60));
    EXPECT_TRUE(redAtTopRight(storedImage(up.first())));
}

// The wheel over any part of the list panel scrolls it, as its bar does, down
// to the notes box at the bottom; over the top panel it scrolls nothing. A
// window maximised on a 1024 x 768 screen needs no scrolling.
TEST_F(BatchUploadTest, TheWheelOverTheListPanelScrollsItDownToTheNotes)
{
    open([&](frm上传特定& w) {
        w.showNormal();
        w.setClientSizeTwips(15360, 9000);  // 1024 x 600
        QApplication::processEvents();
        ASSERT_FALSE(w.vscPicBox->isHidden());
        // One notch of the wheel moves the bar by its single step times the number of lines set in
        // the system.
        const int step = w.vscPicBox->singleStep() * QApplication::wheelScrollLines();
        // A delta of 120 is one notch; a negative one turns the wheel towards the user and scrolls
        // down. Sent to the widget under the pointer, the event shows whether that part of the
        // window passes it on to the panel.
        const auto turn = [](QWidget* over, int delta) {
            const QPointF at(over->width() / 2, over->height() / 2);
            QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &wheel);
        };
        // The notes box lies below the panel's visible part.
        const auto notesShown = [&] {
            const QRect notes(w.txtUploadInfo1->mapTo(w.picBox, QPoint(0, 0)), w.txtUploadInfo1->size());
            return w.picBox->rect().contains(notes);
        };
        ASSERT_FALSE(notesShown());

        // Down over a row's path box, up over the grid, half a notch twice
        // over a strip tile.
        ASSERT_GT(w.vscPicBox->maximum(), step);
        turn(w.txtPath[3], -120);
        EXPECT_EQ(w.vscPicBox->value(), step);
        EXPECT_EQ(Form::topTwips(w.picFrame), -step);
        turn(w.grdUpLoad->viewport(), 120);
        EXPECT_EQ(w.vscPicBox->value(), 0);
        // Half notches add up: the first -60 moves nothing, and the second completes 120 and
        // scrolls one step.
        turn(w.picUpload[2], -60);
        EXPECT_EQ(w.vscPicBox->value(), 0);
        turn(w.picUpload[2], -60);
        EXPECT_EQ(w.vscPicBox->value(), step);
        // The top panel keeps its wheel.
        turn(w.cmdReSelect, -120);
        EXPECT_EQ(w.vscPicBox->value(), step);
        // Down to the end: the notes box shows whole, and never beyond it.
        for (int i = 0; i < 50; ++i)
            turn(w.txtUploadInfo1->isVisible() ? static_cast<QWidget*>(w.txtUploadInfo1) : w.picFrame, -120);
        // The bar stops at its maximum however many notches still come.
        EXPECT_EQ(w.vscPicBox->value(), w.vscPicBox->maximum());
        EXPECT_TRUE(notesShown());

        // Maximised on a 1024 x 768 screen the window shows the whole list:
        // no bar, nothing to scroll, the notes box and the module's
        // explanation in sight.
        const int caption = w.frameGeometry().height() - w.height();
        ASSERT_TRUE(ResizeAndWait(&w, QSize(1024 - 8, 768 - (caption > 0 ? caption : 31))));
        // Confirms that the outer height comes to the full 768 pixels, 11520 twips, before the
        // layout is judged.
        ASSERT_EQ(w.outerHeightTwips(), 768 * 15);
        ASSERT_TRUE(w.vscPicBox->isHidden());
        turn(w.txtPath[3], -120);
        EXPECT_EQ(Form::topTwips(w.picFrame), 0);
        EXPECT_TRUE(notesShown());
        const QRect info(w.labUploadInfo->mapTo(w.picBox, QPoint(0, 0)), w.labUploadInfo->size());
        EXPECT_TRUE(w.picBox->rect().contains(info));
        // The label must be tall enough for its text wrapped at this width, or the last lines
        // would be cut off.
        EXPECT_GE(info.height(), w.labUploadInfo->heightForWidth(info.width()));
        QTest::mouseClick(w.cmdCloseUpload, Qt::LeftButton);
    });
}

TEST_F(BatchUploadTest, TheStripShowsTheNewestAtTheLeftAndTheEleventhUploadTakesTheFirstOnesTile)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << pictureFile(QStringLiteral("s%1.bmp").arg(i), 20 + i, 10, "BMP");
    const QString eleventh = pictureFile(QStringLiteral("last.bmp"), 40, 40, "BMP");

    open([&](frm上传特定& w) {
        choose(w, 0, ten);
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        ASSERT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：10 个，失败：0 个。"));
        // The count starts again at 0 after the tenth upload, so the next one takes tile 9 once
        // more.
        EXPECT_EQ(w.labPX->text(), QStringLiteral("0"));
        // Upload i went into tile 9 - i; the newest (tile 0) is at the left.
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(Form::leftTwips(w.picUpload[k]), 120 + 750 * k) << k;
            EXPECT_EQ(w.imgUpload[k]->Picture(), w.imgView[9 - k]->Picture()) << k;
        }

        // A new batch keeps the strip; its one upload replaces the first one's picture.
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        // After a finished run the same button sends nothing but clears the rows and returns to
        // state "1"; a second click, with a file chosen, uploads.
        EXPECT_EQ(w.labUpload->text(), QStringLiteral("1"));
        EXPECT_TRUE(w.txtPath[0]->text().isEmpty());
        choose(w, 0, {eleventh});
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        EXPECT_EQ(w.labPX->text(), QStringLiteral("1"));
        // The reused tile 9 moves to the left end, tile 0 drops to second place, and tile 8, now
        // the oldest, is last at 120 + 750 * 9 = 6870.
        EXPECT_EQ(Form::leftTwips(w.picUpload[9]), 120);
        EXPECT_EQ(w.imgUpload[9]->Picture(), w.imgView[0]->Picture());
        EXPECT_EQ(Form::leftTwips(w.picUpload[0]), 120 + 750);
        EXPECT_EQ(Form::leftTwips(w.picUpload[8]), 120 + 750 * 9);
        EXPECT_EQ(w.imgUpload[9]->Width(), 600);
        EXPECT_EQ(w.imgUpload[9]->Top(), 15);

        // A tile's large preview shows the picture it holds, at its own size.
        w.imgUpload_MouseMove(9);
        EXPECT_TRUE(w.picBigView->isVisible());
        // 40 pixels at 15 twips are 600 on each side.
        EXPECT_EQ(QSizeF(w.imgBigView->Width(), w.imgBigView->Height()), QSizeF(600, 600));
    });
    EXPECT_EQ(stored().size(), 11);
}

TEST_F(BatchUploadTest, AFileThatIsNoPictureIsRefusedWhenChosenAndTheOtherRowsAreChecked)
{
    // Proper extensions with plain text inside, so the refusal must come from reading the contents
    // and not from the name.
    const QString broken = QDir(root()).filePath(QStringLiteral("broken.jpg"));
    writeFileBytes(broken, "not a picture at all");
    const QString brokenPng = QDir(root()).filePath(QStringLiteral("broken.png"));
    writeFileBytes(brokenPng, "not a picture either");
    const QString after = pictureFile(QStringLiteral("after.bmp"), 20, 20, "BMP");

    open([&](frm上传特定& w) {
        choose(w, 0, {broken, after, brokenPng});
        ASSERT_EQ(MsgBox::shown().size(), 2);
        const QString notPicture = QStringLiteral("无法打开图像文件“%1”：它不是 JPG、GIF、PNG 或 BMP 图片。");
        EXPECT_EQ(MsgBox::shown().at(0).text, notPicture.arg(broken));
        EXPECT_EQ(MsgBox::shown().at(1).text, notPicture.arg(brokenPng));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        // The refused files never take a row; the picture between them does.
        for (int row : {1, 2}) {
            EXPECT_EQ(w.txtPath[row]->text(), "") << row;
            EXPECT_TRUE(w.picView[row]->isHidden()) << row;
            EXPECT_FALSE(w.cmdLeft[row]->isEnabled()) << row;
        }
        EXPECT_EQ(w.txtPath[0]->text(), after);
        EXPECT_FALSE(w.picView[0]->isHidden());
        // A refusal must not leave the message panel open or the window disabled.
        EXPECT_FALSE(w.picMsg->isVisible());
        EXPECT_TRUE(w.isEnabled());

        // Nothing of the refused files goes up.
        MsgBox::clear();
        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        QTest::mouseClick(w.cmdSetWaterMark, Qt::LeftButton);
        // The hook returns at once for this form, so its opening is read from the history of modal
        // forms.
        EXPECT_TRUE(Forms::modalHistory().contains(QStringLiteral("frm水印设置")));
    });
    EXPECT_EQ(stored().size(), 1);
}

// What the member sees, grabbed from the real widgets: the rows with a large
// preview, the finished run with its strip, and the warning. Every panel must
// lie inside its window. With VELMORA_SCREENSHOT_DIR set the pictures are kept
// there to be looked at (run it on a real display to see real fonts).
// Files announcing more than the program opens are refused from their
// headers, the member told each one's size, and their rows stay empty.
TEST_F(BatchUploadTest, PicturesLargerThanTheProgramOpensAreRefusedWithTheirSizes)
{
    // A named object, so it lives until the end of the test.
    const QtReaderLimit limit;
    const QList<LargePicture> large = LargePictures();
    QStringList files;
    for (const LargePicture& l : large) {
        files << QDir(root()).filePath(QString::fromLatin1(l.name));
        writeFileBytes(files.last(), l.bytes);
    }
    files << pictureFile(QStringLiteral("fine.bmp"), 20, 20, "BMP");
    open([&](frm上传特定& w) {
        choose(w, 0, files);
        ASSERT_EQ(MsgBox::shown().size(), large.size());
        for (int row = 0; row < large.size(); ++row) {
            SCOPED_TRACE(large.at(row).name);
            EXPECT_TRUE(MsgBox::shown().at(row).text.contains(large.at(row).sizeText()))
                << MsgBox::shown().at(row).text.toStdString();
            // The one good picture takes row 0, so the rows after it must be the empty ones.
            EXPECT_EQ(w.txtPath[row + 1]->text(), "");
            EXPECT_TRUE(w.picView[row + 1]->isHidden());
        }
        // A picture within the bound is taken as before, and alone takes a row.
        EXPECT_EQ(w.txtPath[0]->text(), files.last());
        EXPECT_FALSE(w.picView[0]->isHidden());
    });
}

TEST_F(BatchUploadTest, ThePanelsLieInsideTheWindowWhenShown)
{
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    // The picture is grabbed on every run, and an empty grab fails the test; the file is written
    // only when the environment variable names a folder. Pending events are handled first, so the
    // layout and painting are up to date.
    const auto keep = [&](QWidget* w, const char* name) {
        QApplication::processEvents();
        const QPixmap shot = w->grab();
        EXPECT_FALSE(shot.isNull()) << name;
        if (!shots.isEmpty())
            shot.save(QDir(shots).filePath(QString::fromUtf8(name)));
    };
    // The panel's rectangle is brought into the window's coordinates first, because its own
    // position is relative to its direct parent.
    const auto inside = [](QWidget* window, QWidget* panel) {
        const QRect r(panel->mapTo(window, QPoint(0, 0)), panel->size());
        return window->rect().contains(r);
    };
    const QStringList files = {pictureFile(QStringLiteral("风景.jpg"), 240, 60, "JPG"),
                               pictureFile(QStringLiteral("横幅.jpg"), 90, 36, "JPG"),
                               gifFile(QStringLiteral("动画.gif"), 40, 20),
                               pictureFile(QStringLiteral("图标.png"), 30, 30, "PNG"),
                               pictureFile(QStringLiteral("照片.bmp"), 80, 40, "BMP")};
    onPrompt = [&](frm上传截屏提示& prompt) {
        // The hook clicks the prompt without showing it, so it is shown here for its layout to be
        // checked.
        prompt.show();
        keep(&prompt, "batch-upload-prompt.png");
        for (QWidget* c : prompt.findChildren<QWidget*>()) {
            if (!c->isHidden()) {
                EXPECT_TRUE(inside(&prompt, c)) << qPrintable(c->objectName());
            }
        }
    };
    open([&](frm上传特定& w) {
        w.resize(w.size());
        choose(w, 0, files);
        QTest::mouseClick(w.cmdRight[1], Qt::LeftButton);
        w.txtMemo[4]->setText(QStringLiteral("店铺照片"));
        w.imgView_MouseMove(0);
        ASSERT_TRUE(w.picBigView->isVisible());
        EXPECT_TRUE(inside(&w, w.picBigView));
        keep(&w, "batch-upload-rows.png");

        QTest::mouseClick(w.cmdUploadFiles, Qt::LeftButton);
        ASSERT_TRUE(w.picWait->isVisible());
        EXPECT_TRUE(inside(&w, w.picWait));
        // Five uploads fill tiles 9 down to 5; the other tiles hold no picture yet.
        for (int k = 5; k < 10; ++k)
            EXPECT_TRUE(inside(&w, w.imgUpload[k])) << k;
        keep(&w, "batch-upload-finished.png");
    });
    // Proves that the checks in onPrompt really ran.
    EXPECT_EQ(prompts, 1);
}

TEST_F(BatchUploadTest, TheWatermarkCommandsHideWhenTheOpenerSaysSo)
{
    BuilderFixture* b = builder();
    // Set before the window is loaded, as it takes the opener's choice while loading.
    b->setText("labAddWatermark", QStringLiteral("0"));
    // Loaded without being shown, so the checks ask isHidden: it reports a control hidden on
    // purpose, while isVisible would be false for every control here.
    auto* w = dynamic_cast<frm上传特定*>(Forms::load(kBatch));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cmdSetWaterMark->isHidden());
    EXPECT_TRUE(w->cheWatermarkAndBorder->isHidden());
}

}  // namespace
