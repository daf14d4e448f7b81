#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "CellBoundTables.h"
#include "PeakMemory.h"
#include "TestSupport.h"
#include "platform/forms/MsgBox.h"
#include "store/MemberContext.h"
#include "FailingReplace.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

namespace {

const QString kSaveFailed = QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。");

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// ------------------------------------------- a plain reading, for comparison

// The pieces of `text` before each occurrence of `sep`, found left to right.
QStringList piecesBefore(const QString& text, const QString& sep)
{
    QStringList out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(sep); at >= 0; at = text.indexOf(sep, from)) {
        out.append(text.mid(from, at - from));
        from = at + sep.size();
    }
    return out;
}

// The named table cut out of a whole text the plain way: the first "<///T>"
// that the name stands right before; its body runs from the end of the last
// "<///T>" that ends at or before the name; rows are the pieces before each
// "<//R>", fields the pieces before each "</F>", and every row is cut or
// filled to the first row's width.
Table plainTable(const QString& text, const QString& name)
{
    const QString tableMarker = S("<///T>");
    QList<qsizetype> ends;
    for (qsizetype m = text.indexOf(tableMarker); m >= 0; m = text.indexOf(tableMarker, m + tableMarker.size())) {
        const qsizetype e = m - name.size();
        if (e >= 0 && QStringView(text).sliced(e, name.size()) == name) {
            qsizetype start = 0;
            for (qsizetype end : ends)
                if (end <= e)
                    start = end;
            Table table;
            qsizetype width = -1;
            for (const QString& r : piecesBefore(text.mid(start, e - start), S("<//R>"))) {
                QStringList fields = piecesBefore(r, S("</F>"));
                if (width < 0)
                    width = fields.size();
                fields = fields.mid(0, width);
                while (fields.size() < width)
                    fields.append(QString());
                table.append(fields);
            }
            return table.isEmpty() || width <= 0 ? NullTable() : table;
        }
        ends.append(m + tableMarker.size());
    }
    return NullTable();
}

// The text of a file's bytes: each byte bit-reversed after XOR with the
// key's checksum, low byte first; an odd last byte is dropped.
QString plainDecode(const QByteArray& bytes, quint8 checksum)
{
    const auto rev = [](quint8 b) {
        quint8 r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i))
                r |= quint8(0x80 >> i);
        return r;
    };
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(rev(quint8(bytes[i]) ^ checksum) | rev(quint8(bytes[i + 1]) ^ checksum) << 8));
    return text;
}

// Record-like text: markers, pieces of markers, names and values mixed at
// random, so that rows, empty fields, short and long rows, several tables,
// names that run into markers and texts that stop anywhere all turn up.
QString randomRecordText(QRandomGenerator& rng, qsizetype units)
{
    static const char* const tokens[] = {"</F>", "</F>", "</F>", "<//R>", "<//R>", "<///T>", "T", "Goods", "R>", "T>",
                                         "<", "</", "<//", "<///", "/", ">", "F", "a", "bc", "宝贝", "中", "x<y"};
    QString text;
    while (text.size() < units) {
        const int k = rng.bounded(int(std::size(tokens)) + 2);
        if (k == int(std::size(tokens)))
            text += QString(rng.bounded(1, 40), QChar(char16_t(rng.bounded(0x4E00, 0x9FA6))));
        else if (k == int(std::size(tokens)) + 1)
            text += QChar(char16_t(rng.bounded(0x10000)));
        else
            text += S(tokens[k]);
    }
    return text;
}

}  // namespace

class RecordTableTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        QDir().mkpath(dataPath("data"));
        path = dataPath("data/x.dat");
    }
    QString path;
};

// ---------------------------------------------------------------- the format

