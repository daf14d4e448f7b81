// The picture widget dialogs on the offscreen platform against the stand-in:
// choosing pictures (the crop road, the prompt's other answers, refusals),
// removing them, the commit into "wwwshop" with its album stamp, failed
// uploads and a second commit, leaving, scrolling and the tip box.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "LargeHeaders.h"
#include "PicWidgetFixture.h"
#include "localservice/Faults.h"
#include "platform/forms/ScrollBar.h"
#include "platform/text/CodePage.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/HeadlessWebView.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"

using localservice::Fault;

namespace {

// Plays whole member sessions against the dialogs and checks both ends of each: what the editor
// gets back and what the service received. openAsEditor hands the block's lists over in DialogArgs
// and runs the lambda while the dialog is open; once it returns, DialogArgs, DialogResult and the
// request log show the outcome. A chosen file waits in labUploadPath until cmdOK uploads it and
// puts its address in the picture list. Answers for message and file boxes are queued before the
// click that needs them. Slots are indexed from 0, while the messages to the member count from 1.
const QString kMarquee = QStringLiteral("frm走马灯图片设置");
const QString kRemoveQuestion = QStringLiteral("您真的确定要在模板中移除这张图片吗？");

// A GIF of one pixel, written by hand (Qt writes no GIF).
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

// The five items a marquee is opened with: pictures are item 2, links item 3 and tips item 4. The
// area is the 300 and 150 at the end of item 1, which the crop prompt later receives. Without an
// argument the picture list is ten empty entries.
QStringList marqueeItems(const QString& pictures = {})
{
    const QString ten = QString(QStringLiteral("{,}")).repeated(10);
    return {"1,2,", "0,0,0,300,150,", pictures.isEmpty() ? ten : pictures, ten, ten};
}

QString serviceStamp(localservice::Server& server)
{
    // The lock covers both the lookup and the copy of the stamp: the returned string is built
    // before the lock is released at the end of the function.
    QMutexLocker lock(&server.state().mutex());
    return localservice::FindMember(server.state(), localservice::kDemoMember)->value(localservice::MemberField::AlbumStamp);
}

class PicWidgetDialogTest : public PicWidgetServiceTest {
protected:
    QString gifFile(const QString& name)
    {
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        // The folder may not exist yet when a test asks for a GIF before any other picture.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileBytes(path, kGif);
        return path;
    }
    // Reads the slot's preview page from disk and decodes it from the code page it is written in.
    // It depends on the slot alone, so it tells what was written, not whether a view has reloaded
    // it; refreshCount is used for that.
    static QString pageOf(int slot) { return CodePage::decode(readFileBytes(PicWidgetDialog::previewPage(slot))); }
    // The cast gives null for a view of another backend, so this helper needs the headless one.
    static HeadlessWebView* view(PicWidgetDialog& d, int slot) { return qobject_cast<HeadlessWebView*>(d.webPic.at(slot)); }
};

// The member picks a cropped JPEG and a GIF, removes a picture chosen in the
// meantime, declines to remove another, types a link with blanks and commits.
class MarqueeCommit : public PicWidgetDialogTest, public ::testing::WithParamInterface<bool> {};

// Runs once with the album list fetched before the commit and once without, because the new stamp
// ends up in a different place in each case.
TEST_P(MarqueeCommit, PicturesGoIntoWwwshopAndTheBlockBackToTheEditor)
{
    const bool listFetched = GetParam();
    // A placeholder stands for the picture manager, so that it can be loaded here and the end of
    // the test can tell whether the commit closed it.
    Forms::registerPlaceholder(QStringLiteral("frmMyUploadFiles"), QStringLiteral("我的图片空间"));
    if (listFetched) {
        ASSERT_TRUE(RefreshAlbumInfo());
    }
    ASSERT_TRUE(Forms::load(QStringLiteral("frmMyUploadFiles")));
    // Kept from before the commit, to show later that a fetched list leaves this login field
    // alone.
    const QString loginStamp = LoginField(7);

    // Larger than the 300 × 150 area both ways, so the crop prompt comes up.
    const QString big = picture("big.jpg", 400, 300);
    const QString gif = gifFile("small.gif");
    const QString png = picture("gone.png", 20, 20);
    // One character longer than the 30 that the upload memo keeps, so the memo is cut while the
    // stored tip is not.
    const QString tip = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十X");  // 31
    QStringList pictures = SplitText(QString(QStringLiteral("{,}")).repeated(10), "{,}");
    // Slot 0 starts with an address and no pending file, so it must come back unchanged and cause
    // no upload.
    pictures[0] = QStringLiteral("http://old.example/0.jpg");
    const QStringList handed = marqueeItems(JoinList(pictures, "{,}"));

    openAsEditor(PicWidgetKind::Marquee, handed, [&](PicWidgetDialog& d) {
        choose(d, 1, big, PromptChoice::Crop);
        ASSERT_EQ(promptArgs.size(), 1);
        // The prompt receives the area's width and height from the block, the chosen file, and an
        // output path that belongs to this slot.
        EXPECT_EQ(promptArgs.at(0), (QStringList{"2", "0", "300", "150", big, PicWidgetDialog::cropOutput(1), ""}));
        EXPECT_EQ(cropSourceSizes.value(0), QSize(400, 300));  // the crop found imgSize at the picture's size
        EXPECT_EQ(d.labUploadPath[1]->text(), PicWidgetDialog::cropOutput(1));
        EXPECT_EQ(d.txtPic[1]->text(), big);
        // The preview has the proportions of the area, not of the picture: at a height of 50, an
        // area of 300 × 150 gives a width of 300 × 50 / 150 = 100.
        EXPECT_TRUE(pageOf(1).contains("picview1.jpg\" width=\"100\" height=\"50\""));

        choose(d, 2, gif);
        EXPECT_EQ(promptArgs.size(), 1);  // a GIF is never compared with the area
        EXPECT_EQ(d.labUploadPath[2]->text(), gif);

        choose(d, 3, png);
        // The count is taken before the removal. Rewriting the page file alone would leave the old
        // picture in the view, so exactly one refresh must follow.
        const int refreshes = view(d, 3)->refreshCount();
        MsgBox::queueAnswer(MsgBox::Result::Yes);
        d.cmdDelPic[3]->click();
        EXPECT_EQ(d.labUploadPath[3]->text(), "");
        EXPECT_EQ(d.txtPic[3]->text(), "");
        EXPECT_TRUE(pageOf(3).contains(QStringLiteral("暂无图片")));
        EXPECT_EQ(view(d, 3)->refreshCount(), refreshes + 1);

        MsgBox::queueAnswer(MsgBox::Result::No);
        d.cmdDelPic[0]->click();
        EXPECT_EQ(MsgBox::last().text, kRemoveQuestion);
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Question);
        EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::YesNo);
        // After No the handed address is still in the list, so the question comes before anything
        // is changed.
        EXPECT_EQ(d.lists().pictures.at(0), pictures.at(0));

        d.txtURL[1]->setFocus();
        QTest::keyClicks(d.txtURL[1], "  http://a.b/c  ");
        EXPECT_EQ(d.lists().links.at(1), "http://a.b/c");  // stored trimmed while the box keeps the blanks
        EXPECT_EQ(d.txtURL[1]->text(), "  http://a.b/c  ");
        d.txtTipText[2]->setText(tip);

        // Earlier questions are cleared away, so an empty list after the click means the commit
        // itself said nothing.
        MsgBox::clear();
        d.cmdOK->click();
        EXPECT_TRUE(MsgBox::shown().isEmpty());
    });

    EXPECT_FALSE(Forms::isLoaded(kMarquee));
    EXPECT_EQ(DialogResult, 1);
    const auto uploads = server->requestLog().of("UploadFile03");
    // Two uploads for four slots touched: the crop of slot 1 and the GIF of slot 2. Slot 3 was
    // removed before the commit and slot 0 never had a pending file.
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads.at(0).text(3), "wwwshop");
    EXPECT_EQ(uploads.at(0).text(4), "0");
    EXPECT_EQ(uploads.at(0).text(5), "");
    // The memo comes from the slot's tip. Slot 1 has none and gets the fixed text; slot 2 has 31
    // characters, which become the first 27 and three dots, 30 in all.
    EXPECT_EQ(uploads.at(0).text(7), QStringLiteral("网店首页模板素材"));
    EXPECT_EQ(uploads.at(1).text(7), tip.left(27) + "...");

    const QStringList back = SplitText(DialogArgs.at(2), "{,}");
    // Each of the ten entries is followed by a separator, so splitting gives an eleventh, empty
    // part after the last one.
    ASSERT_EQ(back.size(), 11);
    EXPECT_EQ(back.at(0), pictures.at(0));
    // The expected start of the address is built from the login fields, so the test does not
    // depend on where the service is running.
    const QString prefix = "http://" + ServiceHost(HostRole::Picture, LoginField(6)) + "/space/" + LoginField(10) + "/";
    EXPECT_TRUE(back.at(1).startsWith(prefix)) << back.at(1).toStdString();
    EXPECT_TRUE(back.at(2).startsWith(prefix)) << back.at(2).toStdString();
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(back.at(i), "");
    EXPECT_EQ(DialogArgs.at(0), handed.at(0));
    EXPECT_EQ(DialogArgs.at(1), handed.at(1));
    EXPECT_EQ(SplitText(DialogArgs.at(3), "{,}").at(1), "http://a.b/c");
    EXPECT_EQ(SplitText(DialogArgs.at(4), "{,}").at(2), tip);  // stored whole
    // DialogArgs has six places while a marquee hands over five items, so the last one stays
    // empty.
    EXPECT_EQ(DialogArgs.at(5), "");

    // Each new address serves the bytes sent: the crop's JPEG, the GIF.
    const Http::Response jpeg = Http::get(back.at(1));
    ASSERT_TRUE(jpeg.succeeded());
    // The upload sends the crop's output file, not the chosen 400 × 300 picture, and the service
    // returns it byte for byte.
    EXPECT_EQ(jpeg.body, readFileBytes(PicWidgetDialog::cropOutput(1)));
    EXPECT_EQ(QImage::fromData(jpeg.body).size(), QSize(300, 150));
    EXPECT_EQ(Http::get(back.at(2)).body, kGif);

    // The stamp: into the fetched list and F01, else into login field 7 with the manager closed.
    const QString stamp = serviceStamp(*server);
    if (listFetched) {
        const auto row = std::find_if(AlbumList.cbegin(), AlbumList.cend(),
                                      [](const QStringList& r) { return r.value(0) == "wwwshop"; });
        // Checked before the row is read, since the end iterator must not be dereferenced.
        ASSERT_NE(row, AlbumList.cend());
        EXPECT_EQ(row->value(6), stamp);
        // The list on disk must match the one in memory as a whole, so the other albums' rows are
        // covered as well.
        EXPECT_EQ(ReadTable(Paths::resolve(UserDataPath, "data/F01.dat"), "DirInfo"), AlbumList);
        EXPECT_EQ(LoginField(7), loginStamp);
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmMyUploadFiles")));
    } else {
        EXPECT_EQ(LoginField(7), stamp);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMyUploadFiles")));
    }

    // The picture space lists both with the memos sent.
    SetDownDirFlag("0");
    ASSERT_TRUE(RefreshAlbumInfo());
    RefreshAlbumFiles("wwwshop");
    QStringList memos;
    for (const QStringList& f : AlbumFiles)
        if (f.value(0) == back.at(1) || f.value(0) == back.at(2))
            memos << f.value(1);
    // Both lists are sorted, so the order in which the album returns its files does not matter.
    memos.sort();
    QStringList sent{QStringLiteral("网店首页模板素材"), tip.left(27) + "..."};
    sent.sort();
    EXPECT_EQ(memos, sent);
}

