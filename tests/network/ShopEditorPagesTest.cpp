// The stand-in's pages for the shop-page editor: template records as the
// template library downloads them, the advert pages and the suggestion page.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "ServiceFixture.h"
#include "localservice/DemoPictures.h"
#include "localservice/DemoTemplates.h"
#include "localservice/handlers/ShopEditorPages.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "store/Downloads.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

// One answer of the page host, with its body already turned into text for searching.
struct Fetched {
    int status = 0;
    QByteArray contentType;
    QString text;  // the body read as GBK
};

// Asks the editor's page host on the given port. The body is decoded whatever the status, so a
// test has to look at `status` before it trusts the text.
Fetched fetch(int port, const QString& path)
{
    const FetchedPage page = FetchPage(port, ServiceHost(FixedHost::Pages), path);
    return {page.status, page.contentType, CodePage::decode(page.body)};
}

class ShopEditorPagesTest : public ServiceTest {
protected:
    QString pages() const { return QStringLiteral("http://") + ServiceHost(FixedHost::Pages); }
    // Downloads within a test go to this one path, so a later one replaces the record of an
    // earlier one.
    QString target() const { return Paths::resolve(UserDataPath, QStringLiteral("\\shopmb.dat")); }
};

// Downloads each template the way the client does, reads the record file back and compares it with
// the demo data after the same rewriting of picture addresses.
TEST_F(ShopEditorPagesTest, EveryDemoTemplateIsARecordFileWithItsPicturesOnTheStaticHost)
{
    const QString staticHost = ServiceHost(FixedHost::Static);
    // Without this check an empty list would skip the loop and let the test pass with nothing
    // tried.
    ASSERT_FALSE(DemoTemplates().isEmpty());
    for (const DemoTemplate& t : DemoTemplates()) {
        SCOPED_TRACE(t.id.toStdString());
        ASSERT_TRUE(DownloadUrlToFile(pages() + "/shop/" + t.id + ".gif", target()));
        const Table table = ReadTable(target(), "Template");
        ASSERT_EQ(table.size(), 1);
        // The expected row is parsed from the template's own text with its pictures moved to the
        // static host, so both the file format and the rewriting must agree.
        const QStringList expected = ParseTable("Template", RewriteDemoPictures(t.recordText, staticHost)).first();
        EXPECT_EQ(table.first(), expected);
        EXPECT_EQ(table.first().value(0), t.id);
        const QString all = table.first().join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QRegularExpression(R"(\.example\.com/[^"{<]*\.(jpg|gif|png))"))) << all.toStdString();
        EXPECT_TRUE(all.contains("http://" + staticHost + "/demo/"));
    }
}

TEST_F(ShopEditorPagesTest, AnUnknownOrStrangeIdIsNotFound)
{
    // An unknown number, an empty one, an id below a gallery's folder, a wrong extension and none
    // at all.
    for (const char* path : {"/shop/99999.gif", "/shop/.gif", "/shop/mb10/10001.gif", "/shop/10001.jpg", "/shop/10001"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetch(service().port(), QString::fromUtf8(path)).status, 404);
        // The client's download must report the failure and leave no file, or an error page could
        // later be read as a record.
        EXPECT_FALSE(DownloadUrlToFile(pages() + QString::fromUtf8(path), target()));
        EXPECT_FALSE(QFile::exists(target()));
    }
    // The galleries below /shop/ are still there.
    EXPECT_EQ(fetch(service().port(), "/shop/mb10/mb10001.aspx").status, 200);
}

