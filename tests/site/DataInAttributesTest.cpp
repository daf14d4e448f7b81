// Values of the site's data and of the service's login answer that the pages
// write into attributes: whatever a value holds, it stays inside its own
// attribute, as the pages are read by a conforming HTML parser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "ParsedPages.h"
#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "site/AreaPages.h"
#include "site/DesignerPages.h"
#include "site/SitePageFiles.h"
#include "site/Footer.h"
#include "site/HomePage.h"
#include "site/MusicArea.h"

namespace {

// A quote that would add a handler, a tag, an ampersand and a line break.
const QString kHostile = QStringLiteral("9\" onclick=\"alert(1)\" x=\"<b>&c\nd");

class DataInAttributesTest : public SitePageTest {
protected:
    void SetUp() override
    {
        SitePageTest::SetUp();
        GoodsArea = MakeTable(1, 132);  // no category, only the spare record
    }

    // The home page as published and the builder's pages of the areas that
    // carry the value: the music area in both of its builders and the footer.
    QStringList pages()
    {
        QStringList out;
        out << CreateSiteHtml(1, PreviewFiles::Write);
        for (const char* name : {"4", "2", "33"})
            out << CodePage::decode(pageBytes(QString::fromLatin1(name)));
        CreateMusicAreaHtml(1, 0);
        out << CodePage::decode(pageBytes(QStringLiteral("4")));
        return out;
    }

    // Music on with the player shown and the lyrics, so that every field of
    // the lyrics style is written.
    void musicOn(const QString& lyricsStyle)
    {
        SetSiteField(1, 341, "http://music.example.test/a.mp3");
        SetSiteField(1, 342, "0");
        SetSiteField(1, 343, "1");
        SetSiteField(1, 344, "1");
        SetSiteField(1, 346, "歌词");
        SetSiteField(1, 345, lyricsStyle);
    }
};

// The value nowhere left its attribute: no handler, no element of its own, and
// some attribute holds it whole.
void expectInsideAttributes(const ParsedPage& page, const QString& value, bool readBack = true)
{
    bool found = false;
    for (const ParsedElement& e : page.elements) {
        EXPECT_FALSE(e.attributes.contains(QStringLiteral("onclick"))) << e.tag.toStdString();
        EXPECT_NE(e.tag, QStringLiteral("b"));
        for (const QString& v : e.attributes)
            found = found || v.contains(value);
    }
    if (readBack)
        EXPECT_TRUE(found) << "no attribute holds the value";
}

TEST_F(DataInAttributesTest, LyricsStyleValuesStayInTheirAttributes)
{
    // play count, opacity, opacity style, colour, back colour, font style,
    // scroll delay: each field of the lyrics style in turn.
    for (int field : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(field);
        QStringList style{"-1", "50", "0", "#FFFF80", "#000000", "0", "3000", "0", ""};
        style[field] = kHostile;
        musicOn(style.join(u',') + QStringLiteral(",,,,,,"));
        const QList<ParsedPage> read = ParsedPages(pages());
        ASSERT_EQ(read.size(), 5);
        for (int i : {0, 1, 4}) {
            SCOPED_TRACE(i);
            expectInsideAttributes(read[i], kHostile);
        }
    }
}

TEST_F(DataInAttributesTest, LoginValuesStayInTheirAttributesAndTheirHost)
{
    // The host prefix (widget frames' host and a query value), then the
    // sub-domain (the footer's bookmark script).
    for (int field : {6, 12}) {
        SCOPED_TRACE(field);
        LoginInfo[6] = QStringLiteral("www1001");
        LoginInfo[12] = QStringLiteral("shop1");
        LoginInfo[field] = field == 6 ? kHostile + QStringLiteral("/evil.example.test/?") : kHostile + u'\'';
        const QList<ParsedPage> read = ParsedPages(pages());
        ASSERT_EQ(read.size(), 5);
        for (int i : {0, 2, 3}) {
            SCOPED_TRACE(i);
            const ParsedPage& page = read[i];
            expectInsideAttributes(page, kHostile, false);
            // Every frame loads the service's host or nothing at all, and
            // tells it the host prefix whole, in the page's bytes.
            for (int frame : page.all(QStringLiteral("iframe"))) {
                const QString src = page.elements[frame].attributes.value(QStringLiteral("src"));
                const QUrl url(src);
                if (url.isValid())
                    EXPECT_EQ(url.host(), QStringLiteral("frm1001.velmora.localhost")) << url.toString().toStdString();
                if (field != 6)
                    continue;
                // The information bar has it as k2, the album widgets as k3.
                const QString key = src.contains(QLatin1String("/Devizevu001.aspx?")) ? QStringLiteral("k2=")
                                                                                        : QStringLiteral("k3=");
                QString prefix;
                for (const QString& pair : src.mid(src.indexOf(u'?') + 1).split(u'&'))
                    if (pair.startsWith(key))
                        prefix = CodePage::decode(QByteArray::fromPercentEncoding(pair.mid(3).toLatin1()));
                EXPECT_EQ(prefix, LoginInfo[6]) << src.toStdString();
            }
            // The bookmark link's script is one call with two whole strings.
            for (int a : page.all(QStringLiteral("a"))) {
                const QString href = page.elements[a].attributes.value(QStringLiteral("href"));
                if (!href.startsWith(QLatin1String("javascript:")))
                    continue;
                EXPECT_EQ(href.count(u'\''), 4) << href.toStdString();
                EXPECT_FALSE(href.contains(u'\n') || href.contains(u'\r') || href.contains(QLatin1String("\\'")))
                    << href.toStdString();
                EXPECT_TRUE(href.endsWith(QLatin1String(".velmora.localhost:8710')"))) << href.toStdString();
            }
        }
    }
}

}  // namespace