// The names replace the bare parameter index in the test's name, so a failure tells which of the
// two cases it was.
INSTANTIATE_TEST_SUITE_P(AlbumList, MarqueeCommit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FetchedSinceLogin" : "NotFetched"; });

// The upload pass over plain slots: what it reads and writes of each, in order.
TEST_F(PicWidgetDialogTest, TheUploadPassSendsOnlyPendingSlotsAndTellsEachBeforeItsCall)
{
    // Plain lists behind the interface that the upload pass works on, so the pass runs without a
    // dialog. Each setter writes straight into its list, and setStatus also notes how many uploads
    // the service had seen at that moment.
    struct Slots : UploadSlots {
        QStringList links, tips, waiting, pictures, statuses;
        QList<int> uploadsSeenAtStatus;
        // The upload count comes in through a function, because a local struct cannot use the
        // fixture's this pointer.
        std::function<int()> calls;
        int count() const override { return int(links.size()); }
        QString link(int i) const override { return links.at(i); }
        void setLink(int i, const QString& t) override { links[i] = t; }
        QString tip(int i) const override { return tips.at(i); }
        QString pending(int i) const override { return waiting.at(i); }
        void setPending(int i, const QString& p) override { waiting[i] = p; }
        void setPicture(int i, const QString& a) override { pictures[i] = a; }
        void setStatus(const QString& t) override
        {
            statuses << t;
            uploadsSeenAtStatus << calls();
        }
    } slots;
    slots.calls = [this] { return uploadCalls(); };
    // Slot 1 has nothing to upload but has a link with a blank, to show that links are trimmed in
    // slots without a pending picture too.
    slots.links = {" a ", "b ", ""};
    slots.tips = {"", "t", " tip "};
    slots.waiting = {picture("s0.png", 8, 8), "", picture("s2.png", 9, 9)};
    slots.pictures = {"old0", "old1", "old2"};

    // An empty result means that no slot failed.
    EXPECT_EQ(UploadPendingPictures(slots), "");
    EXPECT_EQ(slots.statuses, (QStringList{QStringLiteral("正在上传第1张图片..."), QStringLiteral("正在上传第3张图片...")}));
    EXPECT_EQ(slots.uploadsSeenAtStatus, (QList<int>{0, 1}));  // each told before its call
    EXPECT_EQ(slots.links, (QStringList{"a", "b", ""}));
    // A sent slot is no longer pending, so running the pass again would not upload it a second
    // time.
    EXPECT_EQ(slots.waiting, (QStringList{"", "", ""}));
    EXPECT_TRUE(slots.pictures.at(0).startsWith("http://"));
    EXPECT_EQ(slots.pictures.at(1), "old1");
    const auto sent = server->requestLog().of("UploadFile03");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).text(7), QStringLiteral("网店首页模板素材"));
    // The tip is trimmed before it serves as the memo.
    EXPECT_EQ(sent.at(1).text(7), "tip");
}

