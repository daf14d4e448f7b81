// The hot-attention panel against the stand-in over loopback: local pictures
// uploaded into the panel's album, the panel published and read back from
// the stored site, refused uploads and publishes that must lose nothing, the
// album stamp and the title's byte limit. The test acts as the builder that
// opens the dialog.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QTest>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "areadesigner/AreaDesignerForms.h"
#include "areadesigner/HotPanel.h"
#include "areadesigner/frm热点关注设置.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/SiteStore.h"
#include "platform/system/Paths.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/http/Http.h"
#include "platform/text/CodePage.h"
#include "platform/web/WebView.h"
#include "site/SiteDownload.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"

using localservice::Fault;

namespace {

// The exact name matters in three places: open() loads the dialog by it, the paste test unloads it
// between cases, and the publish test asks whether the dialog is still loaded after a successful
// apply.
const QString kHotForm = QStringLiteral("frm热点关注设置");
const QString kFailed = QStringLiteral("遇到错误,请您稍后再试...");

// Fixture for driving the dialog like a member. A test calls open(), fills slots with choose() and
// type(), and presses OK through apply(). It then compares what the dialog said (messages()), what
// went over the wire (calls()), the client's globals and what the service kept (storedPanel()).
// HotInfo, SiteInfo, AlbumList, DialogParams and DialogResult are shared globals, so SetUp and
// TearDown both put state back.
class HotPanelPublishTest : public DemoServiceTest {
protected:
    HotPanelPublishTest() : DemoServiceTest(QStringLiteral("abcd")) {}
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone. The macro ends
        // this one too, so nothing below runs against a service that did not start.
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ResetDialogExchange();
        Forms::resetForTests();
        // The tests below compare texts, files and HTTP bodies and look at no drawn pixels, so
        // they need no browser engine.
        WebView::setBackend(WebView::Backend::Headless);
        RegisterAreaDesignerForms();
        // Tests load this placeholder to see whether an apply unloads the picture space form or
        // leaves it open.
        Forms::registerPlaceholder(QStringLiteral("frmMyUploadFiles"), QStringLiteral("我的图片空间"));
        // A form shown modally is unloaded at once and answered with 0, so no test waits for a
        // user.
        Forms::setModalHook([](Form& f) {
            f.Unload();
            return 0;
        });
        Http::setTimeouts({1000, 1000});
        // Fills HotInfo and SiteInfo, which the dialog reads when it opens. Tests that need
        // another stored panel change HotInfo after this and before open().
        ASSERT_TRUE(DownloadSite());
        // The album list of an earlier test is not this login's.
        SetDownDirFlag(QStringLiteral("0"));
        AlbumList.clear();
        // Drops what the download logged, so that calls() and the tests expecting an empty log
        // count from here.
        service->requestLog().clear();
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Http::setTimeouts({});
        FileDialog::clear();
        SetDownDirFlag(QStringLiteral("0"));
        AlbumList.clear();
        ResetDialogExchange();
        DemoServiceTest::TearDown();
    }
    // What the builder's hot-attention button does before the dialog.
    frm热点关注设置* open()
    {
        DialogParams = QStringList(14);
        DialogParams[0] = QStringLiteral("6");
        DialogParams[1] = DialogParams[2] = QStringLiteral("50");
        // Reset before each opening, so a 99 read later comes from an apply of this dialog, and a
        // 0 means that no publish was reported.
        DialogResult = 0;
        // Gives null when nothing was loaded or the form has another type; each caller asserts on
        // the pointer before using it.
        auto* f = dynamic_cast<frm热点关注设置*>(Forms::load(kHotForm));
        if (f)
            f->show();
        return f;
    }
    QString picture(const QString& name, QColor colour = Qt::darkCyan)
    {
        QImage image(QSize(50, 50), QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        // QImage::save creates no folders, so the directory has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The format comes from the suffix in capitals: "x.JPG" is written as JPG, "c.bmp" as BMP.
        // The path is returned so that a test can compare the uploaded bytes with this very file.
        EXPECT_TRUE(image.save(path, QFileInfo(name).suffix().toUpper().toLatin1().constData()));
        return path;
    }
    // The answer is queued before the click, because the file dialog is asked for while the click
    // is being handled.
    void choose(frm热点关注设置& f, int slot, const QString& path)
    {
        FileDialog::queueAnswer(path);
        QTest::mouseClick(f.cmdSearchPic[slot], Qt::LeftButton);
    }
    static void type(QLineEdit* box, const QString& text)
    {
        // Typed through the box's own editing (keyClicks takes ASCII only).
        box->setFocus();
        // With everything selected, insert() replaces the old text; without it the new text would
        // be added to what the box already holds.
        box->selectAll();
        box->insert(text);
    }
    static void apply(frm热点关注设置& f) { QTest::mouseClick(f.cmdOK, Qt::LeftButton); }
    // Counts requests since the log was last cleared, refused ones included: three uploads with
    // one refused, then one sent again, make 4.
    int calls(const char* subject) { return int(service->requestLog().of(QString::fromUtf8(subject)).size()); }
    // Texts in the order shown since the last MsgBox::clear(), so comparing the whole list also
    // proves that no further message came up.
    QStringList messages()
    {
        QStringList texts;
        for (const MsgBox::Shown& s : MsgBox::shown())
            texts << s.text;
        return texts;
    }
    // The panel table and field 66 as the service keeps them.
    std::pair<Table, QString> storedPanel()
    {
        // Reads the service's own state and not the client's globals, so a match shows that the
        // data really arrived. Without a stored site both halves come back empty.
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        if (!s.exists)
            return {};
        const Table site = ParseTable(QStringLiteral("SiteInfo"), s.recordText);
        return {ParseTable(QStringLiteral("HotInfo"), s.recordText), site.value(0).value(kHotPanelField)};
    }
    static QString areaSixPage()
    {
        // The page file is in the code page, so it is decoded before a test searches it for text.
        return CodePage::decode(readFileBytes(UserDataPath + QStringLiteral("/temp/6.html")));
    }
};

TEST_F(HotPanelPublishTest, ApplyWithoutEditSendsNothing)
{
    auto* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtTitle->text(), HotInfo.value(0).value(0));
    apply(*f);
    EXPECT_EQ(messages(), QStringList{SiteUnchangedMessage()});
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    // Stricter than counting publishes: an apply without an edit may not send a request of any
    // kind.
    EXPECT_TRUE(service->requestLog().subjects().isEmpty()) << service->requestLog().subjects().join(',').toStdString();
    EXPECT_EQ(DialogResult, 0);
    EXPECT_TRUE(f->picNetToService->isHidden());
}