TEST_F(RecordTableTest, TablesComeBackAsWritten)
{
    const Table cases[] = {
        {{S("a"), S("b"), S("c")}, {S("d"), S("e"), S("f")}},                    // 2 x 3
        {{S("店铺名称"), S("")}, {S(""), S("宝贝 <b>描述</b> & {/F} &x_;")}},     // Chinese, empty, wire-like text
        {{S("a<"), S("</F"), S("<//R"), S("x<//"), S("<")}},                      // partial markers stay values
        {{S("null")}},                                                             // a single cell
        {{S("1")}, {S("2")}, {S("3")}},                                            // one field per row
    };
    for (const Table& t : cases) {
        ASSERT_TRUE(WriteTable(t, path, S("T")));
        EXPECT_EQ(ReadTable(path, S("T")), t);
        EXPECT_EQ(QFile(path).size(), 2 * BuildTableText(t, S("T")).size());
    }
}

TEST_F(RecordTableTest, BuildTableTextWritesRowsThenNameAndMarker)
{
    EXPECT_EQ(BuildTableText({{S("a"), S("b")}, {S("c"), S("d")}}, S("T")), S("a</F>b</F><//R>c</F>d</F><//R>T<///T>"));
    // Short rows are filled with empty fields so the table reads back rectangular.
    const Table ragged{{S("a")}, {S("b"), S("c")}};
    EXPECT_EQ(BuildTableText(ragged, S("T")), S("a</F></F><//R>b</F>c</F><//R>T<///T>"));
    ASSERT_TRUE(WriteTable(ragged, path, S("T")));
    EXPECT_EQ(ReadTable(path, S("T")), (Table{{S("a"), S("")}, {S("b"), S("c")}}));
}

TEST_F(RecordTableTest, ReadersGiveTheNullTableForNothingToRead)
{
    EXPECT_EQ(ReadTable(path, S("T")), NullTable());                          // no file
    writeFileBytes(path, {});
    EXPECT_EQ(ReadTable(path, S("T")), NullTable());                          // 0 bytes
    writeFileBytes(path, QByteArray(1, '\x82'));
    EXPECT_EQ(ReadTable(path, S("T")), NullTable());                          // 1 byte
    ASSERT_TRUE(WriteTable({{S("a")}}, path, S("Other")));
    EXPECT_EQ(ReadTable(path, S("T")), NullTable());                          // no such table
    EXPECT_EQ(ReadTable(path, S("other")), NullTable());                      // names match case-sensitively
    EXPECT_EQ(SelectTableRows(path, S("T"), 0, S("a")), NullTable());
    EXPECT_EQ(ReadTableWithKey(dataPath("data/none.dat"), S("T"), QString(), DataKey), NullTable());
}