namespace {

// The music player's address is stored as the member gave it; the visitor's
// player asks for those characters, references and all.
TEST_F(DataInAttributesTest, TheMusicAddressReadsBackAsStored)
{
    const QString address = QStringLiteral("http://music.example.test/a.mp3?x=1&amp;reg_from=2&reg_from=3");
    musicOn(QStringLiteral("-1,50,0,#FFFF80,#000000,0,3000,0,,,,,,,"));
    SetSiteField(1, 341, address);
    const QList<ParsedPage> read = ParsedPages(pages());
    ASSERT_EQ(read.size(), 5);
    for (int i : {0, 1, 4}) {
        SCOPED_TRACE(i);
        const QList<int> players = read[i].all(QStringLiteral("embed"));
        ASSERT_EQ(players.size(), 1);
        EXPECT_EQ(read[i].elements[players[0]].attributes.value(QStringLiteral("src")), address);
    }
}

// Every page the site writes, and every page the area designer shows, names
// its code page: a page without it is read in whatever encoding the browser
// guesses.
TEST_F(DataInAttributesTest, EveryPageNamesItsCodePage)
{
    musicOn(QStringLiteral("-1,50,0,#FFFF80,#000000,0,3000,0,,,,,,,"));
    CreateSiteHtml(1, PreviewFiles::Write);
    QStringList pages, names;
    const QDir temp(QFileInfo(SitePagePath(QStringLiteral("x"))).absolutePath());
    for (const QString& file : temp.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        pages << CodePage::decode(readFileBytes(temp.filePath(file)));
        names << file;
    }
    ASSERT_GT(pages.size(), 10);
    for (int area = 1; area <= 33; ++area) {
        DesignerValues v;
        v.area = QString::number(area);
        v.width = QStringLiteral("200");
        v.height = QStringLiteral("100");
        v.foreground = QStringLiteral("f.jpg");
        v.textLayer = QStringLiteral("字");
        v.textBlank = false;
        pages << CreateViewHtml(v) << CreateViewIFrameHtml(v);
        names << QStringLiteral("designer %1").arg(area) << QStringLiteral("album designer %1").arg(area);
    }
    for (int mode : {0, 1}) {
        pages << CreateCutPicHtml(QStringLiteral("f.jpg"), 100, 50, mode, false);
        names << QStringLiteral("capture %1").arg(mode);
    }
    const QList<ParsedPage> read = ParsedPages(pages);
    ASSERT_EQ(read.size(), pages.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        bool named = false;
        for (int meta : read[i].all(QStringLiteral("meta")))
            named = named || read[i].elements[meta].attributes.value(QStringLiteral("content")).contains(
                                 QLatin1String("charset=gb2312"));
        EXPECT_TRUE(named) << names[i].toStdString();
    }
}

}  // namespace
