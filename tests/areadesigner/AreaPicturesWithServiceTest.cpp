// The designer's picture handlers on the offscreen platform against the
// stand-in: local backgrounds and foregrounds with their prompts and crop,
// the notice, the material library, writing text, the size boxes, the
// series areas' album uploads, and apply carrying a cropped picture to the
// picture space.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AreaDesignerFixture.h"
#include "LargeHeaders.h"
#include "imaging/ImagingForms.h"
#include "imaging/frm素材.h"
#include "platform/forms/ImageControl.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"

namespace {

// Clicks through the designer form and checks its boxes and flags, the DialogParams and UploadList
// globals, and what reaches the service. open() runs a test's body on the designer of one area,
// and onModal plays the dialogs, so it must be set before the click that opens one. The layer
// flags labBJFlag and labQJFlag read "1" after a local picture, "2" after a deletion, "3" after a
// material and "0" with nothing to apply. Crops and captures are written as real files in the temp
// folder, because later steps measure, open or upload them.
const QString kWriteText = QStringLiteral("frm在图片上写字");
const QString kUpload = QStringLiteral("frm上传特定");

// The write-text tool as far as the designer reaches it: it writes a JPEG for
// the layer named by labXZFlag and reports "OK", or is cancelled.
class WriteTextFixture : public Form {
public:
    // The form name is the key throughout: registration, the check in onModal and Forms::find all
    // go by it.
    WriteTextFixture() : Form(kWriteText) {}
};

class UploadFixture : public Form {
public:
    UploadFixture() : Form(kUpload)
    {
        // The album upload test reads these four labels by name, so they have to exist before the
        // designer fills them.
        for (const char* name : {"labWebDir", "labDirInfo", "labUploadToAlbum", "labUploadInfo"})
            HiddenLabel(this, name);
    }
};

// Reads UserDataPath at the time of the call, so it gives the right folder only once SetUp has
// run.
QString temp(const QString& name) { return Paths::resolve(UserDataPath, QStringLiteral("\\temp\\") + name); }

QSize jpegSize(const QString& path)
{
    QImage img;
    // A file that does not load gives an invalid QSize, which cannot equal a real picture's size.
    return img.load(path, "JPG") ? img.size() : QSize();
}

class AreaPicturesTest : public AreaDesignerTest {
protected:
    void SetUp() override
    {
        AreaDesignerTest::SetUp();
        RegisterImagingForms();
        Forms::registerForm(kWriteText, [] { return new WriteTextFixture; });
        Forms::registerForm(kUpload, [] { return new UploadFixture; });
        // With "1" here a foreground goes straight to the file dialog; the test of the notice
        // empties the setting again.
        SetUserSetting(39, QStringLiteral("1"));
        SetUserSetting(32, QStringLiteral("3"));
    }

    // A size prompt that crops to the request's frame (a JPEG of `colour`), or keeps the file.
    void playPrompt(const QString& prompt, bool crop, QColor colour = Qt::green)
    {
        // The arguments are captured by value because the hook runs long after this function has
        // returned.
        onModal = [this, prompt, crop, colour](Form& form) {
            EXPECT_EQ(form.formName(), prompt);
            // Logged before item 1 is changed, so the tests see the request as the designer made
            // it, with "0" there.
            requests << CutPicArgs;
            if (crop) {
                // Items 2 and 3 are the frame's width and height and item 5 the target path. The
                // file has to exist there, since the designer goes on to use it as the chosen
                // picture.
                QImage img(CutPicArgs[2].toInt(), CutPicArgs[3].toInt(), QImage::Format_RGB32);
                img.fill(colour);
                EXPECT_TRUE(img.save(CutPicArgs[5], "JPG", 95));
                // Marks the crop as accepted; left at "0", the designer keeps the original file.
                CutPicArgs[1] = QStringLiteral("1");
            }
            return 0;
        };
    }