TEST_F(RecordTableTest, CuttingTablesOutOfTexts)
{
    struct Case { const char* text; const char* name; Table expected; };
    const Case cases[] = {
        // The third field of the second row is beyond the first row's width.
        {"a</F>b</F><//R>c</F>d</F>e</F><//R>T<///T>", "T", {{S("a"), S("b")}, {S("c"), S("d")}}},
        {"x</F><//R>A<///T>y</F><//R>B<///T>", "B", {{S("y")}}},
        {"x</F><//R>A<///T>y</F><//R>B<///T>", "A", {{S("x")}}},
        // A name is found as a plain substring: «Info» finds «SiteInfo», whose
        // leading letters stand after the last row marker and are dropped.
        {"s</F><//R>SiteInfo<///T>", "Info", {{S("s")}}},
        {"1</F>2</F><//R>T<///T>", "T", {{S("1"), S("2")}}},
        // A short row is filled with empty fields.
        {"a</F>b</F><//R>c</F><//R>T<///T>", "T", {{S("a"), S("b")}, {S("c"), S("")}}},
        // Text after the last row marker is not a row.
        {"a</F><//R>tail</F>T<///T>", "T", {{S("a")}}},
        // No rows, or a first row without fields: nothing a caller could use.
        {"T<///T>", "T", NullTable()},
        {"abc<//R>T<///T>", "T", NullTable()},
        {"a</F><//R>T", "T", NullTable()},
        {"", "T", NullTable()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTable(S(c.name), S(c.text)), c.expected) << c.text << " / " << c.name;
}

TEST_F(RecordTableTest, SelectTableRowsKeepsWholeMatchingRowsInOrder)
{
    const Table t{{S("1"), S("a"), S("x"), S("p")},
                  {S("2"), S("b"), S("y"), S("q")},
                  {S("3"), S("a"), S("z"), S("r")},
                  {S("4"), S("A"), S("w"), S("s")}};
    ASSERT_TRUE(WriteTable(t, path, S("T")));
    EXPECT_EQ(SelectTableRows(path, S("T"), 1, S("a")), (Table{t[0], t[2]}));
    EXPECT_EQ(SelectTableRows(path, S("T"), 1, S("c")), NullTable());
    EXPECT_EQ(SelectTableRows(path, S("T"), 4, S("a")), NullTable());
    EXPECT_EQ(SelectTableRows(path, S("T"), -1, S("a")), NullTable());
}

TEST_F(RecordTableTest, WriteTableReplacesEveryTableSaveDataFileKeepsThemAll)
{
    const QString three = S("a</F><//R>A<///T>b</F><//R>B<///T>c</F><//R>C<///T>");
    ASSERT_TRUE(SaveDataFile(three, path));
    EXPECT_EQ(DecodeBytes(readFileBytes(path), DataKey), three);
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(ReadTable(path, S(name)).value(0).value(0), QString(QChar(name[0])).toLower());

    ASSERT_TRUE(WriteTable({{S("n")}}, path, S("B")));
    EXPECT_EQ(ReadTable(path, S("A")), NullTable());
    EXPECT_EQ(ReadTable(path, S("C")), NullTable());
    EXPECT_EQ(ReadTable(path, S("B")), (Table{{S("n")}}));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

// ---------------------------------------------------- values holding markers

TEST_F(RecordTableTest, WriteTableRefusesMarkersInsideValuesOrName)
{
    ASSERT_TRUE(WriteTable({{S("old")}}, path, S("T")));
    const QByteArray before = readFileBytes(path);
    struct Case { Table table; const char* name; };
    const Case cases[] = {
        {{{S("1</F>2")}}, "T"},
        {{{S("ok")}, {S("a<//R>")}}, "T"},
        {{{S("ok"), S("<///T>")}}, "T"},
        {{{S("ok")}}, "T</F>"},
        {{{S("ok")}}, "<///T>T"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteTable(c.table, path, S(c.name))) << c.name;
        EXPECT_EQ(readFileBytes(path), before);
        EXPECT_FALSE(QFile::exists(path + ".tmp"));
    }
    EXPECT_FALSE(WriteTable({{S("1</F>2")}}, dataPath("data/new.dat"), S("T")));
    EXPECT_FALSE(QFile::exists(dataPath("data/new.dat")));
}

TEST_F(RecordTableTest, SaveDataFileRefusesATextCutShort)
{
    ASSERT_TRUE(SaveDataFile(S("old</F><//R>T<///T>"), path));
    const QByteArray before = readFileBytes(path);
    for (const char* text : {"a</F><//R>T<///T>b</F>", "a</F><//R>T<///", "just text"}) {
        MsgBox::clear();
        EXPECT_FALSE(SaveDataFile(S(text), path)) << text;
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, kSaveFailed);
        EXPECT_EQ(MsgBox::last().title, S("提示"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_EQ(readFileBytes(path), before);
    }
    // An empty text is an answer without tables: stored, and read as "null".
    EXPECT_TRUE(SaveDataFile(QString(), path));
    EXPECT_EQ(QFile(path).size(), 0);
    EXPECT_EQ(ReadTable(path, S("T")), NullTable());
}

// ------------------------------------------------------------- the write road

TEST_F(RecordTableTest, ALeftoverTmpFileIsReplacedByTheNextWrite)
{
    writeFileBytes(path + ".tmp", "half-written garbage");
    ASSERT_TRUE(WriteTable({{S("v")}}, path, S("T")));
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    EXPECT_EQ(ReadTable(path, S("T")), (Table{{S("v")}}));

    writeFileBytes(path + ".tmp", "again");
    ASSERT_TRUE(SaveDataFile(S("w</F><//R>T<///T>"), path));
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    EXPECT_EQ(ReadTable(path, S("T")), (Table{{S("w")}}));
    EXPECT_EQ(QDir(dataPath("data")).entryList(QDir::Files), QStringList{S("x.dat")});
}

TEST_F(RecordTableTest, AFailedWriteLeavesTheOldFileWhole)
{
    ASSERT_TRUE(WriteTable({{S("old"), S("值")}}, path, S("T")));
    const QByteArray before = readFileBytes(path);
    // The disk refuses the new file.
    const FailingReplace full(path);

    EXPECT_THROW(WriteTable({{S("new")}}, path, S("T")), FileError);
    EXPECT_EQ(readFileBytes(path), before);

    EXPECT_FALSE(SaveDataFile(S("new</F><//R>T<///T>"), path));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, kSaveFailed);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(ReadTable(path, S("T")), (Table{{S("old"), S("值")}}));
}

TEST_F(RecordTableTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    ASSERT_TRUE(WriteTable({{S("old")}}, path, S("T")));
    const QByteArray before = readFileBytes(path);
    // A file-size limit stands in for a full disk: the write stops after
    // 4 KiB with an error instead of a signal.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const Table big(2000, {S("一行很长的数据"), S("more text")});
    bool thrown = false;
    try {
        WriteTable(big, path, S("T"));
    } catch (const FileError&) {
        thrown = true;
    }
    const bool saved2 = SaveDataFile(BuildTableText(big, S("T")), path);

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(saved2);
    EXPECT_EQ(MsgBox::last().text, kSaveFailed);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
}

TEST_F(RecordTableTest, FileSystemFailuresReachTheCaller)
{
    const QString noFolder = dataPath("missing/x.dat");
    try {
        WriteTable({{S("v")}}, noFolder, S("T"));
        FAIL() << "no exception";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), noFolder);
        EXPECT_FALSE(e.reason().isEmpty());
    }
    EXPECT_FALSE(SaveDataFile(S("v</F><//R>T<///T>"), noFolder));
    EXPECT_EQ(MsgBox::last().text, kSaveFailed);

    // A folder in place of the file: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(ReadTable(path, S("T")), FileError);
    EXPECT_THROW(SelectTableRows(path, S("T"), 0, S("v")), FileError);
    EXPECT_THROW(WriteTable({{S("v")}}, path, S("T")), FileError);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
}

