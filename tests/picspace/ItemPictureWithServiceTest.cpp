// The item-picture upload on the offscreen platform against the stand-in, the
// test acting as the shop-page editor: DialogArgs re-created with the item's
// index and the three lists, DialogResult 0, the dialog shown by name. The
// size prompt is a fixture offering its two frames and running the crop.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "localservice/DemoPictures.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "picspace/PicspaceForms.h"
#include "picspace/frm上传宝贝图片.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "support/UploadFixtures.h"
#include "support/UploadSession.h"

using namespace localservice;
using namespace uploadfixtures;

namespace {

// Forms are opened and told apart by name, so this string has to match the dialog's formName() for
// the hook in SetUp to drive it.
const QString kItemDialog = QStringLiteral("frm上传宝贝图片");
const QString kItemPrompt = QStringLiteral("frm宝贝图片尺寸设置");

// The item-picture size prompt: the first option crops to 500 x 500, the
// second to the proposed frame; either runs the crop dialog. A cancel leaves
// item 1 at "0".
class ItemPromptFixture : public Form, public ModalFixture {
public:
    ItemPromptFixture() : Form(kItemPrompt) {}
    enum Choice { Square, Proposed, Cancel };
    // Static, because the form factory creates the fixture and a test has no instance to
    // configure. The value outlives a test, so SetUp puts it back.
    static inline Choice choice = Proposed;
    static inline QList<QStringList> requests;
    int runModal() override
    {
        // Recorded before the branches below change the frame, so a test sees the arguments as the
        // dialog proposed them.
        requests << CutPicArgs;
        if (choice == Cancel)
            return 0;
        // Items 2 and 3 are the frame's width and height. The proposed frame needs no branch, as
        // it is already in them when the crop dialog opens.
        if (choice == Square)
            CutPicArgs[2] = CutPicArgs[3] = QStringLiteral("500");
        Forms::showModal(kCrop);
        return 1;
    }
};

QImage marked(int w, int h) { return MarkedPicture(w, h); }

// Each entry differs and names its own index, so a write to the wrong place shows up in a
// comparison. The closing separator matches what joining produces, which lets an untouched list
// compare equal to its constant.
const QString kEightAddresses = QStringLiteral("a0{,}a1{,}a2{,}a3{,}a4{,}a5{,}a6{,}a7{,}");
const QString kEightSizes = QStringLiteral("1,1{,}2,2{,}3,3{,}4,4{,}5,5{,}6,6{,}7,7{,}8,8{,}");
const QString kEightCaptions = QStringLiteral("c0{,}c1{,}c2{,}c3{,}c4{,}c5{,}c6{,}c7{,}");

// A test hands its steps to openAsEditor, which fills DialogArgs and shows the dialog modally; the
// hook set in SetUp then runs those steps on the live form. Control returns to the test when they
// are done, and the results are read from DialogArgs, DialogResult and the service's request log.
class ItemPictureTest : public UploadServiceTest {
protected:
    void SetUp() override
    {
        UploadServiceTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before building on a setup that did not finish.
        if (HasFatalFailure())
            return;

        Forms::registerForm(kItemPrompt, [] { return new ItemPromptFixture; });
        ItemPromptFixture::choice = ItemPromptFixture::Proposed;
        ItemPromptFixture::requests.clear();
        // The hook stands in for the modal loop: the dialog is shown, the steps run at once, and
        // the call returns. The returned 0 carries no outcome; the dialog reports through
        // DialogResult and DialogArgs.
        InstallUploadModalHook([this](Form& form) {
            if (form.formName() == kItemDialog) {
                auto* w = dynamic_cast<frm上传宝贝图片*>(&form);
                w->show();
                if (drive)
                    drive(*w);
            }
            return 0;
        });
    }
    void TearDown() override
    {
        UploadServiceTest::TearDown();
    }