    QList<QStringList> requests;
};

TEST_F(AreaPicturesTest, ALocalBackgroundIsMeasuredCroppedKeptOrRefused)
{
    const QString large = picture(QStringLiteral("large.jpg"), 1200, 800);
    const QString small = picture(QStringLiteral("small.jpg"), 400, 100);
    const QString broken = dataPath(QStringLiteral("broken.jpg"));
    writeFileBytes(broken, QByteArray("no picture here"));
    const QString bigPng = dataPath(QStringLiteral("big.png"));
    writeFileBytes(bigPng, QByteArray(600 * 1024, 'P'));
    open(0, [&](frm图片设置* f) {
        const QString cropped = temp(QStringLiteral("shopb0.jpg"));
        const auto choose = [&](const QString& path) {
            // Queued before the click, because the click handler asks for the file before it
            // returns.
            FileDialog::queueAnswer(path);
            QTest::mouseClick(f->cmdSearchBJ, Qt::LeftButton);
        };
        // Cancelled: nothing.
        QTest::mouseClick(f->cmdSearchBJ, Qt::LeftButton);
        // Checked on the cancelled request: the dialog was opened with the background filter, yet
        // the flag and the apply button stay as they were.
        EXPECT_EQ(FileDialog::requests().last().filter, frm图片设置::kBackgroundFilter);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
        EXPECT_FALSE(f->cmdOK->isEnabled());

        playPrompt(QStringLiteral("frm背景图片设置"), true);
        int builds = f->buildCount;
        choose(large);
        ASSERT_EQ(requests.size(), 1);
        // Area 0 is 950 by 150, and the 1200 by 800 picture exceeds it both ways, so the frame
        // asked for is the area's size.
        EXPECT_EQ(requests[0], (QStringList{"5", "0", "950", "150", large, cropped, ""}));
        EXPECT_EQ(DialogParams[3], cropped);
        EXPECT_EQ(UploadList[0][1], cropped);
        EXPECT_EQ(jpegSize(cropped), QSize(950, 150));
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("1"));
        // One choice rebuilds the preview exactly once, even though the path, the upload row and
        // the flag all change.
        EXPECT_EQ(f->buildCount, builds + 1);
        EXPECT_TRUE(f->cmdOK->isEnabled());

        // Kept (tiled), then a picture that fits: no prompt.
        playPrompt(QStringLiteral("frm背景图片设置"), false);
        choose(large);
        EXPECT_EQ(DialogParams[3], large);
        choose(small);
        // Still two: the large picture prompted twice, and 400 by 100 fits the area and adds no
        // request.
        EXPECT_EQ(requests.size(), 2);
        EXPECT_EQ(DialogParams[3], small);
        EXPECT_EQ(UploadList[0][1], small);

        // Unreadable and too large: nothing changes.
        f->labBJFlag->setText(QStringLiteral("0"));
        builds = f->buildCount;
        choose(broken);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("无法打开图像文件“%1”：它不是 JPG、GIF、PNG 或 BMP 图片。").arg(broken));
        choose(bigPng);
        EXPECT_EQ(MsgBox::last().text, SizeRefusal(bigPng));
        EXPECT_EQ(f->txtBJ->text(), small);
        EXPECT_EQ(DialogParams[3], small);
        EXPECT_EQ(UploadList[0][1], small);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
        EXPECT_EQ(f->buildCount, builds);

        // Announcing more than the program opens: refused from the header,
        // the member told the size; nothing changes.
        const QtReaderLimit limit;
        for (const LargePicture& big : LargePictures()) {
            SCOPED_TRACE(big.name);
            const QString path = dataPath(QString::fromLatin1(big.name) + QStringLiteral(".jpg"));
            writeFileBytes(path, big.bytes);
            // Emptied for each picture, since the next assertion counts exactly one message.
            MsgBox::clear();
            choose(path);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(big.sizeText())) << MsgBox::last().text.toStdString();
            EXPECT_EQ(DialogParams[3], small);
            EXPECT_EQ(UploadList[0][1], small);
            EXPECT_EQ(f->buildCount, builds);
        }
    });
}

