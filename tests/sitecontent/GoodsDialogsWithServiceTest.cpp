// The goods editor and the recommended goods against the stand-in over
// loopback: local pictures uploaded into their albums, the site published and
// read back, and the refusals that must leave the site as it was. The test
// acts as the builder that opens them: the goods buffer filled from AllGoods
// for the category its selector shows, DialogParams set.
#include "CellBoundTables.h"
#include "GoodsDialogsFixture.h"
#include "site/SiteCommit.h"

// Follows two pictures and some edits from the slots to the service and back: applied tables
// first, then a fresh download, then the reopened dialog. Later steps reuse addresses and list
// text taken from earlier ones, so the order matters.
TEST_F(GoodsDialogsTest, GoodsUploadPublishAndReadBack)
{
    fillBuffer();
    auto* f = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
    ASSERT_NE(f, nullptr);
    // The selected category has one goods, so slot 0 is filled and slot 1 is blank.
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("黄酒"));
    EXPECT_EQ(f->txtName[1]->text(), QString());
    EXPECT_EQ(f->labGoodsType->text(), QStringLiteral("商品所属分类：酒"));
    // At 100 x 80 this fits the 160 x 160 slot and is sent byte for byte. The 400 x 300 one below
    // is cropped first. The upper-case extension is there to be seen lowered in the stored
    // address.
    const QString small = picture(QStringLiteral("small.PNG"), {100, 80});
    choose(*f, 1, small);
    choose(*f, 2, picture(QStringLiteral("big.jpg"), {400, 300}));
    // The cropping window was already confirmed inside choose(), so its output can be read here.
    // These bytes, not those of big.jpg, are what the service must serve.
    const QByteArray cropped = readFileBytes(f->cropOutput(2));
    ASSERT_FALSE(cropped.isEmpty());
    f->txtName[1]->setText(QStringLiteral("米酒"));
    f->txtPrice[1]->setText(QStringLiteral("9.90"));
    f->txtTBURL[1]->setText(QStringLiteral("http://item.example.test/1"));
    f->txtMoreURL->setText(QStringLiteral("http://shop.example.test/more"));

    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // The publish result comes first and the upload report second. The report counts from one, so
    // slots 1 and 2 appear as 商品2 and 商品3, whereas the album memo of the nameless slot 2 counts
    // from zero: 酒_商品2.
    EXPECT_EQ(messages(), (QStringList{"商品信息提交成功！", "商品2 图片上传成功！\r商品3 图片上传成功！\r"}));
    EXPECT_EQ(MsgBox::last().title, QString());
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(calls("UploadFile01"), 2);
    EXPECT_EQ(calls("UploadWebsite"), 1);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm商品设置")));
    // An uploaded slot loses its local path, which keeps the next OK from sending the picture
    // again.
    EXPECT_EQ(f->labUploadPath[1]->text(), QString());
    // Each address serves the bytes sent, under the lower-case extension.
    const QString first = GoodsEditBuffer[1][1], second = GoodsEditBuffer[2][1];
    EXPECT_TRUE(first.endsWith(".png")) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("/dadivir商品/goodspic_1_1_")));
    EXPECT_EQ(Http::get(first).body, readFileBytes(small));
    EXPECT_EQ(Http::get(second).body, cropped);
    // A goods without a name is told by its category and slot.
    EXPECT_EQ(memosOf("dadivir商品"), (QStringList{"米酒", "酒_商品2"}));
    // The album list was not fetched since login: the stamp goes to the login record.
    EXPECT_FALSE(stampOf("dadivir商品").isEmpty());
    // Field 7 of the login record must equal the album's stamp after the upload.
    EXPECT_EQ(LoginField(7), stampOf("dadivir商品"));
    // The list text is kept twice, in field 66 of the category record and in field 266 of the
    // working site, and both copies must agree. The more-goods link is read back out of this text.
    const QString list = GoodsArea[1][66];
    EXPECT_EQ(MoreGoodsLinkOf(list), QStringLiteral("http://shop.example.test/more"));
    EXPECT_EQ(SiteInfo[WorkingVersion][266], list);
    EXPECT_TRUE(QFile::exists(UserDataPath + QStringLiteral("/temp/26.html")));

    // What the service keeps: the other category's goods in front, then this one's twelve.
    ResetSiteModel();
    // The model was emptied just above, so the rows checked from here on can only come from the
    // service.
    ASSERT_TRUE(DownloadSite());
    CurrentGoodsType = 1;
    // Two tea goods, twelve wine slots and the spare row make 15. Slot i of the edited category is
    // therefore row 2 + i: 黄酒 in slot 0 is row 2, and 米酒 in slot 1 is row 3.
    ASSERT_EQ(AllGoods.size(), 2 + 12 + 1);
    EXPECT_EQ(AllGoods[0][0], QStringLiteral("龙井"));
    EXPECT_EQ(AllGoods[1][0], QStringLiteral("碧螺春"));
    EXPECT_EQ(AllGoods[2][0], QStringLiteral("黄酒"));
    EXPECT_EQ(AllGoods[2][10], QStringLiteral("黄酒.carried"));
    EXPECT_EQ(AllGoods[3][0], QStringLiteral("米酒"));
    EXPECT_EQ(AllGoods[3][1], first);
    // Row 13 is slot 11, the last one. It was left blank, yet it carries its category, so blank
    // slots are stored as rows of that category too.
    EXPECT_EQ(AllGoods[13][7], QStringLiteral("酒"));
    EXPECT_EQ(GoodsArea[1][66], list);

    // Reopened, the slots show the applied goods and the more-goods link.
    f->Unload();
    // The buffer is filled again from the downloaded goods. The selector still shows 酒, so slot 1
    // now gets 米酒 with its stored address.
    fillBuffer();
    auto* again = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->txtName[1]->text(), QStringLiteral("米酒"));
    EXPECT_EQ(again->txtMoreURL->text(), QStringLiteral("http://shop.example.test/more"));
    QFile page(again->previewPage(1));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The first 20 bytes of the address are enough to show that the preview page points at the
    // served picture and not at the local file.
    EXPECT_TRUE(page.readAll().contains(first.toUtf8().mid(0, 20)));
}

