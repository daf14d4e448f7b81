// The picture-slot window on the offscreen platform, as the goods, the
// recommended goods and the branch shops open it, and a test form with the
// hot-attention panel's row: real clicks, the file box answered ahead, the
// size prompt and the crop dialog real.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "imaging/ImagingForms.h"
#include "imaging/SizePrompt.h"
#include "imaging/frm图像剪裁.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TypingLimit.h"
#include "platform/web/HeadlessWebView.h"
#include "platform/web/WebView.h"
#include "site/SlotWindow.h"
#include "sitecontent/SiteContentForms.h"
#include "sitecontent/frm商品设置.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

namespace {

// The choice decides which buttons modal() presses. Crop and CropCancelled both accept the size
// prompt as it stands and differ only in the crop dialog that follows. ScaleToFill picks the
// prompt's second choice first, and PromptCancelled closes the prompt with its cancel button.
enum class PromptAnswer { Crop, CropCancelled, ScaleToFill, PromptCancelled };

// What a slot holds, as the apply commands read it.
struct SlotState {
    // The text of the path box, which can differ from the pending file: after a crop it names the
    // chosen picture while `pending` names the cut one.
    QString path;
    QString pending;
    QString deleteFlag;  // "-" where the dialog has none
    QString material;    // "-" likewise
    QString preview;     // the picture of the preview page, as a local path or address
    bool operator==(const SlotState&) const = default;
};

// Lets a failed EXPECT_EQ print both states field by field, so the field that differs is readable
// in the test log.
std::ostream& operator<<(std::ostream& os, const SlotState& s)
{
    return os << "{path " << s.path.toStdString() << ", pending " << s.pending.toStdString() << ", flag "
              << s.deleteFlag.toStdString() << ", material " << s.material.toStdString() << ", preview "
              << s.preview.toStdString() << "}";
}

// One dialog and how to open it. The rows of kKinds must stand in the order of the enum's values,
// because several tests pick a row with kKinds[int(kind)].
struct KindRow {
    SlotDialogKind kind;
    QStringList dialogParams;
    QSize frame;  // the frame size the dialog must use
};

// Recommended goods are handed a different size on purpose: they keep 160 x 160.
const KindRow kKinds[] = {
    {SlotDialogKind::HotAttention, {"6", "50", "50"}, {50, 50}},
    {SlotDialogKind::Goods, {"26", "160", "160"}, {160, 160}},
    {SlotDialogKind::RecommendedGoods, {"18", "90", "30"}, {160, 160}},
    {SlotDialogKind::BranchShops, {"8", "180", "50"}, {180, 50}},
};

class SlotWindowTest : public DataRootTest {
protected:
    // The data root comes first, since the user's folder is built from it. The user, the service
    // domain and the folder are set before a form is opened, and the message, file and modal
    // records are emptied last, so a test counts only its own.
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetDialogExchange();
        CurrentUser = QStringLiteral("demo");
        ServiceDomain = QStringLiteral(".example.test");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        // Preview pages and crops are written into this folder. A fatal failure here keeps the
        // test body from running, so a missing folder is not reported as a wrong slot state.
        ASSERT_TRUE(QDir().mkpath(UserDataPath + QStringLiteral("/temp")));
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterImagingForms();
        RegisterSiteContentForms();
        // The hot-attention panel's own form lives with the area designer;
        // its row of the window stands here alone.
        Forms::registerForm(QStringLiteral("frm热点关注设置"),
                            [] { return new SlotWindow(SlotDialogKind::HotAttention); });
        // Modal forms are answered by modal() in place of a user. The hook holds this fixture's
        // pointer, so it may only be called while the fixture lives; it reads `answer` at the
        // moment of the call.
        Forms::setModalHook([this](Form& f) { return modal(f); });
        MsgBox::clear();
        FileDialog::clear();
        Forms::clearModalHistory();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        ResetDialogExchange();
        FileDialog::clear();
        MsgBox::clear();
        DataRootTest::TearDown();
    }