TEST_F(RecordTableTest, LargeFilesReadBackWhole)
{
    // Several megabytes, so reading and writing go through many buffers; an
    // odd byte appended to the file is ignored.
    Table t;
    for (int r = 0; r < 20000; ++r)
        t.append({QString::number(r), S("宝贝名称") + QString(r % 97, QChar(u'字')), S("<b>x</b>")});
    ASSERT_TRUE(WriteTable(t, path, S("Big")));
    EXPECT_EQ(QFile(path).size(), 2 * BuildTableText(t, S("Big")).size());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\x55", 1);
    f.close();
    EXPECT_EQ(ReadTable(path, S("Big")), t);
}

TEST_F(RecordTableTest, ReadingMatchesThePlainReadingOnRandomAndDamagedFiles)
{
    // Names that stand before a table marker, names that reach back over the
    // marker before them, and the empty name.
    const QString names[] = {S("T"), S("Goods"), S(""), S("T>T"), S("F>"), S("R>T"), S("</F>"), S("x")};
    const quint8 checksum = KeyChecksum(DataKey);
    QRandomGenerator rng(2024);
    for (int round = 0; round < 300; ++round) {
        const QString text = randomRecordText(rng, rng.bounded(0, 120));
        QByteArray bytes = EncodeText(text, DataKey);
        // Damage: cut anywhere (also inside a code unit or a marker), or add an odd byte.
        const int damage = rng.bounded(3);
        if (damage == 1 && !bytes.isEmpty())
            bytes.truncate(rng.bounded(qsizetype(0), bytes.size()));
        else if (damage == 2)
            bytes.append(char(rng.bounded(256)));
        writeFileBytes(path, bytes);
        const QString stored = plainDecode(bytes, checksum);
        for (const QString& name : names) {
            const Table expected = plainTable(stored, name);
            ASSERT_EQ(ReadTable(path, name), expected) << "round " << round << ": " << stored.toStdString() << " / " << name.toStdString();
            ASSERT_EQ(ParseTable(name, stored), expected) << "round " << round << ": " << stored.toStdString() << " / " << name.toStdString();
        }
    }
}