TEST_F(HotPanelPublishTest, PicturesAndADeletionArePublishedAndReadBack)
{
    // A stored picture in slot 4 that the member deletes.
    GrowHotTable(HotInfo);
    // Record 0 of the table holds the title, so slot i sits in record i + 1: slot 4 is HotInfo[5]
    // and slot 6 is HotInfo[7]. Messages to the member also count from one, while picture names
    // and upload memos count from zero.
    HotInfo[5][0] = QStringLiteral("http://img.example.test/old.gif");
    HotInfo[7][0] = QStringLiteral("http://img.example.test/replaced.gif");
    // Loaded beforehand so that the check after the apply can tell that it was closed.
    Forms::load(QStringLiteral("frmMyUploadFiles"));
    auto* f = open();
    ASSERT_NE(f, nullptr);
    const QString first = picture(QStringLiteral("a.png"), Qt::red);
    const QString third = picture(QStringLiteral("b.png"), Qt::green);
    // The capital extension is deliberate: the stored address further down has to end in
    // hotpic3.jpg.
    const QString fourth = picture(QStringLiteral("x.JPG"), Qt::blue);
    choose(*f, 0, first);
    choose(*f, 2, third);
    choose(*f, 3, fourth);
    QTest::mouseClick(f->cmdDelPic[4], Qt::LeftButton);
    // Deleted, then a new picture chosen before the apply: the new one goes out.
    QTest::mouseClick(f->cmdDelPic[6], Qt::LeftButton);
    const QString seventh = picture(QStringLiteral("c.bmp"), Qt::yellow);
    choose(*f, 6, seventh);
    // A link and tip without a picture are kept, with an empty cell.
    type(f->txtURL[10], QStringLiteral("http://shop.example.test/eleven"));
    type(f->txtTipText[10], QStringLiteral("无图"));
    // The trailing blank is part of the case; the table and the box are both expected to hold the
    // link without it.
    type(f->txtURL[2], QStringLiteral("http://shop.example.test/?a=1&b=2 "));
    type(f->txtTipText[2], QStringLiteral("新品 \"特价\""));
    type(f->txtTitle, QStringLiteral("本周热卖"));
    apply(*f);

    // The result of the publish comes first, then one message with a line per upload, each ended
    // by a carriage return. Slots 0, 2, 3 and 6 appear as 1, 3, 4 and 7.
    EXPECT_EQ(messages(), (QStringList{kHotApplied, "热点关注1 图片上传成功！\r热点关注3 图片上传成功！\r"
                                                    "热点关注4 图片上传成功！\r热点关注7 图片上传成功！\r"}));
    EXPECT_EQ(MsgBox::last().title, QString());
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(calls("UploadFile01"), 4);
    EXPECT_EQ(calls("UploadWebsite"), 1);
    EXPECT_TRUE(Forms::isLoaded(kHotForm));
    EXPECT_EQ(memosOf(kHotAlbum), (QStringList{"热点关注0", "热点关注2", "热点关注3", "热点关注6"}));
    // The list was not fetched since login: the stamp goes to the login record.
    EXPECT_EQ(LoginField(7), stampOf(kHotAlbum));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMyUploadFiles")));

    const QString addresses[] = {HotInfo[1][0], HotInfo[3][0], HotInfo[4][0]};
    EXPECT_TRUE(addresses[1].endsWith(QStringLiteral("/dadivir热点关注/hotpic2.png"))) << addresses[1].toStdString();
    EXPECT_TRUE(addresses[2].endsWith(QStringLiteral("/dadivir热点关注/hotpic3.jpg"))) << addresses[2].toStdString();
    const QString sent[] = {first, third, fourth};
    // Fetching the address and comparing bytes shows that the picture is served there exactly as
    // it was on disk.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Http::get(addresses[k]).body, readFileBytes(sent[k])) << addresses[k].toStdString();
    EXPECT_EQ(HotInfo[5][0], QString());
    EXPECT_TRUE(HotInfo[7][0].endsWith(QStringLiteral("/dadivir热点关注/hotpic6.bmp"))) << HotInfo[7][0].toStdString();
    EXPECT_EQ(Http::get(HotInfo[7][0]).body, readFileBytes(seventh));
    EXPECT_EQ(HotInfo[11], (QStringList{QString(), "http://shop.example.test/eleven", "无图"}));
    EXPECT_EQ(HotInfo[3][1], QStringLiteral("http://shop.example.test/?a=1&b=2"));
    EXPECT_EQ(HotInfo[3][2], QStringLiteral("新品 \"特价\""));
    EXPECT_EQ(f->txtURL[2]->text(), HotInfo[3][1]);
    // Choices and delete flags must be cleared after a successful apply. Otherwise the apply at
    // the end of this test would find a change and publish again.
    for (int i = 0; i < kHotSlots; ++i) {
        EXPECT_EQ(f->txtPic[i]->text(), QString()) << i;
        EXPECT_EQ(f->labDelFlag[i]->text(), QStringLiteral("0")) << i;
    }
    const QString panel = SiteInfo[WorkingVersion][kHotPanelField];
    EXPECT_TRUE(panel.contains(QStringLiteral("<a href=\"http://shop.example.test/?a=1&amp;b=2\" target=\"_blank\"><img src=\"")
                               + addresses[1] + QStringLiteral("\" alt=\"新品 &quot;特价&quot;\"")));
    EXPECT_FALSE(panel.contains(QStringLiteral("old.gif")));
    EXPECT_FALSE(panel.contains(QStringLiteral("replaced.gif")));
    // The link of slot 10 stays in the table but does not reach the page, since that slot has no
    // picture to carry it.
    EXPECT_FALSE(panel.contains(QStringLiteral("eleven")));
    // After an accepted publish the working, publish and accepted versions hold the same panel.
    EXPECT_EQ(SiteInfo[PublishVersion][kHotPanelField], panel);
    EXPECT_EQ(SiteInfo[AcceptedVersion][kHotPanelField], panel);
    EXPECT_EQ(SiteInfo[WorkingVersion][340], QStringLiteral("2"));
    EXPECT_TRUE(areaSixPage().contains(addresses[2]));

    const auto [storedHot, storedField] = storedPanel();
    EXPECT_EQ(storedField, panel);
    // Copied before the reset, because the download fills HotInfo anew; the comparison then sets
    // what was sent against what came back.
    Table expected = HotInfo;
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_EQ(HotInfo, expected);
    EXPECT_EQ(storedHot.value(3), expected.value(3));

    // Nothing left to send.
    MsgBox::clear();
    service->requestLog().clear();
    DialogResult = 0;
    apply(*f);
    EXPECT_EQ(messages(), QStringList{SiteUnchangedMessage()});
    EXPECT_EQ(calls("UploadWebsite"), 0);
}