    // Loads the dialog the way its callers do: the parameters go into the shared DialogParams
    // before the load. Gives null when the form name yields no SlotWindow, so callers assert
    // before use. The caller also unloads the window; the tests count on the next open starting
    // with empty slots.
    SlotWindow* open(const KindRow& row)
    {
        DialogParams = row.dialogParams;
        auto* w = dynamic_cast<SlotWindow*>(Forms::load(QString::fromUtf8(SlotMembersOf(row.kind).formName)));
        if (w)
            w->show();
        return w;
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Runs inside the click made by choose(). A picture that is cropped passes here twice, first
    // with the size prompt and then with the crop dialog, and the same `answer` serves both calls.
    // The form is told apart by its type.
    int modal(Form& f)
    {
        if (auto* crop = dynamic_cast<frm图像剪裁*>(&f)) {
            crop->show();
            // Only Crop confirms. CropCancelled gets this far too, because it accepts the prompt
            // just as Crop does, and is then cancelled here.
            click(answer == PromptAnswer::Crop ? crop->cmdOK : crop->cmdCancel);
            return 0;
        }
        auto* prompt = dynamic_cast<SizePrompt*>(&f);
        // A modal form that is neither of the two fails the test under its own name instead of
        // being passed over, and the return keeps the null pointer from being used.
        EXPECT_NE(prompt, nullptr) << f.formName().toStdString();
        if (!prompt)
            return 0;
        prompt->show();
        // Noted before a button is pressed, so a cancelled prompt counts as well. The size of the
        // list is the number of prompts shown.
        promptLabels << prompt->Label1->text();
        switch (answer) {
        case PromptAnswer::Crop:
        case PromptAnswer::CropCancelled:
            click(prompt->cmdSelect);
            break;
        case PromptAnswer::ScaleToFill:
            // The click lands 6 pixels from the left edge at half height, on the button's
            // indicator. The middle of a wide button can lie beyond its text, where a click need
            // not select it.
            QTest::mouseClick(prompt->secondChoice, Qt::LeftButton, {},
                              QPoint(6, prompt->secondChoice->height() / 2));
            click(prompt->cmdSelect);
            break;
        case PromptAnswer::PromptCancelled:
            click(prompt->cmdCancel);
            break;
        }
        return 0;
    }

    // A readable picture padded with bytes after its end to exactly `bytes`.
    QString paddedPicture(const QString& name, qint64 bytes)
    {
        // At 20 x 20 the picture is smaller than every frame in kKinds, so its size in pixels
        // never brings up the prompt and only the file's byte count is tested.
        const QString path = picture(name, {20, 20});
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::Append));
        // The padding is the difference to the size already on disk. `bytes` must be larger than
        // the saved picture; otherwise there is nothing to write and this check fails.
        EXPECT_TRUE(f.write(QByteArray(bytes - f.size(), '\0')) > 0);
        f.close();
        // The size is read after the close, because QFile buffers its writes and the file on disk
        // could still be short before that.
        EXPECT_EQ(QFileInfo(path).size(), bytes);
        return path;
    }
    // A file of exactly `bytes` letters x, which no image reader accepts. It serves where the file
    // must be refused for its size before it is read, or for being unreadable.
    QString junk(const QString& name, qint64 bytes)
    {
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileBytes(path, QByteArray(bytes, 'x'));
        return path;
    }

    // The answers must be in place before the click: the file box takes the queued path, and
    // modal() takes `answer`, while the click is still being handled. When this returns, the whole
    // choice is over and the slot can be read at once.
    void choose(SlotWindow& w, int slot, const QString& path, PromptAnswer a = PromptAnswer::Crop)
    {
        answer = a;
        FileDialog::queueAnswer(path);
        click(w.cmdSearchPic[slot]);
    }

    // Reads the page file on disk, not the web view. A page that cannot be opened gives "(no
    // page)" and a page without a picture gives an empty string, so the two are told apart in a
    // failed comparison.
    static QString previewPicture(const SlotWindow& w, int slot)
    {
        QFile f(w.previewPage(slot));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("(no page)");
        const QString page = QString::fromLatin1(f.readAll());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<img src=\"([^\"]*)\"")).match(page);
        if (!m.hasMatch())
            return {};
        const QUrl url(m.captured(1));
        return url.isLocalFile() ? url.toLocalFile() : m.captured(1);
    }
    // A label the dialog does not have is a null pointer and reads as "-", which keeps it apart
    // from a label that is there but empty.
    static SlotState state(const SlotWindow& w, int slot)
    {
        return {w.txtPic[slot]->text(), w.labUploadPath[slot]->text(),
                w.labDelFlag[slot] ? w.labDelFlag[slot]->text() : QStringLiteral("-"),
                w.labPicSC[slot] ? w.labPicSC[slot]->text() : QStringLiteral("-"), previewPicture(w, slot)};
    }
    // Gives -1 when the slot's view is not the headless one. Two such readings are equal, so the
    // events that must refresh would then fail rather than pass unnoticed.
    static int refreshes(const SlotWindow& w, int slot)
    {
        auto* view = qobject_cast<HeadlessWebView*>(w.webPic.at(slot));
        return view ? view->refreshCount() : -1;
    }

    PromptAnswer answer = PromptAnswer::Crop;
    QStringList promptLabels;
};


