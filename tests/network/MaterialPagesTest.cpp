// The stand-in's material pages and the pictures they show.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

#include "ServiceFixture.h"
#include "localservice/handlers/MaterialPages.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

struct Entry {
    QString id;
    QString picture;
    QString size;
};

QList<Entry> entries(const QString& html)
{
    // The pattern follows the markup literally, attribute order included, so changed markup yields
    // no entries rather than wrong ones. It is static and so compiled only once.
    static const QRegularExpression re(
        QStringLiteral("<a class=\"entry\" href=\"#\" data-id=\"([^\"]*)\"(?: data-size=\"([^\"]*)\")? "
                       "onclick=\"return choose\\(this\\)\"><img src=\"([^\"]*)\""));
    QList<Entry> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The groups come in the order id, size, picture, while Entry wants the picture second. A
        // link without data-size leaves its group empty, and size with it.
        out.append({m.captured(1), m.captured(3), m.captured(2)});
    }
    return out;
}

class MaterialPagesTest : public ServiceTest {
protected:
    FetchedPage page(const QString& path) { return FetchPage(service().port(), ServiceHost(FixedHost::Pages), path); }
    // The picture at an address of the static host, decoded.
    QImage picture(const QString& address, QByteArray* format)
    {
        const QUrl url(address);
        // authority() keeps a port that is part of the address, which host() would drop.
        const FetchedPage f = FetchPage(service().port(), url.authority(), url.path());
        QBuffer buffer;
        buffer.setData(f.body);
        // The format is detected from the bytes, not from the name's ending, and is asked for
        // before read() consumes them. The reader opens the buffer itself, and the buffer is
        // declared first so that it outlives the reader.
        QImageReader reader(&buffer);
        *format = reader.format();
        // A status other than 200 gives a null image, and so does a body that cannot be decoded;
        // the size comparison in the test then fails.
        return f.status == 200 ? reader.read() : QImage();
    }
};

TEST_F(MaterialPagesTest, EachPageListsPicturesOfTheStaticHostAtTheirOwnSize)
{
    // The row in capitals shows that a path is matched in any case.
    const struct {
        const char* path;
        QSize firstSize;
        const char* format;
        bool sizeBlocks;
    } cases[] = {
        {"/shop/sc01/bj0.aspx", {950, 150}, "jpeg", false},
        {"/shop/sc01/bj3.aspx", {300, 200}, "jpeg", false},
        {"/shop/sc01/qj7.aspx", {300, 200}, "gif", true},
        {"/shop/sc01/fd.aspx", {750, 120}, "jpeg", false},
        {"/SHOP/SC01/BJ10.ASPX", {300, 200}, "jpeg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FetchedPage f = page(QString::fromLatin1(c.path));
        ASSERT_EQ(f.status, 200);
        EXPECT_EQ(f.contentType, "text/html; charset=utf-8");
        const QString html = QString::fromUtf8(f.body);
        EXPECT_TRUE(html.contains(QStringLiteral("<pre id=\"choice\">[[[]]]</pre>")));
        const QList<Entry> list = entries(html);
        // Stops on a short list, since first() and last() below need entries.
        ASSERT_GE(list.size(), 3);
        for (const Entry& e : list) {
            // The click hands back the picture's own address.
            EXPECT_EQ(e.id, e.picture);
            EXPECT_TRUE(e.picture.startsWith(QStringLiteral("http://static."))) << e.picture.toStdString();
        }
        QByteArray format;
        const QImage first = picture(list.first().picture, &format);
        EXPECT_EQ(first.size(), c.firstSize);
        EXPECT_EQ(format, c.format);
        // Foregrounds carry their size and alignment; the last one fills the area.
        if (c.sizeBlocks) {
            EXPECT_EQ(list.first().size, QStringLiteral("300,200,1,2,"));
            EXPECT_TRUE(list.last().size.isEmpty());
        } else {
            for (const Entry& e : list)
                EXPECT_TRUE(e.size.isEmpty());
        }
    }
}

TEST_F(MaterialPagesTest, OtherPathsAndPicturesAreNotFound)
{
    // Each path misses an accepted form in one respect: no number, an unknown kind, four digits, a
    // number where none belongs, or another folder.
    for (const char* path : {"/shop/sc01/bj.aspx", "/shop/sc01/xx1.aspx", "/shop/sc01/bj1234.aspx",
                             "/shop/sc01/fd1.aspx", "/shop/sc02/bj0.aspx"}) {
        EXPECT_EQ(page(QString::fromLatin1(path)).status, 404) << path;
    }
    // The host is taken from an address on a working page, so the 404s below are due to the paths
    // and not to a wrong host.
    const QString staticHost = QUrl(entries(QString::fromUtf8(page("/shop/sc01/bj0.aspx").body)).first().picture).authority();
    for (const char* path : {"/material/bj0/1_0x150.jpg", "/material/bj0/1_2185x10.jpg", "/material/bj0/1_950x150.png",
                             "/material/../1_9x9.jpg", "/material/zz/1_9x9.jpg"}) {
        EXPECT_EQ(FetchPage(service().port(), staticHost, QString::fromLatin1(path)).status, 404) << path;
    }
    // Asked directly, without a request: a refused size comes back as an invalid QSize. The width
    // limit lies between 2184, accepted here, and 2185, refused above.
    EXPECT_FALSE(MaterialPictureSize(QStringLiteral("/material/fd/1_99999x1.jpg")).isValid());
    EXPECT_EQ(MaterialPictureSize(QStringLiteral("/material/fd/2_2184x1.jpg")), QSize(2184, 1));
}

TEST_F(MaterialPagesTest, TheSwitchesServeBrokenPages)
{
    // The mode is kept in the server's state and shows in the next page fetched, with no restart
    // in between.
    SetMaterialPageMode(service().state(), MaterialPageMode::WithoutMarks);
    EXPECT_EQ(GetMaterialPageMode(service().state()), MaterialPageMode::WithoutMarks);
    QString html = QString::fromUtf8(page("/shop/sc01/bj0.aspx").body);
    EXPECT_FALSE(html.contains(QStringLiteral("[[[]]]")));
    EXPECT_FALSE(html.contains(QStringLiteral("choose(")));

    SetMaterialPageMode(service().state(), MaterialPageMode::CloseWithoutOpen);
    html = QString::fromUtf8(page("/shop/sc01/qj1.aspx").body);
    EXPECT_TRUE(html.contains(QStringLiteral("[[[]]]")));
    // The click writes the address followed by the closing mark, with no opening mark.
    EXPECT_TRUE(html.contains(QStringLiteral("var text=a.getAttribute('data-id')+'}}'+'}';")));
    EXPECT_FALSE(html.contains(QStringLiteral("'{{'")));

    SetMaterialPageMode(service().state(), MaterialPageMode::Normal);
    EXPECT_EQ(GetMaterialPageMode(service().state()), MaterialPageMode::Normal);
    // The script joins the mark from two pieces, so the search is for the pieces as they stand in
    // the source, not for the finished mark.
    EXPECT_TRUE(page("/shop/sc01/qj1.aspx").body.contains("var text='{{'+'{'+"));
}

}  // namespace