// Pictures are uploaded before the site is published, so a refused publish leaves an uploaded
// picture behind. The dialog has to undo the tables, keep the typed text and remember the upload.
TEST_F(GoodsDialogsTest, ARefusedPublishLeavesTheSiteAsItWasAndTheNextApplySendsTheEdits)
{
    fillBuffer();
    // Copies taken before the click, because an apply works on the global tables themselves.
    const Table goodsBefore = AllGoods;
    const QString listBefore = GoodsArea[1][66];
    auto* f = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
    ASSERT_NE(f, nullptr);
    choose(*f, 0, picture(QStringLiteral("a.png"), {50, 50}));
    f->txtName[0]->setText(QStringLiteral("新酒"));
    // The closing 1 limits the fault to one request: the first publish is refused and the second
    // goes through.
    service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{"遇到错误,请您稍后再试...", "商品1 图片上传成功！\r"}));
    // Still the zero that open() wrote; a refused apply does not report success to the caller.
    EXPECT_EQ(DialogResult, 0);
    EXPECT_TRUE(AllGoods == goodsBefore);
    EXPECT_EQ(GoodsArea[1][66], listBefore);
    // The edit stays in its control, so the second OK sends it without being typed again.
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("新酒"));

    // The picture is not sent again; the edits are.
    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"商品信息提交成功！"});
    // The log was not cleared between the clicks, so these are totals for both: one upload, and
    // one refused plus one accepted publish.
    EXPECT_EQ(calls("UploadFile01"), 1);
    EXPECT_EQ(calls("UploadWebsite"), 2);
    EXPECT_EQ(AllGoods[2][0], QStringLiteral("新酒"));
    // The address obtained in the refused attempt is used by the second one.
    EXPECT_FALSE(AllGoods[2][1].isEmpty());
}