// Every event of a slot's life on each dialog: what the path box, the pending
// picture, the delete flag, the material picture and the preview hold after it.
TEST_F(SlotWindowTest, EachEventLeavesTheSlotInItsState)
{
    enum class Event {
        Cancel, Refused, Unreadable, Oversized, Small, Cropped, CropCancelled, ScaleToFill, PromptCancelled,
        Delete, DeleteThenChoose
    };
    // The enum cannot be looped over, so a new event needs an entry here as well as its case in
    // the switch. The trace prints the enum's number, counted from 0: event 5 is Cropped.
    const Event events[] = {Event::Cancel,        Event::Refused,         Event::Unreadable, Event::Oversized,
                            Event::Small,         Event::Cropped,         Event::CropCancelled, Event::ScaleToFill,
                            Event::PromptCancelled, Event::Delete,        Event::DeleteThenChoose};
    // A tiny file whose header announces 11,335 x 11,308 pixels, named as a
    // JPEG so that it is measured: refused from the header, its size told.
    const QtReaderLimit limit;
    const QString oversized = dataPath(QStringLiteral("oversized.jpg"));
    writeFileBytes(oversized, gifAnnouncing(11335, 11308, 129));
    for (const KindRow& row : kKinds) {
        const SlotDialogMembers& m = SlotMembersOf(row.kind);
        const bool hot = row.kind == SlotDialogKind::HotAttention;
        const bool branch = row.kind == SlotDialogKind::BranchShops;
        const QString noFlag = m.hasDeleteButton ? QStringLiteral("0") : QStringLiteral("-");
        const QString noMaterial = branch ? QString() : QStringLiteral("-");
        const QString exact = picture(QStringLiteral("exact.jpg"), row.frame);
        // One pixel wider than the frame and no higher, the least excess that must bring up the
        // prompt: 161 x 160 for the goods. The picture of exactly the frame's size must not bring
        // it up.
        const QString big = picture(QStringLiteral("big.JPG"), row.frame + QSize(1, 0));
        const QString before = picture(QStringLiteral("before.png"), {30, 30});
        // One byte more than the largest size that passes: 103936 is 101.5 x 1024 and 513536 is
        // 501.5 x 1024. The content is junk, yet the message expected below is the one about size,
        // so the size must be judged before the picture is read.
        const QString tooLarge = junk(QStringLiteral("large.gif"), m.sizeLimitK == 100 ? 103937 : 513537);
        const QString damaged = junk(QStringLiteral("damaged.jpg"), 2000);
        for (Event e : events) {
            if ((e == Event::Delete || e == Event::DeleteThenChoose) && !m.hasDeleteButton)
                continue;
            SCOPED_TRACE(testing::Message() << m.formName << " event " << int(e));
            SlotWindow* w = open(row);
            ASSERT_NE(w, nullptr);
            // The last slot is driven and slot 0 is watched at the end of the loop, so a handler
            // that used a wrong index would show up in one or the other.
            const int slot = m.slots - 1;
            // Every event starts from a small picture pending (and, in the
            // branch dialog, a material picture it replaced).
            EXPECT_EQ(state(*w, slot), (SlotState{QString(), QString(), noFlag, noMaterial, QString()}));
            if (branch)
                w->labPicSC[slot]->setText(QStringLiteral("http://img.example.test/sc/1.gif"));
            // For the branch shops this also proves that choosing a file empties the material
            // label set just before, since the accepted state expects it empty.
            choose(*w, slot, before);
            const SlotState accepted{before, before, noFlag, noMaterial, before};
            ASSERT_EQ(state(*w, slot), accepted);
            // What the starting choice left behind is dropped here, so the counts of messages and
            // prompts below belong to the event alone.
            MsgBox::clear();
            promptLabels.clear();
            const int refreshed = refreshes(*w, slot);
            // An event that must change nothing leaves this as it is and checks only its message.
            // Every other case overwrites it.
            SlotState expected = accepted;
            switch (e) {
            case Event::Cancel:
                // An empty answer stands for a file box closed without a choice.
                FileDialog::queueAnswer(QString());
                click(w->cmdSearchPic[slot]);
                break;
            case Event::Refused:
                choose(*w, slot, tooLarge);
                EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！文件：") + tooLarge
                                                    + (m.sizeLimitK == 100 ? QStringLiteral(" 的大小超出100K！")
                                                                           : QStringLiteral(" 的大小超出500K！")));
                break;
            case Event::Unreadable:
                choose(*w, slot, damaged);
                // Only the start is compared, as more text follows the colon.
                EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("无法打开图像文件“%1”：").arg(damaged)));
                break;
            case Event::Oversized:
                choose(*w, slot, oversized);
                ASSERT_EQ(MsgBox::shown().size(), 1);
                EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("11335×11308 像素")))
                    << MsgBox::last().text.toStdString();
                break;
            case Event::Small:
                choose(*w, slot, exact);
                expected = {exact, exact, noFlag, noMaterial, exact};
                break;
            case Event::Cropped:
                choose(*w, slot, big, PromptAnswer::Crop);
                // The path box keeps the picture the user chose, while the pending file and the
                // preview both move to the cut copy.
                expected = {big, w->cropOutput(slot), noFlag, noMaterial, w->cropOutput(slot)};
                EXPECT_EQ(QImage(w->cropOutput(slot)).size(), row.frame);
                break;
            case Event::CropCancelled:
                choose(*w, slot, big, PromptAnswer::CropCancelled);
                // Cancelling does not bring back the earlier picture: the path box already names
                // the new one, and nothing is pending or previewed. The same holds when the prompt
                // itself is cancelled.
                expected = {big, QString(), noFlag, noMaterial, QString()};
                break;
            case Event::ScaleToFill:
                choose(*w, slot, big, PromptAnswer::ScaleToFill);
                // The chosen file itself stays pending, uncut and still one pixel too wide; no
                // crop file takes its place.
                expected = {big, big, noFlag, noMaterial, big};
                break;
            case Event::PromptCancelled:
                choose(*w, slot, big, PromptAnswer::PromptCancelled);
                expected = {big, QString(), noFlag, noMaterial, QString()};
                break;
            case Event::Delete:
                click(w->cmdDelPic[slot]);
                // Only the hot-attention dialog empties its path box on delete; the branch dialog
                // leaves the old path standing. In both, the pending file goes and the flag turns
                // to "1".
                expected = {hot ? QString() : before, QString(), QStringLiteral("1"), noMaterial, QString()};
                break;
            case Event::DeleteThenChoose:
                click(w->cmdDelPic[slot]);
                choose(*w, slot, exact);
                // The hot-attention apply uploads a pending file whatever the
                // flag; the branch apply only with the flag "0".
                expected = {exact, exact, hot ? QStringLiteral("1") : QStringLiteral("0"), noMaterial, exact};
                break;
            }
            EXPECT_EQ(state(*w, slot), expected);
            const bool prompted = e == Event::Cropped || e == Event::CropCancelled || e == Event::ScaleToFill ||
                                  e == Event::PromptCancelled;
            // Exactly one prompt for a picture larger than the frame and none otherwise. The label
            // must name the frame's size, which for the recommended goods is 160×160 and not the
            // 90 x 30 they were handed.
            EXPECT_EQ(promptLabels.size(), prompted ? 1 : 0);
            if (prompted)
                EXPECT_TRUE(promptLabels.value(0).contains(
                    QStringLiteral("[%1×%2(像素)]").arg(row.frame.width()).arg(row.frame.height())));
            const bool untouched =
                e == Event::Cancel || e == Event::Refused || e == Event::Unreadable || e == Event::Oversized;
            // Only whether the preview was refreshed is tested, not how often. An event that
            // leaves the slot alone must not refresh it at all.
            EXPECT_EQ(refreshes(*w, slot) > refreshed, !untouched);
            // The other slots never move.
            EXPECT_EQ(state(*w, 0), (SlotState{QString(), QString(), noFlag, noMaterial, QString()}));
            w->Unload();
        }
    }
}