TEST_F(AreaPicturesTest, ALocalForegroundAfterTheNoticeByItsType)
{
    SetUserSetting(39, QString());
    const QString swf = dataPath(QStringLiteral("movie.swf"));
    // Three bytes are no playable movie, so the checks on this file cannot depend on its content
    // being shown.
    writeFileBytes(swf, QByteArray("FWS"));
    const QString png = dataPath(QStringLiteral("p.png"));
    QImage(50, 20, QImage::Format_RGB32).save(png, "PNG");
    const QString gif = dataPath(QStringLiteral("wide.gif"));
    // A one-pixel picture on a 1900 x 100 screen: the size a GIF reader gives.
    writeFileBytes(gif, QByteArray::fromHex("4749463839616c07640080000000ff000000002c00000000010001000002024401003b"));
    // Guards the premise of the GIF step: the 950 by 50 expected below holds only if the reader
    // reports 1900 by 100 and not the single pixel.
    ASSERT_EQ(QImage(gif).size(), QSize(1900, 100));
    const QString large = picture(QStringLiteral("fg.jpg"), 2000, 300);
    open(0, [&](frm图片设置* f) {
        // The notice: cancelled, nothing opens; continued, the file dialog.
        onModal = [](Form& form) {
            EXPECT_EQ(form.formName(), QStringLiteral("frm更换前景图提示"));
            return 0;
        };
        QTest::mouseClick(f->cmdSearchQJ, Qt::LeftButton);
        // The notice comes before the file dialog, so ending it without going on must leave no
        // request behind.
        EXPECT_TRUE(FileDialog::requests().isEmpty());
        onModal = [](Form&) {
            // 99 is the answer that lets the designer go on to the file dialog.
            DialogResult = 99;
            return 0;
        };
        FileDialog::queueAnswer(swf);
        QTest::mouseClick(f->cmdSearchQJ, Qt::LeftButton);
        EXPECT_EQ(FileDialog::requests().last().filter, frm图片设置::kForegroundFilter);
        // A Flash file brings its own check box and takes the write-text button away.
        EXPECT_TRUE(f->cheFlash->isVisible());
        EXPECT_FALSE(f->cmdQJXZ->isVisible());
        EXPECT_EQ(DialogParams[4], swf);
        EXPECT_EQ(f->labQJFlag->text(), QStringLiteral("1"));

        SetUserSetting(39, QStringLiteral("1"));
        FileDialog::queueAnswer(png);
        QTest::mouseClick(f->cmdSearchQJ, Qt::LeftButton);
        EXPECT_FALSE(f->cheFlash->isVisible());
        EXPECT_FALSE(f->cmdQJXZ->isVisible());
        // The PNG is 50 by 20, but the boxes show the area's 950 by 150 rather than the picture's
        // size.
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("950"));
        EXPECT_EQ(f->txtQJH->text(), QStringLiteral("150"));

        FileDialog::queueAnswer(gif);
        QTest::mouseClick(f->cmdSearchQJ, Qt::LeftButton);
        EXPECT_TRUE(f->cmdQJXZ->isVisible());
        // 1900 by 100 is halved to fit the width of 950, which makes the height 50. The fitted
        // size goes into the exchange at once as well as into the boxes.
        EXPECT_EQ(DialogParams[5], QStringLiteral("950"));
        EXPECT_EQ(DialogParams[6], QStringLiteral("50"));
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("950"));
        EXPECT_EQ(f->txtQJH->text(), QStringLiteral("50"));

        playPrompt(QStringLiteral("frm前景图片设置"), true, Qt::yellow);
        FileDialog::queueAnswer(large);
        QTest::mouseClick(f->cmdSearchQJ, Qt::LeftButton);
        ASSERT_EQ(requests.size(), 1);
        const QString cropped = temp(QStringLiteral("shopp0.jpg"));
        // A foreground request starts with "6" where a background has "5", and its target is
        // shopp0.jpg instead of shopb0.jpg, so the two layers never overwrite each other's crop.
        EXPECT_EQ(requests[0], (QStringList{"6", "0", "950", "150", large, cropped, ""}));
        EXPECT_EQ(DialogParams[4], cropped);
        EXPECT_EQ(UploadList[1][1], cropped);
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("950"));
        EXPECT_TRUE(f->cmdQJXZ->isVisible());
    });
}

