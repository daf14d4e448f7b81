/*
 * Checks the four slot dialogs' fixed settings and the path a picture takes through them.
 * SlotMembersOf yields a dialog's settings, and the frame size texts come from those settings or
 * from the opener's parameters. A picture is then measured against that frame to decide whether to
 * prompt, and the prompt's argument list settles which file stays pending. The tests use literal
 * values and share no state.
 */
#include <gtest/gtest.h>

#include "site/SlotMembers.h"

namespace {

TEST(SlotMembers, EachDialogHasItsSlotsFrameLimitsAndList)
{
    struct Row {
        SlotDialogKind kind;
        const char* form;
        int slots;
        const char* firstCaption;
        const char* lastCaption;
        qint64 limitK;
        const char* caller;
        const char* prefix;
        int barMaximum;
        const char* exit;
    };
    // BranchShops has a bar maximum of 0, so the scroll range checks in the loop below skip it.
    const Row rows[] = {
        {SlotDialogKind::HotAttention, "frm热点关注设置", 15, "关注 1", "关注 15", 100, "8", "hotpic", 15930, "cmdBack"},
        {SlotDialogKind::Goods, "frm商品设置", 12, "商品 1", "商品 12", 500, "9", "goodspic", 24030, "cmdBack"},
        {SlotDialogKind::RecommendedGoods, "frm推荐商品设置", 5, "推荐商品一", "推荐商品五", 500, "11", "goodspic", 3945,
         "cmdBack"},
        {SlotDialogKind::BranchShops, "frm分店设置", 4, "一分店设置", "四分店设置", 500, "10", "shoppic", 0, "cmdQuit"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.form);
        const SlotDialogMembers& m = SlotMembersOf(r.kind);
        EXPECT_EQ(QString(m.formName), QString(r.form));
        EXPECT_EQ(m.slots, r.slots);
        // Fatal, unlike the checks around it: first() and last() below must not run on an empty
        // list. A mismatch here also ends the test before the remaining rows.
        ASSERT_EQ(m.frameCaptions.size(), r.slots);
        EXPECT_EQ(m.frameCaptions.first(), QString(r.firstCaption));
        EXPECT_EQ(m.frameCaptions.last(), QString(r.lastCaption));
        EXPECT_EQ(m.sizeLimitK, r.limitK);
        EXPECT_EQ(QString(m.cutCaller), QString(r.caller));
        EXPECT_EQ(QString(m.scratchPrefix), QString(r.prefix));
        EXPECT_EQ(m.barMaximum, r.barMaximum);
        EXPECT_EQ(QString(m.exitName), QString(r.exit));
        // The bar reaches a little past the canvas less the visible window:
        // the last frame's bottom comes into view.
        if (m.barMaximum > 0) {
            EXPECT_GE(m.barMaximum, m.canvasHeight - m.visibleHeight);
            // The last frame starts slots - 1 pitches down, so with 15 slots the canvas must hold
            // 14 pitches plus one frame height.
            EXPECT_GE(m.canvasHeight, (m.slots - 1) * m.pitch + m.frameHeight);
        }
    }
}

TEST(SlotMembers, FrameSizeComesFromTheOpenerOrIsFixed)
{
    // Item 1 is the width and item 2 the height. RecommendedGoods ignores both and gives 160 even
    // for an empty list, while Goods without parameters gives an empty text.
    const QStringList params = {"6", "50", "40"};
    EXPECT_EQ(SlotFrameWidthText(SlotMembersOf(SlotDialogKind::HotAttention), params), "50");
    EXPECT_EQ(SlotFrameHeightText(SlotMembersOf(SlotDialogKind::BranchShops), params), "40");
    EXPECT_EQ(SlotFrameWidthText(SlotMembersOf(SlotDialogKind::RecommendedGoods), params), "160");
    EXPECT_EQ(SlotFrameHeightText(SlotMembersOf(SlotDialogKind::RecommendedGoods), {}), "160");
    EXPECT_EQ(SlotFrameWidthText(SlotMembersOf(SlotDialogKind::Goods), {}), "");
}

TEST(SlotMembers, OnlyAPictureLargerThanANumericFramePrompts)
{
    struct Case {
        int w, h;
        QString fw, fh;
        bool prompts;
    };
    // One side over the limit is enough: 161x100 prompts in a 160x160 frame, while an exact fit
    // does not. If either frame text is empty or not a number, even 900x900 passes without a
    // prompt; blanks around a number are accepted.
    const Case cases[] = {
        {160, 160, "160", "160", false}, {161, 100, "160", "160", true}, {100, 161, "160", "160", true},
        {51, 50, "50", "50", true},      {180, 50, "180", "50", false},  {900, 900, "", "160", false},
        {900, 900, "abc", "50", false},  {900, 900, "160", "x", false},  {161, 10, " 160 ", "160", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 in %3x%4").arg(c.w).arg(c.h).arg(c.fw, c.fh).toStdString());
        EXPECT_EQ(SlotPictureNeedsPrompt(c.w, c.h, c.fw, c.fh), c.prompts);
    }
}

}  // namespace

TEST(SlotMembers, ThePromptsAnswerDecidesWhatStaysPending)
{
    const QString chosen = QStringLiteral("/p/big.jpg");
    const QString cropped = QStringLiteral("/t/goodspic3.jpg");
    // Item 1 of the list is the result flag, item 5 the cropped file and the optional item 6 the
    // scaling mark. The flag is decisive when "1"; otherwise only a mark of "2" keeps the chosen
    // file, and an empty result means nothing stays pending.
    const struct {
        const char* answer;
        QStringList args;
        QString pending;
    } cases[] = {
        {"cropped", {"9", "1", "160", "160", chosen, cropped}, cropped},
        {"crop or prompt cancelled", {"9", "0", "160", "160", chosen, cropped}, QString()},
        // Scaled to fill: the file serves as it is, at the frame's size.
        {"scale to fill", {"9", "0", "160", "160", chosen, cropped, "2"}, chosen},
        {"item 6 of another meaning", {"9", "0", "160", "160", chosen, cropped, "1"}, QString()},
        {"cropped wins over the mark", {"9", "1", "160", "160", chosen, cropped, "2"}, cropped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(SlotPendingAfterPrompt(c.args, chosen), c.pending);
    }
    // The request: six items, the result flag cleared, the frame as given.
    const SlotDialogMembers& branch = SlotMembersOf(SlotDialogKind::BranchShops);
    // The leading "10" is the dialog's own cutCaller, as in the table of the first test.
    EXPECT_EQ(SlotCutPicArgs(branch, "180", "50", chosen, cropped),
              (QStringList{"10", "0", "180", "50", chosen, cropped}));
}