// Applies the same edit twice, once with a GoodsInfo table one cell past the bound and once
// exactly at it, and checks what the service has stored after the first.
TEST_F(GoodsDialogsTest, ASiteItsClientCouldNotReadBackIsRefusedWithOneMessage)
{
    // GoodsInfo of a first row of 372 fields and empty rows under it, as the
    // site text carries it: `over` cells past the readers' bound.
    constexpr qsizetype kWidth = 372, kRows = 20;
    const auto goodsInfo = [](qsizetype over) {
        const QString text = CellBoundTable(QStringLiteral("GoodsInfo"), kWidth, kRows, over);
        Table t(kRows);
        t[0] = QStringList(kWidth);
        // The position of the first '<' equals the length of the text before it, so the first cell
        // gets that many 'v' characters: '<' at position 3 would give "vvv". Only the padding of
        // the first cell varies with `over`.
        t[0][0] = QString(text.indexOf(u'<'), u'v');
        return t;
    };
    // Reads the stored site anew at each call, so the copy in `before` can be held against the
    // state after the refusal.
    const auto stored = [&] { return localservice::ReadStoredSite(service->state(), localservice::kDemoMember); };
    const localservice::StoredSite before = stored();
    fillBuffer();
    auto* f = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
    ASSERT_NE(f, nullptr);
    f->txtName[0]->setText(QStringLiteral("新酒"));

    // Replaced after the dialog is open, so the slots show ordinary goods while the site text sent
    // by the apply is too large.
    GoodsInfo = goodsInfo(1);
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // One request did go out, so the refusal is the service's answer and not a check made in the
    // dialog.
    EXPECT_EQ(calls("UploadWebsite"), 1);
    EXPECT_EQ(messages(), QStringList{"遇到错误,请您稍后再试..."});
    EXPECT_EQ(DialogResult, 0);
    // The refused site must not replace the stored one, neither its existence nor its text.
    EXPECT_EQ(stored().exists, before.exists);
    EXPECT_EQ(stored().recordText, before.recordText);

    // At the bound the same edit is published, and the site downloads again.
    MsgBox::clear();
    GoodsInfo = goodsInfo(0);
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"商品信息提交成功！"});
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    // Still the one message of the apply: the download succeeded without showing a box.
    EXPECT_EQ(messages(), QStringList{"商品信息提交成功！"});
    ASSERT_EQ(GoodsInfo.size(), kRows);
    EXPECT_EQ(GoodsInfo[0][0], goodsInfo(0)[0][0]);
    // Rows sent empty come back as wide as the first row, 372 fields. This padding is why empty
    // rows count towards the bound.
    EXPECT_EQ(GoodsInfo[kRows - 1].size(), kWidth);
    EXPECT_EQ(AllGoods[2][0], QStringLiteral("新酒"));
}

// The link is in slot 4 and the message says 商品5, counting from one. The empty request log shows
// that the check runs before uploads as well as before the publish.
TEST_F(GoodsDialogsTest, AScriptLinkIsRefusedBeforeAnythingIsSent)
{
    fillBuffer();
    auto* f = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
    ASSERT_NE(f, nullptr);
    f->txtYAURL[4]->setText(QStringLiteral("javascript:alert(1)"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"商品5 的有啊购买链接不能是脚本，请改为网页地址。"});
    EXPECT_EQ(service->requestLog().subjects(), QStringList());
}

TEST_F(GoodsDialogsTest, AnApplyForACategoryWithoutItsRecordSaysWhyAndSendsNothing)
{
    // -1: no category chosen; 2: the spare record; 5: past the table.
    for (const int current : {-1, 2, 5}) {
        SCOPED_TRACE(current);
        CurrentGoodsType = current;
        // Filled by the selector's text, which still says 酒, so the slots hold goods although
        // CurrentGoodsType points at no usable record.
        fillBuffer();
        // Copied anew in each round, so each value of `current` is compared with the tables as
        // they were just before its own apply.
        const Table areas = GoodsArea;
        const Table goods = AllGoods;
        MsgBox::clear();
        auto* f = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
        ASSERT_NE(f, nullptr);
        f->txtName[0]->setText(QStringLiteral("新酒"));
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_EQ(messages(), QStringList{kNoCategoryRecordMessage});
        EXPECT_EQ(service->requestLog().subjects(), QStringList());
        EXPECT_EQ(GoodsArea, areas);
        EXPECT_EQ(AllGoods, goods);
        // The early refusal must not leave this picture showing over the dialog.
        EXPECT_FALSE(f->picNetToService->isVisible());
        // Unloaded so that the next round starts from a newly loaded dialog without the name typed
        // here.
        f->Unload();
    }
}