TEST_F(AreaPicturesTest, TheMaterialLibraryHandsItsChoiceBackAndIsReloadedForTheOtherGallery)
{
    const QString material = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/m/2.jpg");
    open(16, [&](frm图片设置* f) {
        QString page;
        onModal = [&](Form& form) {
            auto* lib = dynamic_cast<frm素材*>(&form);
            EXPECT_NE(lib, nullptr);
            // Returns by hand because the fatal gtest assertions work only in functions returning
            // void, and this hook returns an int.
            if (!lib)
                return 0;
            auto* web = qobject_cast<HeadlessWebView*>(lib->webSC);
            // Noted before the choice is confirmed, so the test can tell which gallery page the
            // library was opened on.
            page = web->location();
            // The choice is read from the page's text: the address between triple braces and, for
            // a foreground, its numbers between triple brackets.
            web->setPageText(page.contains(QStringLiteral("/qj")) ? "{{{" + material + "}}}[[[120,40,2,1,]]]"
                                                                  : "{{{" + material + "}}}");
            lib->cmdOK_Click();
            return 0;
        };
        const QString host = QStringLiteral("http://") + ServiceHost(FixedHost::Pages);
        QTest::mouseClick(f->CmdBJSC, Qt::LeftButton);
        // Area 16 uses the shared gallery 7, hence bj7 and not bj16.
        EXPECT_EQ(page, host + "/shop/sc01/bj7.aspx");
        EXPECT_EQ(DialogParams[3], material);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("3"));
        EXPECT_EQ(f->labURLFlag->text(), QStringLiteral("0"));
        EXPECT_TRUE(f->cmdOK->isEnabled());
        // A QPointer turns null when its form is deleted, which is how the test later sees that
        // the old window is gone.
        QPointer<Form> first = Forms::loaded(QStringLiteral("frm素材"));
        ASSERT_TRUE(first);
        // The same gallery again keeps the window.
        QTest::mouseClick(f->CmdBJSC, Qt::LeftButton);
        EXPECT_EQ(Forms::loaded(QStringLiteral("frm素材")), first.data());
        // The other gallery: a new window on the foreground page.
        QTest::mouseClick(f->cmdQJSC, Qt::LeftButton);
        // A deletion asked for with deleteLater() waits for the event loop; sending the posted
        // events carries it out now, before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(first);
        EXPECT_EQ(page, host + "/shop/sc01/qj7.aspx");
        EXPECT_EQ(DialogParams[4], material);
        // The numbers 120,40,2,1 go in order to the width box, the height box, cobQJSP and
        // cobQJCZ.
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("120"));
        EXPECT_EQ(f->txtQJH->text(), QStringLiteral("40"));
        EXPECT_EQ(f->cobQJSP->currentIndex(), 2);
        EXPECT_EQ(f->cobQJCZ->currentIndex(), 1);
        EXPECT_EQ(f->labQJFlag->text(), QStringLiteral("3"));
    });
    // Closing the designer must unload the library window as well.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm素材")));
    open(12, [&](frm图片设置* f) {
        // Nothing is chosen this time; only the address counts, and area 12 leads to the shared
        // gallery 10.
        onModal = [](Form&) { return 0; };
        QTest::mouseClick(f->cmdQJSC, Qt::LeftButton);
        EXPECT_TRUE(f->labSCURL->text().endsWith(QStringLiteral("/shop/sc01/qj10.aspx")));
    });
}