TEST_F(SlotWindowTest, PreviewsAndCropsUseTheFrameSizeAndTheDialogsScratchFiles)
{
    for (const KindRow& row : kKinds) {
        const SlotDialogMembers& m = SlotMembersOf(row.kind);
        SCOPED_TRACE(m.formName);
        SlotWindow* w = open(row);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(m.caption));
        EXPECT_EQ(w->fraSetShop[1]->title(), m.frameCaptions.at(1));
        // The member txtPic is the path box in each dialog, but in the branch dialog its object
        // name is txtPicPath. A lookup by name has to allow for that.
        EXPECT_EQ(w->txtPic[0]->objectName(),
                  row.kind == SlotDialogKind::BranchShops ? QStringLiteral("txtPicPath(0)") : QStringLiteral("txtPic(0)"));
        EXPECT_EQ(w->previewPage(3), UserDataPath + QStringLiteral("/temp/") + QString::fromUtf8(m.scratchPrefix) + "3.html");
        EXPECT_EQ(w->picPic[0]->size(), row.frame);
        // The opening wrote an empty preview for every slot.
        EXPECT_TRUE(QFile::exists(w->previewPage(m.slots - 1)));
        const QString big = picture(QStringLiteral("wide.bmp"), row.frame + QSize(40, 40));
        choose(*w, 1, big, PromptAnswer::Crop);
        QFile page(w->previewPage(1));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(page.readAll().contains(
            QStringLiteral("width=\"%1\" height=\"%2\" />").arg(row.frame.width()).arg(row.frame.height()).toLatin1()));
        EXPECT_EQ(CutPicArgs.value(0), QString::fromUtf8(m.cutCaller));
        // The crop is a .jpg although the chosen picture was a .bmp, so the pending name comes
        // from the slot and not from the source.
        EXPECT_EQ(w->labUploadPath[1]->text(),
                  UserDataPath + QStringLiteral("/temp/") + QString::fromUtf8(m.scratchPrefix) + QStringLiteral("1.jpg"));
        EXPECT_TRUE(w->cmdOK->isEnabled());
        w->Unload();
    }
}

