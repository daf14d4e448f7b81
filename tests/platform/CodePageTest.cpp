#include <gtest/gtest.h>

#include "platform/text/CodePage.h"

#include <vector>

TEST(CodePage, EncodesGbkAndKeepsWhatGbkLacks)
{
    EXPECT_EQ(CodePage::encode(QStringLiteral("a中")), QByteArray("a\xD6\xD0"));
    // An emoji is outside GBK; GB18030 still carries it and it comes back.
    const QString rare = QString::fromUtf8("x\xF0\x9F\x98\x80y");
    EXPECT_EQ(CodePage::decode(CodePage::encode(rare)), rare);
    EXPECT_EQ(CodePage::decode(QByteArray("\xC4\xE3\xBA\xC3")), QStringLiteral("你好"));
    EXPECT_TRUE(CodePage::encode(QString()).isEmpty());
}

TEST(CodePage, AnsiCodesAndByteLengths)
{
    struct Case { QChar c; int code; bool dbcs; };
    const Case cases[] = {
        {QChar('A'), 65, false},
        {QChar(0x4E2D), static_cast<int16_t>(0xD6D0), true},  // 中
        {QChar(0x00E9), 0xA8A6 - 65536, true},                  // é is double-byte in GBK
        {QChar(0xD83D), 63, false},                             // a lone surrogate half is "?"
        {QChar(0x20AC), 0x80, false},                           // the euro sign is the single byte 0x80
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePage::ansiCode(c.c), c.code) << int(c.c.unicode());
        EXPECT_EQ(CodePage::isDoubleByte(c.c), c.dbcs) << int(c.c.unicode());
    }
    EXPECT_EQ(CodePage::ansiByteLength(QStringLiteral("ab中文")), 6);
    EXPECT_EQ(CodePage::ansiByteLength(QString::fromUtf8("\xF0\x9F\x98\x80")), 2);  // two "?"
    EXPECT_EQ(CodePage::ansiByteLength(QString::fromUtf8("5\xE2\x82\xAC")), 2);
}

TEST(CodePage, CodeTableAgreesWithAnsiCodeForEveryUnit)
{
    const int16_t* codes = CodePage::ansiCodes();
    ASSERT_NE(codes, nullptr);
    for (uint32_t u = 0; u < 65536; ++u)
        ASSERT_EQ(codes[u], CodePage::ansiCode(QChar(char16_t(u)))) << "unit " << u;
    // Both halves of a surrogate pair are units the code page lacks.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(pair.size(), 2);
    for (QChar half : pair)
        EXPECT_EQ(codes[half.unicode()], 63);
}

TEST(CodePage, EncoderInPartsGivesTheBytesOfTheWhole)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two code units
    const QChar high = pair.at(0), low = pair.at(1);
    struct Case {
        const char* what;
        QString text;
        std::vector<qsizetype> cuts;  // where the text is cut into parts
    };
    const Case cases[] = {
        {"pair cut in two", "a" + pair + "b", {2}},
        {"pair cut with an empty part between", "a" + pair + "b", {2, 2}},
        {"high surrogate alone before a cut", QString("a") + high + "b", {2}},
        {"high surrogate alone at the very end", QString("ab") + high, {1}},
        {"low surrogate alone after a cut", QString("a") + low + "b", {1}},
        {"two high surrogates across a cut", QString("a") + high + high + low, {2, 3}},
        {"Chinese and pairs in many parts", QStringLiteral("中文") + pair + pair + QStringLiteral("页"), {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodePage::Encoder encoder;
        QByteArray parts;
        qsizetype from = 0;
        for (const qsizetype cut : c.cuts) {
            parts += encoder.encode(QStringView(c.text).sliced(from, cut - from)).toByteArray();
            from = cut;
        }
        parts += encoder.encode(QStringView(c.text).sliced(from)).toByteArray();
        parts += encoder.finish().toByteArray();
        EXPECT_EQ(parts, CodePage::encode(c.text));
    }
}
