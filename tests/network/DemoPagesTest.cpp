// The stand-in's click-to-choose pages, its template galleries and the demo
// pictures of its static host.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

#include "ServiceFixture.h"
#include "localservice/DemoPictures.h"
#include "localservice/DemoTemplates.h"
#include "localservice/MaterialPick.h"
#include "platform/http/Http.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

QString demoFolder() { return QStringLiteral(VELMORA_SOURCE_DIR "/localservice/demo/templates"); }

// The picture addresses on example.com hosts in a text.
QStringList examplePictures(const QString& text)
{
    // The class [^"{<] ends an address at a quote, a brace or a tag, so two addresses joined by
    // "{,}" come out as two matches. The host part must end in example.com directly before the
    // slash, and only lower-case endings are found.
    static const QRegularExpression re(QStringLiteral("http://[a-z.]*example\\.com/[^\"{<]*\\.(?:jpg|gif|png)"));
    QStringList out;
    // Matches come in text order with repeats kept, so the size of the list can be set against a
    // plain count of the same text.
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

// Bytes that cannot be decoded give a null image, whose size matches no real picture. The format
// is overwritten on each call.
QImage decoded(const QByteArray& bytes, QByteArray* format)
{
    QBuffer buffer;
    // setData() has to come before the buffer is opened; the reader opens the device itself when
    // it first needs it.
    buffer.setData(bytes);
    // The reader gets neither a file name nor a format, so the format it reports is found from the
    // bytes alone.
    QImageReader reader(&buffer);
    *format = reader.format();
    return reader.read();
}

TEST(MaterialPickTest, TheMarkerIsVisibleAndIdsAndTextsAreWrittenAsEntities)
{
    // The first record is plain and has an empty last field. The second carries tags, entities,
    // quotes and a line break in its id, so that every kind of escaping is needed once.
    const QString html = MaterialPickPage(
        QStringLiteral("模板 & <素材>"),
        {{QStringLiteral("10001"), QStringLiteral("春季新品"), QStringLiteral("http://s.localhost/a.jpg?x=1&y=2"), {}},
         {QStringLiteral("1</F>&x_;p&d_;</F>\"q\"\r\n<//R>Template<///T>"), QStringLiteral("标题&x_;"),
          QStringLiteral("b.gif"), QStringLiteral("300,200,1,2,")}});
    // Nothing chosen: the marker in a visible element of its own, in one piece.
    EXPECT_TRUE(html.contains(QStringLiteral("<pre id=\"choice\">[[[]]]</pre>")));
    EXPECT_FALSE(html.contains(QStringLiteral("display:none")));
    // Only the marker holds marks, also for a reader of the source: the script builds them from pieces.
    EXPECT_FALSE(html.contains(QStringLiteral("}}}")));
    EXPECT_FALSE(html.contains(QStringLiteral("{{{")));
    // A count of one, together with the check for the whole pre element above, means that the
    // opening marks occur nowhere else on the page.
    EXPECT_EQ(html.count(QStringLiteral("[[[")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>模板 &amp; &lt;素材&gt;</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("data-id=\"10001\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"http://s.localhost/a.jpg?x=1&amp;y=2\"")));
    // A record's own entities stay as text: "&" is written "&amp;", a carriage
    // return as a reference, so that the parser keeps it.
    EXPECT_TRUE(html.contains(
        QStringLiteral("data-id=\"1&lt;/F&gt;&amp;x_;p&amp;d_;&lt;/F&gt;&quot;q&quot;&#13;\n&lt;//R&gt;Template&lt;///T&gt;\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span>标题&amp;x_;</span>")));
    EXPECT_TRUE(html.contains(QStringLiteral("data-size=\"300,200,1,2,\"")));
    // Two records but one attribute: a record whose size text is empty gets no data-size at all.
    EXPECT_EQ(html.count(QStringLiteral("data-size=")), 1);
    // One handler for each of the two records.
    EXPECT_EQ(html.count(QStringLiteral("onclick=\"return choose(this)\"")), 2);

    // An empty list is still a proper page with status 200, not an error.
    const PageReply reply = MaterialPickReply(QStringLiteral("t"), {});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/html; charset=utf-8");
    EXPECT_TRUE(reply.body.contains("<meta charset=\"utf-8\">"));
}

TEST(DemoTemplatesTest, TheBuiltInTemplatesAreTheShippedFiles)
{
    const QList<DemoTemplate>& all = DemoTemplates();
    // Sorting by name matters, since the loop below compares file i with template i.
    const QStringList files = QDir(demoFolder()).entryList({"*.txt"}, QDir::Files, QDir::Name);
    // This must stop the test on a mismatch, because the loop indexes files by the positions of
    // the templates.
    ASSERT_EQ(all.size(), files.size());
    // Two empty lists would also be equal in size; the lower limit keeps a wrong folder from
    // passing.
    ASSERT_GE(all.size(), 3);
    for (int i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].recordText, QString::fromUtf8(readFileBytes(demoFolder() + '/' + files[i]))) << files[i].toStdString();
    const struct {
        const char* id;
        const char* kind;
        const char* caption;
    } expected[] = {{"10001", "1", "春季新品"}, {"20001", "2", "简约宝贝描述"}, {"30001", "3", "简洁侧边栏"}};
    // These are looked up by id, so a further template file may be added in front of them without
    // touching this table.
    for (const auto& e : expected) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const DemoTemplate& t) { return t.id == e.id; });
        // The iterator is used right below, so a missing id has to end the test here.
        ASSERT_NE(it, all.end()) << e.id;
        EXPECT_EQ(it->kind, e.kind);
        EXPECT_EQ(it->caption, QString::fromUtf8(e.caption));
    }
}