    // The editor's upload button of item `index`.
    void openAsEditor(int index, std::function<void(frm上传宝贝图片&)> steps,
                      const QStringList& lists = {kEightAddresses, kEightSizes, kEightCaptions})
    {
        // Four slots: the item's index, then the address, size and caption lists in that order.
        ReDimArgs(DialogArgs, 4);
        DialogArgs[0] = QString::number(index);
        for (int i = 0; i < 3; ++i)
            DialogArgs[i + 1] = lists.value(i);
        // Starting from 0 makes a later 1 proof that the dialog reported a change in this run.
        DialogResult = 0;
        drive = std::move(steps);
        Forms::showModal(kItemDialog);
        // The steps often capture the caller's locals by reference, so they must not be kept after
        // the dialog returns.
        drive = nullptr;
    }

    static void choose(frm上传宝贝图片& w, const QString& path)
    {
        // The answer has to be queued before the click, because the click runs the file dialog
        // before it returns.
        FileDialog::queueAnswer(path);
        QTest::mouseClick(w.cmdSearchPic, Qt::LeftButton);
    }
    static void confirm(frm上传宝贝图片& w, const QString& caption)
    {
        // Sets the text in one go instead of typing it, then presses OK; whether the dialog is
        // still loaded afterwards depends on the upload.
        w.txtBBText->setPlainText(caption);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    }
    // Both value() calls give an empty string when the list or the entry is not there, so a short
    // list fails a comparison and does not crash.
    static QString entry(int item, int index) { return DialogArgs.value(item).split(QStringLiteral("{,}")).value(index); }

    // One pair for each upload request: the album's name and the picture's memo. Refused requests
    // are in the log too, so this counts attempts and not stored pictures.
    QList<QStringList> uploads() const
    {
        QList<QStringList> out;
        for (const auto& r : server->requestLog().of(QStringLiteral("UploadFile03")))
            out << QStringList{r.text(3), r.text(7)};
        return out;
    }
    QString serviceStamp()
    {
        // The service's state is guarded by this mutex. The stamp is read into the return value
        // before the lock is released.
        QMutexLocker lock(&server->state().mutex());
        return FindMember(server->state(), kDemoMember)->value(MemberField::AlbumStamp);
    }

    std::function<void(frm上传宝贝图片&)> drive;
};

TEST_F(ItemPictureTest, AWideJpegIsCroppedUploadedAndHandedBack)
{
    // Fetching the album list first is what makes the stamp land in the F01 table, checked at the
    // end; a later test skips this and finds the stamp in the login fields.
    ASSERT_TRUE(RefreshAlbumInfo());
    const QString wide = file(QStringLiteral("wide.jpg"), marked(601, 400), "JPG");
    const QString caption = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十abcde");
    // 35 characters are more than the memo's 30, so the shortened memo and the full caption in the
    // list can be told apart.
    ASSERT_EQ(caption.size(), 35);
    QSizeF preview;
    openAsEditor(2, [&](frm上传宝贝图片& w) {
        EXPECT_EQ(w.txtBBText->toPlainText(), "c2");
        choose(w, wide);
        // Read inside the steps, because a successful OK unloads the dialog and its controls with
        // it.
        preview = {w.imgView->Width(), w.imgView->Height()};
        confirm(w, caption);
    });

    ASSERT_EQ(ItemPromptFixture::requests.size(), 1);
    const QString cut = Paths::resolve(UserDataPath, QStringLiteral("temp/picview.jpg"));
    // The request carries the proposed frame, 600 by 399 for a 601 x 400 picture, followed by the
    // source path and the path the crop is written to.
    EXPECT_EQ(ItemPromptFixture::requests.at(0), (QStringList{"3", "0", "600", "399", wide, cut, ""}));
    EXPECT_EQ(CropFixture::callerPictures.value(0), QSize(601, 400)) << "the crop takes imgSize at natural size";
    // Control sizes are in twips, 15 to the pixel: the 600 x 399 crop previews at 150 x 99 pixels,
    // or 2250 x 1485 twips.
    EXPECT_EQ(preview, QSizeF(150 * 15, 99 * 15));

    ASSERT_EQ(uploads().size(), 1);
    // The service gets the memo cut to 27 characters and three dots, while the caption list below
    // keeps all 35.
    EXPECT_EQ(uploads().at(0), (QStringList{"wwwgoods", caption.left(27) + QStringLiteral("...")}));
    const QString address = entry(1, 2);
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://") + ServiceHost(HostRole::Picture, LoginField(6)) +
                                   QStringLiteral("/space/") + LoginField(10) + QLatin1Char('/')))
        << address.toStdString();
    // Fetching the returned address and comparing bytes with the cut file shows that the crop was
    // sent and not the chosen original.
    const Http::Response stored = Http::get(address);
    ASSERT_TRUE(stored.succeeded());
    EXPECT_EQ(stored.body, readFileBytes(cut));
    EXPECT_EQ(entry(2, 2), "600,399");
    EXPECT_EQ(entry(3, 2), caption);
    // Replacing just entry 2 in the original list proves that the other seven addresses came
    // through unchanged.
    EXPECT_EQ(DialogArgs.value(1), QString(kEightAddresses).replace("a2{,}", address + QStringLiteral("{,}")));
    EXPECT_EQ(DialogResult, 1);
    EXPECT_FALSE(Forms::isLoaded(kItemDialog));

    // The album list was fetched in this run: the stamp goes into F01.
    const Table albums = ReadTable(Paths::resolve(UserDataPath, QStringLiteral("data/F01.dat")), "DirInfo");
    bool stamped = false;
    // Column 0 is the album's name and column 6 its stamp, which must equal the one the service
    // holds after the upload.
    for (const QStringList& a : albums)
        stamped = stamped || (a.value(0) == "wwwgoods" && a.value(6) == serviceStamp());
    EXPECT_TRUE(stamped);
}