// Covers upload, publish and read-back for the recommended goods. The whole row is one text in
// site field 186, while GoodsInfo holds the fields it is read back into.
TEST_F(GoodsDialogsTest, RecommendedGoodsUploadUnderFixedNamesAndPublishTheRow)
{
    GoodsInfo = MakeTable(6, 8);
    // The eighth field, "carried", lies past the seven used elsewhere in these tests. It has to
    // come back from the service unchanged.
    GoodsInfo[0] = {"旧名", "http://img.example.test/old.jpg", "1", "1", "", "http://pp/", "", "carried"};
    auto* f = open<frm推荐商品设置>("frm推荐商品设置", {"18", "950", "290"});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtName[0]->text(), QStringLiteral("旧名"));
    EXPECT_EQ(f->cobPicURL[0]->currentIndex(), 1);
    // A BMP, whatever the variable is called. Its extension is kept, and slot 2 gives the stored
    // name goodspic2.bmp, while the message and memo count from one and say 推荐商品3.
    const QString gif = picture(QStringLiteral("two.bmp"), {60, 60});
    choose(*f, 2, gif);
    f->txtName[2]->setText(QStringLiteral("推荐"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{"推荐商品设置成功！", "推荐商品3 图片上传成功！\r"}));
    EXPECT_EQ(DialogResult, 99);
    const QList<localservice::LoggedRequest> sent = service->requestLog().of(QStringLiteral("UploadFile01"));
    ASSERT_EQ(sent.size(), 1);
    const QString address = GoodsInfo[2][1];
    EXPECT_TRUE(address.endsWith(QStringLiteral("/dadivir推荐商品/goodspic2.bmp"))) << address.toStdString();
    EXPECT_EQ(Http::get(address).body, readFileBytes(gif));
    EXPECT_EQ(memosOf("dadivir推荐商品"), QStringList{"推荐商品3"});
    // Taken after the apply and compared as a whole after the download, so the text must survive
    // the round trip exactly.
    const QString row = SiteInfo[WorkingVersion][186];
    EXPECT_TRUE(row.contains(address));

    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_EQ(SiteInfo[WorkingVersion][186], row);
    EXPECT_EQ(GoodsInfo[2][0], QStringLiteral("推荐"));
    EXPECT_EQ(GoodsInfo[2][1], address);
    EXPECT_EQ(GoodsInfo[0][7], QStringLiteral("carried"));
}

TEST_F(GoodsDialogsTest, ARefusedRecommendedRowPutsGoodsAndRowBackAndKeepsTheUpload)
{
    GoodsInfo = MakeTable(6, 7);
    // Starts the accepted and working versions from the same row, so that rowBefore describes the
    // site before the edit.
    SiteInfo[AcceptedVersion][186] = SiteInfo[WorkingVersion][186];
    const QString rowBefore = SiteInfo[WorkingVersion][186];
    auto* f = open<frm推荐商品设置>("frm推荐商品设置", {"18", "950", "290"});
    ASSERT_NE(f, nullptr);
    choose(*f, 0, picture(QStringLiteral("zero.png"), {60, 60}));
    f->txtName[0]->setText(QStringLiteral("新"));
    service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // The upload report is told also after a refusal.
    EXPECT_EQ(messages(), (QStringList{"遇到错误,请您稍后再试...", "推荐商品1 图片上传成功！\r"}));
    // The name typed in slot 0 must be gone from the table again, although it stays in the dialog
    // for the second OK.
    EXPECT_EQ(GoodsInfo[0][0], QString());
    EXPECT_EQ(SiteInfo[WorkingVersion][186], rowBefore);
    // The publish version is filled on the way out, so it has to be put back along with the
    // working one.
    EXPECT_EQ(SiteInfo[PublishVersion][186], rowBefore);

    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"推荐商品设置成功！"});
    // One upload over both clicks: the picture sent before the refusal is not sent a second time,
    // and its address ends up in the table below.
    EXPECT_EQ(calls("UploadFile01"), 1);
    EXPECT_EQ(GoodsInfo[0][0], QStringLiteral("新"));
    EXPECT_TRUE(GoodsInfo[0][1].endsWith(QStringLiteral("goodspic0.png")));
}

