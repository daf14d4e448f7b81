// The pages a published website loads from the stand-in: the album widgets and
// the footer's information bar of the frame host, the footer's separator line,
// the Flash player's addresses and the area designer's strip of the static host.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

#include "ServiceFixture.h"
#include "localservice/Seed.h"
#include "platform/text/CodePage.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

// Helpers for asking for an album widget and for listing the pictures it shows, in page order.
class SiteWidgetPagesTest : public ServiceTest {
protected:
    // The default host belongs to the demo member and does not follow `prefix`. A test can thus
    // name an unknown member in the query and still reach a host that answers.
    FetchedPage frame(const QString& path, const QString& album, const QString& prefix = kDemoHostPrefix,
                      const QString& host = ServiceHost(HostRole::Frame, kDemoHostPrefix))
    {
        QUrl url;
        url.setPath(path);
        // The album name is escaped as UTF-8, so a "&" or "=" in it could not split the query. The
        // prefix goes in as it stands.
        url.setQuery(QStringLiteral("k1=k&k2=") + QString::fromUtf8(QUrl::toPercentEncoding(album))
                     + QStringLiteral("&k3=") + prefix + QStringLiteral("&k4=0"));
        // The URL has neither scheme nor host, so its text is just the path and the query, ready
        // to be used as a request target.
        return FetchPage(service().port(), host, url.toString(QUrl::FullyEncoded));
    }
    static QStringList pictures(const QByteArray& body)
    {
        // Takes the src of each img tag that is quoted and not empty. The expression is static, so
        // it is compiled once for all calls.
        static const QRegularExpression re(QStringLiteral("<img[^>]* src=\"([^\"]+)\""));
        QStringList out;
        for (auto it = re.globalMatch(QString::fromUtf8(body)); it.hasNext();)
            out << it.next().captured(1);
        return out;
    }
};

// Follows a widget to its end: the page, the order of its pictures, and then one picture fetched
// from its own address and decoded.
TEST_F(SiteWidgetPagesTest, TheScrollerShowsTheDemoAlbumsPictures)
{
    const FetchedPage page = frame(QStringLiteral("/photo6list001.aspx"), QStringLiteral("dadivir网店官网六图滚动"));
    ASSERT_EQ(page.status, 200);
    const QStringList shown = pictures(page.body);
    ASSERT_EQ(shown.size(), 12);  // the row twice, for a seamless scroll
    EXPECT_EQ(shown.mid(6), shown.mid(0, 6));
    // removeDuplicates() returns how many entries it removed, so 0 means six different pictures.
    // It works on a copy and leaves `shown` alone.
    EXPECT_EQ(QStringList(shown.mid(0, 6)).removeDuplicates(), 0);
    EXPECT_TRUE(page.body.contains("setInterval"));
    const QString pictureHost = ServiceHost(HostRole::Picture, kDemoHostPrefix);
    const QUrl first(shown.first());
    // The authority includes a port if the address has one, so this compares the complete host
    // part.
    EXPECT_EQ(first.authority(), pictureHost);
    // FetchPage needs only the path, still escaped, because the port and the Host header are given
    // separately.
    const FetchedPage picture = FetchPage(service().port(), pictureHost, first.path(QUrl::FullyEncoded));
    EXPECT_EQ(picture.status, 200);
    // A status of 200 does not prove a picture; the bytes must also decode as one.
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());
}

// A published page is in the "gb2312" code page, so a browser escapes the
// album name of a widget's address in that code page's bytes.
TEST_F(SiteWidgetPagesTest, AnAlbumNameEscapedInTheSitesCodePageFindsItsPictures)
{
    const QString album = QStringLiteral("dadivir网店官网六图滚动");
    // This address is what the client program sends, with the album's name escaped from UTF-8
    // bytes.
    const QString utf8Target = QStringLiteral("/photo6list001.aspx?k1=k&k2=")
                               + QString::fromLatin1(QUrl::toPercentEncoding(album)) + QStringLiteral("&k3=")
                               + kDemoHostPrefix + QStringLiteral("&k4=0");
    // Both addresses are put together by hand because frame() knows only the UTF-8 form. The Latin
    // letters of the name are the same in both; the Chinese ones have other bytes, and so other
    // escapes.
    const QString gbkTarget = QStringLiteral("/photo6list001.aspx?k1=k&k2=")
                              + QString::fromLatin1(CodePage::encode(album).toPercentEncoding()) + QStringLiteral("&k3=")
                              + kDemoHostPrefix + QStringLiteral("&k4=0");
    // If the two were equal, the test would compare a request with itself.
    ASSERT_NE(gbkTarget, utf8Target);
    const QString host = ServiceHost(HostRole::Frame, kDemoHostPrefix);
    const FetchedPage asBrowserSends = FetchPage(service().port(), host, gbkTarget);
    const FetchedPage asProgramSends = FetchPage(service().port(), host, utf8Target);
    ASSERT_EQ(asBrowserSends.status, 200);
    // Looks for the empty box first, so that an album that was not found fails with a plain cause
    // before the counts do.
    EXPECT_FALSE(QString::fromUtf8(asBrowserSends.body).contains(QStringLiteral("暂无图片")));
    EXPECT_EQ(pictures(asBrowserSends.body).size(), 12);
    // Finding some pictures is not enough: both escapes must lead to the same ones in the same
    // order.
    EXPECT_EQ(pictures(asBrowserSends.body), pictures(asProgramSends.body));
}

