// A site read and written back is the same site: generated stored sites are
// loaded, written as the publish writes them, taken in as the stand-in takes
// an upload, given back as its download answer gives them and loaded again,
// four times; the tables are those of the first load every time, and the
// stand-in's check and the client's loader agree on every text.
#include <QRandomGenerator>

#include <array>
#include <optional>

#include "SiteFixture.h"
#include "localservice/SiteStore.h"
#include "site/HomePage.h"
#include "site/Publish.h"
#include "store/SiteTextCheck.h"

namespace {

using localservice::ForEachRestoredPiece;
using localservice::IsReadableUploadedSite;
using localservice::UploadedText;

// The widths the site's tables are written with, in SiteTables() order.
constexpr int kWidths[kSiteTableCount] = {kSiteFields, 3, 11, 11, 101, 132, 11, 3};

class SiteGenerator {
public:
    explicit SiteGenerator(quint32 seed) : m_rng(seed) {}

    // A stored site's record text: SiteInfo always, every other table
    // present, empty or missing.
    QString site()
    {
        m_names = {QStringLiteral("夏装"), QString(), QStringLiteral("冬装"), QStringLiteral("null"), longText()};
        QString text;
        for (int t = 0; t < kSiteTableCount; ++t) {
            const QString name = QString::fromLatin1(SiteTables()[t].name);
            if (t == 0) {
                text += BuildTableText(siteInfo(), name);
                continue;
            }
            switch (m_rng.bounded(5)) {
            case 0: break;                                          // missing
            case 1: text += name + QStringLiteral("<///T>"); break;  // present without a record
            default: text += BuildTableText(table(t), name); break;
            }
        }
        return text;
    }

private:
    QString pick(std::initializer_list<const char16_t*> among)
    {
        return QString::fromUtf16(*(among.begin() + m_rng.bounded(int(among.size()))));
    }
    QString longText() { return QString(33000 + m_rng.bounded(200), u'长'); }
    QString code()
    {
        return pick({u"", u"1", u"0", u"01", u"011", u"0111", u"1022", u"12", u"x", u"10221"});
    }
    QString value()
    {
        switch (m_rng.bounded(12)) {
        case 0: case 1: case 2: return {};
        case 3: return QStringLiteral("null");
        case 4: return QStringLiteral("它's <b>粗</b>\r\n行");
        case 5: return QStringLiteral("a\x01" "b\fc");  // what XML cannot carry
        case 6: return QStringLiteral("336699");
        case 7: return m_names.at(m_rng.bounded(int(m_names.size()) - 1));
        default: return QStringLiteral("v%1").arg(m_rng.bounded(1000));
        }
    }
    Table siteInfo()
    {
        const int fields = pick({u"a", u"a", u"a", u"b", u"c"}) == u"a" ? kSiteFields : 360 + m_rng.bounded(30);
        Table t = MakeTable(1, fields);
        for (int f = 0; f < fields; ++f)
            t[0][f] = value();
        for (int n = 0; n < kSiteAreas; ++n)
            if (GetAreaFieldBase(n) + 4 < fields)
                t[0][GetAreaFieldBase(n) + 4] = code();
        return t;
    }
    Table table(int which)
    {
        const int width = kWidths[which] + (m_rng.bounded(4) == 0 ? int(m_rng.bounded(3)) : 0);
        const int records = 1 + m_rng.bounded(which >= 5 ? 8 : 20);
        Table t = MakeTable(records, width);
        for (int r = 0; r < records; ++r) {
            for (int f = 0; f < width; ++f)
                t[r][f] = m_rng.bounded(3) == 0 ? value() : QString();
            // Names: empty, repeated, "null", one past a line box's bound.
            if (which == 5 || which == 7)
                t[r][0] = m_names.at(m_rng.bounded(int(m_names.size())));
            if (which == 6 && width > 7)
                t[r][7] = m_names.at(m_rng.bounded(int(m_names.size())));
            if (which == 5 && width > 100)
                t[r][100] = pick({u"", u"FF0000", u"#00FF00", u"red"});
        }
        if (m_rng.bounded(3) == 0)
            t[0][0] = QStringLiteral("null");
        return t;
    }