// The largest passing file and one a single byte longer are tried in turn. The refused one must
// leave the accepted one in both the path box and the pending label, with one message.
TEST_F(SlotWindowTest, TheSizeLimitHoldsAtItsBoundAndSparesJpegAndBmp)
{
    const struct {
        SlotDialogKind kind;
        qint64 passes;
    } cases[] = {{SlotDialogKind::HotAttention, 103936}, {SlotDialogKind::Goods, 513536}};
    for (const auto& c : cases) {
        const KindRow& row = kKinds[int(c.kind)];
        SCOPED_TRACE(SlotMembersOf(c.kind).formName);
        SlotWindow* w = open(row);
        ASSERT_NE(w, nullptr);
        const QString fits = paddedPicture(QStringLiteral("fits.png"), c.passes);
        choose(*w, 0, fits);
        EXPECT_EQ(w->labUploadPath[0]->text(), fits);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        const QString over = paddedPicture(QStringLiteral("over.png"), c.passes + 1);
        choose(*w, 0, over);
        EXPECT_EQ(w->txtPic[0]->text(), fits);
        EXPECT_EQ(w->labUploadPath[0]->text(), fits);
        EXPECT_EQ(MsgBox::shown().size(), 1);
        // A large JPEG within the frame is no matter of size.
        const QString heavy = paddedPicture(QStringLiteral("heavy.jpg"), 2 * 1024 * 1024);
        MsgBox::clear();
        choose(*w, 0, heavy);
        EXPECT_EQ(w->labUploadPath[0]->text(), heavy);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        w->Unload();
    }
}