// Text pasted from a word processor carries its line breaks as U+000B, and
// may carry a control character or U+FFFE, none of which XML can carry. The
// boxes take it fit, the panel is published as they show it, and the site
// opened again holds the same text.
TEST_F(HotPanelPublishTest, TextPastedFromAWordProcessorIsPublishedAsTheBoxesShowIt)
{
    // The odd character goes between two texts: "a", U+000B and "热卖" must become "a", a line feed
    // and "热卖", while U+0001 and U+FFFE vanish without a gap.
    const struct {
        const char* what;
        QChar odd;
        const char* between;  // what the box and the site keep in its place
    } cases[] = {
        {"a line break", QChar(0x0B), "\n"},
        {"control character", QChar(0x01), ""},
        {"non-character", QChar(0xFFFE), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the dialog of the previous case, so that open() starts from the site just
        // downloaded.
        Forms::unload(kHotForm);
        auto* f = open();
        ASSERT_NE(f, nullptr);
        const auto paste = [&](QLineEdit* box, const QString& a, const QString& b) {
            // Uses the clipboard and the paste key instead of type(), since pasting is the way in
            // that this test is about.
            QGuiApplication::clipboard()->setText(a + c.odd + b);
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            return a + QString::fromUtf8(c.between) + b;
        };
        // Each case another text, or the panel would have nothing new to publish.
        const QString title = paste(f->txtTitle, QString::fromUtf8(c.what).left(1), QStringLiteral("热卖"));
        const QString tip = paste(f->txtTipText[0], QString::fromUtf8(c.what), QStringLiteral("特价"));
        EXPECT_EQ(f->txtTitle->text(), title);
        EXPECT_EQ(f->txtTipText[0]->text(), tip);
        service->requestLog().clear();
        MsgBox::clear();
        apply(*f);
        EXPECT_EQ(messages(), QStringList{kHotApplied});
        EXPECT_EQ(calls("UploadWebsite"), 1);
        EXPECT_EQ(DialogResult, 99);
        EXPECT_EQ(HotInfo[0][0], title);
        EXPECT_EQ(HotInfo[1][2], tip);
        const auto [panel, field] = storedPanel();
        EXPECT_EQ(panel.value(0).value(0), title);
        EXPECT_EQ(panel.value(1).value(2), tip);
        EXPECT_EQ(field, SiteInfo[WorkingVersion][kHotPanelField]);

        // Empties the model first, so the texts compared below can only come from the download.
        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        EXPECT_EQ(HotInfo[0][0], title);
        EXPECT_EQ(HotInfo[1][2], tip);
    }
}

TEST_F(HotPanelPublishTest, ARefusedUploadIsToldBySlotAndSentAgainByTheNextApply)
{
    auto* f = open();
    ASSERT_NE(f, nullptr);
    for (int i : {0, 5, 9})
        choose(*f, i, picture(QStringLiteral("p%1.png").arg(i)));
    const QString pending = f->labUploadPath[5]->text();
    // The refusal hits the second upload. Slots go out in order, so of 0, 5 and 9 it is slot 5,
    // told to the member as 6. The repeat is the fourth upload and passes.
    service->faults().add(Fault{Fault::Kind::Refusal, "UploadFile01", 500, 0, "Error_0001", -1, {2}});
    apply(*f);
    // One failed picture does not hold back the rest: the panel is published with that slot's
    // picture left empty.
    EXPECT_EQ(messages(), (QStringList{kHotApplied, "热点关注1 图片上传成功！\r热点关注6 图片上传失败！\r"
                                                    "热点关注10 图片上传成功！\r"}));
    EXPECT_EQ(HotInfo[6][0], QString());
    EXPECT_FALSE(HotInfo[1][0].isEmpty());
    EXPECT_FALSE(HotInfo[10][0].isEmpty());
    // The kept path is what makes the next apply see a change and send this picture again.
    EXPECT_EQ(f->labUploadPath[5]->text(), pending);
    EXPECT_FALSE(f->txtPic[5]->text().isEmpty());
    EXPECT_EQ(f->txtPic[0]->text(), QString());

    MsgBox::clear();
    apply(*f);
    EXPECT_EQ(messages(), (QStringList{kHotApplied, "热点关注6 图片上传成功！\r"}));
    EXPECT_EQ(calls("UploadFile01"), 4);
    EXPECT_TRUE(HotInfo[6][0].endsWith(QStringLiteral("/hotpic5.png")));
    EXPECT_EQ(f->labUploadPath[5]->text(), QString());
    EXPECT_EQ(storedPanel().first.value(6), HotInfo[6]);
}

TEST_F(HotPanelPublishTest, ARefusedPublishPutsThePanelBackAndKeepsTheEdits)
{
    // A text that no generated panel would contain, so finding it later proves that the versions
    // were put back from the accepted one.
    SetSiteField(AcceptedVersion, kHotPanelField, QStringLiteral("<table>accepted</table>"));
    // Taken before the apply, which must leave the table as it was when the publish is refused.
    const Table before = HotInfo;
    auto* f = open();
    ASSERT_NE(f, nullptr);
    choose(*f, 1, picture(QStringLiteral("n.png")));
    type(f->txtURL[1], QStringLiteral("http://shop.example.test/new"));
    type(f->txtTitle, QStringLiteral("新标题"));
    service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    apply(*f);

    EXPECT_EQ(messages(), (QStringList{kFailed, "热点关注2 图片上传成功！\r"}));
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(HotInfo, before);
    for (int v : {WorkingVersion, PublishVersion})
        EXPECT_EQ(SiteInfo[v][kHotPanelField], QStringLiteral("<table>accepted</table>")) << v;
    EXPECT_EQ(f->txtURL[1]->text(), QStringLiteral("http://shop.example.test/new"));
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("新标题"));
    // The upload itself was accepted and is not sent again.
    EXPECT_EQ(f->labUploadPath[1]->text(), QString());
    EXPECT_TRUE(areaSixPage().contains(QStringLiteral("accepted")));

    MsgBox::clear();
    // The picture is already with the service, so the upload count stays at 1 over both applies.
    // Its address must still reach the table, although HotInfo had been put back.
    apply(*f);
    EXPECT_EQ(messages(), QStringList{kHotApplied});
    EXPECT_EQ(calls("UploadFile01"), 1);
    EXPECT_EQ(HotInfo[0][0], QStringLiteral("新标题"));
    EXPECT_TRUE(HotInfo[2][0].endsWith(QStringLiteral("/hotpic1.png")));
    EXPECT_EQ(storedPanel().first.value(2), HotInfo[2]);
}

