// The goods category manager and the category menu on the offscreen platform,
// publishing to the stand-in: real clicks, the site read back afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

#include "DemoMember.h"
#include "DownloadedSiteTest.h"
#include "localservice/SiteStore.h"
#include "TestSupport.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "site/GoodsCategories.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/SiteCommit.h"
#include "sitecontent/SiteContentForms.h"
#include "sitecontent/frm商品分类管理.h"
#include "sitecontent/frm商品分类设置.h"
#include "store/DialogExchange.h"
#include "store/ServiceCall.h"

namespace {

using localservice::Fault;

// Each filled field gets a text of its own, such as "类2.5" for field 5 of "类2", so a field that
// lands in the wrong place or the wrong record shows up when the tables are compared after a
// download. Fields 71 to 99 and 101 to 130 stay empty.
QStringList categoryAreaRecord(const QString& name)
{
    QStringList r(132);
    // Area fields as the download gives them back; the menu rows empty.
    for (int f = 1; f <= 70; ++f)
        r[f] = QStringLiteral("%1.%2").arg(name).arg(f);
    r[0] = name;
    r[100] = QStringLiteral("#00FF00");
    r[131] = QStringLiteral("%1.131").arg(name);
    return r;
}

// The tests work on the global site tables: SetUp replaces the downloaded goods with a known set,
// a test clicks in a window, and the outcome is read from the tables, DialogResult, the message
// box log and the service's request log. Where a test reads the site back, it resets the model
// first, so that the compared values come from the service and not from memory.
class CategoryWindowsTest : public DownloadedSiteTest {
protected:
    // The windows are registered here because open() loads them by name.
    void beforeDownload() override
    {
        RegisterSiteContentForms();
        Http::setTimeouts({1000, 1000});
    }
    void SetUp() override
    {
        // A fatal failure inside the base SetUp only returns from that function. The macro makes
        // this SetUp stop as well, instead of filling tables over a site that was not downloaded.
        ASSERT_NO_FATAL_FAILURE(DownloadedSiteTest::SetUp());
        // Six categories, each with its area record and two goods.
        GoodsType.clear();
        GoodsArea.clear();
        AllGoods.clear();
        for (int k = 0; k < 6; ++k) {
            const QString name = QStringLiteral("类%1").arg(k);
            GoodsType.append({name, "", ""});
            GoodsArea.append(categoryAreaRecord(name));
            for (int g = 0; g < 2; ++g) {
                QStringList item(11);
                item[0] = QStringLiteral("商品%1-%2").arg(k).arg(g);
                // Field 7 repeats the category's name and is what ties an item to its category:
                // "商品2-0" and "商品2-1" both carry "类2". Deleting one category therefore takes two
                // goods with it.
                item[7] = name;
                AllGoods.append(item);
            }
        }
        // Each of the three tables ends with one blank row, as it does after a download. Six
        // categories make seven rows, and code that walks the names has to stop one row early.
        GoodsType.append(QStringList(3));
        GoodsArea.append(QStringList(132));
        AllGoods.append(QStringList(11));
        CurrentGoodsType = 0;
    }
    // The result is null when the loaded form is not an F, so callers assert on it before they
    // click. The names hold Chinese characters, hence the conversion from UTF-8.
    template <class F>
    F* open(const char* name)
    {
        auto* f = dynamic_cast<F*>(Forms::load(QString::fromUtf8(name)));
        if (f)
            f->show();
        return f;
    }
    // Counts from the start of the request log, not since the last call, so a test expects a
    // running total. A refused upload counts too, because the request did reach the service.
    int uploads() { return service->requestLog().subjects().filter("UploadWebsite").size(); }
    // The background of a box tells which row was moved last: (192, 255, 192) marks it, and (255,
    // 255, 242) is the ordinary colour.
    static QColor baseOf(QLineEdit* box) { return box->palette().color(QPalette::Base); }
    // With VELMORA_SCREENSHOT_DIR set (and a display), keeps a picture of the window.
    static void keepCategoryPicture(QWidget* window, const QString& name)
    {
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name)));
    }

};

