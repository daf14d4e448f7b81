// A site upload read where the request holds it: its texts restored a piece
// at a time give what restoring the whole text gives, the check of its tables
// finds what ParseTable finds in the whole text (what it refuses as damaged
// included), and its size in a later
// GetSiteInfo answer is counted from the UTF-8 as from the text.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "CellBoundTables.h"
#include "localservice/DemoSite.h"
#include "localservice/SiteStore.h"
#include "platform/soap/XmlText.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/SiteTextCheck.h"

using namespace localservice;

namespace {

// Every few sizes of piece, down to one byte, so that each escape, marker and
// name is cut somewhere.
const qsizetype kPieceSizes[] = {1, 2, 3, 5, 7, 64, kRestoredPieceBytes};

QString restoredAtOnce(const QString& wire, UploadedText kind)
{
    if (kind == UploadedText::Tables)
        return RestoreWireText(QString(wire).replace(QStringLiteral("''"), QStringLiteral("'")), WirePrefix::None);
    return QString(wire).replace(QStringLiteral("&x_;"), QStringLiteral("<")).replace(QStringLiteral("&d_;"),
                                                                                      QStringLiteral(">"));
}

QString restoredInPieces(const QString& wire, UploadedText kind, qsizetype pieceBytes)
{
    const QByteArray utf8 = wire.toUtf8();
    QString joined;
    ForEachRestoredPiece(utf8, kind, [&](QStringView piece) { joined += piece; }, pieceBytes);
    return joined;
}

// Whether the client reads the whole text as a site, as its loader reads
// it: nothing after the last table, a SiteInfo table with a row, and none
// of the site's tables refused as damaged.
bool readableAtOnce(const QString& recordText)
{
    if (!IsWholeRecordText(recordText))
        return false;
    try {
        for (const char* name : kSiteTableNames)
            ParseTable(QString::fromLatin1(name), recordText);
        return !IsNullTable(ParseTable(QStringLiteral("SiteInfo"), recordText));
    } catch (const FileError&) {
        return false;
    }
}

// A site in wire form: SiteInfo of `siteFields` fields, the first `fill`,
// then the other tables one record each, `tail` after them.
QString wireSite(qsizetype siteFields, const QString& fill = QStringLiteral("s"), const QString& tail = {})
{
    QString text = fill;
    for (qsizetype f = 0; f < siteFields; ++f)
        text += (f ? QStringLiteral("x{/F}") : QStringLiteral("{/F}"));
    text += QStringLiteral("{//R}SiteInfo{///T}");
    for (const char* t : kSiteTableNames)
        if (qstrcmp(t, "SiteInfo") != 0)
            text += QStringLiteral("a''b{/F}&x_;c&d_;{/F}{//R}") + QLatin1String(t) + QStringLiteral("{///T}");
    return text + tail;
}

TEST(UploadedSite, TextsRestoredInPiecesAreTheTextsRestoredAtOnce)
{
    const QString texts[] = {
        QStringLiteral("It''s {/F}{//R}{///T} &x_;b&d_; ''''' ' 中文𝄞"),
        QStringLiteral("&x_;/F&d_;&x_;//R&d_;{/F{//R{///T{/F}}&x_&d_;;&&x_;;"),
        QStringLiteral("'''''''''''''''''''''''''''''''''''''''''''''''''''''''''"),
        QStringLiteral("中{/F}文{//R}𝄞{///T}é&x_;é&d_;é''é"),
        // U+FEFF where a piece may begin: a character of the text, not a byte order mark.
        QStringLiteral("\uFEFF\uFEFFa\uFEFF{/F}\uFEFF&x_;\uFEFF''\uFEFF"),
        QString(3 * kRestoredPieceBytes / 2, u'p') + QStringLiteral("{/F}&x_;''") + QString(kRestoredPieceBytes, u'中'),
        QString(),
    };
    for (const QString& wire : texts) {
        for (const UploadedText kind : {UploadedText::Tables, UploadedText::Page}) {
            const QString whole = restoredAtOnce(wire, kind);
            for (const qsizetype size : kPieceSizes)
                EXPECT_EQ(restoredInPieces(wire, kind, size), whole) << wire.left(80).toStdString() << " " << size;
        }
    }
}

TEST(UploadedSite, TheTablesCheckFindsWhatParseTableFindsInTheWholeText)
{
    const QString good = wireSite(kSiteInfoFields);
    QString noRows = good;
    noRows.replace(QStringLiteral("a''b{/F}&x_;c&d_;{/F}{//R}GoodsType"), QStringLiteral("GoodsType"));
    QString noFields = good;
    noFields.replace(QStringLiteral("a''b{/F}&x_;c&d_;{/F}{//R}HotInfo"), QStringLiteral("a{//R}HotInfo"));
    // GoodsInfo replaced by a table in local form.
    const QString goodsInfo = QStringLiteral("a''b{/F}&x_;c&d_;{/F}{//R}GoodsInfo{///T}");
    const auto withGoods = [&](const QString& local) { return QString(good).replace(goodsInfo, ToWireText(local)); };
    const auto bound = [](const char* name, qsizetype over) { return CellBoundTable(QLatin1String(name), 100, 60, over); };
    struct Case {
        const char* what;
        QString wire;
    };
    const Case cases[] = {
        {"a whole site", good},
        {"GoodsInfo of a row of 372 fields and 468 empty rows",
         withGoods(QStringLiteral("</F>").repeated(372) + QStringLiteral("<//R>").repeated(469) + QStringLiteral("GoodsInfo<///T>"))},
        {"GoodsInfo at the cell bound", withGoods(bound("GoodsInfo", 0))},
        {"GoodsInfo just past the cell bound", withGoods(bound("GoodsInfo", 1))},
        // The name the client asks for is shorter: its table takes in "My".
        {"MyGoodsInfo two past its own bound", withGoods(bound("MyGoodsInfo", 2))},
        {"MyGoodsInfo three past its own bound", withGoods(bound("MyGoodsInfo", 3))},
        {"GoodsInfo twice, the first past the bound", withGoods(bound("GoodsInfo", 1)) + good},
        {"GoodsInfo twice, the second past the bound", good + withGoods(bound("GoodsInfo", 1))},
        {"a table of another name past the bound", ToWireText(bound("Other", 1000)) + good},
        {"a long first field", wireSite(kSiteInfoFields, QString(kRestoredPieceBytes + 3, u's'))},
        {"SiteInfo one field short", wireSite(kSiteInfoFields - 1)},
        {"SiteInfo one field long", wireSite(kSiteInfoFields + 1)},
        {"a table without rows", noRows},
        {"a table whose row has no field", noFields},
        {"a table left out", QString(good).remove(QStringLiteral("a''b{/F}&x_;c&d_;{/F}{//R}AllGoods{///T}"))},
        {"a longer name ending in a table's", QString(good).replace(QStringLiteral("}ShopInfo{"), QStringLiteral("}MyShopInfo{"))},
        {"a name that is not one", QString(good).replace(QStringLiteral("}GoodsInfo{"), QStringLiteral("}GoodsInfos{"))},
        {"a table given twice, the first short", wireSite(3) + good},
        {"a table given twice, the first whole", good + wireSite(3)},
        {"markers written with angle escapes", QString(good).replace(QStringLiteral("{//R}GoodsArea{///T}"),
                                                                      QStringLiteral("&x_;//R&d_;GoodsArea&x_;///T&d_;"))},
        {"a marker cut short", QString(good).replace(QStringLiteral("{//R}SiteInfo"), QStringLiteral("{//RSiteInfo"))},
        {"apostrophes about the markers", QString(good).replace(QStringLiteral("{/F}{//R}Hot"), QStringLiteral("''{/F}''{//R}Hot"))},
        {"text after the tables", wireSite(kSiteInfoFields, QStringLiteral("s"), QStringLiteral("rest{/F}"))},
        {"a row after the tables", good + QStringLiteral("{/F}{//R}")},
        {"a name after the tables", good + QStringLiteral("SiteInfo")},
        {"a table marker cut short at the end", good.chopped(1)},
        {"SiteInfo without rows", good.sliced(good.indexOf(QStringLiteral("SiteInfo{///T}")))},
        {"no SiteInfo", QString(good).replace(QStringLiteral("}SiteInfo{"), QStringLiteral("}Other{"))},
        {"SiteInfo of one field", wireSite(1)},
        {"not site data", QStringLiteral("hello")},
        {"nothing", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool expected = readableAtOnce(restoredAtOnce(c.wire, UploadedText::Tables));
        const QByteArray utf8 = c.wire.toUtf8();
        for (const qsizetype size : kPieceSizes)
            EXPECT_EQ(IsReadableUploadedSite(utf8, size), expected) << size;
    }
    EXPECT_TRUE(IsReadableUploadedSite(good.toUtf8()));
    EXPECT_FALSE(IsReadableUploadedSite(wireSite(kSiteInfoFields, QStringLiteral("s"), QStringLiteral("rest{/F}")).toUtf8()));
    EXPECT_FALSE(IsReadableUploadedSite(cases[1].wire.toUtf8()));
    EXPECT_TRUE(IsReadableUploadedSite(withGoods(bound("GoodsInfo", 0)).toUtf8()));
    EXPECT_FALSE(IsReadableUploadedSite(withGoods(bound("GoodsInfo", 1)).toUtf8()));
    EXPECT_TRUE(IsReadableUploadedSite(withGoods(bound("MyGoodsInfo", 2)).toUtf8()));
    EXPECT_FALSE(IsReadableUploadedSite(withGoods(bound("MyGoodsInfo", 3)).toUtf8()));
}

TEST(UploadedSite, TheTablesCheckHoldsEachSiteTableToTheBoundTheClientReadsBy)
{
    // Shapes about the bound: each site table in turn replaced by a table a
    // few cells within, at or past it, under its own name or one that ends
    // in it, read in pieces of every size.
    const QString good = wireSite(kSiteInfoFields);
    QRandomGenerator rng(78);
    int refused = 0, taken = 0;
    for (int round = 0; round < 40; ++round) {
        const char* name = kSiteTableNames[1 + rng.bounded(qsizetype(std::size(kSiteTableNames)) - 1)];
        const QString own = QStringLiteral("a''b{/F}&x_;c&d_;{/F}{//R}") + QLatin1String(name) + QStringLiteral("{///T}");
        const QString prefix = rng.bounded(3) == 0 ? QStringLiteral("My") : QString();
        const qsizetype width = 40 + rng.bounded(300), rows = 2 + rng.bounded(150), over = rng.bounded(5) - 2;
        const QString table = CellBoundTable(prefix + QLatin1String(name), width, rows, over);
        if (table.isEmpty())
            continue;
        const QString wire = QString(good).replace(own, ToWireText(table));
        const bool expected = readableAtOnce(restoredAtOnce(wire, UploadedText::Tables));
        // What the bound says of the table as the client names it.
        EXPECT_EQ(expected, over <= prefix.size()) << name << " " << width << " x " << rows << " " << over;
        (expected ? taken : refused) += 1;
        const QByteArray utf8 = wire.toUtf8();
        for (const qsizetype size : {qsizetype(7), qsizetype(4096), kRestoredPieceBytes})
            EXPECT_EQ(IsReadableUploadedSite(utf8, size), expected) << name << " " << width << " x " << rows << " " << over;
    }
    EXPECT_GT(refused, 5);
    EXPECT_GT(taken, 5);
}

TEST(UploadedSite, TheAnswerSizeOfUploadedTablesIsCountedFromTheirUtf8)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("'"),
        QStringLiteral("''"),
        QStringLiteral("a'''b''''c'"),
        QStringLiteral("&x_;<>&amp;\r\n\t\"中文𝄞é"),
        QStringLiteral("''<''>''"),
    };
    for (const QString& t : texts)
        EXPECT_EQ(UploadedDataAnswerBytes(t.toUtf8()), UploadedDataAnswerBytes(QStringView(t))) << t.toStdString();
}