TEST_F(HotPanelPublishTest, TheStampGoesIntoTheFetchedAlbumList)
{
    // A first apply makes the album; then the list is fetched with it.
    auto* f = open();
    ASSERT_NE(f, nullptr);
    choose(*f, 0, picture(QStringLiteral("a.png")));
    apply(*f);
    ASSERT_EQ(DialogResult, 99);
    ASSERT_TRUE(RefreshAlbumInfo());
    // With the flag at "1" the list counts as fetched and the stamp belongs in its row; with "0",
    // as SetUp leaves it, the stamp goes to the login record.
    SetDownDirFlag(QStringLiteral("1"));
    Forms::load(QStringLiteral("frmMyUploadFiles"));
    // Kept to show that the second apply leaves the login record alone.
    const QString loginStamp = LoginField(7);

    choose(*f, 1, picture(QStringLiteral("b.png")));
    apply(*f);
    const auto row = std::find_if(AlbumList.cbegin(), AlbumList.cend(),
                                  [](const QStringList& r) { return r.value(0) == kHotAlbum; });
    // Must stop the test when the album has no row, because the next line reads through the
    // iterator.
    ASSERT_NE(row, AlbumList.cend());
    EXPECT_EQ(row->value(6), stampOf(kHotAlbum));
    // The list saved on disk has to carry the new stamp too, not just the one in memory.
    EXPECT_EQ(ReadTable(Paths::resolve(UserDataPath, QStringLiteral("data/F01.dat")), QStringLiteral("DirInfo")),
              AlbumList);
    EXPECT_EQ(LoginField(7), loginStamp);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmMyUploadFiles")));
}