TEST_F(PicWidgetDialogTest, SpoiledUploadsAreNamedInSlotOrderAndASecondOkSendsOnlyThem)
{
    // The list {3, 7} spoils the third and the seventh upload. With all ten slots pending these
    // are slots 2 and 6. The second OK makes calls 11 and 12, which the same fault lets through.
    server->faults().add({Fault::Kind::Refusal, "UploadFile03", 0, 0, "Error_0004", -1, {3, 7}});
    QStringList chosen;
    // The widths run from 10 to 19, so no two files have the same bytes, and the log can tell
    // which slot was sent again.
    for (int i = 0; i < 10; ++i)
        chosen << picture(QStringLiteral("p%1.png").arg(i), 10 + i, 10);

    openAsEditor(PicWidgetKind::Marquee, marqueeItems(), [&](PicWidgetDialog& d) {
        for (int i = 0; i < 10; ++i)
            choose(d, i, chosen.at(i));
        d.cmdOK->click();

        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("第 3 张图片上传失败！\r第 7 张图片上传失败！\r"));
        EXPECT_EQ(MsgBox::last().title, "");
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_TRUE(Forms::isLoaded(kMarquee));
        EXPECT_FALSE(d.picNetToService->isVisible());
        EXPECT_EQ(d.labStatus->text(), QStringLiteral("正在上传第10张图片..."));
        // The result is already 1 with the dialog still open: the addresses of the eight pictures
        // that were stored are handed back at once, not held until the others succeed.
        EXPECT_EQ(DialogResult, 1);
        const QStringList first = SplitText(DialogArgs.at(2), "{,}");
        for (int i = 0; i < 10; ++i) {
            const bool failed = i == 2 || i == 6;
            // A failed slot has no address yet and keeps its pending path; a stored one has an
            // address and no pending path. That split is what lets the second OK pick out the two.
            EXPECT_EQ(first.at(i).isEmpty(), failed) << i;
            EXPECT_EQ(d.labUploadPath[i]->text(), failed ? chosen.at(i) : QString()) << i;
        }
        EXPECT_EQ(uploadCalls(), 10);

        MsgBox::clear();
        d.cmdOK->click();
        EXPECT_TRUE(MsgBox::shown().isEmpty());
    });

    EXPECT_FALSE(Forms::isLoaded(kMarquee));
    const auto uploads = server->requestLog().of("UploadFile03");
    // Ten calls at the first OK and two at the second.
    ASSERT_EQ(uploads.size(), 12);
    // The second OK sent slots 3 and 7 again: their bytes.
    EXPECT_EQ(uploads.at(10).args.value(8).toByteArray(), readFileBytes(chosen.at(2)));
    EXPECT_EQ(uploads.at(11).args.value(8).toByteArray(), readFileBytes(chosen.at(6)));
    const QStringList back = SplitText(DialogArgs.at(2), "{,}");
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(back.at(i).isEmpty()) << i;
}