TEST(DemoPicturesTest, PictureAddressesOnExampleHostsMoveToTheStaticHost)
{
    // The port belongs to the host text and ends up in each rewritten address.
    const QString host = QStringLiteral("static.velmora.localhost:8710");
    // In a rewritten address the old host is replaced and "/demo" is put before the path:
    // /tpl/10001/banner.jpg becomes /demo/tpl/10001/banner.jpg. The third case has two addresses
    // in one text and an upper-case ending, which is kept as written.
    const struct {
        const char* text;
        const char* rewritten;
    } cases[] = {
        {"http://img.example.com/tpl/10001/banner.jpg", "http://static.velmora.localhost:8710/demo/tpl/10001/banner.jpg"},
        {"<img src=\"http://im.example.com/online.gif\" />", "<img src=\"http://static.velmora.localhost:8710/demo/online.gif\" />"},
        {"http://img.example.com/a.JPG{,}http://img.example.com/b.png</F>",
         "http://static.velmora.localhost:8710/demo/a.JPG{,}http://static.velmora.localhost:8710/demo/b.png</F>"},
        // Links, music, other endings and other domains stay.
        {"http://shop.example.com/sale?from=banner&id=3", "http://shop.example.com/sale?from=banner&id=3"},
        {"http://media.example.com/music/spring.mp3", "http://media.example.com/music/spring.mp3"},
        {"http://img.example.com/a.jpg.bak", "http://img.example.com/a.jpg.bak"},
        {"http://img.notexample.com/a.jpg http://example.com.evil.localhost/a.jpg",
         "http://img.notexample.com/a.jpg http://example.com.evil.localhost/a.jpg"},
        {"https://img.example.com/a.jpg", "https://img.example.com/a.jpg"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RewriteDemoPictures(QString::fromUtf8(c.text), host), QString::fromUtf8(c.rewritten)) << c.text;
}

TEST(DemoPicturesTest, OnlyPlainPicturePathsOfTheDemoFolderArePictures)
{
    // Each path breaks one rule: a wrong or absent ending, an empty name or segment, a space, dot
    // segments, letters outside ASCII, another folder, a backslash, or no leading slash.
    for (const char* path : {"/demo/x.bmp", "/demo/", "/demo/x", "/demo//x.jpg", "/demo/a b.jpg", "/demo/../x.jpg",
                             "/demo/./x.jpg", "/demo/网店.jpg", "/other/x.jpg", "/demo\\x.jpg", "demo/x.jpg"})
        EXPECT_FALSE(MakeDemoPicture(QString::fromUtf8(path))) << path;
    // The length is limited: 6 + 251 + 4 = 261 characters are refused, while the next line's 6 +
    // 246 + 4 = 256 are accepted.
    EXPECT_FALSE(MakeDemoPicture("/demo/" + QString(251, 'a') + ".jpg"));
    EXPECT_TRUE(MakeDemoPicture("/demo/" + QString(246, 'a') + ".jpg"));

    // The same path gives the same picture, another path another one.
    const auto a = MakeDemoPicture("/demo/shop/b1.jpg");
    // The result is an optional-like value that is dereferenced below, so an empty one has to end
    // the test.
    ASSERT_TRUE(a);
    EXPECT_EQ(MakeDemoPicture("/demo/shop/b1.jpg")->bytes, a->bytes);
    QByteArray format;
    // One pixel is enough to tell the two pictures apart. The format is only there because
    // decoded() needs somewhere to put it.
    EXPECT_NE(decoded(a->bytes, &format).pixel(5, 5), decoded(MakeDemoPicture("/demo/shop/b2.jpg")->bytes, &format).pixel(5, 5));
}

TEST(DemoPicturesTest, GifsReadBackPixelForPixel)
{
    // Colours change every three pixels in reading order, and runs go on over the end of a row.
    // With a width of 7, pixel (1, 1) has number 8, and 8 / 3 = 2 picks the third colour if there
    // are that many.
    auto stripes = [](int w, int h, QList<QRgb> colours) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, colours.at((y * w + x) / 3 % colours.size()));
        return image;
    };
    QList<QRgb> many;
    // Red equals i, so all 256 entries differ whatever green and blue come to.
    for (int i = 0; i < 256; ++i)
        many << qRgb(i, 255 - i, (i * 7) % 256);
    // The sizes are large enough for each listed colour to occur: 64 x 64 pixels make 1366 runs
    // for 256 colours. Seventeen colours are one more than four bits can number.
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"one pixel", stripes(1, 1, {qRgb(10, 20, 30)})},
        {"one colour", stripes(7, 5, {qRgb(200, 0, 0)})},
        {"three colours in runs past the clear codes", stripes(300, 7, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})},
        {"seventeen colours", stripes(40, 40, many.mid(0, 17))},
        {"a full palette", stripes(64, 64, many)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray gif = EncodeGif(c.image);
        ASSERT_TRUE(gif.startsWith("GIF89a"));
        // The semicolon is the GIF trailer byte, so a stream cut short would fail here.
        ASSERT_TRUE(gif.endsWith(";"));
        QByteArray format;
        // A GIF may be read back as an indexed image. Converting it to the format of the source
        // lets the comparison below be about pixels only.
        const QImage back = decoded(gif, &format).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(format, "gif");
        ASSERT_EQ(back.size(), c.image.size());
        EXPECT_EQ(back, c.image);
    }
    // The 257th colour is really used: 40 x 40 pixels make 534 runs, more than the 257 entries. An
    // image beyond the palette gives an empty result rather than reduced colours.
    many << qRgb(1, 2, 3);
    EXPECT_TRUE(EncodeGif(stripes(40, 40, many)).isEmpty());  // 257 colours
    EXPECT_TRUE(EncodeGif(QImage()).isEmpty());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DemoPagesTest : public ServiceTest {};