TEST_F(ItemPictureTest, ThePromptsFramesAndPicturesThatNeedNoCrop)
{
    struct Case {
        const char* name;
        QString path;
        ItemPromptFixture::Choice choice;
        int prompts;
        const char* size;  // the size entry after confirming
        QSizeF preview;    // twips
    };
    QByteArray big = readFileBytes(file(QStringLiteral("b.jpg"), marked(300, 150), "JPG"));
    // Zeros after the end of the JPEG bring the file to exactly 2 MB while it still decodes as 300
    // x 150. With no prompt expected, this shows that file size alone does not start a crop.
    big.append(QByteArray(2 * 1024 * 1024 - big.size(), '\0'));
    const Case cases[] = {
        {"600 wide", file(QStringLiteral("w600.jpg"), marked(600, 300), "JPG"), ItemPromptFixture::Proposed, 0, "600,300",
         {2250, 1125}},
        {"the 500 x 500 frame", file(QStringLiteral("w900.bmp"), marked(900, 300), "BMP"), ItemPromptFixture::Square, 1,
         "500,500", {2250, 2250}},
        {"2 megabytes, narrow", bytesFile(QStringLiteral("big.jpg"), big), ItemPromptFixture::Proposed, 0, "300,150",
         {2250, 1125}},
        {"a GIF is measured", bytesFile(QStringLiteral("g.gif"), EncodeGif(marked(30, 20).convertToFormat(QImage::Format_Indexed8))),
         ItemPromptFixture::Proposed, 0, "30,20", {450, 300}},
        {"a wide PNG is not cropped", file(QStringLiteral("p.png"), marked(750, 150), "PNG"), ItemPromptFixture::Proposed, 0,
         "750,150", {2250, 450}},
    };
    // The prompt appears for the JPEG-or-BMP case wider than 600 only: exactly 600 wide, a GIF and
    // a 750 wide PNG go straight to upload with their measured size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request list is static and all cases share one test, so it is emptied to count this
        // case's prompts alone.
        ItemPromptFixture::requests.clear();
        ItemPromptFixture::choice = c.choice;
        QSizeF preview;
        QPointF place;
        openAsEditor(0, [&](frm上传宝贝图片& w) {
            choose(w, c.path);
            preview = {w.imgView->Width(), w.imgView->Height()};
            place = {w.imgView->Left(), w.imgView->Top()};
            confirm(w, QString());
        });
        EXPECT_EQ(ItemPromptFixture::requests.size(), c.prompts);
        EXPECT_EQ(preview, c.preview);
        // The preview is centred in a square of 2250 twips, 150 pixels a side. A 300 x 150 picture
        // shows as 2250 x 1125 and so sits at left 0, top 562.5.
        EXPECT_EQ(place, QPointF((2250 - c.preview.width()) / 2, (2250 - c.preview.height()) / 2));
        EXPECT_EQ(entry(2, 0), QString::fromLatin1(c.size));
        EXPECT_EQ(entry(3, 0), "") << "the caption entry is the empty caption";
        // The default name goes to the service only; the editor's caption list keeps the empty
        // text.
        EXPECT_EQ(uploads().last().value(1), "商品图片");
        EXPECT_EQ(DialogResult, 1);
    }
}