TEST_F(PicWidgetDialogTest, EveryKindOfFailedUploadKeepsThePendingPicture)
{
    // One way to spoil an upload and the message expected for it. Cases that leave told out get
    // the plain failure line for slot 4; the last case passes an empty string to replace that
    // default.
    struct Case {
        const char* what;
        std::function<void(const QString& file)> spoil;
        // Empty: told as not known, with the time it may still be stored until.
        QString told = UploadFailureLine(4);
    };
    const Case cases[] = {
        {"the file removed before OK", [](const QString& file) { QFile::remove(file); }},
        {"a SOAP fault",
         [this](const QString&) { server->faults().add({Fault::Kind::SoapFault, "UploadFile03", 0, 0, "broken", 1}); }},
        {"the description missing",
         [this](const QString&) {
             server->faults().add({Fault::Kind::DescriptionNotFound, "shopimgser001", 404, 0, {}, 1});
         }},
        // An error status without the service's fault: it may have stored it.
        {"an error status",
         [this](const QString&) { server->faults().add({Fault::Kind::HttpStatus, "UploadFile03", 500, 0, {}, 1}); },
         {}},
    };
    // Gives each case a file of its own, so the file that the first case deletes is not needed by
    // another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults are cleared for each case, so one that was not used up cannot spoil the next.
        server->faults().clear();
        MsgBox::clear();
        const QString file = picture(QStringLiteral("f%1.png").arg(n++), 12, 12);
        openAsEditor(PicWidgetKind::Marquee, marqueeItems(), [&](PicWidgetDialog& d) {
            choose(d, 4, file);
            // The file is spoiled only after it was chosen. Removed earlier, it would already be
            // refused at the file box and never reach the upload.
            c.spoil(file);
            d.cmdOK->click();
            const QString text = MsgBox::last().text;
            // The time in the not-known message cannot be foreseen, so it is read out of the text
            // shown, and the whole line is then rebuilt from it and compared.
            EXPECT_EQ(text, c.told.isEmpty() ? UploadNotKnownLine(4, UploadNotKnownAnswer(UploadLandingTimesIn(text).value(0)))
                                             : c.told);
            // The path stays pending and the list gets no address, so the member can press OK
            // again without choosing the file anew.
            EXPECT_EQ(d.labUploadPath[4]->text(), file);
            EXPECT_EQ(d.lists().pictures.at(4), "");
            d.cmdExit->click();
        });
        EXPECT_FALSE(Forms::isLoaded(kMarquee));
        EXPECT_EQ(DialogResult, 0);  // nothing counted changed
    }
}

TEST_F(PicWidgetDialogTest, LeavingAtOnceChangesNothingWhicheverWayOut)
{
    // The dialog's own button and closing the window must have the same effect.
    const std::function<void(PicWidgetDialog&)> ways[] = {
        [](PicWidgetDialog& d) { d.cmdExit->click(); },
        [](PicWidgetDialog& d) { d.close(); },
    };
    for (PicWidgetKind kind : {PicWidgetKind::ShopPictures, PicWidgetKind::Marquee, PicWidgetKind::Hot}) {
        for (const auto& leave : ways) {
            const PicWidgetMembers& m = MembersOf(kind);
            // The lists are deliberately uneven, some of them without a closing separator. A
            // dialog that wrote them back on leaving would put them in regular form, and the
            // comparison below would show it.
            QStringList items = kind == PicWidgetKind::Hot
                                    ? QStringList{"x,120,160", emptyList(15), "a{,}", "b"}
                                    : QStringList{"1", "0,0,0,950,200", "p{,}", emptyList(m.slots), emptyList(m.slots)};
            const QString file = picture("left.png", 10, 10);
            openAsEditor(kind, items, [&](PicWidgetDialog& d) {
                EXPECT_EQ(d.cmdExit->objectName(), kind == PicWidgetKind::ShopPictures ? "cmdQuit" : "cmdBack");
                // A pending picture gives the dialog something to discard, so leaving is tested
                // after a change and not only on an untouched form.
                choose(d, 0, file);
                leave(d);
            });
            SCOPED_TRACE(m.formName);
            EXPECT_FALSE(Forms::isLoaded(QString::fromUtf8(m.formName)));
            EXPECT_EQ(DialogResult, 0);
            // DialogArgs is compared with all six of its places, so the expected items are filled
            // up with empty strings.
            while (items.size() < 6)
                items.append(QString());
            EXPECT_EQ(DialogArgs, items);
            EXPECT_EQ(uploadCalls(), 0);
        }
    }
}