TEST_F(HotPanelPublishTest, TheTitleIsCutToWholeCharactersWithinItsLimit)
{
    // The limit is 40 bytes and this character takes two, so 20 of them fit exactly; the 21 typed
    // in the first case make 42 and lose one.
    const QString twenty(20, QChar(0x4E2D));
    const QString nonBmp = QString::fromUcs4(U"\U00020000");
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QString(21, QChar(0x4E2D)), twenty},
        // 39 bytes before the pair, which takes two: it goes whole.
        {QString(19, QChar(0x4E2D)) + QLatin1Char('a') + nonBmp, QString(19, QChar(0x4E2D)) + QLatin1Char('a')},
    };
    for (const auto& c : cases) {
        auto* f = open();
        ASSERT_NE(f, nullptr);
        MsgBox::clear();
        type(f->txtTitle, c.typed);
        // The member is told while typing, before any apply.
        EXPECT_EQ(messages(), QStringList{SlotWindow::kTitleTooLong});
        const QString kept = f->txtTitle->text();
        // Whole characters only: a pair's halves are kept or cut together.
        ASSERT_FALSE(kept.isEmpty());
        // A high surrogate at the end would be the first half of a pair whose second half was cut
        // off.
        EXPECT_FALSE(kept.back().isHighSurrogate());
        EXPECT_EQ(kept, c.kept);
        EXPECT_LE(CodePage::encode(kept).size(), 40);
        MsgBox::clear();
        apply(*f);
        EXPECT_EQ(HotInfo[0][0], kept);
        f->Unload();
    }
}