TEST_F(RecordTableTest, ATableOfFarMoreCellsThanTextIsRefusedAsDamaged)
{
    // Rows shorter than the first are padded to its width: a first row of
    // `fields` empty fields and `rows` empty rows under it is a few bytes a
    // row on disk and `fields` cells a row in memory. 10,000 and 4,000: a
    // file of 120 KB, 40 million cells.
    const auto padded = [](int fields, int rows, const QString& name) {
        return S("</F>").repeated(fields) + S("<//R>").repeated(rows + 1) + name + S("<///T>");
    };
    const QString other = BuildTableText({{S("a"), S("b")}, {S("c"), S("d")}}, S("Other"));
    const struct {
        const char* what;
        QString text;
        bool refused;
    } cases[] = {
        {"empty rows under a wide row", padded(10000, 4000, S("T")), true},
        {"after another table", other + padded(10000, 4000, S("T")), true},
        {"before another table", padded(10000, 4000, S("T")) + other, true},
        {"one field and rows of nothing", padded(1, 60000, S("T")) + other, false},
        {"a wide row and a few empty ones", padded(372, 10, S("T")), false},
        {"rows of two fields under one of eight",
         S("a</F>").repeated(8) + S("<//R>") + S("x</F>y</F><//R>").repeated(20000) + S("T<///T>"), false},
        {"rows of one field under one of 300",
         S("a</F>").repeated(300) + S("<//R>") + S("x</F><//R>").repeated(2000) + S("T<///T>"), true},
    };
    // The first three would take a gigabyte each.
    constexpr qint64 kMostGrowth = qint64(64) << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, EncodeText(c.text, DataKey));
        const QString answer = S("服务器送来的相册列表");
        // The other tables of the same text are read whole.
        if (c.text.contains(other)) {
            EXPECT_EQ(ReadTable(path, S("Other")), plainTable(other, S("Other")));
            EXPECT_EQ(ParseTable(S("Other"), c.text), plainTable(other, S("Other")));
        }
        if (!c.refused) {
            EXPECT_EQ(ReadTable(path, S("T")), plainTable(c.text, S("T")));
            EXPECT_EQ(ParseTable(S("T"), c.text, answer), plainTable(c.text, S("T")));
            continue;
        }
        // Every reading refuses it, naming the file or the answer, within
        // a small part of the memory the padded rows would take.
        const struct {
            const char* road;
            std::function<void()> read;
            QString named;
        } roads[] = {
            {"ReadTable", [&] { ReadTable(path, S("T")); }, path},
            {"ReadTableWithKey", [&] { ReadTableWithKey(path, S("T"), QString(), DataKey); }, path},
            {"SelectTableRows", [&] { SelectTableRows(path, S("T"), 0, QString()); }, path},
            {"ParseTable", [&] { ParseTable(S("T"), c.text, answer); }, answer},
            {"ParseTable of a text without a name", [&] { ParseTable(S("T"), c.text); }, S("“T”数据")},
        };
        for (const auto& r : roads) {
            SCOPED_TRACE(r.road);
            const PeakMemory peak;
            try {
                r.read();
                ADD_FAILURE() << "the damaged table was read";
            } catch (const FileError& e) {
                EXPECT_EQ(e.path(), r.named);
                EXPECT_TRUE(e.reason().contains(S("损坏")) && e.reason().contains(S("“T”"))) << e.reason().toStdString();
            }
            EXPECT_LT(peak.growth(), kMostGrowth);
        }
    }
}

