// The rules behind the area designer's margin and size boxes, without a
// window: what a typed text means, what a refusal goes back to, and whether
// the boxes leave anything to apply against what is in effect.
#include <gtest/gtest.h>

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaMarginEntry.h"
#include "areadesigner/AreaSizeEntry.h"

using Verdict = AreaMarginEntry::Verdict;

// Feeds typed strings straight into the margin and size box rules and checks the verdict, the
// message and the text a box falls back to. For margins, typed() records what it takes, lastGood()
// and effectiveText() read it back, settle() makes the current margins the ones in effect, and
// differsFromInEffect() compares with them. For sizes, taken(), judge() and leftRefusal() need no
// object, while typed(), restored(), settle() and differsFromInEffect() work on one object. Call
// order inside a test matters, because later expectations read what earlier calls stored.
TEST(AreaMarginEntry, ATypedTextIsTakenWaitedForOrRefused)
{
    const struct {
        const char* text;
        // Tells an entry still being typed from a finished one: the same empty text waits with
        // true and is refused with false.
        bool typing;
        Verdict verdict;
        int pixels;
    } cases[] = {
        {"12", true, Verdict::Take, 12},  {" 7 ", true, Verdict::Take, 7},   {"", true, Verdict::Wait, 0},
        {"-", true, Verdict::Wait, 0},    {"", false, Verdict::Refuse, 0},   {"-5", true, Verdict::Refuse, 0},
        {"1.5", true, Verdict::Refuse, 0}, {"5px", true, Verdict::Refuse, 0}, {"99999", true, Verdict::Refuse, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object per row, so a margin taken by one row cannot serve as the fallback of the
        // next.
        AreaMarginEntry m;
        const AreaMarginEntry::Outcome o = m.typed(1, QString::fromUtf8(c.text), c.typing);
        EXPECT_EQ(o.verdict, c.verdict);
        // The pixel count means something only for a taken margin; the zeros in the other rows
        // assert nothing.
        if (c.verdict == Verdict::Take)
            EXPECT_EQ(o.pixels, c.pixels);
        // Both Take and Wait must stay silent, so a "-" on its way to a number brings up no
        // message.
        EXPECT_EQ(o.message.isEmpty(), c.verdict != Verdict::Refuse);
    }
    AreaMarginEntry m;
    EXPECT_EQ(m.typed(0, QStringLiteral("-5"), true).message, QStringLiteral("边距不能小于0，请您重新输入。"));
    // The lone "-" that waits in the table above is refused here because typing is false.
    EXPECT_EQ(m.typed(0, QStringLiteral("-"), false).message, kAreaMarginNotNumber);
}

TEST(AreaMarginEntry, ARefusalGoesBackToTheLastMarginTakenAndAnEntryOnItsWayStandsForIt)
{
    AreaMarginEntry m;
    ASSERT_EQ(m.typed(2, QStringLiteral("12"), true).verdict, Verdict::Take);
    EXPECT_EQ(m.typed(2, QStringLiteral("x"), true).verdict, Verdict::Refuse);
    EXPECT_EQ(m.lastGood(2), 12);
    EXPECT_EQ(m.lastGood(0), 0) << "each box has its own";
    // "-" is no number, so the 12 taken before stands for it; " 3 " is one, and comes back trimmed
    // although typed() never saw it.
    EXPECT_EQ(m.effectiveText(2, QStringLiteral("-"), true), QStringLiteral("12"));
    EXPECT_EQ(m.effectiveText(2, QStringLiteral(" 3 "), true), QStringLiteral("3"));
    EXPECT_EQ(m.left(2, QStringLiteral(""), true).verdict, Verdict::Refuse);
    EXPECT_EQ(m.left(2, QStringLiteral("4"), true).verdict, Verdict::Wait) << "a number was judged as typed";
    // The same margin again moves nothing.
    EXPECT_FALSE(m.typed(2, QStringLiteral("12"), true).moved);
    // The last margin taken is still 12: neither the refused "x" nor the "4" passed to left()
    // replaced it, so 12 moves nothing and 13 does.
    EXPECT_TRUE(m.typed(2, QStringLiteral("13"), true).moved);
}

TEST(AreaMarginEntry, OnlyAMarginOtherThanTheOneInEffectLeavesSomethingToApply)
{
    AreaMarginEntry m;
    m.typed(0, QStringLiteral("4"), false);
    // Makes the 4 the baseline; without it the comparisons below would be against the starting
    // margins.
    m.settle();
    EXPECT_FALSE(m.differsFromInEffect());
    m.typed(0, QStringLiteral("5"), true);
    EXPECT_TRUE(m.differsFromInEffect());
    m.typed(0, QStringLiteral(""), true);
    EXPECT_TRUE(m.differsFromInEffect()) << "an emptied box stands for the 5 taken";
    // The comparison goes by value, not by whether the box was touched: 4, then 5, then 4 again
    // leaves nothing to apply.
    m.typed(0, QStringLiteral("4"), true);
    EXPECT_FALSE(m.differsFromInEffect());
    m.typed(3, QStringLiteral("1"), true);
    m.settle();
    EXPECT_FALSE(m.differsFromInEffect()) << "applied: in effect now";
}

TEST(AreaSizeEntry, SizesTakenRestoredAndComparedWithTheOnesInEffect)
{
    const struct {
        const char* text;
        bool taken;
    } cases[] = {{"300", true}, {"1", true}, {"0.4", false}, {"0", false}, {"-2", false},
                 {"301", false}, {"abc", false}, {"", false}, {"300.4", true}};
    // Sizes count in whole pixels: 300.4 counts as 300 and fits, 301 does not, and 0.4 counts as 0
    // and is no size.
    for (const auto& c : cases)
        EXPECT_EQ(AreaSizeEntry::taken(QString::fromUtf8(c.text), QStringLiteral("300")), c.taken) << c.text;

    AreaSizeEntry s;
    EXPECT_EQ(s.restored(AreaSizeEntry::Width, QStringLiteral("300")), QStringLiteral("300")) << "none taken yet";
    s.typed(AreaSizeEntry::Width, QStringLiteral("120"), QStringLiteral("300"));
    // The refused 0 must leave the 120 in place as the width to go back to.
    s.typed(AreaSizeEntry::Width, QStringLiteral("0"), QStringLiteral("300"));
    EXPECT_EQ(s.restored(AreaSizeEntry::Width, QStringLiteral("300")), QStringLiteral("120"));
    EXPECT_EQ(s.restored(AreaSizeEntry::Width, QStringLiteral("100")), QStringLiteral("100"))
        << "an area that no longer takes it gives its own";

    s.settle(QStringLiteral("120"), QStringLiteral("80"));
    EXPECT_FALSE(s.differsFromInEffect(QStringLiteral("120"), QStringLiteral("80")));
    EXPECT_FALSE(s.differsFromInEffect(QStringLiteral("120.2"), QStringLiteral("80"))) << "the same whole pixels";
    EXPECT_TRUE(s.differsFromInEffect(QStringLiteral("121"), QStringLiteral("80")));
    EXPECT_TRUE(s.differsFromInEffect(QStringLiteral("120"), QStringLiteral("8")));
    // Neither an empty text nor "-" is a size, so each side falls back to the settled 120 and 80.
    EXPECT_FALSE(s.differsFromInEffect(QStringLiteral(""), QStringLiteral("-")))
        << "an entry on its way applies nothing: the size in effect stays";
}

TEST(AreaSizeEntry, ATypedSizeIsWaitedForTakenRepairedOrRefused)
{
    using V = AreaSizeEntry::Verdict;
    const struct {
        const char* text;
        V verdict;
        const char* message;
        const char* boxText;
    } cases[] = {
        {"", V::Wait, "", ""},
        {"-", V::Wait, "", ""},
        {"120", V::Take, "", ""},
        {"12a", V::Repair, "错误！宽度必须为数字。", "12"},
        {"0", V::Restore, "错误！宽度必须大于0。", ""},
        {"-4", V::Restore, "错误！宽度必须大于0。", ""},
        {"301", V::AreaSize, "错误！宽度不能大于当前设置区域的宽度（300）。", "300"},
    };
    for (const auto& c : cases) {
        // Repair cuts "12a" back to "12" and AreaSize puts in the limit, 300. The Restore rows
        // carry no box text, so the previous size has to come from elsewhere, as restored() gives
        // it.
        SCOPED_TRACE(c.text);
        const AreaSizeEntry::Judgement j =
            AreaSizeEntry::judge(AreaSizeEntry::Width, QString::fromUtf8(c.text), QStringLiteral("300"));
        EXPECT_EQ(j.verdict, c.verdict);
        EXPECT_EQ(j.message, QString::fromUtf8(c.message));
        EXPECT_EQ(j.boxText, QString::fromUtf8(c.boxText));
    }
    // judge() lets "-" wait; once the box is left the same text is refused, while an empty box may
    // be left without a message.
    EXPECT_EQ(AreaSizeEntry::leftRefusal(AreaSizeEntry::Height, QStringLiteral("-")),
              QStringLiteral("错误！高度必须为数字。"));
    EXPECT_TRUE(AreaSizeEntry::leftRefusal(AreaSizeEntry::Height, QString()).isEmpty());
}
