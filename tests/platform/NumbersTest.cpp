/*
 * Checks how doubles become 64-bit integers and how text becomes a double. Tables pair each input
 * with its expected result, first for ordinary values, then for those beyond the range, and last
 * for text with stray or missing parts. The two conversions are also chained, because a number too
 * large for the first step must still come out of the second at the proper end. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Numbers.h"

TEST(Numbers, RoundingAndWholeParts)
{
    // Ties and negatives tell the three apart: 2.5 and 3.5 go to the even 2 and 4, and -2.5 rounds
    // to -2, floors to -3 and truncates to -2.
    struct Case { double v; int64_t even, floorP, truncP; };
    const Case cases[] = {
        {2.5, 2, 2, 2}, {3.5, 4, 3, 3}, {-2.5, -2, -3, -2}, {0.5, 0, 0, 0},
        {1.4999, 1, 1, 1}, {-0.6, -1, -1, 0}, {62.5, 62, 62, 62},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers::roundHalfEven(c.v), c.even) << c.v;
        EXPECT_EQ(Numbers::floorPart(c.v), c.floorP) << c.v;
        EXPECT_EQ(Numbers::truncPart(c.v), c.truncP) << c.v;
    }
    // The low 16 bits are read as signed: 32768 - 65536 = -32768.
    EXPECT_EQ(Numbers::wrap16(32768), -32768);
    EXPECT_EQ(Numbers::wrap16(65535), -1);
}

// Beyond the 64-bit range a cast is undefined; such values stand at the
// nearest end, so that a huge typed size still reads as huge.
TEST(Numbers, ValuesBeyondTheRangeStandAtItsEnds)
{
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    constexpr int64_t bottom = std::numeric_limits<int64_t>::min();
    // One result serves all three functions, as doubles this large have no fraction. Infinities
    // and NaN give 0, not an end of the range.
    struct Case { double v; int64_t whole; };
    const Case cases[] = {
        {4e24, top},
        {-4e24, bottom},
        {9223372036854775808.0, top},          // 2^63, one past the top
        {9223372036854774784.0, 9223372036854774784},  // the largest double below it
        {-9223372036854775808.0, bottom},      // -2^63 itself fits
        {std::numeric_limits<double>::max(), top},
        {std::numeric_limits<double>::lowest(), bottom},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers::roundHalfEven(c.v), c.whole) << c.v;
        EXPECT_EQ(Numbers::floorPart(c.v), c.whole) << c.v;
        EXPECT_EQ(Numbers::truncPart(c.v), c.whole) << c.v;
    }
    EXPECT_EQ(Numbers::roundHalfEven(Numbers::val(QStringLiteral("4e24"))), top);
    // Past the range of a double, val() gives 0 as the legacy reader did;
    // valHeld() the largest double of the sign, which is too large, not nothing.
    struct Text { const char* text; double held; };
    const Text texts[] = {
        {"1e400", std::numeric_limits<double>::max()}, {"-1e400", -std::numeric_limits<double>::max()},
        {" 1e400x", std::numeric_limits<double>::max()}, {"1e-400", 0}, {"12abc", 12}, {"abc", 0}, {"&HFFFF", -1},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(Numbers::valHeld(QString::fromUtf8(t.text)), t.held) << t.text;
        // The rows at the largest double are left out, since there val() gives 0 instead.
        if (std::abs(t.held) < 1e300)
            EXPECT_EQ(Numbers::val(QString::fromUtf8(t.text)), t.held) << t.text;
    }
    EXPECT_EQ(Numbers::val(QStringLiteral("1e400")), 0);
    EXPECT_EQ(Numbers::roundHalfEven(Numbers::valHeld(QStringLiteral("1e400"))), top);
    EXPECT_EQ(Numbers::roundHalfEven(Numbers::valHeld(QStringLiteral("-1e400"))), bottom);
}

TEST(Numbers, ValReadsTheLeadingNumber)
{
    // A blank inside the digits is skipped, an exponent without digits is dropped, and four hex
    // digits read as signed 16-bit, so &HFFFF is -1.
    struct Case { const char* text; double v; };
    const Case cases[] = {
        {"12abc", 12}, {" 3.5", 3.5}, {"abc", 0}, {"", 0}, {"-7", -7}, {"1 2", 12},
        {"&H1F", 31}, {"&HFFFF", -1}, {"2e3x", 2000}, {"1e", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Numbers::val(QString::fromUtf8(c.text)), c.v) << c.text;
    // Stricter than val(): the whole text must be a number, with only outer blanks forgiven.
    EXPECT_TRUE(Numbers::isNumeric(QStringLiteral(" 42 ")));
    EXPECT_FALSE(Numbers::isNumeric(QStringLiteral("4x")));
    EXPECT_FALSE(Numbers::isNumeric(QString()));
    for (const char* t : {"inf", "nan", "-inf", "1.2.3", "e5"})
        EXPECT_FALSE(Numbers::isNumeric(QString::fromLatin1(t))) << t;
    for (const char* t : {"1e5", "-.5", "&H1F", "+3."})
        EXPECT_TRUE(Numbers::isNumeric(QString::fromLatin1(t))) << t;
}