    QRandomGenerator m_rng;
    QStringList m_names;
};

std::array<Table, kSiteTableCount> siteTables()
{
    std::array<Table, kSiteTableCount> t;
    for (int i = 0; i < kSiteTableCount; ++i)
        t[size_t(i)] = *SiteTables()[i].table;
    return t;
}

// The first cell where two sets of tables differ, or "".
QString firstDifference(const std::array<Table, kSiteTableCount>& a, const std::array<Table, kSiteTableCount>& b)
{
    for (int i = 0; i < kSiteTableCount; ++i) {
        const Table& x = a[size_t(i)];
        const Table& y = b[size_t(i)];
        const QString name = QString::fromLatin1(SiteTables()[i].name);
        if (x.size() != y.size())
            return QStringLiteral("%1: %2 records, then %3").arg(name).arg(x.size()).arg(y.size());
        for (qsizetype r = 0; r < x.size(); ++r) {
            if (x[r].size() != y[r].size())
                return QStringLiteral("%1 record %2: %3 fields, then %4").arg(name).arg(r).arg(x[r].size()).arg(y[r].size());
            for (qsizetype f = 0; f < x[r].size(); ++f)
                if (x[r][f] != y[r][f])
                    return QStringLiteral("%1(%2, %3): \"%4\", then \"%5\"")
                        .arg(name).arg(r).arg(f).arg(x[r][f].left(40), y[r][f].left(40));
        }
    }
    return {};
}

// What the stand-in stores of the publish's upload: its tables restored.
QString storedByTheService(const QString& wire)
{
    QString stored;
    ForEachRestoredPiece(wire.toUtf8(), UploadedText::Tables, [&](QStringView piece) { stored += piece; });
    return stored;
}

// What the client's download takes in of a stored site.
QString givenBackByTheService(const QString& stored)
{
    return RestoreWireText(QStringLiteral("OK_0001_") + ToWireText(stored), WirePrefix::Data);
}

class SiteRoundTripTest : public SiteTest {};

TEST_F(SiteRoundTripTest, ASiteReadAndWrittenBackIsTheSameSiteEveryTime)
{
    SiteGenerator generate(88);
    int withNull = 0, withShortCode = 0;
    for (int n = 0; n < 200; ++n) {
        const QString stored = generate.site();
        SCOPED_TRACE(n);
        withNull += stored.contains(QStringLiteral("<///T>null</F>")) || stored.startsWith(QStringLiteral("null</F>"));
        ResetSiteModel();
        ASSERT_TRUE(IsReadableSiteText(stored));
        ASSERT_TRUE(LoadSiteTablesFromText(stored));
        for (int a = 0; a < kSiteAreas; ++a)
            withShortCode += SiteField(WorkingVersion, GetAreaFieldBase(a) + 4).size() < 4;
        const auto first = siteTables();
        // The first load keeps every stored table's first record where it
        // stands, whatever its first cell holds.
        for (int t = 0; t < kSiteTableCount; ++t) {
            const Table table = ParseTable(QString::fromLatin1(SiteTables()[t].name), stored);
            // GoodsInfo and the list tables end in a spare, which a load empties.
            const bool data = table.size() > (t == 3 || t >= 5 ? 1 : 0) && !IsNullTable(table);
            if (data)
                ASSERT_EQ(first[size_t(t)].value(0).value(0), SiteText(table[0][0])) << SiteTables()[t].name;
        }
        QString kept;
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            const QByteArray wire = CreateSiteData().toUtf8();
            ASSERT_TRUE(IsReadableUploadedSite(wire));
            const QString onService = storedByTheService(QString::fromUtf8(wire));
            if (round > 1)
                ASSERT_TRUE(onService == kept) << "the service's site changed";
            kept = onService;
            const QString downloaded = givenBackByTheService(onService);
            ASSERT_TRUE(IsReadableSiteText(downloaded));
            ResetSiteModel();
            ASSERT_TRUE(LoadSiteTablesFromText(downloaded));
            const QString difference = firstDifference(first, siteTables());
            ASSERT_TRUE(difference.isEmpty()) << difference.toStdString();
        }
    }
    // The generator reached the cases it is for.
    EXPECT_GT(withNull, 50);
    EXPECT_GT(withShortCode, 1000);
}