// Checks that the bar's maximum fits the height of the frames: too small and the last frame stays
// cut off, too large and empty space shows below it.
TEST_F(SlotWindowTest, ScrollingToTheMaximumShowsTheLastFramesBottom)
{
    for (const KindRow& row : kKinds) {
        const SlotDialogMembers& m = SlotMembersOf(row.kind);
        SCOPED_TRACE(m.formName);
        SlotWindow* w = open(row);
        ASSERT_NE(w, nullptr);
        QGroupBox* last = w->fraSetShop[m.slots - 1];
        if (row.kind == SlotDialogKind::BranchShops) {
            // A fixed list: all four frames in sight without a bar.
            EXPECT_EQ(w->vscSet, nullptr);
            // The frame's lower edge is mapped into Picture1's coordinates, so it can be compared
            // with the visible height directly.
            EXPECT_LE(last->mapTo(w->Picture1, QPoint(0, last->height())).y(), w->Picture1->height());
            w->Unload();
            continue;
        }
        ASSERT_NE(w->vscSet, nullptr);
        EXPECT_EQ(w->vscSet->Max(), m.barMaximum);
        EXPECT_GT(last->mapTo(w->Picture1, QPoint(0, 0)).y(), w->Picture1->height());
        w->vscSet->setValue(w->vscSet->Max());
        // Fifteen units of the bar move the frames by one pixel, and the division drops the
        // remainder: a maximum of 1000 would put them at -66.
        EXPECT_EQ(w->PicSetFra->y(), -m.barMaximum / 15);
        const int bottom = last->mapTo(w->Picture1, QPoint(0, last->height())).y();
        EXPECT_LE(bottom, w->Picture1->height());
        // Together with the check before it, the last frame's lower edge must end within the
        // lowest 10 pixels of the visible area.
        EXPECT_GE(bottom, w->Picture1->height() - 10);
        w->vscSet->setValue(0);
        EXPECT_EQ(w->PicSetFra->y(), 0);
        w->Unload();
    }
}

TEST_F(SlotWindowTest, TheExitUnloadsAtOnceAndKeepsTheScratchFiles)
{
    for (const KindRow& row : kKinds) {
        const SlotDialogMembers& m = SlotMembersOf(row.kind);
        SCOPED_TRACE(m.formName);
        SlotWindow* w = open(row);
        ASSERT_NE(w, nullptr);
        // Twice the frame's size forces the prompt and a real crop, so there is a crop file whose
        // survival can be tested.
        choose(*w, 0, picture(QStringLiteral("big.jpg"), row.frame * 2), PromptAnswer::Crop);
        // The paths are copied before the exit is clicked, because the window is unloaded by that
        // click and must not be asked afterwards.
        const QString page = w->previewPage(0), crop = w->cropOutput(0);
        ASSERT_TRUE(QFile::exists(crop));
        EXPECT_EQ(w->cmdExit->objectName(), QString::fromUtf8(m.exitName));
        EXPECT_EQ(w->cmdExit->text(), QString::fromUtf8(m.exitCaption));
        MsgBox::clear();
        click(w->cmdExit);
        EXPECT_FALSE(Forms::isLoaded(QString::fromUtf8(m.formName)));
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_TRUE(QFile::exists(page));
        EXPECT_TRUE(QFile::exists(crop));
    }
}