// The text the service gives back for uploaded tables: every run of n
// apostrophes as (n + 1) / 2 of them, "<" and ">" as "&x_;" and "&d_;".
QString givenBack(const QString& uploaded)
{
    QString out;
    qsizetype run = 0;
    for (const QChar c : uploaded + QChar(u'.')) {
        if (c == u'\'') {
            ++run;
            continue;
        }
        out += QString(run - run / 2, u'\'');
        run = 0;
        out += c == u'<' ? QStringLiteral("&x_;") : c == u'>' ? QStringLiteral("&d_;") : QString(c);
    }
    out.chop(1);
    return out;
}

TEST(UploadedSite, TheAnswerSizeOfUploadedTablesIsThatOfTheTextGivenBack)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("'"),
        QStringLiteral("a'''b''''c'"),
        QStringLiteral("&x_;<>&amp;\r\n\t\"中文𝄞éß€"),
        QStringLiteral("''<''>''"),
        QStringLiteral("<<<<>>>>"),
        // What XML cannot carry goes nowhere: controls, lone surrogate halves,
        // the two non-characters at the end of the plane.
        QStringLiteral("a") + QChar(0x01) + QChar(0x0B) + QChar(0xD800) + u'b' + QChar(0xDC00) + QChar(0xFFFE) +
            QChar(0xFFFF) + QChar(0xFFFD) + QChar(0x7FF) + QChar(0x800) + u'\'' + QChar(0xD83D),
    };
    for (const QString& t : texts) {
        EXPECT_EQ(UploadedDataAnswerBytes(QStringView(t)), Soap::escapedTextBytes(kDataOk + givenBack(t)))
            << t.toStdString();
        EXPECT_LE(UploadedDataAnswerBytes(QStringView(t)),
                  DataAnswerBytes(QString()) + kMaxUploadedAnswerBytesPerUnit * t.size())
            << t.toStdString();
    }
}

}  // namespace