// Whatever is wrong with the request, the widget answers with a normal page holding the empty box.
// The cases cover an unknown and an empty album, an unknown and an empty member, an album name of
// 300 characters and a path in capitals.
TEST_F(SiteWidgetPagesTest, UnknownAlbumsAndMembersGiveTheEmptyBoxOfTheFramesSize)
{
    struct Case {
        const char* path;
        QString album, prefix;
        // The size goes with the page asked for, not with the album or the member: photoslide003
        // gives the same box in small letters and in capitals.
        const char* size;
    } cases[] = {
        {"/photo6list001.aspx", "no such album", kDemoHostPrefix, "width:300px;height:40px"},
        {"/photoslide001.aspx", "dadivir网店官网三图滚动", kDemoHostPrefix, "width:350px;height:210px"},
        {"/photo10list001.aspx", "dadivir网店官网六图滚动", "www999999", "width:600px;height:100px"},
        {"/photoslide002.aspx", "", kDemoHostPrefix, "width:100px;height:440px"},
        {"/photoslide003.aspx", "dadivir网店官网六图滚动", "", "width:100px;height:440px"},
        {"/PHOTOSLIDE003.ASPX", QString(300, QLatin1Char('x')), kDemoHostPrefix, "width:100px;height:440px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FetchedPage page = frame(QString::fromLatin1(c.path), c.album, c.prefix);
        // An unknown album is no error status, as the answer fills a frame within somebody's page.
        EXPECT_EQ(page.status, 200);
        EXPECT_TRUE(QString::fromUtf8(page.body).contains("暂无图片"));
        EXPECT_TRUE(page.body.contains(c.size));
        EXPECT_TRUE(pictures(page.body).isEmpty());
    }
}

// The strip is asked for on the static host, yet it takes the same query and shows the same album
// as the member's widgets.
TEST_F(SiteWidgetPagesTest, TheDesignersTenPictureStripIsOnTheStaticHost)
{
    const QString staticHost = ServiceHost(FixedHost::Static);
    const FetchedPage page =
        frame(QStringLiteral("/photolist10.aspx"), QStringLiteral("dadivir网店官网六图滚动"), kDemoHostPrefix, staticHost);
    ASSERT_EQ(page.status, 200);
    // The demo album has six pictures and not ten, so the row is shown as it is and repeated once:
    // 6 + 6 = 12.
    EXPECT_EQ(pictures(page.body).size(), 12);  // six pictures, the row twice
    EXPECT_TRUE(page.body.contains("width:600px;height:100px"));
    // Only the page is on the static host; its pictures still come from the member's picture host.
    EXPECT_EQ(QUrl(pictures(page.body).first()).authority(), ServiceHost(HostRole::Picture, kDemoHostPrefix));
    // The empty answer is checked on this host too, since the test of unknown albums asks only the
    // frame host.
    const FetchedPage empty =
        frame(QStringLiteral("/photolist10.aspx"), QStringLiteral("no such album"), kDemoHostPrefix, staticHost);
    EXPECT_TRUE(QString::fromUtf8(empty.body).contains("暂无图片"));
    // The published pages' widgets stay on the member's frame host.
    EXPECT_NE(frame(QStringLiteral("/photo10list001.aspx"), QStringLiteral("dadivir网店官网六图滚动"), kDemoHostPrefix,
                    staticHost)
                  .status,
              200);
}

// A slide widget shows at most three pictures here, each listed once, unlike the scrollers with
// their doubled row.
TEST_F(SiteWidgetPagesTest, SlidesShowTheNewestThree)
{
    const FetchedPage page = frame(QStringLiteral("/photoslide001.aspx"), QStringLiteral("店铺实拍"));
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(pictures(page.body).size(), 3);
    // Exactly one slide is visible when the page opens; with none the frame would start out blank,
    // and with more they would show together.
    EXPECT_EQ(page.body.count("display:block"), 1);
}

// The colour comes from the query and ends up in the page's style, so anything that is not a
// colour must fall back to white.
TEST_F(SiteWidgetPagesTest, TheInformationBarTakesThePageColour)
{
    struct Case {
        // Two dashes stand for the "#", which in an address would begin the fragment: "--FF0000"
        // becomes "#FF0000". Six digits without them are no colour name and give #ffffff, just
        // like an empty value.
        QString k3;
        const char* background;
    } cases[] = {
        {"--FF0000", "background:#FF0000;"},
        {"FF0000", "background:#ffffff;"},  // not a colour the browser knows
        {"red", "background:red;"},
        {"red;}</style><script>alert(1)</script>", "background:#ffffff;"},
        {"", "background:#ffffff;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k3.toStdString());
        // The value is escaped so that its semicolon, braces and angle brackets reach the service
        // as part of k3.
        const FetchedPage bar = FetchPage(service().port(), ServiceHost(HostRole::Frame, kDemoHostPrefix),
                                  "/Devizevu001.aspx?k1=k&k2=www1001&k3=" + QUrl::toPercentEncoding(c.k3) + "&k4=0");
        EXPECT_EQ(bar.status, 200);
        EXPECT_TRUE(bar.body.contains(c.background)) << bar.body.toStdString();
        // Checked for every case, though only the fourth brings a script tag along.
        EXPECT_FALSE(bar.body.contains("<script>"));
    }
}

// Checks addresses that belong to no member: the line is examined as a picture, the two Flash
// addresses only for a useful answer.
TEST_F(SiteWidgetPagesTest, TheStaticHostServesTheSeparatorAndTheFlashAddresses)
{
    const QString host = ServiceHost(FixedHost::Static);
    const FetchedPage line = FetchPage(service().port(), host, "/images/Kovaline.gif");
    ASSERT_EQ(line.status, 200);
    EXPECT_EQ(line.contentType, "image/gif");
    // The buffer has to outlive the reader, which keeps a pointer to it and opens it for reading
    // by itself.
    QBuffer buffer;
    buffer.setData(line.body);
    QImageReader reader(&buffer);
    // The reader is given bytes and no file name, so the format comes from the content and not
    // from the ".gif" of the address.
    EXPECT_EQ(reader.format(), "gif");
    EXPECT_EQ(reader.read().size(), QSize(950, 10));

    EXPECT_EQ(FetchPage(service().port(), host, "/pub/shockwave/cabs/flash/swflash.cab").status, 200);
    const FetchedPage player = FetchPage(service().port(), host, "/go/getflashplayer");
    EXPECT_EQ(player.status, 200);
    EXPECT_TRUE(QString::fromUtf8(player.body).contains("Flash"));
}

// The builder's strip has the same ten rows of 70 pixels as the shop editor's, under its own file
// name. Both are asked for in the same folder here, to show that neither takes over the other's
// address.
TEST_F(SiteWidgetPagesTest, TheBuildersAdvertsKeepTheirOwnPaths)
{
    const auto fetch = [&](const QString& path) { return FetchPage(service().port(), ServiceHost(FixedHost::Pages), path); };
    const FetchedPage strip = fetch(QStringLiteral("/shop2/2450/shsiad.html?k1=key&k2=www1001&k3=2.0"));
    ASSERT_EQ(strip.status, 200);
    const QString text = QString::fromUtf8(strip.body);
    EXPECT_EQ(text.count(QStringLiteral("<div class=row")), 10);
    EXPECT_TRUE(text.contains(QStringLiteral("height:70px")));
    // As the ">" closes the id, row 1 cannot be matched by row 10.
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("id=ad%1>").arg(i))) << i;
    // A folder of three digits is accepted as well as one of four.
    EXPECT_EQ(fetch(QStringLiteral("/shop2/241/shsiad.html")).status, 200);
    // The other strips' pages answer as before, and no path of this one is theirs.
    EXPECT_EQ(fetch(QStringLiteral("/shop2/2450/wdzxad.html")).status, 200);
    // A folder that is no number, no folder, and an extension one letter short.
    for (const char* path : {"/shop2/x/shsiad.html", "/shop2/shsiad.html", "/shop2/2450/shsiad.htm"})
        EXPECT_EQ(fetch(QString::fromUtf8(path)).status, 404) << path;
    for (const char* path : {"/softmainad1.aspx?k1=key", "/softmainad2.aspx?k1=key"}) {
        const FetchedPage small = fetch(QString::fromUtf8(path));
        EXPECT_EQ(small.status, 200) << path;
        // A paragraph is looked for because the status alone would also fit an empty page.
        EXPECT_TRUE(QString::fromUtf8(small.body).contains(QStringLiteral("<p>"))) << path;
    }
    // Only the numbers 1 and 2 exist, so the next one must not be answered by a looser match of
    // the path.
    EXPECT_EQ(fetch(QStringLiteral("/softmainad3.aspx")).status, 404);
}

}  // namespace