TEST_F(DemoPagesTest, TheTemplateGalleriesListTheDemoTemplatesOfTheirKind)
{
    const QString staticHost = ServiceHost(FixedHost::Static);
    // Each gallery path goes with one kind and one template known to be of it. The third path has
    // its folder in capitals and must be found as well.
    const struct {
        const char* path;
        const char* id;
        const char* kind;
    } cases[] = {
        {"/shop/mb10/mb10001.aspx", "10001", "1"},
        {"/shop/mb20/mb20001.aspx", "20001", "2"},
        {"/shop/MB30/mb30001.aspx", "30001", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Http::Response r = Http::get("http://" + ServiceHost(FixedHost::Pages) + c.path);
        ASSERT_TRUE(r.succeeded());
        const QString html = QString::fromUtf8(r.body);
        EXPECT_TRUE(html.contains("<pre id=\"choice\">[[[]]]</pre>"));
        EXPECT_TRUE(html.contains(QStringLiteral("data-id=\"%1\"").arg(c.id)));
        // The templates of its kind and no other.
        EXPECT_EQ(html.count("data-id="), std::count_if(DemoTemplates().begin(), DemoTemplates().end(),
                                                        [&](const DemoTemplate& t) { return t.kind == c.kind; }));
        // The thumbnail on the static host, under the same domain and port.
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"http://%1/demo/tpl/%2/").arg(staticHost, c.id))) << r.body.data();
        // No address is left in its example.com form, so the page was rewritten as a whole and not
        // just at the thumbnail checked above.
        EXPECT_TRUE(examplePictures(html).isEmpty());
    }
    // A gallery number that does not exist is not found, and the next line shows that a valid
    // gallery path is not found on the picture host.
    EXPECT_EQ(Http::get("http://" + ServiceHost(FixedHost::Pages) + "/shop/mb40/mb40001.aspx").status, 404);
    EXPECT_EQ(Http::get("http://" + ServiceHost(HostRole::Picture) + "/shop/mb10/mb10001.aspx").status, 404);
}