TEST_F(PicWidgetDialogTest, ThePromptsAnswersDecideWhatStaysPending)
{
    // Only the width is past the area (310 against 300; the height of 100 is within 150), so one
    // side is enough to bring up the prompt.
    const QString big = picture("wide.jpg", 310, 100);
    const QString earlier = picture("earlier.png", 10, 10);
    struct Case {
        PromptChoice choice;
        bool pendingCropped;
        bool pendingChosen;
    };
    const Case cases[] = {
        {PromptChoice::Crop, true, false},
        {PromptChoice::ScaleToFill, false, true},
        {PromptChoice::Cancel, false, false},
        {PromptChoice::CropCancelled, false, false},
    };
    openAsEditor(PicWidgetKind::Marquee, marqueeItems(), [&](PicWidgetDialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(int(c.choice));
            // A small picture is made pending first. After either kind of cancel nothing may be
            // pending, so the earlier choice has to be dropped and not kept.
            choose(d, 5, earlier);
            choose(d, 5, big, c.choice);
            ASSERT_FALSE(promptArgs.isEmpty());
            EXPECT_EQ(promptArgs.last().mid(0, 4), (QStringList{"2", "0", "300", "150"}));
            const QString expected =
                c.pendingCropped ? PicWidgetDialog::cropOutput(5) : (c.pendingChosen ? big : QString());
            EXPECT_EQ(d.labUploadPath[5]->text(), expected);
            // The path box shows the file the member picked whatever the answer was; only the
            // pending path tells what will be uploaded.
            EXPECT_EQ(d.txtPic[5]->text(), big);
            if (!expected.isEmpty()) {
                // The preview draws it at the area's proportions.
                EXPECT_TRUE(pageOf(5).contains(QFileInfo(expected).fileName() + "\" width=\"100\" height=\"50\""));
            }
        }
        // A picture within the area: no prompt.
        const qsizetype prompts = promptArgs.size();
        choose(d, 6, picture("fits.jpg", 200, 100));
        EXPECT_EQ(promptArgs.size(), prompts);
        EXPECT_TRUE(d.labUploadPath[6]->text().endsWith("fits.jpg"));
        d.cmdExit->click();
    });
}