TEST_F(AreaPicturesTest, WritingTextOnAMaterialCapturesTheAreaAndALocalPictureOpensItself)
{
    const QString material = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/m/3.jpg");
    const QString local = picture(QStringLiteral("own.jpg"), 300, 100);
    open(0, [&](frm图片设置* f) {
        // Puts the material in place directly, together with the flag a material carries, without
        // going through the library.
        DialogParams[3] = material;
        QStringList rendered;
        QString toolOpened;
        // The hook captures this and capture by reference, so the steps below change its behaviour
        // without installing it again.
        bool confirm = true;
        bool capture = true;
        onModal = [&](Form& form) {
            if (form.formName() == QStringLiteral("frm网络截图")) {
                // Copied before item 3 is overwritten with the capture's path, so the list holds
                // what the designer sent.
                rendered = DialogArgs;
                if (!capture)
                    return 0;
                const QString shot = temp(QStringLiteral("capture.jpg"));
                QImage img(DialogArgs[1].toInt(), DialogArgs[2].toInt(), QImage::Format_RGB32);
                img.fill(Qt::cyan);
                img.save(shot, "JPG", 95);
                DialogArgs[3] = shot;
                return int(QDialog::Accepted);
            }
            if (form.formName() == kWriteText) {
                toolOpened = DialogArgs.value(3);
                if (confirm) {
                    // The label says which layer is being written on, "1" for the foreground. It
                    // has to be read before it is set to "OK" below.
                    const bool fg = Forms::find<QLabel>(areatest::kDesigner, "labXZFlag")->text() == "1";
                    const QString out = temp(fg ? QStringLiteral("shopp0.jpg") : QStringLiteral("shopb0.jpg"));
                    QImage(10, 10, QImage::Format_RGB32).save(out, "JPG");
                    // The path goes into the layer's item before "OK" is reported, so the designer
                    // finds the new picture when it acts on the confirmation.
                    DialogParams[fg ? 4 : 3] = out;
                    Forms::find<QLabel>(areatest::kDesigner, "labXZFlag")->setText("OK");
                }
                return 0;
            }
            // Fails on a dialog this test does not expect instead of quietly closing it.
            ADD_FAILURE() << form.formName().toStdString();
            return 0;
        };
        QTest::mouseClick(f->cmdBJXZ, Qt::LeftButton);
        ASSERT_EQ(rendered.size(), 5);
        EXPECT_EQ(rendered[0], SitePagePath(QStringLiteral("webpic")));
        EXPECT_EQ(rendered[1], QStringLiteral("950"));
        EXPECT_EQ(rendered[2], QStringLiteral("150"));
        // The material is drawn by the page that gets captured, so its address must stand in that
        // page.
        EXPECT_TRUE(areatest::PageText(QStringLiteral("webpic")).contains(material));
        // The tool opens the capture of the area, not the material's address.
        EXPECT_EQ(toolOpened, temp(QStringLiteral("capture.jpg")));
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("1"));
        EXPECT_EQ(UploadList[0][1], temp(QStringLiteral("shopb0.jpg")));
        EXPECT_EQ(f->labXZPic->text(), material);

        // Cancelled: nothing changes.
        f->labBJFlag->setText(QStringLiteral("3"));
        UploadList[0][1].clear();
        confirm = false;
        QTest::mouseClick(f->cmdBJXZ, Qt::LeftButton);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("3"));
        EXPECT_TRUE(UploadList[0][1].isEmpty());

        // No capture: the tool is not opened on nothing.
        capture = false;
        // Holds the path of the earlier run otherwise, which would hide whether the tool was
        // opened again.
        toolOpened.clear();
        QTest::mouseClick(f->cmdBJXZ, Qt::LeftButton);
        EXPECT_TRUE(toolOpened.isEmpty());
        EXPECT_EQ(MsgBox::last().text, Forms::kUnexpectedError);

        // A local foreground: the tool opens the file itself.
        confirm = true;
        rendered.clear();
        // The init-capture copies the present hook before the new one replaces it; calling onModal
        // from inside would run the new hook again without end.
        onModal = [&, inner = onModal](Form& form) {
            if (form.formName() == QStringLiteral("frm前景图片设置"))
                return 0;
            return inner(form);
        };
        FileDialog::queueAnswer(local);
        QTest::mouseClick(f->cmdSearchQJ, Qt::LeftButton);
        QTest::mouseClick(f->cmdQJXZ, Qt::LeftButton);
        // An empty list means no page was captured: the tool received the chosen file's own path.
        EXPECT_TRUE(rendered.isEmpty());
        EXPECT_EQ(toolOpened, local);
        EXPECT_EQ(f->labQJFlag->text(), QStringLiteral("1"));
        EXPECT_EQ(UploadList[1][1], temp(QStringLiteral("shopp0.jpg")));
    });
}