// The stand-in's check and the loader decide alike on texts about the
// empty-table marker: a first cell "null" in a wider or longer table is data.
TEST_F(SiteRoundTripTest, TheServiceCheckAndTheLoaderAgreeOnTheEmptyTableMarker)
{
    const QString rest = QStringLiteral("x</F><//R>HotInfo<///T>");
    const struct {
        const char* what;
        QString text;
        bool readable;
    } cases[] = {
        {"SiteInfo the marker", QStringLiteral("null</F><//R>SiteInfo<///T>") + rest, false},
        {"SiteInfo's first field null", QStringLiteral("null</F>a</F><//R>SiteInfo<///T>") + rest, true},
        {"SiteInfo of two records, the first null", QStringLiteral("null</F><//R>b</F><//R>SiteInfo<///T>"), true},
        {"SiteInfo nulled in a longer field", QStringLiteral("nulls</F><//R>SiteInfo<///T>"), true},
        {"SiteInfo nulled after text", QStringLiteral("a</F><//R>null</F><//R>SiteInfo<///T>"), true},
        {"SiteInfo of one empty field", QStringLiteral("</F><//R>SiteInfo<///T>"), true},
        {"SiteInfo of no field", QStringLiteral("<//R>SiteInfo<///T>"), false},
        {"the marker after another table", rest + QStringLiteral("null</F><//R>SiteInfo<///T>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSiteModel();
        EXPECT_EQ(IsReadableSiteText(c.text), c.readable);
        EXPECT_EQ(IsReadableUploadedSite(ToWireText(c.text).toUtf8()), c.readable);
        EXPECT_EQ(LoadSiteTablesFromText(c.text), c.readable);
        // In pieces of every size the stand-in reads an upload by.
        for (qsizetype piece : {1, 2, 3, 5})
            EXPECT_EQ(IsReadableUploadedSite(ToWireText(c.text).toUtf8(), piece), c.readable) << piece;
    }
}

// Texts made of the pieces a site text is made of, in any order: a whole
// text the stand-in's check takes is one the loader reads, and the other
// way round.
TEST_F(SiteRoundTripTest, TheServiceCheckAndTheLoaderAgreeOnEveryText)
{
    static const char16_t* const pieces[] = {u"</F>", u"<//R>", u"<///T>", u"SiteInfo", u"GoodsType", u"HotInfo",
                                             u"null", u"nul", u"l", u"x", u"", u"<", u"GoodsArea", u"Info",
                                             u"nu\u0001ll"};
    QRandomGenerator rng(880);
    int readable = 0;
    for (int n = 0; n < 3000; ++n) {
        QString text;
        const int count = 1 + rng.bounded(24);
        for (int k = 0; k < count; ++k)
            text += QString::fromUtf16(pieces[rng.bounded(int(std::size(pieces)))]);
        if (rng.bounded(2))
            text += QStringLiteral("SiteInfo<///T>");
        if (!IsWholeRecordText(text))
            continue;
        ResetSiteModel();
        bool loaded = false;
        try {
            loaded = LoadSiteTablesFromText(text);
        } catch (const FileError&) {
        }
        const bool checked = IsReadableSiteText(text);
        readable += checked;
        ASSERT_EQ(checked, loaded) << text.toStdString();
        ASSERT_EQ(IsReadableUploadedSite(ToWireText(text).toUtf8(), 3), checked) << text.toStdString();
    }
    EXPECT_GT(readable, 100);
}

// A short area code reads as its completed form everywhere the pages read
// it: a site whose three-character codes stay as stored makes the home page
// of the same site with those codes stored completed. (A code of one or two
// characters completes to one still short, so only these two spellings of
// one code exist side by side.)
class ShortCodePagesTest : public SitePageTest {};

TEST_F(ShortCodePagesTest, PagesReadShortCodesAsTheirCompletedForms)
{
    static const char16_t* const codes[] = {u"011", u"000", u"101", u"012", u"110", u"021", u"1x1"};
    const auto page = [](bool completed, qsizetype shift) {
        for (int n = 0; n < kSiteAreas; ++n) {
            const QString code = QString::fromUtf16(codes[(n + shift) % std::size(codes)]);
            for (int v = WorkingVersion; v <= PublishVersion; ++v) {
                SiteInfo[v][GetAreaFieldBase(n) + 1] = QStringLiteral("http://h/m%1.swf").arg(n);
                SiteInfo[v][GetAreaFieldBase(n) + 4] = completed ? CompletedAreaCode(code) : code;
                SiteInfo[v][GetAreaFieldBase(n) + 5] = QStringLiteral("文字%1").arg(n);
            }
        }
        bool complete = false;
        return CreateSiteHtml(PublishVersion, PreviewFiles::None, &complete);
    };
    for (qsizetype shift = 0; shift < qsizetype(std::size(codes)); ++shift) {
        SCOPED_TRACE(shift);
        const QString asStored = page(false, shift);
        const QString asCompleted = page(true, shift);
        qsizetype at = 0;
        while (at < asStored.size() && at < asCompleted.size() && asStored[at] == asCompleted[at])
            ++at;
        EXPECT_TRUE(at == asStored.size() && at == asCompleted.size())
            << asStored.mid(at - 200, 300).toStdString() << "\n----\n" << asCompleted.mid(at - 200, 300).toStdString();
        EXPECT_TRUE(asStored.contains(QStringLiteral("wmode")));
    }
}

}  // namespace