TEST_F(ItemPictureTest, OnlyTheCaptionChangesWithoutAnUploadedPicture)
{
    const QString wide = file(QStringLiteral("wide.jpg"), marked(800, 200), "JPG");
    // The appended bytes alone exceed 500 * 1024 = 512000, so the file is over the limit whatever
    // the encoded picture weighs.
    const QString gif = bytesFile(QStringLiteral("big.gif"),
                                  EncodeGif(marked(30, 20).convertToFormat(QImage::Format_Indexed8)) + QByteArray(513537, '\0'));
    struct Case {
        const char* name;
        std::function<void(frm上传宝贝图片&)> choose;
        QString caption;
        int result;
    };
    // Entry 4 starts as "c4", so confirming "c4" is no change and gives result 0, while a
    // different caption gives 1 even though no picture is sent.
    const Case cases[] = {
        {"no picture chosen", [](frm上传宝贝图片&) {}, QStringLiteral("new caption"), 1},
        {"no picture, same caption", [](frm上传宝贝图片&) {}, QStringLiteral("c4"), 0},
        {"crop cancelled",
         [&](frm上传宝贝图片& w) {
             ItemPromptFixture::choice = ItemPromptFixture::Cancel;
             choose(w, wide);
         },
         QStringLiteral("c4"), 0},
        {"crop dialog closed",
         [&](frm上传宝贝图片& w) {
             CropFixture::confirm = false;
             choose(w, wide);
         },
         QStringLiteral("other"), 1},
        {"oversized GIF refused",
         [&](frm上传宝贝图片& w) {
             choose(w, gif);
             EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！文件：") + gif + QStringLiteral(" 的大小超出500K！"));
             EXPECT_EQ(MsgBox::last().title, "提示");
             EXPECT_TRUE(w.txtPic->text().isEmpty());
         },
         QStringLiteral("c4"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change static fixture settings, such as the cancelled crop, which would
        // otherwise carry over into the next case.
        CropFixture::reset();
        ItemPromptFixture::choice = ItemPromptFixture::Proposed;
        MsgBox::clear();
        openAsEditor(4, [&](frm上传宝贝图片& w) {
            c.choose(w);
            // However the choice fell through, no path may be left waiting, since OK would then
            // have a picture to send.
            EXPECT_TRUE(w.labUploadPath->text().isEmpty());
            confirm(w, c.caption);
        });
        // The address and size lists must be handed back character for character, closing
        // separator included.
        EXPECT_EQ(DialogArgs.value(1), kEightAddresses);
        EXPECT_EQ(DialogArgs.value(2), kEightSizes);
        EXPECT_EQ(entry(3, 4), c.caption);
        EXPECT_EQ(DialogResult, c.result);
        EXPECT_FALSE(Forms::isLoaded(kItemDialog));
    }
    EXPECT_TRUE(uploads().isEmpty());
}

TEST_F(ItemPictureTest, ARefusedUploadKeepsTheDialogOpenAndASecondConfirmationRetries)
{
    // The final 1 limits the refusal to one request, so the first upload fails and the second goes
    // through.
    server->faults().add(Fault(Fault::Kind::Refusal, "UploadFile03", 500, 0, "Error_0004", 1));
    const QString jpg = file(QStringLiteral("p.jpg"), marked(200, 100), "JPG");
    bool retried = false;
    openAsEditor(1, [&](frm上传宝贝图片& w) {
        choose(w, jpg);
        confirm(w, QStringLiteral("caption"));
        EXPECT_EQ(MsgBox::last().text, "图片上传失败！请您稍后再试...\r");
        EXPECT_EQ(MsgBox::last().title, "");
        EXPECT_TRUE(Forms::isLoaded(kItemDialog));
        // The upload indicator has to be gone again after a failure, as the member goes on working
        // in the same dialog.
        EXPECT_TRUE(w.picNetToService->isHidden());
        EXPECT_EQ(DialogArgs.value(1), kEightAddresses) << "the old address stays";
        EXPECT_EQ(DialogArgs.value(2), kEightSizes) << "and the old size with it";
        // The caption is written back and the result set to 1 even though the upload failed;
        // address and size wait for a success.
        EXPECT_EQ(entry(3, 1), "caption");
        EXPECT_EQ(DialogResult, 1);
        MsgBox::clear();
        // The second click chooses nothing anew: the picture and caption still in the dialog are
        // sent again.
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        retried = true;
    });
    // Guards against the steps not running or not reaching their end, in which case the checks
    // inside them would prove nothing.
    EXPECT_TRUE(retried);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(uploads().size(), 2);
    EXPECT_TRUE(entry(1, 1).startsWith(QLatin1String("http://")));
    EXPECT_EQ(entry(2, 1), "200,100");
    EXPECT_FALSE(Forms::isLoaded(kItemDialog));
}

TEST_F(ItemPictureTest, AFileThatIsNoPictureIsRefusedWhenChosenAndTheChosenPictureStays)
{
    const QString jpg = file(QStringLiteral("p.jpg"), marked(200, 100), "JPG");
    const QString broken = QDir(root()).filePath(QStringLiteral("broken.jpg"));
    writeFileBytes(broken, "not a picture at all");
    const QString brokenGif = QDir(root()).filePath(QStringLiteral("broken.gif"));
    // This file starts with a valid GIF signature but holds no image data, so the signature alone
    // must not be enough. The broken JPEG above has no known signature at all.
    writeFileBytes(brokenGif, "GIF89a and nothing after");
    openAsEditor(2, [&](frm上传宝贝图片& w) {
        // Alone: refused, nothing waits, and OK does not pretend to send it.
        choose(w, broken);
        // A fatal failure inside the lambda leaves the lambda only; the checks after openAsEditor
        // still run.
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开图像文件“%1”：它不是 JPG、GIF、PNG 或 BMP 图片。").arg(broken));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_EQ(w.labUploadPath->text(), "");
        EXPECT_EQ(w.txtPic->text(), "");

        // After a picture: that picture stays chosen and is the one sent.
        choose(w, jpg);
        // Both kinds of bad file are tried over the same good picture; path label, text box and
        // preview must all still belong to it.
        for (const QString& bad : {broken, brokenGif}) {
            MsgBox::clear();
            choose(w, bad);
            EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("无法打开图像文件“%1”：").arg(bad)));
            EXPECT_EQ(w.labUploadPath->text(), jpg);
            EXPECT_EQ(w.txtPic->text(), jpg);
            EXPECT_FALSE(w.imgView->Picture().isNull());
        }
        MsgBox::clear();
        confirm(w, QStringLiteral("caption"));
    });
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    // One upload in all: neither of the refused files reached the service.
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_TRUE(entry(1, 2).startsWith(QLatin1String("http://")));
    EXPECT_EQ(entry(2, 2), "200,100");
}