// Row 3 moved to the top and "类1" deleted, with real clicks.
void editCategories(frm商品分类管理* f)
{
    // The clicks follow the row as it climbs. From 0 1 2 3 4 5, the click on row 3 gives 0 1 3 2 4
    // 5, on row 2 gives 0 3 1 2 4 5, and on row 1 gives 3 0 1 2 4 5. "类1" then stands in row 2,
    // the one deleted below.
    for (int i : {3, 2, 1})
        QTest::mouseClick(f->imgMoveUp.at(i), Qt::LeftButton);
    // The answer has to be waiting before the click, since the question is asked while the click
    // is being handled.
    MsgBox::queueAnswer(MsgBox::Result::Ok);
    QTest::mouseClick(f->cmdDelType.at(2), Qt::LeftButton);
}

const QStringList kEditedCategories = {"类3", "类0", "类2", "类4", "类5"};

TEST_F(CategoryWindowsTest, ManagerPublishesTheReorderedCategoriesAndTheSiteReadsThemBack)
{
    auto* f = open<frm商品分类管理>("frm商品分类管理");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "商品分类管理");
    // Row 0 has nowhere to go up and row 19, the last, nowhere to go down. isVisibleTo asks about
    // the arrow's own hidden state and does not depend on the window being on the screen.
    EXPECT_FALSE(f->imgMoveUp.at(0)->isVisibleTo(f));
    EXPECT_FALSE(f->imgMoveDown.at(19)->isVisibleTo(f));
    EXPECT_EQ(f->imgMoveUp.at(1)->size(), QSize(23, 17));
    EXPECT_EQ(f->txtType.at(6)->text(), "");
    EXPECT_EQ(f->txtType.at(1)->y() - f->txtType.at(0)->y(), 29);

    // Cancel on the question changes nothing; an empty row asks nothing.
    MsgBox::queueAnswer(MsgBox::Result::Cancel);
    QTest::mouseClick(f->cmdDelType.at(0), Qt::LeftButton);
    QTest::mouseClick(f->cmdDelType.at(10), Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "您真的确认要删除分类“类0”及该分类下的所有商品的信息吗？");
    EXPECT_EQ(MsgBox::last().title, "删除分类");
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Question);
    EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::OkCancel);
    EXPECT_EQ(f->txtType.at(0)->text(), "类0");

    // Moving an empty row up or a name down onto an empty row does nothing.
    QTest::mouseClick(f->imgMoveUp.at(7), Qt::LeftButton);
    QTest::mouseClick(f->imgMoveDown.at(5), Qt::LeftButton);
    EXPECT_EQ(f->txtType.at(5)->text(), "类5");

    editCategories(f);
    // Six rows are compared, not five: the blank one at the end shows that the rows below the
    // deleted one moved up and left no second "类5" behind.
    EXPECT_EQ(f->rowNames().mid(0, 6), kEditedCategories + QStringList{""});
    // The mark stays with "类3", which was moved to row 0, and survives the deletion further down.
    // "类0" was only pushed down by it and keeps the ordinary colour.
    EXPECT_EQ(baseOf(f->txtType.at(0)), QColor(192, 255, 192));
    EXPECT_EQ(baseOf(f->txtType.at(1)), QColor(255, 255, 242));
    keepCategoryPicture(f, "category-manager.png");

    // Worked out before the click on OK, because a successful publish replaces the three global
    // tables that serve as input here.
    const GoodsTables expected = RebuildGoodsTables(f->keptRows(), {GoodsType, GoodsArea, AllGoods});
    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(MsgBox::last().text, "商品分类数据提交成功！");
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(SiteInfo[WorkingVersion][kPublishStateField], "2");
    EXPECT_EQ(uploads(), 1);

    // Without the reset the comparison could pass on the tables still in memory. After it, they
    // hold what the service gave back.
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_TRUE(GoodsType == expected.goodsType);
    EXPECT_TRUE(GoodsArea == expected.goodsArea);
    EXPECT_TRUE(AllGoods == expected.allGoods);
    // These counts do not lean on the rebuild: five categories and the blank row make 6, and five
    // times two goods and the blank row make 11.
    EXPECT_EQ(GoodsType.size(), 6);
    EXPECT_EQ(AllGoods.size(), 11);
}

