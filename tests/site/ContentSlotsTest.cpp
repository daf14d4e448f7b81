/*
 * Checks the preview page of a content slot and the two rules for typed slot text, the byte limit
 * and the price format. The page tests write into the fixture's data folder and compare the whole
 * file with a golden page, or search the page text for one address. The limit and price tests need
 * no fixture, as they only pass strings in and look at what comes back.
 */
#include <QFile>

#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "site/ContentSlots.h"

namespace {

using ContentSlotsTest = SitePageTest;

TEST_F(ContentSlotsTest, PreviewPageMatchesTheHandWrittenPages)
{
    struct Case {
        QString picture, width, height, golden;
    };
    const QList<Case> cases = {
        {"", "120", "90", "slot-preview-empty.html"},
        // A local path holding a blank, "#" and a quote still names the file.
        {"/pics/猫 #1\".jpg", "120", "90", "slot-preview-local.html"},
        {"http://pic.velmora.localhost:8710/a.jpg?x=1&y=\"2\"", "160", "160", "slot-preview-address.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden.toStdString());
        // Each case writes to the same path, so a page must fully replace the one before it.
        const QString page = dataPath("UserData/demo/temp/goodspic3.html");
        WriteGoodsPreviewPage(c.picture, page, c.width, c.height);
        EXPECT_EQ(readFileBytes(page), goldenBytes(c.golden));
    }
}

TEST_F(ContentSlotsTest, PreviewAddressBeyondAsciiIsEscapedAsUtf8)
{
    // Read back by the browser in whatever encoding it guesses, the address
    // must still name the album.
    const struct {
        const char* picture;
        // Only what needs escaping changes: 热 becomes %E7%83%AD, the %20 already there is not
        // escaped again, and & becomes &amp;.
        const char* src;
    } cases[] = {
        {"http://img.example.test/space/m1/dadivir热点关注/hotpic0.png",
         "http://img.example.test/space/m1/dadivir%E7%83%AD%E7%82%B9%E5%85%B3%E6%B3%A8/hotpic0.png"},
        {"http://img.example.test/a%20b/\xF0\x9F\x98\x80.jpg?q=1&r=2", "http://img.example.test/a%20b/%F0%9F%98%80.jpg?q=1&amp;r=2"},
    };
    for (const auto& c : cases) {
        const QString page = SlotPreviewPageText(QString::fromUtf8(c.picture), "50", "50");
        // The closing quote and blank belong to the searched text, so nothing may follow the
        // address inside the attribute.
        EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"") + QString::fromUtf8(c.src) + QStringLiteral("\" ")))
            << page.toStdString();
    }
}

TEST_F(ContentSlotsTest, ShorterPageLeavesNoBytesOfTheLongerOne)
{
    const QString page = dataPath("UserData/demo/temp/hotpic0.html");
    writeFileBytes(page, QByteArray(4000, 'x'));
    CreateHotPicViewHtml("http://pic.velmora.localhost:8710/a.jpg?x=1&y=\"2\"", page, "160", "160");
    EXPECT_EQ(readFileBytes(page), goldenBytes("slot-preview-address.html"));
    CreateHotPicViewHtml("", page, "50", "50");
    // The same golden page serves 120 by 90 above and 50 by 50 here: an empty slot's page does not
    // depend on the size.
    EXPECT_EQ(readFileBytes(page), goldenBytes("slot-preview-empty.html"));
}

TEST(SlotByteLimit, CutsWholeCharactersOfTheTrimmedText)
{
    const QString chinese30 = QString(30, QChar(0x4E2D));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* what;
        QString text;
        // Counted in bytes of the ANSI code page, where 30 of these Chinese characters fill 60.
        qsizetype limit;
        // No value means the text fits and stays as typed, outer blanks included.
        std::optional<QString> cut;
    };
    // In the case that keeps 29, "a" and 29 characters take 59 bytes and one more would make 61,
    // so the cut ends below the limit.
    const QList<Case> cases = {
        {"31 Chinese to 30", chinese30 + QChar(0x4E2D), 60, chinese30},
        {"60 ASCII stay", QString(60, 'a'), 60, std::nullopt},
        {"blanks around a fitting text stay", "  " + QString(60, 'a') + "  ", 60, std::nullopt},
        {"blanks are lost when cut", "  " + QString(61, 'a'), 60, QString(60, 'a')},
        {"a and 30 Chinese keep 29", "a" + chinese30, 60, "a" + QString(29, QChar(0x4E2D))},
        {"the title's 40 bytes", QString(21, QChar(0x4E2D)), 40, QString(20, QChar(0x4E2D))},
        {"a Chinese character across the limit goes whole", QString(39, 'b') + QChar(0x4E2D), 40,
         QString(39, 'b')},
        {"an emoji across the limit goes whole", QString(59, 'c') + emoji, 60, QString(59, 'c')},
        {"an emoji inside the limit stays whole", emoji + QString(60, 'd'), 60, emoji + QString(58, 'd')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> cut = ByteLimitCut(c.text, c.limit);
        // Must be an ASSERT: the comparison below dereferences both values.
        ASSERT_EQ(cut.has_value(), c.cut.has_value());
        if (!cut)
            continue;
        EXPECT_EQ(*cut, *c.cut);
        EXPECT_LE(CodePage::ansiByteLength(*cut), c.limit);
        // The cut text is within the limit, so the box's own change finds nothing more to do.
        EXPECT_FALSE(ByteLimitCut(*cut, c.limit).has_value());
        // No character was split: a half of one would be written "?".
        EXPECT_FALSE(CodePage::encode(*cut).contains('?'));
    }
}

TEST(SlotPrice, NumbersTakeTwoDecimalsAndOtherTextStays)
{
    // Halves round away from zero by the decimal digits typed: 2.675 gives 2.68 although the
    // nearest double lies slightly below it. A result of zero loses its minus sign, and text that
    // is not wholly a number comes back unchanged.
    const QList<QPair<QString, QString>> cases = {
        {"12.5", "12.50"},   {"abc", "abc"},     {" 7 ", "7.00"},       {"-3", "-3.00"},
        {"1e3", "1000.00"},  {"0.125", "0.13"},  {"2.675", "2.68"},     {"-0.125", "-0.13"},
        {"9.995", "10.00"},  {".5", "0.50"},     {"-0.001", "0.00"},    {"", ""},
        {"12abc", "12abc"},  {"1,5", "1,5"},     {"99999999.999", "100000000.00"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PriceText(text), shown);
    }
}

}  // namespace