namespace {

TEST_F(GoodsDialogsTest, TheGoodsPagesButtonsAndPlaceholderPagesComeFromTheStaticHost)
{
    // A slot with a name but no picture and no links, so its buttons point at the placeholder
    // pages instead of at a shop.
    const GoodsSlotTexts bare{QString(), QStringLiteral("名"), QString(), 0, QString(), {}, {}, {}};
    const GoodsFragments f = MakeGoodsFragments(bare);
    // All four buttons and the more-goods button joined into one text, so each address can be
    // looked for in a single search.
    const QString page = f.buy + f.tb + f.pp + f.ya + MoreGoodsButton(QStringLiteral("http://m/"));
    const struct {
        const char* path;
        QSize size;  // empty for a page
    } items[] = {
        {"/images/Buy.gif", {40, 21}},      {"/images/BuyTB.gif", {30, 21}},  {"/images/BuyPP.gif", {30, 21}},
        {"/images/BuyYA.gif", {30, 21}},    {"/images/moregoods.gif", {70, 20}}, {"/noshelftaobao.html", {}},
        {"/noshelfpaipai.html", {}},        {"/noshelfyoua.html", {}},          {"/theshopisbuilding.html", {}},
    };
    for (const auto& item : items) {
        const QString address = "http://" + ServiceHost(FixedHost::Static) + QString::fromUtf8(item.path);
        SCOPED_TRACE(address.toStdString());
        // The shop-is-building page is not part of these goods fragments, so it is only fetched.
        // The quotes around the others make the match cover a whole attribute value and not just
        // its beginning.
        if (!QString::fromUtf8(item.path).contains("theshop"))
            EXPECT_TRUE(page.contains("\"" + address + "\""));
        const Http::Response r = Http::get(address);
        ASSERT_TRUE(r.succeeded());
        // A default QSize is (-1, -1), which isEmpty() reports as empty. That is how the entries
        // for pages are told from those for GIF buttons.
        if (item.size.isEmpty())
            EXPECT_TRUE(r.body.contains("</html>"));
        else
            EXPECT_EQ(QImage::fromData(r.body, "GIF").size(), item.size);
    }
}

}  // namespace

namespace {

// An apply without edits has to be noticed before any request goes out. This relies on the fixture
// giving the accepted and working panels the same text.
TEST_F(BranchDialogTest, NoChangeStoresAndPublishesNothing)
{
    auto* f = openBranches();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cobShop[0]->currentText(), QStringLiteral("青禾分店"));
    EXPECT_EQ(f->txtIMCode[0]->toPlainText(), QStringLiteral("<b>code</b>"));
    EXPECT_TRUE(f->chkOpen[0]->isChecked());
    EXPECT_FALSE(f->chkOpen[1]->isChecked());
    EXPECT_TRUE(f->chkOpen[2]->isChecked());  // an empty field shows ticked
    const Table before = ShopInfo;
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{SiteUnchangedMessage()});
    EXPECT_EQ(service->requestLog().subjects(), QStringList());
    // Still the 2 from openBranches(): neither the 0 of open() nor the 99 of a success.
    EXPECT_EQ(DialogResult, 2);
    EXPECT_TRUE(ShopInfo == before);
}