// A file announcing more than the program opens is refused from its header,
// the member told its size; the picture chosen before stays.
TEST_F(ItemPictureTest, APictureLargerThanTheProgramOpensIsRefusedWithItsSize)
{
    // Declared first so that it lives until the end of the test and covers every picture opened in
    // it.
    const QtReaderLimit limit;
    const QString jpg = file(QStringLiteral("p.jpg"), marked(200, 100), "JPG");
    openAsEditor(2, [&](frm上传宝贝图片& w) {
        choose(w, jpg);
        // The good picture is chosen once, before the loop, so each refusal is also checked for
        // leaving it in place after the ones before.
        for (const LargePicture& large : LargePictures()) {
            SCOPED_TRACE(large.name);
            const QString path = QDir(root()).filePath(QString::fromLatin1(large.name));
            writeFileBytes(path, large.bytes);
            MsgBox::clear();
            choose(w, path);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            // Only the size is looked for in the message, which leaves the rest of the wording
            // free to change.
            EXPECT_TRUE(MsgBox::last().text.contains(large.sizeText())) << MsgBox::last().text.toStdString();
            EXPECT_EQ(w.labUploadPath->text(), jpg);
            EXPECT_EQ(w.txtPic->text(), jpg);
        }
        MsgBox::clear();
        confirm(w, QStringLiteral("caption"));
    });
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(uploads().size(), 1);
}