TEST_F(AreaPicturesTest, TheSizeBoxesRefuseTextAndSizesBeyondTheArea)
{
    open(0, [&](frm图片设置* f) {
        f->activateWindow();
        // Focus changes and typed keys need an active window, so the test stops here if it does
        // not become one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->txtQJW->setFocus();
        f->txtQJW->selectAll();
        // The keys arrive one by one: "1" and "12" are taken, and the "a" is what gets refused and
        // cut off again.
        QTest::keyClicks(f->txtQJW, QStringLiteral("12a"));
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！宽度必须为数字。"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Critical);
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("12"));
        // The caret stays behind the "12", so typing can go on where it was.
        EXPECT_EQ(f->txtQJW->cursorPosition(), 2);

        MsgBox::clear();
        f->txtQJH->setFocus();
        f->txtQJH->selectAll();
        // "1" and "15" are heights within the area; the last key makes 151, one more than allowed,
        // and the box is set to the limit of 150.
        QTest::keyClicks(f->txtQJH, QStringLiteral("151"));
        ASSERT_FALSE(MsgBox::shown().isEmpty());
        EXPECT_EQ(MsgBox::shown().first().text, QStringLiteral("错误！高度不能大于当前设置区域的高度（150）。"));
        EXPECT_EQ(f->txtQJH->text(), QStringLiteral("150"));

        // A number of no size: told so, and the box holds the width it had.
        for (const char* none : {"-5", "0", "-4e24", "-1e400"}) {
            SCOPED_TRACE(none);
            MsgBox::clear();
            // Setting the text is judged like typing. The 12 to go back to is the width taken in
            // the first step, and each refusal in this loop must leave it in place.
            f->txtQJW->setText(QString::fromUtf8(none));
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！宽度必须大于0。"));
            EXPECT_EQ(f->txtQJW->text(), QStringLiteral("12"));
        }

        // A number beyond any whole size, or past the range of a number, is
        // too large, as it reads.
        for (const char* huge : {"4e24", "1e400"}) {
            SCOPED_TRACE(huge);
            MsgBox::clear();
            // 1e400 is past the range of a double and 4e24 past that of an int; both must count as
            // too large, not as text or as a negative number.
            f->txtQJW->setText(QString::fromUtf8(huge));
            ASSERT_FALSE(MsgBox::shown().isEmpty());
            EXPECT_EQ(MsgBox::shown().first().text, QStringLiteral("错误！宽度不能大于当前设置区域的宽度（950）。"));
            EXPECT_EQ(f->txtQJW->text(), QStringLiteral("950"));
        }

        // "-5" typed key by key: the "-" waits for the number, which is no
        // size, and the box goes back to the width it had without lighting
        // the apply buttons.
        f->cmdOK->setEnabled(false);
        f->cmdReSet->setEnabled(false);
        MsgBox::clear();
        f->txtQJW->setFocus();
        f->txtQJW->selectAll();
        QTest::keyClick(f->txtQJW, Qt::Key_Minus);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        QTest::keyClick(f->txtQJW, Qt::Key_5);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！宽度必须大于0。"));
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("950"));
        EXPECT_FALSE(f->cmdOK->isEnabled());
        // A lone "-" left behind is no number; the box holds its width again.
        MsgBox::clear();
        f->txtQJW->selectAll();
        QTest::keyClick(f->txtQJW, Qt::Key_Minus);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        // Moving the focus away ends the entry, so the "-" that was waiting is judged as final.
        f->txtQJH->setFocus();
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！宽度必须为数字。"));
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("950"));

        // Enter moves on; leaving a changed box rebuilds once.
        f->txtQJW->setText(QStringLiteral("100"));
        f->txtQJW->setFocus();
        // Read after the new text is set, so the single rebuild counted below comes from leaving
        // the box.
        const int builds = f->buildCount;
        QTest::keyClick(f->txtQJW, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->txtQJH);
        EXPECT_EQ(f->buildCount, builds + 1);
        QTest::keyClick(f->txtQJH, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->cobQJSP);
        // The height was not changed, so leaving its box with Enter adds no rebuild.
        EXPECT_EQ(f->buildCount, builds + 1);
    });
}