TEST_F(RecordTableTest, EveryReadingHoldsATableToTheCellBoundAtItsEdge)
{
    // Shapes whose fill the bound leaves room for: the site's 372 fields
    // over 469 rows (the widest row the client sends, 174,468 cells), and a
    // few rows of many fields.
    const struct {
        qsizetype width, rows;
    } shapes[] = {{372, 469}, {100, 60}, {5000, 5}};
    const QString other = BuildTableText({{S("a"), S("b")}, {S("c"), S("d")}}, S("Other"));
    for (const auto& shape : shapes) {
        for (const qsizetype over : {0, 1}) {
            const QString table = CellBoundTable(S("T"), shape.width, shape.rows, over);
            ASSERT_FALSE(table.isEmpty());
            for (const QString& text : {table, other + table, table + other}) {
                SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.rows << ", " << over << " over, "
                                                << text.size() << " units");
                writeFileBytes(path, EncodeText(text, DataKey));
                if (over == 0) {
                    const Table read = ParseTable(S("T"), text);
                    ASSERT_EQ(read.size(), shape.rows);
                    EXPECT_EQ(read.first().first(), QString(table.indexOf(u'<'), u'v'));
                    EXPECT_TRUE(std::all_of(read.cbegin(), read.cend(), [&](const QStringList& r) { return r.size() == shape.width; }));
                    EXPECT_EQ(ReadTable(path, S("T")), read);
                    continue;
                }
                EXPECT_THROW(ParseTable(S("T"), text), FileError);
                EXPECT_THROW(ReadTable(path, S("T")), FileError);
                EXPECT_THROW(ReadTableWithKey(path, S("T"), QString(), DataKey), FileError);
            }
        }
    }
}

TEST_F(RecordTableTest, LargeRandomFilesReadLikeThePlainReading)
{
    // Far longer than the buffer files are read through, so that markers,
    // names and code units fall across its ends; one field longer than the
    // buffer; and the same text stored without scrambling.
    const quint8 checksum = KeyChecksum(DataKey);
    QRandomGenerator rng(99);
    for (int round = 0; round < 4; ++round) {
        QString text = randomRecordText(rng, 300000);
        if (round == 1)
            text.insert(text.size() / 2, QString(200000, QChar(u'长')));
        // Good tables too, so that the reading has rows to cut.
        if (round >= 2) {
            Table t;
            for (int r = 0; r < 5000; ++r)
                t.append({QString::number(r), S("宝贝") + QString(r % 50, QChar(u'字')), S("same"), S("")});
            text += BuildTableText(t, S("Goods")) + randomRecordText(rng, 1000);
        }
        QByteArray bytes = EncodeText(text, DataKey);
        if (round == 3)
            bytes.truncate(bytes.size() - 7);
        writeFileBytes(path, bytes);
        const QString stored = plainDecode(bytes, checksum);
        for (const QString& name : {S("T"), S("Goods"), S(""), S("R>T")}) {
            const Table expected = plainTable(stored, name);
            EXPECT_EQ(ReadTable(path, name), expected) << "round " << round << " / " << name.toStdString();
            EXPECT_EQ(ParseTable(name, stored), expected) << "round " << round << " / " << name.toStdString();
        }
        writeFileBytes(path, QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size()));
        EXPECT_EQ(ReadTableWithKey(path, S("Goods"), QString(), QString()), plainTable(text, S("Goods"))) << "round " << round;
    }
}

TEST_F(RecordTableTest, MarkersAndNamesAcrossTheReadingBuffer)
{
    // Files are read a piece at a time (the first piece is 64 Ki units long);
    // moving the table's end one unit at a time around that edge puts every
    // marker and the name across it once. "R>T" reaches back into the row
    // marker before it.
    QString fields;
    while (fields.size() < 65536 - 40)
        fields += S("ab</F>");
    for (int shift = 0; shift < 40; ++shift) {
        const QString text = QString(shift, QChar(u'z')) + fields + S("<//R>T<///T>");
        writeFileBytes(path, EncodeText(text, DataKey));
        for (const QString& name : {S("T"), S("R>T")})
            ASSERT_EQ(ReadTable(path, name), plainTable(text, name)) << "shift " << shift << " / " << name.toStdString();
    }
}