TEST_F(PicWidgetDialogTest, RefusedFilesLeaveTheSlotAsItWas)
{
    // Builds the message for a file whose content is not a picture, with its full path in it.
    const auto notAPicture = [](const QString& path) {
        return QStringLiteral("无法打开图像文件“%1”：它不是 JPG、GIF、PNG 或 BMP 图片。").arg(path);
    };
    const QString kept = picture("kept.png", 10, 10);
    struct Case {
        const char* what;
        QString file;
        QString message;
        QString pathBox;  // what the path box shows afterwards
    };
    // 520 × 1024 = 532480 bytes, more than the 500K named in the message (500 × 1024 = 512000).
    const QString large = sizedFile("large.png", 520 * 1024);
    const QString notJpeg = sizedFile("broken.jpg", 2000);
    // The capital extension shows that the file type is recognised whatever its case.
    const QString notBmp = sizedFile("broken.BMP", 2000);
    const QString notGif = sizedFile("broken.gif", 2000);
    const QString notPng = sizedFile("broken.png", 2000);
    const Case cases[] = {
        {"a PNG over the limit", large, QStringLiteral("错误！文件：") + large + QStringLiteral(" 的大小超出500K！"), kept},
        {"a .jpg that is no picture", notJpeg, notAPicture(notJpeg), kept},
        {"a .BMP that is no picture", notBmp, notAPicture(notBmp), kept},
        {"a .gif that is no picture", notGif, notAPicture(notGif), kept},
        {"a .png that is no picture", notPng, notAPicture(notPng), kept},
    };
    openAsEditor(PicWidgetKind::Hot, {"x,120,160", emptyList(15), emptyList(15), emptyList(15)}, [&](PicWidgetDialog& d) {
        choose(d, 0, kept);
        // The page is read once while the good picture is shown; each refusal must leave exactly
        // this page.
        const QString page = pageOf(0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            MsgBox::clear();
            choose(d, 0, c.file);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, c.message);
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
            EXPECT_EQ(d.labUploadPath[0]->text(), kept);
            EXPECT_EQ(d.txtPic[0]->text(), c.pathBox);
            EXPECT_EQ(pageOf(0), page);
            // Puts the path box back, so each case starts from the same state.
            d.txtPic[0]->setText(kept);
        }
        // Announcing more than the program opens: refused from the header,
        // the member told the size.
        const QtReaderLimit limit;
        for (const LargePicture& big : LargePictures()) {
            SCOPED_TRACE(big.name);
            const QString path = QFileInfo(kept).dir().filePath(QString::fromLatin1(big.name));
            writeFileBytes(path, big.bytes);
            MsgBox::clear();
            choose(d, 0, path);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(big.sizeText())) << MsgBox::last().text.toStdString();
            EXPECT_EQ(d.labUploadPath[0]->text(), kept);
            EXPECT_EQ(pageOf(0), page);
            d.txtPic[0]->setText(kept);
        }
        // A file gone since the box listed it changes nothing of the slot.
        MsgBox::clear();
        // This file was never made: the queued answer names a path with nothing behind it. One
        // message is expected, and the slot keeps its picture.
        choose(d, 0, dataPath("pictures/gone.png"));
        EXPECT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(d.labUploadPath[0]->text(), kept);
        EXPECT_EQ(pageOf(0), page);
        // Cancelling the file box changes nothing, not even the path box.
        d.txtPic[0]->setText("shown");
        // An empty answer stands for a cancelled file box.
        FileDialog::queueAnswer("");
        d.cmdSearchPic[0]->click();
        EXPECT_EQ(d.txtPic[0]->text(), "shown");
        EXPECT_EQ(FileDialog::requests().last().filter,
                  QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png"));
        // A 600 KB JPEG is taken (the size rule is not for JPEGs); hot 120 x 160 previews at 37 x 50.
        QImage noisy(900, 700, QImage::Format_RGB32);
        // Noise hardly compresses, so the JPEG stays large. The fixed seed gives the same picture
        // in every run.
        quint32 seed = 7;
        for (int y = 0; y < noisy.height(); ++y)
            for (int x = 0; x < noisy.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The lowest bits of such a generator repeat after a few steps, so the upper 24
                // bits are used as the colour.
                noisy.setPixel(x, y, seed >> 8);
            }
        const QString heavy = dataPath("pictures/heavy.jpg");
        ASSERT_TRUE(noisy.save(heavy, "JPG", 100));
        // Makes sure the file really is heavy; a smaller one would be accepted without proving
        // anything about the size rule.
        ASSERT_GT(QFileInfo(heavy).size(), 513537);
        promptChoice = PromptChoice::ScaleToFill;
        choose(d, 1, heavy, PromptChoice::ScaleToFill);
        EXPECT_EQ(d.labUploadPath[1]->text(), heavy);
        EXPECT_EQ(promptArgs.last().at(0), "1");
        // At a height of 50, an area of 120 × 160 gives 120 × 50 / 160 = 37.5, cut to 37.
        EXPECT_TRUE(pageOf(1).contains("heavy.jpg\" width=\"37\" height=\"50\""));
        d.cmdExit->click();
    });
}

TEST_F(PicWidgetDialogTest, ASeparatorOrRecordMarkInALinkOrTipIsRefusedBeforeAnyUpload)
{
    const QString file = picture("waiting.png", 10, 10);
    // Texts that would break the lists when joined. A tip "a{,}b" would be read back as two
    // entries and push the tips of all later slots one place on. The flag tells whether the text
    // goes into the tip or the link.
    const struct {
        bool tip;
        const char* text;
    } cases[] = {{true, "a{,}b"}, {false, "http://x/</F>"}, {true, "<//R>"}, {false, "<///T>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MsgBox::clear();
        openAsEditor(PicWidgetKind::Marquee, marqueeItems(), [&](PicWidgetDialog& d) {
            // A picture waits in slot 0, ahead of the bad text in slot 8. If the texts were
            // checked slot by slot during the upload, this picture would be sent before the
            // refusal.
            choose(d, 0, file);
            (c.tip ? d.txtTipText[8] : d.txtURL[8])->setText(QString::fromUtf8(c.text));
            d.cmdOK->click();
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("第 9 张图片"))) << MsgBox::last().text.toStdString();
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
            EXPECT_TRUE(Forms::isLoaded(kMarquee));
            EXPECT_EQ(d.labUploadPath[0]->text(), file);
            d.cmdExit->click();
        });
        EXPECT_EQ(uploadCalls(), 0);
        EXPECT_EQ(DialogResult, 0);
        // The handed lists are unchanged, so the refused commit wrote nothing back.
        EXPECT_EQ(DialogArgs.mid(0, 5), marqueeItems());
    }
}