TEST_F(AreaPicturesTest, TheSeriesAreasUploadIntoTheirAlbumsAndRefreshThePreview)
{
    // Set before the designer opens, since the album names for areas 23 and 24 contain this goods
    // type.
    Forms::find<QComboBox>(areatest::kBuilder, QStringLiteral("cobGoodsType"))->setEditText(QStringLiteral("女装"));
    const struct {
        // The index into cmdUploadAreaPic; areas 5, 23 and 24 share button 1 and still get
        // different albums.
        int area, button;
        const char* album;
        const char* width;
        const char* height;
    } cases[] = {
        {2, 0, "dadivir网店官网六图滚动", "1500", "600"},   {5, 1, "dadivir网店官网三图滚动", "5250", "3150"},
        {15, 3, "dadivir网店官网十图滚动", "1500", "1500"}, {23, 1, "dadivir女装三图滚动_上", "1500", "6600"},
        {24, 1, "dadivir女装三图滚动_下", "1500", "6600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        open(c.area, [&](frm图片设置* f) {
            QStringList seen;
            onModal = [&](Form& form) {
                EXPECT_EQ(form.formName(), kUpload);
                // Read while the form is being shown, which proves that the designer fills the
                // labels before opening it and not afterwards.
                for (const char* name : {"labWebDir", "labDirInfo", "labUploadToAlbum", "labUploadInfo"})
                    seen << Forms::find<QLabel>(kUpload, QString::fromLatin1(name))->text();
                return 0;
            };
            auto* view = qobject_cast<HeadlessWebView*>(f->webView);
            const int refreshes = view->refreshCount();
            // A copy taken before the click, for the comparison that shows the exchange untouched.
            const QStringList params = DialogParams;
            QTest::mouseClick(f->cmdUploadAreaPic[c.button], Qt::LeftButton);
            // Asserted because the next lines index up to seen[3].
            ASSERT_EQ(seen.size(), 4);
            EXPECT_EQ(seen[0], QString::fromUtf8(c.album));
            EXPECT_EQ(seen[1], seen[2]);
            EXPECT_FALSE(seen[3].isEmpty());
            // The size travels through labels on the builder form, so that is where the test looks
            // for it.
            EXPECT_EQ(Forms::find<QLabel>(areatest::kBuilder, "labWidth")->text(), QString::fromUtf8(c.width));
            EXPECT_EQ(Forms::find<QLabel>(areatest::kBuilder, "labHeight")->text(), QString::fromUtf8(c.height));
            EXPECT_EQ(Forms::find<QLabel>(areatest::kBuilder, "labAddWatermark")->text(), QStringLiteral("1"));
            // The series pictures live in an album outside the area's own fields, so the preview
            // is refreshed while the parameters and the flag stay as they were.
            EXPECT_EQ(view->refreshCount(), refreshes + 1);
            EXPECT_EQ(DialogParams, params);
            EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
        });
    }
}

TEST_F(AreaPicturesTest, ACroppedBackgroundReachesThePictureSpaceAndADeletedOneEmptiesTheField)
{
    const QString large = picture(QStringLiteral("large.jpg"), 1200, 800);
    open(3, [&](frm图片设置* f) {
        playPrompt(QStringLiteral("frm背景图片设置"), true, Qt::magenta);
        FileDialog::queueAnswer(large);
        QTest::mouseClick(f->cmdSearchBJ, Qt::LeftButton);
        // Removes the prompt hook, which would report a failure for any form other than the
        // background prompt once apply runs.
        onModal = {};
        f->cmdOK->click();
        EXPECT_EQ(DialogResult, 99);
        // Item 4 of the row receives the published address, and the file keeps its working name
        // with the area's number, shopb3.jpg.
        EXPECT_TRUE(UploadList[0][4].endsWith(QStringLiteral("/dadivir/shopb3.jpg")));
        // The published address serves the bytes uploaded.
        const Http::Response r = Http::get(UploadList[0][4]);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, readFileBytes(temp(QStringLiteral("shopb3.jpg"))));
        // The builder's area page shows the published picture, not the local
        // file its views may not read.
        const QByteArray page = readFileBytes(SitePagePath(QStringLiteral("3")));
        EXPECT_TRUE(page.contains(UploadList[0][4].toUtf8())) << page.constData();
        EXPECT_FALSE(page.contains("file:")) << page.constData();
    });
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("背景上传成功！")));
    const int b = GetAreaFieldBase(3);
    EXPECT_TRUE(SiteField(AcceptedVersion, b).endsWith(QStringLiteral("/dadivir/shopb3.jpg")));
    // The stored row has to agree with the accepted version, so the local state and the service do
    // not drift apart.
    EXPECT_EQ(storedSite().value(0).value(b), SiteField(AcceptedVersion, b));

    // Opened again so that the deletion starts from the published picture and not from a pending
    // choice.
    open(3, [&](frm图片设置* f) {
        QTest::mouseClick(f->cmdDelBJ, Qt::LeftButton);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("2"));
        f->cmdOK->click();
        EXPECT_EQ(DialogResult, 99);
    });
    // The deletion must empty both the accepted field and the stored one; either left filled would
    // bring the picture back.
    EXPECT_TRUE(SiteField(AcceptedVersion, b).isEmpty());
    EXPECT_TRUE(storedSite().value(0).value(b).isEmpty());
}