// Cells read from a file behave as strings of their own: each ends in a null,
// outlives its table and the other cells, and changes alone, whether the
// table fills its file, is one of several in it, or has a name that reaches
// back over a marker.
TEST_F(RecordTableTest, CellsReadFromAFileAreStringsOfTheirOwn)
{
    Table big;
    for (int r = 0; r < 300; ++r)
        big.append({QString::number(r), S("宝贝") + QString::number(r), QString(), S("x")});
    const QString bigText = BuildTableText(big, S("Big"));
    const struct {
        const char* what;
        QString text;
        QString name;
    } cases[] = {
        {"the whole file", bigText, S("Big")},
        {"a small table after a big one", bigText + S("a</F>bc</F><//R>d</F>ef</F><//R>Small<///T>"), S("Small")},
        {"a name reaching back over a marker", BuildTableText(big, S("T")), S("R>T")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, EncodeText(c.text, DataKey));
        const Table expected = plainTable(c.text, c.name);
        ASSERT_FALSE(IsNullTable(expected));
        Table table = ReadTable(path, c.name);
        ASSERT_EQ(table, expected);
        for (const QStringList& row : table)
            for (const QString& cell : row)
                EXPECT_EQ(cell.utf16()[cell.size()], 0) << cell.toStdString();
        QString first = table.first().first();
        QString last = table.last().value(1);
        const QString expectedFirst = expected.first().first(), expectedLast = expected.last().value(1);
        table.first()[0] += S("<changed>");
        EXPECT_EQ(table.first().first(), expectedFirst + S("<changed>"));
        EXPECT_EQ(table.last().value(1), expectedLast);
        table = Table();
        first += S("+1");
        EXPECT_EQ(first, expectedFirst + S("+1"));
        EXPECT_EQ(last, expectedLast);
        // The last cell left: it may grow where the others were.
        const QString more = S("+more than the cells after it held, a good deal more");
        last += more;
        EXPECT_EQ(last, expectedLast + more);
        EXPECT_EQ(last.utf16()[last.size()], 0);
    }
}

// A table read from a file holds its texts in about the memory of its file,
// not in one allocation per cell.
// A table of `rows` rows of 20 short, distinct cells, written to `path`; the
// units of its plain text.
static qsizetype writeManyCells(const QString& path, int rows)
{
    Table written;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int f = 0; f < 20; ++f)
            row.append(QStringLiteral("c%1").arg(r * 20 + f));
        written.append(row);
    }
    EXPECT_TRUE(WriteTable(written, path, S("T")));
    return QFile(path).size() / 2;
}

// A string cut out of another's block reports the capacity of that whole
// block; a string of its own, about its own length.
static bool holdsTextOf(const QString& cell, qsizetype textUnits) { return cell.capacity() >= textUnits; }

TEST_F(RecordTableTest, ATableReadFromAFileHoldsItsTextsInOneBlock)
{
    const qsizetype textUnits = writeManyCells(path, 1000);
    const Table table = ReadTable(path, S("T"));
    ASSERT_EQ(table.size(), 1000);
    ASSERT_EQ(table[999][19], S("c19999"));
    // Every non-empty cell reports the capacity of the file's whole text, and
    // all of them lie inside one stretch of that length: one block.
    const QChar* first = nullptr;
    const QChar* end = nullptr;
    qsizetype cells = 0, ownBlocks = 0;
    for (const QStringList& row : table)
        for (const QString& cell : row) {
            if (cell.isEmpty())
                continue;
            ++cells;
            ownBlocks += !holdsTextOf(cell, textUnits);
            const QChar* at = cell.constData();
            first = first ? std::min(first, at) : at;
            end = std::max(end, at + cell.size());
        }
    ASSERT_EQ(cells, 20000);
    EXPECT_EQ(ownBlocks, 0);
    EXPECT_LE(end - first, table[0][0].capacity());
}

TEST_F(RecordTableTest, SelectedRowsDoNotHoldTheFilesText)
{
    const qsizetype textUnits = writeManyCells(path, 1000);
    const Table rows = SelectTableRows(path, S("T"), 0, S("c400"));
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows[0][19], S("c419"));
    for (const QString& cell : rows[0])
        EXPECT_FALSE(holdsTextOf(cell, textUnits)) << cell.toStdString() << " holds " << cell.capacity() << " units";
}

// ------------------------------------------------------------------ splitting