// A site whose every category was deleted comes back without categories, and
// its next publish has no goods section at all.
TEST_F(CategoryWindowsTest, AfterEveryCategoryIsDeletedTheNextOpeningPublishesNoGoodsSection)
{
    auto* f = open<frm商品分类管理>("frm商品分类管理");
    ASSERT_NE(f, nullptr);
    // Row 0 is clicked each time, because the rows below move up after a deletion and the next
    // category is then in row 0. Each round uses up one queued answer.
    for (int k = 0; k < 6; ++k) {
        MsgBox::queueAnswer(MsgBox::Result::Ok);
        QTest::mouseClick(f->cmdDelType.at(0), Qt::LeftButton);
    }
    ASSERT_EQ(f->rowNames().join(QString()), QString());
    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    ASSERT_EQ(MsgBox::last().text, "商品分类数据提交成功！");
    f->close();

    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    // Only the blank last row is left in each table, so "no categories" is a size of 1 and not of
    // 0.
    EXPECT_EQ(GoodsType.size(), 1);
    EXPECT_EQ(GoodsArea.size(), 1);
    EXPECT_EQ(AllGoods.size(), 1);
    ASSERT_EQ(UpdateWebsite(), "OK_0001");
    const QString page = localservice::ReadStoredSite(service->state(), localservice::kDemoMember).page;
    // An empty page would pass the two checks below without proving anything, so it is ruled out
    // first.
    ASSERT_FALSE(page.isEmpty());
    EXPECT_FALSE(page.contains("photoslide002.aspx"));
    EXPECT_FALSE(page.contains("photoslide003.aspx"));
}

TEST_F(CategoryWindowsTest, ManagerPutsTheTablesBackWhenThePublishFailsAndAppliesTheSameListAgain)
{
    // Three ways for a publish to fail: the service refuses the upload, a description cannot be
    // fetched, or the member has no domain. In each the tables must return to what they were,
    // while the window keeps the edited list for another try.
    const struct {
        const char* what;
        std::optional<Fault> fault;
        bool noDomain;
        int networkErrors;
        // What the member is told, once: the window's own box only when the
        // service refused, not after the publish has told him why.
        QStringList told;
    } cases[] = {
        {"refused", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1}, false, 0,
         {"遇到错误,请您稍后再试..."}},
        {"no description", Fault{Fault::Kind::DescriptionNotFound, "shopwwwser002", 404, 0, "", 1}, false, 1, {}},
        {"not registered", std::nullopt, true, 0, {"抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。"}},
    };
    // Copies taken before the loop, since each case ends with a publish that succeeds and changes
    // the tables. The next case starts from these again.
    const Table types = GoodsType, areas = GoodsArea, goods = AllGoods;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GoodsType = types;
        GoodsArea = areas;
        AllGoods = goods;
        // The window of the previous case still holds its edited list. Unloading it lets the next
        // one fill its rows from the restored tables.
        Forms::unload("frm商品分类管理");
        auto* f = open<frm商品分类管理>("frm商品分类管理");
        ASSERT_NE(f, nullptr);
        editCategories(f);
        const QString domain = LoginInfo[12];
        if (c.noDomain)
            LoginInfo[12].clear();
        if (c.fault)
            service->faults().add(*c.fault);
        // The edit has already shown its delete question. Clearing the log here leaves only what
        // the publish itself tells, so the whole list can be compared with c.told.
        MsgBox::clear();
        networkErrors = 0;
        // The case before left 99 here, which would hide whether this failed publish set a result.
        DialogResult = 0;

        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(GoodsType == types);
        EXPECT_TRUE(GoodsArea == areas);
        EXPECT_TRUE(AllGoods == goods);
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(networkErrors, c.networkErrors);
        QStringList told;
        for (const MsgBox::Shown& m : MsgBox::shown())
            told << m.text;
        EXPECT_EQ(told, c.told);
        // The tables went back but the rows did not: the member can click OK again without
        // repeating the edit.
        EXPECT_EQ(f->rowNames().mid(0, 6), kEditedCategories + QStringList{""});

        // Once the fault is gone the same edited list goes out.
        service->faults().clear();
        LoginInfo[12] = domain;
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_EQ(DialogResult, 99);
        QStringList names;
        // Stops before the blank last row. Written as i + 1 < size, the condition is also false at
        // once for an empty table.
        for (qsizetype i = 0; i + 1 < GoodsType.size(); ++i)
            names << GoodsType[i][0];
        EXPECT_EQ(names, kEditedCategories);
    }
}

