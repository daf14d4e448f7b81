// What the builder shows when it opens, read from the site and the login,
// what its closing clears, and its tool bar on its own: the address before
// and after a sub-domain, the domain row fitted to a long address, and the
// advert strip's page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "TestSupport.h"
#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"
#include "platform/web/WebView.h"
#include "site/GoodsCategories.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "website/BuilderOpening.h"
#include "website/BuilderViews.h"
#include "website/BuilderToolBar.h"
#include "website/DomainRow.h"

using BuilderOpeningTest = DataRootTest;

TEST_F(BuilderOpeningTest, TheOpeningFollowsTheSiteAndTheLogin)
{
    AppVersion = QStringLiteral("2.0");
    CurrentUser = QStringLiteral("demo");
    SetSiteValue(GoodsType, 0, 0, QStringLiteral("春装"));
    SetSiteValue(GoodsType, 1, 0, QString());
    SetSiteValue(GoodsType, 2, 0, QStringLiteral("五折"));
    SetSiteValue(GoodsType, 3, 0, QString());  // the spare
    SetSiteField(WorkingVersion, 10 * 1 + 5, QStringLiteral("0000"));  // hidden, has a show button
    SetSiteField(WorkingVersion, 10 * 3 + 5, QStringLiteral("0111"));  // hidden, none
    SetSiteField(WorkingVersion, 10 * 4 + 5, QStringLiteral("000"));   // short: its visibility digit reads "1"
    SetSiteField(WorkingVersion, 10 * 32 + 5, QString());

    BuilderOpening o = ReadBuilderOpening();
    EXPECT_EQ(o.title, QStringLiteral("Velmora【网店官网自助创建】 版本:2.0        欢迎 demo 使用！"));
    // The nameless category is listed, and told once.
    EXPECT_EQ(o.categories, (QStringList{QStringLiteral("春装"), CategoryShownName(QString()), QStringLiteral("五折")}));
    EXPECT_TRUE(o.namesProblem.contains(QStringLiteral("第2个分类没有名称"))) << o.namesProblem.toStdString();
    EXPECT_FALSE(o.areas[4].boxHidden);
    EXPECT_EQ(BuilderCategoryNames(), o.categories);
    EXPECT_TRUE(o.goodsSection);
    EXPECT_TRUE(o.areas[1].boxHidden && o.areas[1].showButtonShown);
    EXPECT_TRUE(o.areas[3].boxHidden);
    EXPECT_FALSE(o.areas[3].showButtonShown);
    EXPECT_FALSE(o.areas[4].boxHidden);
    EXPECT_FALSE(o.areas[32].boxHidden);
    EXPECT_TRUE(o.subDomain.isEmpty());
    EXPECT_FALSE(o.templateTip);

    GoodsType.clear();
    LoginInfo = QStringList(13, QString());
    LoginInfo[12] = QStringLiteral("myshop");
    o = ReadBuilderOpening();
    EXPECT_FALSE(o.goodsSection);
    EXPECT_EQ(o.subDomain, QStringLiteral("myshop"));
    EXPECT_TRUE(o.templateTip);
}

// The closing road empties the temp folder the builder's pages went to,
// the hidden spares the page writer keeps beside them included.
TEST_F(BuilderOpeningTest, TheClosingEmptiesTheTempFolderOnly)
{
    UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
    QDir().mkpath(BuilderTempFolder() + QStringLiteral("/kept"));
    for (int i = 0; i < 2; ++i) {
        WriteSitePage(QStringLiteral("3"), QStringLiteral("<p>%1</p>").arg(i));
        WriteSitePage(QStringLiteral("b"), QStringLiteral("<p>%1</p>").arg(i));
    }
    writeFileBytes(UserDataPath + QStringLiteral("/site.dat"), "site");
    ASSERT_FALSE(QDir(BuilderTempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EmptyBuilderTempFolder();
    EXPECT_TRUE(QDir(BuilderTempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(BuilderTempFolder() + QStringLiteral("/kept")).exists());
    EXPECT_TRUE(QFile::exists(UserDataPath + QStringLiteral("/site.dat")));
}

class BuilderToolBarTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        WebView::setBackend(WebView::Backend::Headless);
        window = std::make_unique<QWidget>();
        bar = std::make_unique<BuilderToolBar>(window.get());
    }
    void TearDown() override
    {
        bar.reset();
        window.reset();
        DataRootTest::TearDown();
    }
    std::unique_ptr<QWidget> window;
    std::unique_ptr<BuilderToolBar> bar;
};

TEST_F(BuilderToolBarTest, TheAddressShowsBeforeAndAfterASubDomain)
{
    const QString service = QStringLiteral(".shops.example.com");
    bar->showAddress(QString(), service);
    // The service domain stands after the name box, the box and the close button stay.
    EXPECT_TRUE(bar->domain->text().startsWith(QStringLiteral("www. ")));
    EXPECT_TRUE(bar->domain->text().endsWith(service));
    EXPECT_FALSE(bar->domainBox->isHidden());
    EXPECT_FALSE(bar->closeTeach->isHidden());
    const QFontMetrics plain(bar->domain->font());
    EXPECT_GE(Form::leftTwips(bar->domain) + Twips::fromPixels(plain.horizontalAdvance(
                                                 bar->domain->text().left(bar->domain->text().size() - service.size()))),
              kDomainBoxLeft + kDomainBoxWidth);

    bar->showAddress(QStringLiteral("myshop"), service);
    EXPECT_EQ(bar->domain->text(), QStringLiteral("www.myshop") + service);
    EXPECT_TRUE(bar->domain->font().bold());
    EXPECT_TRUE(bar->domainBox->isHidden());
    EXPECT_TRUE(bar->closeTeach->isHidden());
    // The row's buttons stand after the address.
    EXPECT_GE(Form::leftTwips(bar->regDomain), Form::leftTwips(bar->domain) + Form::widthTwips(bar->domain));
}

TEST_F(BuilderToolBarTest, AnAddressTooLongForTheRowIsShortenedAndKeptWholeInItsTip)
{
    const QString longName = QStringLiteral("www.") + QString(30, u'm') + QStringLiteral(".shops.example.com");
    bar->showAddress(QString(30, u'm'), QStringLiteral(".shops.example.com"));
    EXPECT_NE(bar->domain->text(), longName);
    EXPECT_EQ(bar->domain->toolTip(), longName);
    EXPECT_LE(Form::leftTwips(bar->quit) + Form::widthTwips(bar->quit), kDomainRowRight);
    // Fitted again (the registration asks for room), it stays as it is.
    const QString shown = bar->domain->text();
    bar->fitDomainRow();
    EXPECT_EQ(bar->domain->text(), shown);
    EXPECT_EQ(bar->domain->toolTip(), longName);
}

TEST_F(BuilderToolBarTest, TheAdvertStripShowsItsPageAndArrows)
{
    AdvertStrip strip;
    strip.arrowClick(1);
    bar->showAdvert(strip);
    EXPECT_EQ(bar->advertPage->text(), strip.page);
    EXPECT_EQ(Form::topTwips(bar->advertView), strip.viewTop);
    EXPECT_FALSE(bar->arrows.at(0)->isHidden());
    EXPECT_EQ(bar->arrows.at(1)->isHidden(), !strip.downShown);
}
