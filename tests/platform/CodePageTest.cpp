#include <gtest/gtest.h>

#include "platform/text/CodePage.h"

#include <QRegularExpression>

#include <iconv.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// A page's text as a browser reads it: the code page's bytes, then the
// numeric character references.
QString readPage(const QByteArray& bytes)
{
    const QString text = CodePage::decode(bytes);
    static const QRegularExpression reference(QStringLiteral("&#x([0-9A-Fa-f]+);"));
    QString out;
    qsizetype at = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(at, m.capturedStart() - at);
        const char32_t code = m.captured(1).toUInt(nullptr, 16);
        out += QString::fromUcs4(&code, 1);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

QString character(char32_t code) { return QString::fromUcs4(&code, 1); }

}  // namespace

TEST(CodePage, EncodesGbkAndKeepsWhatGbkLacks)
{
    EXPECT_EQ(CodePage::encode(QStringLiteral("a中")), QByteArray("a\xD6\xD0"));
    EXPECT_EQ(CodePage::decode(QByteArray("\xC4\xE3\xBA\xC3")), QStringLiteral("你好"));
    EXPECT_TRUE(CodePage::encode(QString()).isEmpty());
    const struct {
        const char* what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"GBK's characters", QStringLiteral("丂页é"), QByteArray("\x81\x40\xD2\xB3\xA8\xA6")},
        {"an emoji, outside GBK", QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x&#x1F600;y"},
        {"the euro sign, a code GBK and GB18030 give differently", QStringLiteral("5€"), "5&#x20AC;"},
        {"a vertical comma, whose code GB18030 once gave to private use", character(0xFE10), "&#xFE10;"},
        {"a private-use character GB18030 gave its code away from", character(0xE81E), "&#xE81E;"},
        {"a private-use character a browser reads as a blank", character(0xE5E5), "&#xE5E5;"},
        {"a character outside the basic plane", character(0x20087), "&#x20087;"},
        {"a lone surrogate half, which names nothing", QString(QChar(0xD83D)) + u'a', "?a"},
        {"markup stays", QStringLiteral("<b>&amp;</b>"), "<b>&amp;</b>"},
        {"invisible controls, which a reference would turn into other characters",
         QString(QChar(0x80)) + u'a' + QChar(0x85) + QChar(0x9F) + u'b' + QChar(0xA0), "a" "b&#xA0;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CodePage::encode(c.text), c.bytes);
    }
}

// Private-use characters through a page: the 24 whose GB18030 codes went to new
// characters (the converter has no code for them), and 15 from the rest of
// GB18030's two-byte private-use areas and beyond. Each reads back as itself.
TEST(CodePage, PrivateUseCharactersReadBackFromAPage)
{
    const char32_t probed[] = {
        0xE78D, 0xE78E, 0xE78F, 0xE790, 0xE791, 0xE792, 0xE793, 0xE794, 0xE795, 0xE796, 0xE816, 0xE817, 0xE818,
        0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE831, 0xE832, 0xE83B, 0xE843, 0xE854, 0xE855, 0xE864,
        0xE000, 0xE234, 0xE4C5, 0xE4C6, 0xE5E5, 0xE765, 0xE766, 0xE76C, 0xE7C7, 0xE7E7, 0xE815, 0xE819, 0xE863,
        0xE865, 0xF8FF,
    };
    static_assert(std::size(probed) == 39);
    QString all = QStringLiteral("<p>");
    for (char32_t code : probed) {
        SCOPED_TRACE(std::to_string(code));
        const QString text = QStringLiteral("页") + character(code) + u'.';
        const QByteArray bytes = CodePage::encode(text);
        EXPECT_FALSE(bytes.contains('?'));
        EXPECT_EQ(readPage(bytes), text);
        all += character(code);
    }
    all += QStringLiteral("</p>");
    EXPECT_EQ(readPage(CodePage::encode(all)), all);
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

namespace {

// What the converter itself writes for one code unit in GB18030.
QByteArray iconvBytes(iconv_t cd, char16_t unit)
{
    char in[2] = {char(unit & 0xFF), char(unit >> 8)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = sizeof in, ol = sizeof out;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    return r == size_t(-1) ? QByteArray("?") : QByteArray(out, op - out);
}

}  // namespace

// Every code unit the encoder can be given, alone and all in one text: ASCII
// as itself, a double-byte character as the converter writes it, every other
// character as a reference, a lone surrogate half as "?", the invisible
// controls as nothing; and characters outside the basic plane as references.
TEST(CodePage, EncodesEveryCharacterAsTheConverterDoes)
{
    iconv_t cd = iconv_open("GB18030", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    QString all;
    QByteArray expected;
    for (uint32_t u = 0; u < 0x10000; ++u) {
        const char16_t unit = char16_t(u);
        QByteArray bytes;
        if (u < 0x80)
            bytes = QByteArray(1, char(u));
        else if (u <= 0x9F)
            bytes = QByteArray();
        else if (QChar::isSurrogate(unit))
            bytes = "?";
        else if (CodePage::isDoubleByte(QChar(unit)))
            bytes = iconvBytes(cd, unit);
        else
            bytes = "&#x" + QByteArray::number(u, 16).toUpper() + ';';
        if (CodePage::encode(QString(QChar(unit))) != bytes) {
            iconv_close(cd);
            FAIL() << "unit " << u << " gives " << CodePage::encode(QString(QChar(unit))).toHex().constData()
                   << ", not " << bytes.toHex().constData();
        }
        all += QChar(unit);
        expected += bytes;
        // A lone surrogate half stays lone: a letter follows each.
        if (QChar::isSurrogate(unit)) {
            all += u'.';
            expected += '.';
        }
    }
    iconv_close(cd);
    for (char32_t code = 0x10000; code <= 0x10FFFF; code += 0x1001) {
        all += character(code);
        expected += "&#x" + QByteArray::number(uint(code), 16).toUpper() + ';';
    }
    EXPECT_TRUE(CodePage::encode(all) == expected);
    CodePage::Encoder encoder;
    EXPECT_TRUE(encoder.encode(all).toByteArray() == expected);
}
