#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "store/MD5.h"

TEST(MD5, KnownDigests)
{
    struct Case { QString text; int length; const char* digest; };
    const Case cases[] = {
        {QString(), 32, "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral("abc"), 32, "900150983cd24fb0d6963f7d28e17f72"},
        {QStringLiteral("abc"), 16, "3cd24fb0d6963f7d"},
        {QStringLiteral("message digest"), 32, "f96b697d7cb7938d525a2f31aaf161d0"},
        {QStringLiteral("abc"), 0, "3cd24fb0d6963f7d"},  // any length but 32 is the short form
        // A double-byte character spills its sign over the following byte places.
        {QStringLiteral("中"), 32, "6cba308f8d5f2b49971dbb43879a078c"},
        {QStringLiteral("a中b"), 32, "964019e416c72c2c4ec12f2932d2673d"},
        {QStringLiteral("中文字符测试"), 32, "d657ae8a0d36f55c5d58f1495c5ee33d"},
        {QString::fromUtf8("\xC3\xA9"), 32, "c205088a763ef3429d346f30a6b2eb54"},  // é: double-byte in the code page
        // The euro sign is the code page's single byte 0x80: plain MD5 of that byte.
        {QString::fromUtf8("\xE2\x82\xAC"), 32, "8d39dd7eef115ea6975446ef4082951f"},
        {QString::fromUtf8("5\xE2\x82\xAC"), 32, "61d5fd09ca9546afa83275359ea96960"},
        // Double-byte characters inside full blocks and across the block boundary.
        {QString(63, 'a') + QStringLiteral("中") + QString(70, 'b'), 32, "2e236c0dfd09b4db5ccbca6662aab64e"},
        {QString(57, QChar(0x4E2D)), 32, "3aa11405daa9e20bb0b852c49a04eb04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MD5(c.text, c.length), QLatin1String(c.digest)) << c.text.left(20).toStdString();
}

TEST(MD5, CharactersOutsideTheCodePageCountAsQuestionMarks)
{
    // An emoji is two UTF-16 units, neither of which the code page has.
    EXPECT_EQ(MD5(QString::fromUtf8("x\xF0\x9F\x98\x80")), MD5(QStringLiteral("x??")));
}

TEST(MD5, AsciiTextIsTheDigestOfItsBytesAtEveryLength)
{
    // Every tail shape (0 to 63 characters after the full blocks, one or two
    // closing blocks) against an independent implementation.
    QRandomGenerator rng(7);
    for (int len = 0; len <= 300; ++len) {
        QByteArray bytes(len, Qt::Uninitialized);
        for (char& c : bytes)
            c = char(rng.bounded(0x20, 0x7F));
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        ASSERT_EQ(MD5(QString::fromLatin1(bytes)), expected) << "length " << len;
    }
}
