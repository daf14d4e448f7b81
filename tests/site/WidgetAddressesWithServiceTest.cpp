// The published site's album widgets, followed as a visitor's browser follows
// them: a category whose name holds "#", "%" or "+" still finds its albums on
// the stand-in.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QMutexLocker>

#include "DemoServiceTest.h"
#include "ParsedPages.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/SiteStore.h"
#include "platform/http/Http.h"
#include "platform/text/CodePage.h"
#include "site/AreaUploadRows.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "store/RecordTable.h"

namespace {

// The address a browser requests for a frame's src of a GBK page: what
// follows "#" is the fragment, which stays in the browser; every character
// beyond ASCII of the query goes as the page's bytes, percent-encoded, and so
// do blanks, quotes and angle brackets; the rest goes as written.
QString AsBrowserRequests(const QString& src)
{
    const QString address = src.left(src.indexOf(u'#') < 0 ? src.size() : src.indexOf(u'#'));
    QString out;
    for (QChar c : address) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7F && u != '"' && u != '<' && u != '>' && u != '\'')
            out += c;
        else
            out += QString::fromLatin1(CodePage::encode(QString(c)).toPercentEncoding());
    }
    return out;
}

class WidgetAddressesTest : public DemoServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ASSERT_TRUE(DownloadSite());
    }

    // Renames the site's category `row` in every table that names it.
    static void renameCategory(int row, const QString& name)
    {
        const QString old = GoodsType[row][0];
        GoodsType[row][0] = name;
        GoodsArea[row][0] = name;
        for (QStringList& goods : AllGoods)
            if (goods.value(7) == old)
                goods[7] = name;
    }

    // One picture in the album, stored as the upload stores it; the picture's
    // address below the member's picture host.
    QString addPicture(const QString& album, const QColor& colour)
    {
        QImage picture(100, 440, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        localservice::ServiceState& state = server->state();
        QMutexLocker lock(&state.mutex());
        localservice::PictureStore space(state, *localservice::FindMember(state, localservice::kDemoMember));
        const auto stored = space.store(album, QString(), QStringLiteral("p"), QStringLiteral(".png"), QString(), png);
        EXPECT_TRUE(stored.refusal.isEmpty()) << stored.refusal.toStdString();
        return QLatin1Char('/') + stored.fileName;
    }
};

TEST_F(WidgetAddressesTest, CategoriesWithHashPercentAndPlusShowTheirAlbums)
{
    // The demo site's one category, and a second one like it without goods.
    ASSERT_GE(GoodsType.size(), 2);
    GoodsType.insert(1, GoodsType[0]);
    GoodsArea.insert(1, GoodsArea[0]);
    GoodsType[1][0] = GoodsArea[1][0] = QStringLiteral("second");
    const QStringList names{QStringLiteral("春装#1"), QStringLiteral("五折%+满减")};
    // Each category's upper and lower picture widget, with a picture of its own.
    QMap<QString, QString> pictureOf;  // album -> a file name in it
    for (int row = 0; row < names.size(); ++row) {
        renameCategory(row, names[row]);
        for (int area : {23, 24}) {
            // The widget on, at its default alignment.
            GoodsArea[row][GetAreaFieldBase(area) - 200 + 4] = QStringLiteral("1111");
            const QString album = AreaUploadRows(area == 23 ? 3 : 4, names[row]).album;
            pictureOf[album] = addPicture(album, QColor::fromHsv(60 * row + 30 * (area - 23), 200, 200));
        }
    }
    ASSERT_EQ(UpdateWebsite(), "OK_0001");
    const QString page = localservice::ReadStoredSite(server->state(), localservice::kDemoMember).page;
    ASSERT_FALSE(page.isEmpty());

    // Every category widget of the published page, as the browser reads it.
    const ParsedPage parsed = ParsedPageOf(page);
    QStringList shown;
    for (int frame : parsed.all(QStringLiteral("iframe"))) {
        const QString src = parsed.elements[frame].attributes.value(QStringLiteral("src"));
        if (!src.contains(QLatin1String("/photoslide002.aspx")) && !src.contains(QLatin1String("/photoslide003.aspx")))
            continue;
        SCOPED_TRACE(src.toStdString());
        const Http::Response answer = Http::get(AsBrowserRequests(src));
        ASSERT_TRUE(answer.succeeded()) << answer.errorText.toStdString();
        const QString body = QString::fromUtf8(answer.body);
        EXPECT_FALSE(body.contains(QStringLiteral("暂无图片")));
        for (auto it = pictureOf.cbegin(); it != pictureOf.cend(); ++it)
            if (body.contains(it.value() + QLatin1Char('"')))
                shown << it.key();
    }
    // Each album shown by its own widget, and only there.
    QStringList albums = pictureOf.keys();
    albums.sort();
    shown.sort();
    EXPECT_EQ(shown, albums);
}

}  // namespace