TEST_F(CategoryWindowsTest, MenuMovesRowsPublishesAndMakesAreaTwentyFiveAgain)
{
    // A reference, so the menu rows are written straight into the table the window reads when it
    // opens. It is not used after that point.
    QStringList& record = GoodsArea[0];
    for (int j = 0; j < kMenuRows; ++j) {
        // A menu row takes two neighbouring fields, name then link: row 3 is at offsets 6 and 7
        // from kMenuFirstField. Four rows are filled and the others left empty.
        record[kMenuFirstField + 2 * j] = j < 4 ? QStringLiteral("小类%1").arg(j) : QString();
        record[kMenuFirstField + 2 * j + 1] = j < 4 ? QStringLiteral("http://shop/%1").arg(j) : QString();
    }
    auto* f = open<frm商品分类设置>("frm商品分类设置");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "商品小分类设置");
    EXPECT_FALSE(f->imgMoveUp.at(0)->isVisibleTo(f));
    EXPECT_FALSE(f->imgMoveDown.at(14)->isVisibleTo(f));
    EXPECT_EQ(f->labSN.at(14)->text(), "15、");
    EXPECT_EQ(f->cmdClearURL.at(0)->toolTip(), "清空链接");
    EXPECT_EQ(f->txtURL.at(2)->text(), "http://shop/2");

    // Name and link must travel together. The rows go from 0 1 2 3 to 0 1 3 2, and the move down
    // of row 0 further on makes them 1 0 3 2.
    QTest::mouseClick(f->imgMoveUp.at(3), Qt::LeftButton);
    EXPECT_EQ(f->txtType.at(2)->text(), "小类3");
    EXPECT_EQ(f->txtURL.at(2)->text(), "http://shop/3");
    EXPECT_EQ(f->txtType.at(3)->text(), "小类2");
    EXPECT_EQ(baseOf(f->txtType.at(2)), QColor(192, 255, 192));
    EXPECT_EQ(baseOf(f->txtURL.at(2)), QColor(192, 255, 192));
    QTest::mouseClick(f->imgMoveDown.at(0), Qt::LeftButton);
    // The second move marks row 1, where "小类0" now stands, and the earlier mark on row 2 goes back
    // to the ordinary colour.
    EXPECT_EQ(baseOf(f->txtType.at(2)), QColor(255, 255, 242));
    EXPECT_EQ(baseOf(f->txtURL.at(1)), QColor(192, 255, 192));
    // Row 1 is "小类0" by now. Only its link is emptied; the name stays and is found again after the
    // download.
    QTest::mouseClick(f->cmdClearURL.at(1), Qt::LeftButton);
    EXPECT_EQ(f->txtURL.at(1)->text(), "");
    keepCategoryPicture(f, "category-menu.png");

    // Removed beforehand, so that finding the file after the click proves that applying the menu
    // made it again.
    QFile::remove(SitePagePath("25"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(MsgBox::last().text, "分类数据提交成功！");
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(uploads(), 1);
    const QString html = CategoryMenuHtml(f->menuRows());
    EXPECT_EQ(SiteInfo[AcceptedVersion][kMenuSiteField], html);
    EXPECT_TRUE(QFile::exists(SitePagePath("25")));

    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_EQ(GoodsArea[0][kMenuHtmlField], html);
    // The offsets follow the final order 1 0 3 2: 0 is the first name, 2 the second name, 3 the
    // second row's cleared link and 4 the third name.
    EXPECT_EQ(GoodsArea[0][kMenuFirstField], "小类1");
    EXPECT_EQ(GoodsArea[0][kMenuFirstField + 2], "小类0");
    EXPECT_EQ(GoodsArea[0][kMenuFirstField + 3], "");
    EXPECT_EQ(GoodsArea[0][kMenuFirstField + 4], "小类3");
    EXPECT_EQ(SiteInfo[WorkingVersion][kMenuSiteField], html);
}

TEST_F(CategoryWindowsTest, UnchangedMenuPublishesNothingAndARefusalPutsEverythingBack)
{
    auto* f = open<frm商品分类设置>("frm商品分类设置");
    ASSERT_NE(f, nullptr);
    // This first apply sets the accepted state that the later steps are measured against, and
    // accounts for the first upload.
    f->txtType.at(0)->setText("春装");
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    ASSERT_EQ(uploads(), 1);
    const QStringList record = GoodsArea[0];

    // Only the link of a nameless row: the page is the same, but the record
    // is not; what is told applied is on the site.
    f->txtURL.at(5)->setText("http://elsewhere/");
    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(uploads(), 2);
    EXPECT_EQ(MsgBox::last().text, "分类数据提交成功！");
    // Offset 11 is the link of row 5: two fields per row, 2 * 5 + 1.
    EXPECT_EQ(GoodsArea[0][kMenuFirstField + 11], "http://elsewhere/");
    const Table accepted = SiteInfo;

    // Applied again as it stands: nothing sent, and told so.
    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(uploads(), 2);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, SiteUnchangedMessage());

    // A refused menu leaves the site, the record and its rows as accepted.
    const QStringList before = GoodsArea[0];
    f->txtType.at(1)->setText("夏装<新>");
    f->txtURL.at(0)->setText("http://a/\"b\"");
    service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // The count rises to 3 although the menu was refused, which shows that the refusal came from
    // the service and not from a check in the window.
    EXPECT_EQ(uploads(), 3);
    EXPECT_EQ(MsgBox::last().text, "遇到错误,请您稍后再试...");
    EXPECT_TRUE(SiteInfo == accepted);
    EXPECT_TRUE(GoodsArea[0] == before);
    EXPECT_EQ(f->txtType.at(1)->text(), "夏装<新>");

    // A script link is refused before anything is sent, naming its row.
    service->faults().clear();
    // The leading space is part of the case: the link must be recognised as a script in spite of
    // it. The row with index 2 is named to the member as the third, and the upload count stays at
    // 3.
    f->txtURL.at(2)->setText(" javascript:alert(1)");
    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(uploads(), 3);
    EXPECT_TRUE(MsgBox::last().text.contains("第3行"));
    EXPECT_TRUE(GoodsArea[0] == before);
    EXPECT_EQ(record[kMenuFirstField], "春装");
}

}  // namespace

namespace {

TEST_F(CategoryWindowsTest, TheMenusBannerAndPlaceholderPageComeFromTheStaticHost)
{
    // A row with a name but no link, which makes the menu use the address of the placeholder page.
    const QList<MenuRow> rows = {{"连衣裙", ""}};
    const QString html = CategoryMenuHtml(rows);
    for (const QString& path : {QStringLiteral("/images/typestar.gif"), QStringLiteral("/thistypeisbuilding.html")}) {
        const QString address = "http://" + ServiceHost(FixedHost::Static) + path;
        SCOPED_TRACE(address.toStdString());
        // The quotes around the address make sure that it is a whole attribute value and not the
        // beginning of a longer one.
        EXPECT_TRUE(html.contains("\"" + address + "\""));
        const Http::Response r = Http::get(address);
        ASSERT_TRUE(r.succeeded());
        if (path.endsWith(".gif")) {
            // Data that is not a GIF would give a null image of size 0 x 0, so the size check
            // covers the decoding as well.
            const QImage banner = QImage::fromData(r.body, "GIF");
            EXPECT_EQ(banner.size(), QSize(121, 19));
        } else {
            EXPECT_TRUE(r.body.contains("</html>"));
        }
    }
}

}  // namespace