TEST_F(SlotWindowTest, NamesTipsAndTitlesAreCutToTheirBytesOnlyOnceLoaded)
{
    // Each of these characters counts as two bytes, so thirty fill the 60 bytes of a name or tip
    // exactly and twenty fill the 40 of a title.
    const QString chinese30 = QString(30, QChar(0x4E2D));
    // Two UTF-16 units that must stay together. The case with 58 letters keeps it whole at the
    // limit, where it counts as two bytes, and drops only the b behind it.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Cuts fall between whole characters: "a" and thirty Chinese ones make 61 bytes, and 59 are
    // kept because half a character is not. Leading spaces stay while the text fits (2 + 58 = 60)
    // but are gone from a text that had to be cut. An empty message means that none may appear.
    const struct {
        SlotDialogKind kind;
        const char* box;  // txtName, txtTipText or txtTitle
        QString typed;
        QString kept;
        QString message;
    } cases[] = {
        {SlotDialogKind::Goods, "txtName", chinese30 + QChar(0x6587), chinese30, SlotWindow::kNameTooLong},
        {SlotDialogKind::RecommendedGoods, "txtName", QString(60, 'a'), QString(60, 'a'), QString()},
        {SlotDialogKind::Goods, "txtName", "  " + QString(29, QChar(0x4E2D)), "  " + QString(29, QChar(0x4E2D)),
         QString()},
        {SlotDialogKind::RecommendedGoods, "txtName", "  " + chinese30 + "x", chinese30, SlotWindow::kNameTooLong},
        {SlotDialogKind::Goods, "txtName", "a" + chinese30, "a" + QString(29, QChar(0x4E2D)), SlotWindow::kNameTooLong},
        {SlotDialogKind::Goods, "txtName", QString(58, 'a') + emoji + "b", QString(58, 'a') + emoji,
         SlotWindow::kNameTooLong},
        {SlotDialogKind::HotAttention, "txtTipText", QString(31, QChar(0x4E2D)), chinese30, SlotWindow::kTipTooLong},
        {SlotDialogKind::HotAttention, "txtTitle", QString(21, QChar(0x4E2D)), QString(20, QChar(0x4E2D)),
         SlotWindow::kTitleTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.typed.toStdString());
        SlotWindow* w = open(kKinds[int(c.kind)]);
        ASSERT_NE(w, nullptr);
        // The title is a single box, while names and tips are numbered by slot; slot 2 stands for
        // them all.
        const QString name = QString::fromUtf8(c.box) + (QString::fromUtf8(c.box) == "txtTitle" ? "" : "(2)");
        auto* box = w->findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr);
        // While the dialog fills its boxes nothing is measured.
        w->setLoaded(false);
        SetLoadedText(box, c.typed);
        EXPECT_EQ(box->text(), c.typed);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        w->setLoaded(true);
        // A QLineEdit reports no change when it is given the text it already holds. Without this
        // the second setting of an uncut text would go by unmeasured.
        box->clear();
        MsgBox::clear();
        SetLoadedText(box, c.typed);
        EXPECT_EQ(box->text(), c.kept);
        const QList<MsgBox::Shown> shown = MsgBox::shown();
        // A fatal check, because first() below must not be called on an empty list.
        ASSERT_EQ(shown.size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown.first().text, c.message);
            EXPECT_EQ(shown.first().title, QStringLiteral("提示"));
        }
        w->Unload();
        MsgBox::clear();
    }
}