TEST(RecordSplit, SplitBySeparatorAndPositions)
{
    struct Case { const char* text; const char* sep; QStringList pieces; QList<qsizetype> positions; };
    const Case cases[] = {
        {"a<//R>b<//R>cd", "<//R>", {S("a"), S("b")}, {2, 8}},
        {"a</F></F>", "</F>", {S("a"), S("")}, {2, 6}},
        {"aaaaa", "aa", {S(""), S("")}, {1, 3}},           // occurrences do not overlap
        {"abc", "x", {}, {}},
        {"", "x", {}, {}},
        {"abc", "", {}, {}},                                // an empty separator occurs nowhere
        {"中文</F>字", "</F>", {S("中文")}, {3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitBySeparator(S(c.text), S(c.sep)), c.pieces) << c.text;
        EXPECT_EQ(FindAllPositions(S(c.text), S(c.sep)), c.positions) << c.text;
    }
}

TEST_F(RecordTableTest, PositionsAndLengthsAreNotLimitedTo16Bits)
{
    const QString text = QString(100000, QChar(u'中')) + S("</F>") + QString(70000, QChar(u'x')) + S("</F>");
    EXPECT_EQ(FindAllPositions(text, S("</F>")), (QList<qsizetype>{100001, 170005}));
    const QStringList pieces = SplitBySeparator(text, S("</F>"));
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[1].size(), 70000);
    // A value longer than 65535 code units survives a file.
    ASSERT_TRUE(WriteTable({{pieces[0], pieces[1]}}, path, S("T")));
    EXPECT_EQ(ReadTable(path, S("T")), (Table{{pieces[0], pieces[1]}}));
}

// ------------------------------------------------------------- the wire form

TEST(RecordWire, RestoringAnswers)
{
    struct Case { const char* answer; WirePrefix prefix; bool angles; const char* restored; };
    const Case cases[] = {
        {"OK_0001_a{/F}&x_;b&d_;{/F}{//R}T{///T}", WirePrefix::Data, true, "a</F><b></F><//R>T<///T>"},
        // The album and file lists restore the markers only.
        {"OK_0001_a{/F}&x_;b&d_;{/F}{//R}T{///T}", WirePrefix::Data, false, "a</F>&x_;b&d_;</F><//R>T<///T>"},
        {"__Login__OK__x{/F}{//R}L{///T}__Login__OK__", WirePrefix::Login, true, "x</F><//R>L<///T>"},
        {"OK_0001_x{/F}{//R}L{///T}", WirePrefix::None, true, "OK_0001_x</F><//R>L<///T>"},
        {"OK_00", WirePrefix::Data, true, ""},
        {"OK_0001_&x_;{/F}&d_;", WirePrefix::Data, true, "<</F>>"},
        // Braces that begin no marker, markers next to stray braces, a marker cut short at the end.
        {"{{/F}{/{//R}{//F}{///R}}{///T}}a{", WirePrefix::None, false, "{</F>{/<//R>{//F}{///R}}<///T>}a{"},
        {"x{/F}{/F", WirePrefix::None, false, "x</F>{/F"},
        // Escapes next to each other, cut short, or inside what looks like a marker.
        {"&&x_;&x_&d_;&d_&x{&x_;/F}&d_;{/F}&", WirePrefix::None, true, "&<&x_>&d_&x{</F}></F>&"},
        {"OK_0001_&x_;&d_;{/F}&x", WirePrefix::Data, false, "&x_;&d_;</F>&x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoreWireText(S(c.answer), c.prefix, c.angles), S(c.restored)) << c.answer;

    const Table t = ParseTable(S("T"), RestoreWireText(S(cases[0].answer), WirePrefix::Data));
    EXPECT_EQ(t, (Table{{S("a"), S("<b>")}}));
}

TEST(RecordWire, ToWireTextAndBack)
{
    const QString local = S("a</F><b>中</F><//R>T<///T>x</F><//R>U<///T>");
    const QString wire = ToWireText(local);
    EXPECT_EQ(wire, S("a{/F}&x_;b&d_;中{/F}{//R}T{///T}x{/F}{//R}U{///T}"));
    EXPECT_FALSE(wire.contains(u'<') || wire.contains(u'>'));
    EXPECT_EQ(RestoreWireText(wire, WirePrefix::None), local);
    EXPECT_EQ(RestoreWireText(S("OK_0001_") + wire, WirePrefix::Data), local);
}