// Turns the switch on and off again within one running service. The record must stay a readable
// file while the switch is on, only with another table in it.
TEST_F(ShopEditorPagesTest, TheSwitchServesRecordsWithoutATemplateTable)
{
    const QString id = DemoTemplates().first().id;
    SetRecordsWithoutTemplateTable(service().state(), true);
    EXPECT_TRUE(RecordsWithoutTemplateTable(service().state()));
    ASSERT_TRUE(DownloadUrlToFile(pages() + "/shop/" + id + ".gif", target()));
    // A null table tells that the file has no table of that name.
    EXPECT_TRUE(IsNullTable(ReadTable(target(), "Template")));
    const Table other = ReadTable(target(), "Sample");
    // Stops the test before first() is called on a table that is not there.
    ASSERT_FALSE(IsNullTable(other));
    EXPECT_EQ(other.first().value(0), id);

    SetRecordsWithoutTemplateTable(service().state(), false);
    EXPECT_FALSE(RecordsWithoutTemplateTable(service().state()));
    // Overwrites the file of the first download, so finding the Template table again shows that
    // the new answer has it.
    ASSERT_TRUE(DownloadUrlToFile(pages() + "/shop/" + id + ".gif", target()));
    EXPECT_EQ(ReadTable(target(), "Template").first().value(0), id);
}

TEST_F(ShopEditorPagesTest, TheAdvertPageHasTenRowsOfTheStripsHeight)
{
    const Fetched ad = fetch(service().port(), "/shop2/2650/wdzxad.html?k1=key&k2=www1001&k3=2.0");
    ASSERT_EQ(ad.status, 200);
    EXPECT_EQ(ad.contentType, "text/html");
    EXPECT_EQ(ad.text.count("<div class=row"), kAdvertRows);
    EXPECT_TRUE(ad.text.contains(QStringLiteral("height:%1px").arg(kAdvertRowHeight)));
    // Fixes the row height at 1050 / 15 = 70 pixels, so the constant cannot change without this
    // test noticing.
    EXPECT_EQ(kAdvertRowHeight * 15, 1050);
    EXPECT_TRUE(ad.text.contains(QStringLiteral("新版模板上线")));
    // The closing ">" is part of the search, since "id=ad1" alone would also be found in
    // "id=ad10".
    for (int i = 1; i <= kAdvertRows; ++i)
        EXPECT_TRUE(ad.text.contains(QStringLiteral("id=ad%1>").arg(i))) << i;
    // A one-digit week gives three digits.
    EXPECT_EQ(fetch(service().port(), "/shop2/265/wdzxad.html").status, 200);
    // A folder that is no number, another file name and a missing folder.
    for (const char* path : {"/shop2/x/wdzxad.html", "/shop2/2650/other.html", "/shop2/wdzxad.html"})
        EXPECT_EQ(fetch(service().port(), QString::fromUtf8(path)).status, 404) << path;

    const Fetched small = fetch(service().port(), "/wdzxad.aspx?k1=key&k2=www1001&k3=2.0");
    ASSERT_EQ(small.status, 200);
    EXPECT_TRUE(small.text.contains(QStringLiteral("模板库每周更新")));
}

TEST_F(ShopEditorPagesTest, TheSuggestionPageNamesTheMemberAndThanksForASuggestion)
{
    // Without a `text` parameter the page only shows the form. The key from the query must come
    // back as a field of the form, so that it is sent along with the suggestion.
    Fetched page = fetch(service().port(), "/suggest.aspx?k1=key&k2=www1001");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.text.contains(QStringLiteral("意见与建议")));
    EXPECT_TRUE(page.text.contains(QStringLiteral("会员主机：www1001")));
    EXPECT_TRUE(page.text.contains("name=k1 value=\"key\""));
    EXPECT_FALSE(page.text.contains(QStringLiteral("已收到")));

    // `text` is present this time, which brings the thanks. The member's host is given as an
    // escaped `<b>`, to see how the page writes it out.
    page = fetch(service().port(), "/suggest.aspx?k1=key&k2=%3Cb%3E&text=%E5%A5%BD");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.text.contains(QStringLiteral("您的建议已收到")));
    // What the query brings is text, never markup.
    EXPECT_TRUE(page.text.contains("&lt;b&gt;"));
    // Both checks are needed: the escaped form must be there and the raw tag must not.
    EXPECT_FALSE(page.text.contains("<b>"));
}

}  // namespace