TEST_F(AreaPicturesTest, AMaterialBackgroundIsPublishedAsItsAddressWithoutAnUpload)
{
    const QString material = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/m/5.jpg");
    open(3, [&](frm图片设置* f) {
        onModal = [&](Form& form) {
            if (auto* lib = dynamic_cast<frm素材*>(&form)) {
                qobject_cast<HeadlessWebView*>(lib->webSC)->setPageText("{{{" + material + "}}}");
                lib->cmdOK_Click();
            }
            return 0;
        };
        QTest::mouseClick(f->CmdBJSC, Qt::LeftButton);
        // Stops the test if the material was not taken, since applying would then prove nothing
        // about materials.
        ASSERT_EQ(f->labBJFlag->text(), QStringLiteral("3"));
        f->cmdOK->click();
        EXPECT_EQ(DialogResult, 99);
        EXPECT_EQ(UploadList[0][0], QStringLiteral("0"));
        // Applying ends the pending change: the flag returns to "0" and the apply button goes
        // dark.
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
        EXPECT_FALSE(f->cmdOK->isEnabled());
    });
    // The material is already reachable at its own address, so the request log must hold no
    // upload.
    EXPECT_TRUE(service->requestLog().subjects().filter("UploadFile01").isEmpty());
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
    const int b = GetAreaFieldBase(3);
    EXPECT_EQ(SiteField(AcceptedVersion, b), material);
    // Working and accepted version both carry the address, so the two do not differ after
    // applying.
    EXPECT_EQ(SiteField(WorkingVersion, b), material);
    EXPECT_EQ(storedSite().value(0).value(b), material);
}

TEST_F(AreaPicturesTest, ResetPutsTheStoredForegroundsControlsBack)
{
    const QString swf = dataPath(QStringLiteral("movie.swf"));
    writeFileBytes(swf, QByteArray("FWS"));
    // Stored before the designer opens, because this is the state that reset has to bring back.
    storeArea(3, 1, QStringLiteral("http://x/p.jpg"));
    storeArea(3, 2, QStringLiteral("120"));
    storeArea(3, 4, QStringLiteral("1100"));
    open(3, [&](frm图片设置* f) {
        FileDialog::queueAnswer(swf);
        QTest::mouseClick(f->cmdSearchQJ, Qt::LeftButton);
        ASSERT_TRUE(f->cheFlash->isVisible());
        // Moved away from the stored position, so that finding index 1 afterwards is the work of
        // the reset.
        f->cobQJSP->setCurrentIndex(2);
        QTest::mouseClick(f->cmdReSet, Qt::LeftButton);
        EXPECT_FALSE(f->cheFlash->isVisible());
        EXPECT_FALSE(f->cmdQJXZ->isVisible());
        EXPECT_TRUE(f->txtQJ->text().isEmpty());
        // The stored address returns to the exchange while the path box stays empty, as no local
        // file is chosen any more.
        EXPECT_EQ(DialogParams[4], QStringLiteral("http://x/p.jpg"));
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("120"));
        // Both positions come from the stored code again, and the width from the stored 120, not
        // from the Flash file chosen in between.
        EXPECT_EQ(f->cobQJSP->currentIndex(), 1);
        EXPECT_EQ(f->cobQJCZ->currentIndex(), 1);
        EXPECT_EQ(f->labQJFlag->text(), QStringLiteral("0"));
    });
}

}  // namespace