TEST_F(ItemPictureTest, AnAnswerWithoutPlainNamesIsAFailedUpload)
{
    const QString jpg = file(QStringLiteral("p.jpg"), marked(200, 100), "JPG");
    // All three answers begin with OK, so the prefix alone must not count as success. Their names
    // hold path steps, a question mark or an angle bracket, none of which belongs in a plain album
    // or file name.
    const char* answers[] = {
        "OK_0001_st9{,}../../../p2002/secret{,}..\\..\\x.jpg",
        "OK_0001_st1{,}?wwwshop{,}g",
        "OK_0001_st1{,}wwwgoods{,}a</F>.jpg",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        // This fault is added without a count, unlike the single refusal in the retry test, so the
        // previous answer is removed before the next is set.
        server->faults().clear();
        server->faults().add(Fault(Fault::Kind::Refusal, "UploadFile03", 500, 0, QString::fromUtf8(answer)));
        // Login field 7 is where the album stamp goes when no list was fetched; a failed upload
        // must not move it.
        const QString stamp = LoginField(7);
        MsgBox::clear();
        openAsEditor(1, [&](frm上传宝贝图片& w) {
            choose(w, jpg);
            confirm(w, QStringLiteral("caption"));
            EXPECT_EQ(MsgBox::last().text, "图片上传失败！请您稍后再试...\r");
            EXPECT_TRUE(Forms::isLoaded(kItemDialog));
            EXPECT_EQ(w.labUploadPath->text(), jpg);
            // The failed upload leaves the dialog open, so it is closed here before the next
            // answer opens it again.
            QTest::mouseClick(w.cmdQuit, Qt::LeftButton);
        });
        EXPECT_EQ(DialogArgs.value(1), kEightAddresses);
        EXPECT_EQ(DialogArgs.value(2), kEightSizes);
        EXPECT_EQ(LoginField(7), stamp);
    }
}

TEST_F(ItemPictureTest, WithoutAFetchedListTheStampGoesToTheLoginAndTheManagerCloses)
{
    // The manager is loaded first and checked, because finding it closed at the end means nothing
    // unless it was open.
    Forms::load(kManager);
    ASSERT_TRUE(Forms::isLoaded(kManager));
    const QString jpg = file(QStringLiteral("p.jpg"), marked(50, 50), "JPG");
    openAsEditor(0, [&](frm上传宝贝图片& w) {
        choose(w, jpg);
        confirm(w, QStringLiteral("x"));
    });
    EXPECT_EQ(DialogResult, 1);
    // No album list was fetched in this test, so there is no F01 table to update and the new stamp
    // is kept in login field 7.
    EXPECT_EQ(LoginField(7), serviceStamp());
    EXPECT_FALSE(Forms::isLoaded(kManager));
    // The upload must not create the table by itself; it comes from fetching the album list.
    EXPECT_FALSE(QFileInfo::exists(Paths::resolve(UserDataPath, QStringLiteral("data/F01.dat"))));
}