TEST_F(DemoPagesTest, EveryPictureOfTheDemoTemplatesIsServedByTheStaticHost)
{
    const QString staticHost = ServiceHost(FixedHost::Static);
    int pictures = 0;
    for (const DemoTemplate& t : DemoTemplates()) {
        SCOPED_TRACE(t.id.toStdString());
        const QStringList before = examplePictures(t.recordText);
        // Without this a template with no pictures would skip the inner loop and pass unchecked.
        ASSERT_FALSE(before.isEmpty());
        const QString rewritten = RewriteDemoPictures(t.recordText, staticHost);
        EXPECT_TRUE(examplePictures(rewritten).isEmpty());
        // Only the addresses changed: the record keeps its fields and every other text.
        EXPECT_EQ(rewritten.count("</F>"), t.recordText.count("</F>"));
        // Each picture address holds the domain once. If a record names it 12 times and 9 of these
        // are pictures, 3 must remain, in links and the like.
        EXPECT_EQ(rewritten.count("example.com"), t.recordText.count("example.com") - before.size());
        for (const QString& address : before) {
            // Rewriting an address alone must give the same text as rewriting it inside the
            // record, which the next line checks.
            const QString moved = RewriteDemoPictures(address, staticHost);
            ASSERT_TRUE(rewritten.contains(moved));
            const Http::Response r = Http::get(moved);
            ASSERT_TRUE(r.succeeded()) << moved.toStdString();
            QByteArray format;
            const QImage image = decoded(r.body, &format);
            // A body that is no picture decodes to a null image of size 0 x 0 and fails here too.
            EXPECT_EQ(image.size(), QSize(kDemoPictureWidth, kDemoPictureHeight)) << moved.toStdString();
            // The bytes must fit the ending. Everything but .gif is expected to be JPEG, so a .png
            // address in a template would need a further case.
            EXPECT_EQ(format, address.endsWith(".gif") ? "gif" : "jpeg") << moved.toStdString();
            ++pictures;
        }
    }
    // Counted over all templates, repeats included, so that the loops cannot pass by finding next
    // to nothing.
    EXPECT_GE(pictures, 20);
}

TEST_F(DemoPagesTest, TheStaticHostSaysWhatTypeItSends)
{
    // A null type marks a path that must not be found; for those only the status is checked.
    const struct {
        const char* path;
        int status;
        const char* type;
        const char* format;
    } cases[] = {
        {"/demo/a.jpg", 200, "image/jpeg", "jpeg"},
        {"/demo/a/b.JPEG", 200, "image/jpeg", "jpeg"},
        {"/demo/a.gif", 200, "image/gif", "gif"},
        {"/demo/a.png", 200, "image/png", "png"},
        {"/demo/a.bmp", 404, nullptr, nullptr},
        {"/demo/a%20b.jpg", 404, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FetchedPage r = FetchPage(service().port(), ServiceHost(FixedHost::Static), c.path);
        EXPECT_EQ(r.status, c.status);
        if (!c.type)
            continue;
        EXPECT_EQ(r.contentType, c.type);
        QByteArray format;
        EXPECT_FALSE(decoded(r.body, &format).isNull());
        // The header and the bytes are checked separately, since a right content type could still
        // go with a picture of another format.
        EXPECT_EQ(format, c.format);
    }
    // The pictures are the static host's alone.
    EXPECT_EQ(FetchPage(service().port(), ServiceHost(FixedHost::Pages), "/demo/a.jpg").status, 404);
}

}  // namespace
