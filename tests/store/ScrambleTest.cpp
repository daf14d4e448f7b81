#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "TestSupport.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

quint8 reversed(quint8 b)
{
    quint8 r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i))
            r |= quint8(0x80 >> i);
    return r;
}

}  // namespace

TEST(Scramble, KeyChecksumIsTheByteSumOfTheUtf16Form)
{
    struct Case { QString key; int checksum; };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("A"), 0x41},
        {QStringLiteral("AAAAA"), (5 * 0x41) % 256},                  // 325 wraps to 69
        {QStringLiteral("中"), 0x2D + 0x4E},                           // U+4E2D: both bytes count
        {QString(QChar(0xFFFF)), (0xFF + 0xFF) % 256},
        // The program's key: its 35 characters add up to 2561, which is 1 modulo 256.
        {DataKey, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyChecksum(c.key), c.checksum) << c.key.toStdString();
    EXPECT_EQ(DataKey.size(), 35);
}

TEST(Scramble, EncodesEachByteAsItsBitReversalXorTheChecksum)
{
    // Worked by hand: 'A' 0x41 = 01000001 reverses to 10000010 = 0x82;
    // 'a' 0x61 -> 0x86; U+4E2D is the bytes 2D 4E, 00101101 -> 10110100 = B4
    // and 01001110 -> 01110010 = 72; U+0180 is 80 01 -> 01 80.
    struct Case { QString text; QString key; const char* bytes; };
    const Case cases[] = {
        {QStringLiteral("A"), QString(), "8200"},
        {QStringLiteral("中a"), QString(), "b4728600"},
        {QString(QChar(0x0180)), QString(), "0180"},
        {QStringLiteral("A"), QStringLiteral("A"), "c341"},     // 82^41, 00^41
        {QStringLiteral("中a"), DataKey, "b5738701"},           // checksum 1
        {QString(), DataKey, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeText(c.text, c.key), hex(c.bytes)) << c.text.toStdString();
        EXPECT_EQ(DecodeBytes(hex(c.bytes), c.key), c.text) << c.bytes;
    }
}

TEST(Scramble, DecodingIgnoresAnOddLastByte)
{
    EXPECT_EQ(DecodeBytes(hex("8200820082"), QString()), QStringLiteral("AA"));
    EXPECT_EQ(DecodeBytes(hex("82"), QString()), QString());
    EXPECT_EQ(DecodeBytes(QByteArray(), DataKey), QString());
}

TEST(Scramble, EveryCodeUnitComesBackUnchanged)
{
    QString all(0x10000, Qt::Uninitialized);
    for (int u = 0; u < 0x10000; ++u)
        all[u] = QChar(char16_t(u));
    for (const QString& key : {QString(), DataKey, QStringLiteral("中文钥匙")}) {
        const QByteArray bytes = EncodeText(all, key);
        ASSERT_EQ(bytes.size(), 2 * all.size());
        EXPECT_EQ(DecodeBytes(bytes, key), all);
    }
}

TEST(Scramble, RunsOfEveryLengthAndAlignmentMatchTheByteRule)
{
    // Lengths around the widths the bytes are handled in, at odd and even
    // offsets, for every checksum (a one-character key U+00kk sums to kk).
    QRandomGenerator rng(5);
    QByteArray source(2 * 80 + 1, Qt::Uninitialized);
    for (char& b : source)
        b = char(rng.bounded(256));
    for (int k = 0; k < 256; ++k) {
        const QString key = QString(QChar(char16_t(k)));
        ASSERT_EQ(KeyChecksum(key), k);
        const ByteScrambler scrambler(key);
        for (int units = 0; units <= 80; ++units)
            for (int offset : {0, 1}) {
                const QByteArray in = source.mid(offset, 2 * units);
                QString decoded(units, Qt::Uninitialized);
                scrambler.decode(source.constData() + offset, units, reinterpret_cast<char16_t*>(decoded.data()));
                QString text(units, Qt::Uninitialized);
                for (int i = 0; i < units; ++i)
                    text[i] = QChar(char16_t(reversed(quint8(in[2 * i]) ^ k) | reversed(quint8(in[2 * i + 1]) ^ k) << 8));
                ASSERT_EQ(decoded, text) << "checksum " << k << ", " << units << " units at " << offset;
                QByteArray encoded(2 * units, Qt::Uninitialized);
                scrambler.encode(text, encoded.data());
                ASSERT_EQ(encoded, in) << "checksum " << k << ", " << units << " units";
            }
    }
}

TEST(Scramble, KeysWithTheSameChecksumScrambleAlike)
{
    const QString text = QStringLiteral("店铺<装修>abc");
    // "A" is 0x41; "! " is 0x21 + 0x20 = 0x41.
    EXPECT_EQ(EncodeText(text, QStringLiteral("A")), EncodeText(text, QStringLiteral("! ")));
    EXPECT_NE(EncodeText(text, QStringLiteral("A")), EncodeText(text, QStringLiteral("B")));
}

// A data file written by hand: the table T holding the one value "中a",
// i.e. the text 中a</F><//R>T<///T>, scrambled with the program's key
// (checksum 1). Per character, low byte first, each byte reversed, XOR 1:
//   中 2D 4E -> B5 73    a 61 -> 87 01    < 3C -> 3D 01    / 2F -> F5 01
//   F 46 -> 63 01        > 3E -> 7D 01    R 52 -> 4B 01    T 54 -> 2B 01
class ScrambledFileTest : public DataRootTest {
protected:
    const QByteArray fileBytes = hex(
        "b573" "8701"                                  // 中a
        "3d01" "f501" "6301" "7d01"                    // </F>
        "3d01" "f501" "f501" "4b01" "7d01"             // <//R>
        "2b01"                                         // T
        "3d01" "f501" "f501" "f501" "2b01" "7d01");    // <///T>
};

TEST_F(ScrambledFileTest, WriteTableProducesTheseBytesExactly)
{
    const QString path = dataPath("data/t.dat");
    writeFileBytes(dataPath("data/keep"), {});  // creates the folder
    ASSERT_TRUE(WriteTable(Table{{QStringLiteral("中a")}}, path, QStringLiteral("T")));
    EXPECT_EQ(readFileBytes(path), fileBytes);
}

TEST_F(ScrambledFileTest, ReadTableReadsTheseBytes)
{
    const QString path = dataPath("data/t.dat");
    writeFileBytes(path, fileBytes);
    EXPECT_EQ(ReadTable(path, QStringLiteral("T")), (Table{{QStringLiteral("中a")}}));
    // The same text stored without scrambling reads with a blank key.
    const QString plain = dataPath("data/plain.dat");
    writeFileBytes(plain, hex("2d4e6100" "3c002f0046003e00" "3c002f002f0052003e00" "5400"
                              "3c002f002f002f0054003e00"));
    for (const QString& key : {QString(), QStringLiteral("   ")})
        EXPECT_EQ(ReadTableWithKey(plain, QStringLiteral("T"), QString(), key), (Table{{QStringLiteral("中a")}}));
    // And scrambled with another key, read with that key only.
    const QString other = dataPath("data/other.dat");
    const QString text = QStringLiteral("x</F>店</F><//R>Info<///T>");
    writeFileBytes(other, EncodeText(text, QStringLiteral("中文钥匙")));
    EXPECT_EQ(ReadTableWithKey(other, QStringLiteral("Info"), QString(), QStringLiteral("中文钥匙")),
              (Table{{QStringLiteral("x"), QStringLiteral("店")}}));
    EXPECT_EQ(ReadTable(other, QStringLiteral("Info")), NullTable());
}