// Here the text comes by key presses, so the limit acts while typing: of 70 letters the first 60
// stay in a tip and the first 40 in the title.
TEST_F(SlotWindowTest, BoxesTakeSixtyOrFortyTypedCharacters)
{
    SlotWindow* w = open(kKinds[0]);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    for (QLineEdit* box : {w->txtTipText[0], w->txtTitle}) {
        box->setFocus();
        QTest::keyClicks(box, QString(70, 'k'));
        EXPECT_EQ(box->text().size(), box == w->txtTitle ? 40 : 60);
    }
    w->Unload();
}

TEST_F(SlotWindowTest, PricesShowTwoDecimalsOnceLeftAndClearButtonsEmptyTheirBox)
{
    // Text that is no number is left alone, and spaces around a number are dropped. The nearest
    // double to 2.675 lies just below it and would print as 2.67, so 2.68 asks for rounding by the
    // decimal digits.
    const struct {
        QString typed, shown;
    } prices[] = {{"12.5", "12.50"}, {"abc", "abc"}, {" 7 ", "7.00"}, {"-3", "-3.00"}, {"2.675", "2.68"}};
    for (SlotDialogKind kind : {SlotDialogKind::Goods, SlotDialogKind::RecommendedGoods}) {
        SlotWindow* w = open(kKinds[int(kind)]);
        ASSERT_NE(w, nullptr);
        for (const auto& p : prices) {
            SCOPED_TRACE(p.typed.toStdString());
            w->txtPrice[1]->setText(p.typed);
            // The event is sent straight to the box, so the test does not depend on which widget
            // has the focus on the offscreen platform.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(w->txtPrice[1], &out);
            EXPECT_EQ(w->txtPrice[1]->text(), p.shown);
        }
        for (auto* box : {w->txtTBURL[3], w->txtPPURL[3], w->txtYAURL[3]})
            box->setText(QStringLiteral("http://shop.example.test/"));
        // A neighbouring slot's address shows that the clear buttons of slot 3 reach no other
        // slot.
        w->txtTBURL[2]->setText(QStringLiteral("kept"));
        click(w->cmdClearPPURL[3]);
        EXPECT_EQ(w->txtPPURL[3]->text(), QString());
        EXPECT_EQ(w->txtTBURL[3]->text(), QStringLiteral("http://shop.example.test/"));
        click(w->cmdClearTBURL[3]);
        click(w->cmdClearYAURL[3]);
        // The joined text is empty only if both boxes are.
        EXPECT_EQ(w->txtTBURL[3]->text() + w->txtYAURL[3]->text(), QString());
        EXPECT_EQ(w->txtTBURL[2]->text(), QStringLiteral("kept"));
        EXPECT_EQ(w->cobPicURL[0]->count(), 3);
        w->Unload();
    }
    // The box for the further address is reached through the goods dialog's own class, so the
    // window is cast to it and checked before use.
    auto* goods = dynamic_cast<frm商品设置*>(open(kKinds[1]));
    ASSERT_NE(goods, nullptr);
    goods->txtMoreURL->setText(QStringLiteral("http://shop.example.test/more"));
    click(goods->cmdClearMoreURL);
    EXPECT_EQ(goods->txtMoreURL->text(), QString());
    goods->Unload();

    SlotWindow* hot = open(kKinds[0]);
    ASSERT_NE(hot, nullptr);
    // Both boxes of slot 4 are filled first, so that clearing the tip can be seen to spare the
    // address beside it.
    hot->txtTipText[4]->setText(QStringLiteral("tip"));
    hot->txtURL[4]->setText(QStringLiteral("http://a.example.test/"));
    click(hot->cmdClearTip[4]);
    EXPECT_EQ(hot->txtTipText[4]->text(), QString());
    EXPECT_EQ(hot->txtURL[4]->text(), QStringLiteral("http://a.example.test/"));
    click(hot->cmdClearURL[4]);
    EXPECT_EQ(hot->txtURL[4]->text(), QString());
    hot->Unload();
}

}  // namespace