TEST_F(HotPanelPublishTest, AShortStoredPanelOpensEmptyAndIsPublishedWhole)
{
    // Two records of one field each, where a full table has kHotRecords records of kHotFields.
    // Slot 14 would be record 15, so opening the dialog must not read past the end.
    HotInfo = {{QStringLiteral("旧标题")}, {QStringLiteral("http://img.example.test/a.png")}};
    auto* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtTitle->text(), QStringLiteral("旧标题"));
    EXPECT_EQ(f->txtURL[14]->text(), QString());
    type(f->txtTipText[14], QStringLiteral("最后一个"));
    apply(*f);
    EXPECT_EQ(messages(), QStringList{kHotApplied});
    ASSERT_EQ(HotInfo.size(), kHotRecords);
    for (const QStringList& r : HotInfo)
        EXPECT_GE(r.size(), kHotFields);
    // Growing the table must not disturb the picture that was already stored.
    EXPECT_EQ(HotInfo[1][0], QStringLiteral("http://img.example.test/a.png"));
    EXPECT_EQ(HotInfo[15][2], QStringLiteral("最后一个"));
    EXPECT_EQ(storedPanel().first.value(15).value(2), QStringLiteral("最后一个"));
}

TEST_F(HotPanelPublishTest, AScriptLinkIsRefusedBeforeAnythingIsSent)
{
    auto* f = open();
    ASSERT_NE(f, nullptr);
    // Leaves an upload waiting, so the empty request log below shows that the links are checked
    // before pictures are sent.
    choose(*f, 0, picture(QStringLiteral("a.png")));
    type(f->txtURL[6], QStringLiteral("javascript:alert(1)"));
    apply(*f);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("关注 7 的链接不能是脚本，请改为网页地址。")});
    EXPECT_TRUE(service->requestLog().subjects().isEmpty());
    // The refusal costs the member nothing: the chosen picture is still waiting for the next
    // apply.
    EXPECT_FALSE(f->labUploadPath[0]->text().isEmpty());
}

}  // namespace