// Each of the first three branches gets its banner another way, and a single apply publishes all
// three. Only the local file in slot 2 needs an upload.
TEST_F(BranchDialogTest, BannersFromTheLibraryAFileAndADeletionArePublished)
{
    auto* f = openBranches();
    ASSERT_NE(f, nullptr);
    // Branch 0: a banner from the material library.
    formAction = [](Form& library) {
        // Plays the library's answer: the chosen address is written into a label of the branch
        // dialog, which takes it over when the library closes.
        if (QLabel* back = Forms::find<QLabel>(QStringLiteral("frm分店设置"), QStringLiteral("labSCPicURL")))
            back->setText(QStringLiteral("http://sc.example.test/sc01/banner3.gif"));
        library.Unload();
    };
    // formAction must be set by now, since the library opens and closes within this click.
    // Afterwards the address is expected in the label of slot 0.
    QTest::mouseClick(f->cmdSC[0], Qt::LeftButton);
    EXPECT_EQ(modalsSeen, QStringList{"frm素材"});
    EXPECT_EQ(PicEditorId, 3);
    EXPECT_TRUE(f->labSCURL->text().endsWith(QStringLiteral("/shop/sc01/fd.aspx")));
    EXPECT_EQ(f->labPicSC[0]->text(), QStringLiteral("http://sc.example.test/sc01/banner3.gif"));
    // Branch 1: deleted. Branch 2: deleted, then a file chosen, which is sent.
    QTest::mouseClick(f->cmdDelPic[1], Qt::LeftButton);
    // A file chosen after a deletion wins over it, so slot 2 must end with a banner while slot 1
    // ends without one.
    QTest::mouseClick(f->cmdDelPic[2], Qt::LeftButton);
    const QString banner = picture(QStringLiteral("banner.png"), {180, 50});
    choose(*f, 2, banner);
    // The blanks around the address are there to be trimmed; the table check further down expects
    // it without them.
    f->txtShopURL[2]->setText(QStringLiteral(" http://shop3.example.test/ "));
    f->txtIMName[2]->setText(QStringLiteral("小三"));

    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // The report names only 3分店, because the library address in slot 0 and the deletion in slot 1
    // send no picture.
    EXPECT_EQ(messages(), (QStringList{"分店信息成功应用到网站中！", "3分店图片上传成功！\r"}));
    EXPECT_EQ(DialogResult, 99);
    EXPECT_TRUE(memosOf("dadivir").contains(QStringLiteral("3分店图片")));
    const QString address = ShopInfo[2][1];
    EXPECT_TRUE(address.endsWith(QStringLiteral("/dadivir/shoppic2.png"))) << address.toStdString();
    EXPECT_EQ(Http::get(address).body, readFileBytes(banner));
    EXPECT_EQ(ShopInfo[0][1], QStringLiteral("http://sc.example.test/sc01/banner3.gif"));
    EXPECT_EQ(ShopInfo[1][1], QString());
    EXPECT_EQ(ShopInfo[2][2], QStringLiteral("http://shop3.example.test/"));
    // The deletion mark and the local path are cleared once applied, so another OK would not
    // repeat either.
    EXPECT_EQ(f->labDelFlag[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txtPic[2]->text(), QString());
    EXPECT_TRUE(QFile::exists(UserDataPath + QStringLiteral("/temp/8.html")));
    const QString panel = SiteInfo[WorkingVersion][86];

    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    // The panel text must come back exactly as sent, and the fields below must be recovered from
    // the download.
    EXPECT_EQ(SiteInfo[WorkingVersion][86], panel);
    EXPECT_EQ(ShopInfo[2][1], address);
    EXPECT_EQ(ShopInfo[2][5], QStringLiteral("小三"));
}

// A link with a scheme the site does not take is dropped from the page while the apply still
// succeeds, and the member is told in the same box.
TEST_F(BranchDialogTest, AMessengerLinkTheSiteDoesNotTakeIsToldWithTheSuccess)
{
    auto* f = openBranches();
    ASSERT_NE(f, nullptr);
    const QString code = QStringLiteral("<a href=\"talkto:chat?contact=shop@example.test\"><img "
                                        "src=\"http://x.example.test/chat-d.gif\"></a>在线");
    f->txtIMCode[1]->setPlainText(code);
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    ASSERT_EQ(messages().size(), 1);
    const QString told = messages().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("分店信息成功应用到网站中！"))) << told.toStdString();
    // Slot 1 is named as the second branch. The message also quotes the full link and its scheme,
    // so the member can find it in the code.
    EXPECT_TRUE(told.contains(QStringLiteral("二分店"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("“talkto:chat?contact=shop@example.test”"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("“talkto:”"))) << told.toStdString();
    const QString panel = SiteInfo[WorkingVersion][86];
    // Only the link goes. The picture inside it stays on the page, as the next check shows.
    EXPECT_FALSE(panel.contains(QStringLiteral("talkto"))) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("http://x.example.test/chat-d.gif")));
    EXPECT_EQ(ShopInfo[1][6], code);  // the member's code itself is kept as typed

    // An apply that drops nothing says only that it succeeded.
    MsgBox::clear();
    // An http link is accepted, so the success message comes without any addition.
    f->txtIMCode[1]->setPlainText(QStringLiteral("<a href=\"http://chata.example.test/message?uin=1\">溪信</a>"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"分店信息成功应用到网站中！"});
}

