// Values of the site's data and of the service's login answer that the pages
// write: whatever a value holds, it stays inside its own attribute or its own
// text, as the pages are read by a conforming HTML parser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <set>
#include <vector>

#include "ParsedPages.h"
#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "site/AreaPages.h"
#include "site/DesignerPages.h"
#include "site/SitePageFiles.h"
#include "site/Footer.h"
#include "site/HomePage.h"
#include "site/MusicArea.h"
#include "store/RecordTable.h"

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

namespace {

// What a member types: an entity that must stay text, a tag with a handler,
// and quotes.
const QString kTyped = QStringLiteral("Tom&amp;Jerry <img src=x onerror=alert(1)> \"x\"");

// The ways a field is filled: the value alone on a site whose fields are
// empty; and on one whose fields all read "1" (so that the parts a switch
// turns on are written too), each of many items of either list "1" and the
// value.
struct Filling {
    QString base;
    QString separator;  // none: the value alone
};
const Filling kFillings[] = {{QString(), QString()},
                             {QStringLiteral("1"), QStringLiteral(",")},
                             {QStringLiteral("1"), QStringLiteral("{,}")}};

QString filled(const Filling& f, const QString& value)
{
    if (f.separator.isEmpty())
        return value;
    return QStringList(16, f.base + value).join(f.separator);
}

// The fields that hold HTML by design: each area's text, which the area
// designer builds from the typed text (escaped, its lines broken, in its
// style) and the panels of the content editors (menu, goods list, branches,
// hot pictures, recommended goods) build from their own values; the lyrics,
// which the music dialog stores escaped. A goods category's fields 1 to 70
// are SiteInfo's 201 to 270 while its block is built.
bool holdsHtml(const Table* table, qsizetype field)
{
    static const std::set<qsizetype> site = [] {
        std::set<qsizetype> out{346};
        for (int area = 0; area < kSiteAreas; ++area)
            out.insert(GetAreaFieldBase(area) + 5);
        return out;
    }();
    if (table == &SiteInfo)
        return site.count(field) > 0;
    if (table == &GoodsArea || table == &GoodsAreaMode)
        return field >= 1 && field <= 70 && site.count(200 + field) > 0;
    return false;
}

class StoredTextInPagesTest : public DataInAttributesTest {
protected:
    // A site as a download of an empty SiteInfo leaves it: every table in its
    // own shape. `base` is what each field holds.
    static void loadSite(const QString& base)
    {
        Table site = MakeTable(1, kSiteFields);
        for (QString& f : site[0])
            f = base;
        ASSERT_TRUE(LoadSiteTablesFromText(BuildTableText(site, QStringLiteral("SiteInfo"))));
        CurrentGoodsType = 0;
    }

    // The published page, every preview page the same build writes, and the
    // area designer's page of every area.
    QStringList sitePages()
    {
        QDir temp(QFileInfo(SitePagePath(QStringLiteral("x"))).absolutePath());
        for (const QString& name : temp.entryList({QStringLiteral("*.html")}, QDir::Files))
            temp.remove(name);
        QStringList out{CreateSiteHtml(PublishVersion, PreviewFiles::Write)};
        for (const QString& name : temp.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
            out << CodePage::decode(readFileBytes(temp.filePath(name)));
        for (int area = 1; area <= kSiteAreas; ++area) {
            DesignerValues v;
            v.area = QString::number(area);
            out << CreateViewHtml(v) << CreateViewIFrameHtml(v);
        }
        return out;
    }
};

// Each field of each of the site's tables in turn, in every record, holds the
// typed value, in each of the fillings.
TEST_F(StoredTextInPagesTest, EveryStoredTextReachesThePagesAsText)
{
    QStringList pages;
    QStringList expected;
    QStringList where;
    QSet<QString> seen;
    int swept = 0;
    for (const Filling& filling : kFillings) {
        const QString& base = filling.base;
        loadSite(base);
        std::vector<Table> loaded;
        for (int t = 0; t < kSiteTableCount; ++t)
            loaded.push_back(*SiteTables()[t].table);
        const QStringList plain = sitePages();
        for (int t = 0; t < kSiteTableCount; ++t) {
            const SiteTableRef ref = SiteTables()[t];
            const qsizetype fields = ref.table->isEmpty() ? 0 : ref.table->first().size();
            for (qsizetype f = 0; f < fields; ++f) {
                if (holdsHtml(ref.table, f))
                    continue;
                for (int u = 0; u < kSiteTableCount; ++u)
                    *SiteTables()[u].table = loaded[size_t(u)];
                CurrentGoodsType = 0;
                for (QStringList& record : *ref.table)
                    if (f < record.size())
                        record[f] = filled(filling, kTyped);
                ++swept;
                const QStringList changed = sitePages();
                // A field the build itself puts right (the footer's domain
                // loses its blanks) is shown as the site now holds it.
                QString kept = kTyped;
                for (const QStringList& record : *ref.table)
                    if (f < record.size() && record[f].contains(QLatin1String("Tom")) && !record[f].contains(kTyped))
                        kept = record[f];
                for (qsizetype i = 0; i < changed.size(); ++i) {
                    if (i < plain.size() && changed[i] == plain[i])
                        continue;
                    if (seen.contains(changed[i]))
                        continue;
                    seen.insert(changed[i]);
                    pages << changed[i];
                    expected << kept;
                    where << QStringLiteral("%1 field %2 as \"%3\", page %4")
                                 .arg(QLatin1String(ref.name))
                                 .arg(f)
                                 .arg(filled(filling, QStringLiteral("v")))
                                 .arg(i);
                }
            }
        }
    }
    ASSERT_GT(swept, kSiteFields);
    ASSERT_FALSE(pages.isEmpty());
    const QList<ParsedPage> read = ParsedPages(pages);
    ASSERT_EQ(read.size(), pages.size());
    int shown = 0;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const std::string at = where[i].toStdString();
        for (const ParsedElement& e : read[i].elements) {
            EXPECT_FALSE(e.attributes.contains(QStringLiteral("onerror"))) << at << ": " << e.tag.toStdString();
            EXPECT_FALSE(e.tag == QLatin1String("img") && e.attributes.value(QStringLiteral("src")) == u'x') << at;
            // An address carries it percent-encoded in the pages' bytes.
            for (const QString& value : e.attributes)
                if (value.contains(QLatin1String("Tom")))
                    EXPECT_TRUE(value.contains(expected[i]) ||
                                CodePage::decode(QByteArray::fromPercentEncoding(value.toLatin1())).contains(expected[i]))
                        << at << ": " << e.tag.toStdString() << " " << value.toStdString();
            if (!e.text.contains(QLatin1String("Tom")))
                continue;
            EXPECT_TRUE(e.text.contains(expected[i])) << at << ": <" << e.tag.toStdString() << "> " << e.text.toStdString();
            ++shown;
        }
    }
    // The footer's domain and filing number, the categories' names, ...
    EXPECT_GT(shown, 0);
}

}  // namespace