TEST_F(PicWidgetDialogTest, TheFullScrollShowsTheLastFrameAtTheBottom)
{
    for (PicWidgetKind kind : {PicWidgetKind::ShopPictures, PicWidgetKind::Marquee, PicWidgetKind::Hot}) {
        const PicWidgetMembers& m = MembersOf(kind);
        SCOPED_TRACE(m.formName);
        openAsEditor(kind, {}, [&](PicWidgetDialog& d) {
            EXPECT_EQ(d.vscSet->Max(), m.scrollMax());
            EXPECT_EQ(d.vscSet->SmallChange(), m.smallChange);
            EXPECT_EQ(d.vscSet->LargeChange(), m.largeChange);
            EXPECT_EQ(Form::heightTwips(d.Picture1), m.viewportHeight);
            // Gives a frame's place as seen in the viewport: its position in the panel plus the
            // panel's own offset, turned from pixels into twips at 15 to the pixel.
            const auto frameIn = [&](int i) {
                const QRect r = d.fraSetShop[i]->geometry().translated(d.PicSetFra->pos());
                return QRect(r.x() * 15, r.y() * 15, r.width() * 15, r.height() * 15);
            };
            EXPECT_EQ(frameIn(0).top(), 30);
            d.vscSet->setValue(m.scrollMax());
            // The frame's bottom edge is checked against the layout: a first top of 30, one pitch
            // for each further slot and one frame height. What the panel has beyond that is the
            // margin left under the last frame.
            const QRect last = frameIn(m.slots - 1);
            // Within a pixel of the viewport's bottom edge, less the panel's own margin under the last frame.
            const int margin = m.panelHeight - (30 + (m.slots - 1) * m.pitch + m.frameHeight);
            EXPECT_LE(last.top() + last.height(), m.viewportHeight);
            EXPECT_NEAR(last.top() + last.height(), m.viewportHeight - margin, 15);
            // The panel can stand only on whole pixels, so the position may be off by up to half
            // of 15 twips.
            EXPECT_NEAR(Form::topTwips(d.PicSetFra), -m.scrollMax(), 7);
            // Dragging the thumb moves the panel as well.
            d.vscSet->setSliderDown(true);
            d.vscSet->setValue(800);
            // 800 twips are 53.3 pixels. Placed at 53 the panel stands at -795, which is within
            // the allowed 7.
            EXPECT_NEAR(Form::topTwips(d.PicSetFra), -800, 7);
            d.vscSet->setSliderDown(false);
            d.cmdExit->click();
        });
    }
}

// The wheel over the slots, their boxes and their preview pages scrolls the
// list as its bar does; over the buttons below the list it scrolls nothing.
TEST_F(PicWidgetDialogTest, TheWheelOverTheSlotsScrollsTheList)
{
    for (PicWidgetKind kind : {PicWidgetKind::ShopPictures, PicWidgetKind::Marquee, PicWidgetKind::Hot}) {
        const PicWidgetMembers& m = MembersOf(kind);
        SCOPED_TRACE(m.formName);
        openAsEditor(kind, {}, [&](PicWidgetDialog& d) {
            // One notch of the wheel (120 units) moves the bar by its single step times the line
            // count set for the application, so the expected value follows that setting.
            const int step = d.vscSet->singleStep() * QApplication::wheelScrollLines();
            // The first notch must not reach the end of the list, or the exact value expected
            // below would be cut off.
            ASSERT_GT(m.scrollMax(), step);
            TurnWheel(d.txtURL[1], -120);
            EXPECT_EQ(d.vscSet->value(), step);
            EXPECT_NEAR(Form::topTwips(d.PicSetFra), -step, 7);
            // The second notch may reach the end in a short list, so the expected value is held to
            // the maximum.
            const int twice = qMin(2 * step, m.scrollMax());
            TurnWheel(d.webPic.at(0), -120);
            // The wheel was turned over a preview page, so the page must pass it on and not keep
            // it for its own scrolling.
            EXPECT_EQ(d.vscSet->value(), twice);
            TurnWheel(d.fraSetShop[0], 120);
            EXPECT_EQ(d.vscSet->value(), twice - step);
            TurnWheel(d.cmdOK, 120);
            EXPECT_EQ(d.vscSet->value(), twice - step);
            for (int i = 0; i < 40; ++i)
                TurnWheel(d.PicSetFra, -120);
            // However many notches follow, the bar stops at its maximum.
            EXPECT_EQ(d.vscSet->value(), m.scrollMax());
            d.cmdExit->click();
        });
    }
}

TEST_F(PicWidgetDialogTest, OpeningFillsTheSlotsAndMirrorsOnlyInMarqueeAndHot)
{
    // The items one kind is opened with and the note on the area expected from them. Hot has one
    // item fewer, so its lists start one place earlier.
    struct Case {
        PicWidgetKind kind;
        QStringList items;
        QString note;
    };
    const Case cases[] = {
        {PicWidgetKind::ShopPictures, {"1", "0,0,0,950,200", "", "l0{,} l1 {,}", "t0{,}"}, AreaNote("950", "200")},
        {PicWidgetKind::Marquee, {"1", "0,0,0,300,150", "", "l0{,} l1 {,}", "t0{,}"}, AreaNote("300", "150")},
        {PicWidgetKind::Hot, {"x,120,160", "", "l0{,} l1 {,}", "t0{,}"}, AreaNote("120", "160")},
    };
    for (const Case& c : cases) {
        const PicWidgetMembers& m = MembersOf(c.kind);
        SCOPED_TRACE(m.formName);
        openAsEditor(c.kind, c.items, [&](PicWidgetDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(m.caption));
            EXPECT_EQ(d.labNote[1]->text(), c.note);
            // The number of slots belongs to the kind, not to the lists handed in, which here name
            // two slots at most; the rest are filled with empty texts.
            EXPECT_EQ(d.fraSetShop.count(), m.slots);
            EXPECT_EQ(d.fraSetShop[m.slots - 1]->title(), QStringLiteral("第 %1 张图片").arg(m.slots));
            for (int i = 0; i < m.slots; ++i) {
                EXPECT_EQ(d.webPic.at(i)->location(), QUrl::fromLocalFile(PicWidgetDialog::previewPage(i)).toString());
                EXPECT_EQ(d.webPic.at(i)->objectName(), QStringLiteral("webPic(%1)").arg(i));
                // The view is moved two pixels up and left, so that its own frame lies outside the
                // slot's box.
                EXPECT_EQ(d.webPic.at(i)->pos(), QPoint(-2, -2));
                EXPECT_EQ(d.picPic[i]->size(), QSize(m.box, m.box));
            }
            EXPECT_TRUE(pageOf(0).contains(QStringLiteral("暂无图片")));
            // The box shows the link with its blanks as handed in; trimming touches only the
            // stored list.
            EXPECT_EQ(d.txtURL[1]->text(), " l1 ");
            EXPECT_EQ(d.txtTipText[0]->text(), "t0");
            EXPECT_EQ(d.findChild<QPushButton*>("cmdSave") != nullptr, m.hasFileButtons);
            EXPECT_EQ(d.findChild<QPushButton*>("cmdOpen") != nullptr, m.hasFileButtons);
            // Mirrored lists hold the trimmed text at once; the shop pictures' lists wait for the commit.
            EXPECT_EQ(d.lists().links.at(1), m.mirrorsTexts ? "l1" : " l1 ");
            d.txtURL[2]->setText("typed");
            // Text set from code reaches the list at once in the mirroring kinds. In the shop
            // pictures the list still has the empty entry it was opened with.
            EXPECT_EQ(d.lists().links.at(2), m.mirrorsTexts ? "typed" : "");
            d.cmdClearURL[1]->click();
            d.cmdClearTip[0]->click();
            EXPECT_EQ(d.txtURL[1]->text(), "");
            EXPECT_EQ(d.txtTipText[0]->text(), "");
            d.cmdExit->click();
        });
    }
}