TEST_F(BranchDialogTest, APasteIsHeldToWhatAButtonNeedsAndALongerCodeIsNotSent)
{
    auto* f = openBranches();
    ASSERT_NE(f, nullptr);
    // Two million characters, far more than the box may take, so the paste must be cut to the
    // limit.
    QGuiApplication::clipboard()->setText(QString(2000000, u'x'));
    QPlainTextEdit* box = f->txtIMCode[0];
    box->setFocus();
    // Selecting everything makes the paste replace the code already there, so the box holds
    // exactly the limit and not a mixture of old and new.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText().size(), kImCodeLimit);
    EXPECT_EQ(messages().size(), 1);
    // Typing goes on past it, and the apply says so and sends nothing.
    MsgBox::clear();
    box->moveCursor(QTextCursor::End);
    // One typed character brings the text to the limit plus one. The refusal has to quote both
    // numbers.
    QTest::keyClick(box, Qt::Key_Y);
    const Table before = ShopInfo;
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("一分店的即时通讯代码有 %1 个字，最多只能有 %2 个字，请您删减后再试。")
                              .arg(kImCodeLimit + 1)
                              .arg(kImCodeLimit)});
    EXPECT_EQ(service->requestLog().subjects(), QStringList());
    EXPECT_TRUE(ShopInfo == before);
}

// Formatting that each paragraph closes is cloned by a browser into every
// paragraph after it: a code within the length bound that grows past what
// the filter writes is refused at apply, like a longer one.
TEST_F(BranchDialogTest, ACodeThatGrowsPastTheWrittenBoundIsNotSent)
{
    auto* f = openBranches();
    ASSERT_NE(f, nullptr);
    // The hundred colours are all different, k = 7 giving #000007, so no two tags say the same.
    // Each tag has 22 characters, which makes 2203 with the opening <p>.
    QString code = QStringLiteral("<p>");
    for (int k = 0; k < 100; ++k)
        code += QStringLiteral("<font color=\"#%1\">").arg(k, 6, 10, QLatin1Char('0'));
    // "<p>x" has four characters, so the loop stops before the code exceeds the length limit. The
    // refusal can then come only from the size as written, where each new paragraph repeats the
    // open font tags.
    while (code.size() + 4 <= kImCodeLimit)
        code += QStringLiteral("<p>x");
    f->txtIMCode[2]->setPlainText(code);
    const Table before = ShopInfo;
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(
        QStringLiteral("三分店的即时通讯代码写到网页中会超过 %1 个字").arg(kImCodeWrittenLimit)))
        << messages().first().toStdString();
    EXPECT_EQ(service->requestLog().subjects(), QStringList());
    EXPECT_TRUE(ShopInfo == before);
}

// The tables must really be restored after a refusal. Had the edit stayed in the working panel,
// the second OK could find nothing changed and publish nothing.
TEST_F(BranchDialogTest, ARefusalPutsPanelAndBranchesBackSoTheNextApplyPublishes)
{
    auto* f = openBranches();
    ASSERT_NE(f, nullptr);
    const Table before = ShopInfo;
    const QString panelBefore = SiteInfo[WorkingVersion][86];
    f->txtIMName[1]->setText(QStringLiteral("新名"));
    service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"遇到错误,请您稍后再试..."});
    EXPECT_TRUE(ShopInfo == before);
    EXPECT_EQ(SiteInfo[WorkingVersion][86], panelBefore);
    // The version prepared for sending is restored as well, not only the working one.
    EXPECT_EQ(SiteInfo[PublishVersion][86], panelBefore);

    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"分店信息成功应用到网站中！"});
    // The refused request and the accepted one; the name still in the text box is what the second
    // one carries.
    EXPECT_EQ(calls("UploadWebsite"), 2);
    EXPECT_EQ(ShopInfo[1][5], QStringLiteral("新名"));
}

}  // namespace