TEST_F(ItemPictureTest, ListsShorterThanTheIndexArePaddedAndAStrangeIndexChangesNothing)
{
    openAsEditor(3, [&](frm上传宝贝图片& w) { confirm(w, QStringLiteral("new")); },
                 {QStringLiteral("a0{,}"), QString(), QStringLiteral("c0{,}c1{,}")});
    // Index 3 pads the split list to five pieces, and joining drops the last, leaving four closed
    // entries: "a0" and three empty ones. The caption list grows the same way, with "new" in the
    // fourth place.
    EXPECT_EQ(DialogArgs.value(1), "a0{,}{,}{,}{,}");
    EXPECT_EQ(DialogArgs.value(2), "{,}{,}{,}{,}");
    EXPECT_EQ(DialogArgs.value(3), "c0{,}c1{,}{,}new{,}");
    EXPECT_EQ(DialogResult, 1);

    // A negative number, text that is no number, and an index far past any real list, which would
    // otherwise ask for padding to a hundred million entries.
    for (const char* index : {"-1", "x", "100000000"}) {
        // Filled by hand because openAsEditor takes an int and could not pass "x".
        ReDimArgs(DialogArgs, 4);
        DialogArgs[0] = QString::fromLatin1(index);
        DialogArgs[3] = kEightCaptions;
        DialogResult = 0;
        drive = [](frm上传宝贝图片& w) { confirm(w, QStringLiteral("new")); };
        Forms::showModal(kItemDialog);
        EXPECT_EQ(DialogArgs.value(3), kEightCaptions) << index;
        // A changed caption was confirmed, yet the result stays 0, as there is no entry it could
        // belong to.
        EXPECT_EQ(DialogResult, 0) << index;
    }
}

// A caption pasted past its 60 characters keeps the first 60 and says so.
TEST_F(ItemPictureTest, ACaptionPastedTooLongIsHeldAndTold)
{
    openAsEditor(0, [&](frm上传宝贝图片& w) {
        w.txtBBText->setFocus();
        // The box opens with "c0"; emptying it leaves room for the full 60 characters, so the
        // pasted text is exactly what gets measured. The focus set before it lets the key press
        // arrive as a real paste.
        w.txtBBText->clear();
        MsgBox::clear();
        QGuiApplication::clipboard()->setText(QString(600, QLatin1Char('x')));
        QTest::keyClick(w.txtBBText, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.txtBBText->toPlainText(), QString(60, QLatin1Char('x')));
        // One message for the whole paste, not one for each of the 540 characters left out.
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, "粘贴的文字太长：此处最多只能有60个字，只粘贴了前60个字，其余的没有粘贴。");
        QTest::mouseClick(w.cmdQuit, Qt::LeftButton);
    });
    EXPECT_FALSE(Forms::isLoaded(kItemDialog));
}

TEST_F(ItemPictureTest, TheCaptionKeepsSixtyCharactersAndQuitChangesNothing)
{
    openAsEditor(0, [&](frm上传宝贝图片& w) {
        // The limit also holds for text set by the program: 70 characters are cut to 60 without a
        // paste.
        w.txtBBText->setPlainText(QString(70, QLatin1Char('x')));
        EXPECT_EQ(w.txtBBText->toPlainText().size(), 60);
        QTest::mouseClick(w.cmdClearTxt, Qt::LeftButton);
        EXPECT_TRUE(w.txtBBText->toPlainText().isEmpty());
        QTest::mouseClick(w.cmdQuit, Qt::LeftButton);
    });
    // The box was filled and then cleared, but the lists are written on OK only, so quitting hands
    // back the original captions.
    EXPECT_EQ(DialogArgs.value(3), kEightCaptions);
    EXPECT_EQ(DialogResult, 0);
    EXPECT_FALSE(Forms::isLoaded(kItemDialog));
}

}  // namespace