TEST_F(PicWidgetDialogTest, TheTipBoxTakesSixtyTypedYetKeepsALongerTipHandedIn)
{
    // Ten characters over the limit for typing. QLineEdit's own maximum length would cut such a
    // text when it is set, so the limit must hold for typing without shortening what is handed in.
    const QString seventy = QString(70, QChar('t'));
    QStringList tips = SplitText(emptyList(10), "{,}");
    tips[1] = seventy;
    QStringList items = marqueeItems();
    items[4] = JoinList(tips, "{,}");
    openAsEditor(PicWidgetKind::Marquee, items, [&](PicWidgetDialog& d) {
        QLineEdit* box = d.txtTipText[0];
        box->setFocus();
        QTest::keyClicks(box, QString(61, QChar('x')));
        // The sixty-first character is dropped, and the sixty before it stay.
        EXPECT_EQ(box->text(), QString(60, QChar('x')));
        EXPECT_EQ(d.lists().tips.at(0), QString(60, QChar('x')));

        QLineEdit* longer = d.txtTipText[1];
        EXPECT_EQ(longer->text(), seventy);
        longer->setFocus();
        // The cursor goes to the end with nothing selected, so the next key would add a character
        // and Backspace removes exactly one.
        longer->end(false);
        QTest::keyClick(longer, Qt::Key_A);
        EXPECT_EQ(longer->text(), seventy);  // no growth past the limit
        QTest::keyClick(longer, Qt::Key_Backspace);
        EXPECT_EQ(longer->text().size(), 69);  // but it may shrink
        longer->setText(seventy);
        d.cmdOK->click();
    });
    const QStringList back = SplitText(DialogArgs.at(4), "{,}");
    // The long tip comes back whole, so the commit does not cut it to sixty either.
    EXPECT_EQ(back.at(1), seventy);
    EXPECT_EQ(back.at(0), QString(60, QChar('x')));
}

// A tip pasted past its 60 characters keeps what fits, rather than losing the
// whole paste without a word, and says so; a paste that fits says nothing.
TEST_F(PicWidgetDialogTest, ATipPastedTooLongKeepsWhatFitsAndSaysSo)
{
    // The expected result: ten characters from the first paste, then the 60 - 10 = 50 of the
    // second for which there is room.
    const QString tip = QString(10, QChar('a')) + QString(50, QChar('b'));
    openAsEditor(PicWidgetKind::Marquee, marqueeItems(), [&](PicWidgetDialog& d) {
        QLineEdit* box = d.txtTipText[0];
        box->setFocus();
        box->clear();
        MsgBox::clear();
        // The first paste fits, so it must pass without a message; it also leaves the box partly
        // filled for the second.
        QGuiApplication::clipboard()->setText(QString(10, QChar('a')));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        QGuiApplication::clipboard()->setText(QString(100, QChar('b')));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), tip);
        // The second paste brings 100 characters, of which 50 fit. The message names both the
        // limit of 60 and the 50 that were taken.
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, "粘贴的文字太长：此处最多只能有60个字，只粘贴了前50个字，其余的没有粘贴。");
        d.cmdOK->click();
    });
    EXPECT_EQ(SplitText(DialogArgs.at(4), "{,}").at(0), tip);
}

TEST_F(PicWidgetDialogTest, EachOpeningShowsTheBlockItIsHanded)
{
    // The same form is opened twice in a row with different links. Text left from the first
    // opening would show up in the second.
    for (const QString& link : {QStringLiteral("first"), QStringLiteral("second")}) {
        QStringList items = marqueeItems();
        // One link and nine empty entries make up the ten slots.
        items[3] = link + "{,}" + emptyList(9);
        openAsEditor(PicWidgetKind::Marquee, items, [&](PicWidgetDialog& d) {
            EXPECT_EQ(d.txtURL[0]->text(), link);
            d.cmdOK->click();
        });
        EXPECT_FALSE(Forms::isLoaded(kMarquee));
        EXPECT_EQ(DialogResult, 0);  // nothing edited
    }
}

}  // namespace