namespace {

// One refused upload out of three stops neither the other uploads nor the publish. The failed slot
// keeps its path, so only that one is sent next time.
TEST_F(GoodsDialogsTest, ARefusedUploadIsToldInSlotOrderAndSentAgainByTheNextApply)
{
    fillBuffer();
    auto* f = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 3; ++i)
        choose(*f, i, picture(QStringLiteral("p%1.png").arg(i), {40, 40}));
    // Kept to show that the failed slot still points at the same local file after the apply.
    const QString second = f->labUploadPath[1]->text();
    // The list {2} picks the second upload request, which belongs to slot 1. The retry is the
    // fourth request, so it is not refused.
    service->faults().add(Fault{Fault::Kind::Refusal, "UploadFile01", 500, 0, "Error_0001", -1, {2}});
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{"商品信息提交成功！",
                                       "商品1 图片上传成功！\r商品2 图片上传失败！\r商品3 图片上传成功！\r"}));
    EXPECT_EQ(f->labUploadPath[1]->text(), second);
    EXPECT_EQ(GoodsEditBuffer[1][1], QString());
    EXPECT_FALSE(GoodsEditBuffer[2][1].isEmpty());

    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{"商品信息提交成功！", "商品2 图片上传成功！\r"}));
    // Three requests from the first apply and one from the second. The picture then belongs to
    // slot 1, which is row 3 behind the two tea goods.
    EXPECT_EQ(calls("UploadFile01"), 4);
    EXPECT_FALSE(AllGoods[3][1].isEmpty());
}

// Two ways a publish fails before the site is sent: the service description cannot be fetched, or
// no sub-domain exists. Each must leave goods, list and result alone.
TEST_F(GoodsDialogsTest, APublishThatCannotHappenLeavesTheTablesAndTellsWhy)
{
    int networkErrors = 0;
    // The hook counts in a local variable captured by reference, so it is taken out again at the
    // end of the test, before that variable goes.
    SetNetworkErrorHook([&networkErrors] { networkErrors++; });
    const struct {
        const char* what;
        std::function<void()> spoil;
        int networkErrors;
        int published;
    } cases[] = {
        {"description missing",
         [this] { service->faults().add(Fault{Fault::Kind::DescriptionNotFound, "shopwwwser002", 404, 0, "", 1}); },
         1, 0},
        {"no sub-domain yet", [this] { builder->txtDomainName->show(); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        networkErrors = 0;
        MsgBox::clear();
        service->requestLog().clear();
        // Undoes what the sub-domain case does to the builder, so the order of the cases does not
        // matter.
        builder->txtDomainName->hide();
        fillBuffer();
        const Table goodsBefore = AllGoods;
        const QString listBefore = GoodsArea[1][66];
        auto* f = open<frm商品设置>("frm商品设置", {"26", "160", "160"});
        ASSERT_NE(f, nullptr);
        f->txtName[0]->setText(QStringLiteral("改名"));
        // Spoiled only after the dialog is open and edited, so the failure strikes the apply and
        // not the loading.
        c.spoil();
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_EQ(networkErrors, c.networkErrors);
        // The publish has told why (the network error window, or its own
        // message when it refused to send): the dialog adds no box of its own.
        const QStringList shown = messages();
        // A network error is told through the hook and gives no box; the missing sub-domain gives
        // exactly one.
        EXPECT_EQ(shown.size(), c.networkErrors ? 0 : 1) << shown.join(" | ").toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("遇到错误,请您稍后再试...")));
        EXPECT_EQ(calls("UploadWebsite"), c.published);
        EXPECT_TRUE(AllGoods == goodsBefore);
        EXPECT_EQ(GoodsArea[1][66], listBefore);
        EXPECT_EQ(DialogResult, 0);
        f->Unload();
    }
    SetNetworkErrorHook({});
}

}  // namespace
