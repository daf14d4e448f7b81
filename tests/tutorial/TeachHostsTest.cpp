#include <gtest/gtest.h>

#include <QLabel>

#include <optional>

#include "TeachHostFixture.h"
#include "platform/forms/Twips.h"
#include "store/Settings.h"

namespace {

const QString kEditor = QStringLiteral("frm网店网页装修");
const QString kBuilder = QStringLiteral("frm网店官网");
const QString kArea = QStringLiteral("frm图片设置");
const QString kWriteText = QStringLiteral("frm在图片上写字");

// The counter a load finds, whether the panel opens, and what the counter holds afterwards.
struct CounterCase {
    std::optional<QString> stored;  // nullopt: never written
    bool opens;
    QString after;
};

class TeachCounterTest : public TeachHostTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(TeachCounterTest, AutoShowFollowsTheCounter)
{
    const CounterCase& c = GetParam();
    if (c.stored) {
        ASSERT_TRUE(SetUserSetting(31, *c.stored));
    }
    FixtureHost* host = loadHost(kBuilder, 31);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->panel->isVisibleTo(host), c.opens);
    EXPECT_EQ(GetUserSetting(31), c.after);
    // Exactly one of the two buttons shows: the open button while closed.
    EXPECT_EQ(host->open->isVisibleTo(host), !c.opens);
    EXPECT_EQ(host->close->isVisibleTo(host), c.opens);
    EXPECT_EQ(host->panel->timer1()->isActive(), c.opens);
    EXPECT_EQ(host->panel->findChild<QLabel*>("teachlabPlayFlag")->text(), c.opens ? "1" : "0");
    EXPECT_EQ(host->panel->movie()->FrameNum(), c.opens ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Counters, TeachCounterTest,
                         ::testing::Values(CounterCase{std::nullopt, true, "1"}, CounterCase{"", true, "1"},
                                           CounterCase{"0", true, "1"}, CounterCase{"1", true, "2"},
                                           CounterCase{"2", true, "3"}, CounterCase{"3", false, "3"},
                                           CounterCase{"7", false, "7"}, CounterCase{"x", false, "x"}));

// Each host counts under its own number, and closing sets that one to "3".
struct HostCounter {
    QString form;
    int counter;
};

class TeachHostCounterTest : public TeachHostTest, public ::testing::WithParamInterface<HostCounter> {};

TEST_P(TeachHostCounterTest, OwnCounterCountsAndClosingSetsThree)
{
    const HostCounter& h = GetParam();
    const int others[] = {1, 2, 3, 31, 32, 34};
    FixtureHost* host = loadHost(h.form, h.counter);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->panel->isVisibleTo(host));
    EXPECT_EQ(GetUserSetting(h.counter), "1");
    host->panel->Close();
    EXPECT_EQ(GetUserSetting(h.counter), "3");
    for (int n : others) {
        if (n != h.counter) {
            EXPECT_EQ(GetUserSetting(n), "") << n;
        }
    }
    EXPECT_FALSE(host->panel->isVisibleTo(host));
    EXPECT_TRUE(host->open->isVisibleTo(host));
    EXPECT_FALSE(host->close->isVisibleTo(host));
    EXPECT_FALSE(host->panel->timer1()->isActive());
    EXPECT_FALSE(host->panel->timer2()->isActive());
}

INSTANTIATE_TEST_SUITE_P(Hosts, TeachHostCounterTest,
                         ::testing::Values(HostCounter{kEditor, 1}, HostCounter{kEditor, 2}, HostCounter{kEditor, 3},
                                           HostCounter{kBuilder, 31}, HostCounter{kArea, 32},
                                           HostCounter{kWriteText, 34}));

// Three loads open the panel by themselves; the fourth does not.
TEST_F(TeachHostTest, ThreeLoadsShowTheTutorialAndTheFourthDoesNot)
{
    for (const char* expected : {"1", "2", "3"}) {
        FixtureHost* host = loadHost(kBuilder, 31);
        EXPECT_TRUE(host->panel->isVisibleTo(host));
        EXPECT_EQ(GetUserSetting(31), expected);
    }
    FixtureHost* host = loadHost(kBuilder, 31);
    EXPECT_FALSE(host->panel->isVisibleTo(host));
    // Opened on request, it initialises then.
    host->open->Click();
    EXPECT_TRUE(host->panel->isVisibleTo(host));
    EXPECT_EQ(host->panel->movie()->TotalFrames(), 1712);
    EXPECT_EQ(host->panel->pageCount(), 16);
}

// Closing and reopening takes the movie up where it was: same page, same
// frame, no reload; a page end met while closed is applied at the next tick.
TEST_F(TeachHostTest, ReopeningKeepsThePageAndTheFrame)
{
    ASSERT_TRUE(SetUserSetting(1, "3"));
    FixtureHost* host = loadHost(kEditor, 1);
    teachpicTeach* p = host->panel;
    host->open->Click();
    host->panel->movie()->setClock(&clock);
    p->teachcmdNext_Click();
    p->teachcmdNext_Click();
    clock.ms += 1000;
    p->movie()->tick();
    const int frame = p->movie()->FrameNum();
    ASSERT_EQ(frame, 285 + 12);
    p->teachcmdPause_Click();
    host->close->Click();
    EXPECT_EQ(p->findChild<QLabel*>("teachlabP")->text(), "暂 停");
    host->open->Click();
    EXPECT_EQ(p->TeachPageNo(), 2);
    EXPECT_EQ(p->movie()->FrameNum(), frame);
    EXPECT_EQ(p->TeachPlayState(), -1);
    EXPECT_TRUE(p->timer1()->isActive());
    EXPECT_FALSE(p->timer2()->isActive());
    p->teachTimer1_Timer();
    EXPECT_EQ(p->findChild<QLabel*>("teachlabPofPS")->text(), "3/15(页)");
}

// The editor and the builder move their tool bar and page frame around the
// panel and lay themselves out again; the other hosts move nothing.
struct LayoutCase {
    QString form;
    int counter;
    int toolsOpen, frameOpen, toolsClosed, frameClosed;
    int resizeRuns;  // per opening or closing
};

class TeachHostLayoutTest : public TeachHostTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TeachHostLayoutTest, OpenAndCloseMoveTheHost)
{
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(SetUserSetting(c.counter, "3"));
    FixtureHost* host = loadHost(c.form, c.counter);
    auto* tools = host->control<ImageControl>("picTools");
    auto* frame = host->control<ImageControl>("picFrame");
    QWidget* ad = host->control("picAD");
    EXPECT_EQ(tools->Top(), c.toolsClosed);
    host->open->Click();
    EXPECT_EQ(tools->Top(), c.toolsOpen);
    EXPECT_EQ(frame->Top(), c.frameOpen);
    EXPECT_EQ(ad->isVisibleTo(host), c.resizeRuns == 0);
    EXPECT_EQ(host->resizeRuns, c.resizeRuns);
    EXPECT_EQ(host->panel->pos(), QPoint(Twips::toPixels(host->panel->hostRow().panelLeft),
                                         Twips::toPixels(host->panel->hostRow().panelTop)));
    host->close->Click();
    EXPECT_EQ(tools->Top(), c.toolsClosed);
    EXPECT_EQ(frame->Top(), c.frameClosed);
    EXPECT_TRUE(ad->isVisibleTo(host));
    EXPECT_EQ(host->resizeRuns, 2 * c.resizeRuns);
}

INSTANTIATE_TEST_SUITE_P(Hosts, TeachHostLayoutTest,
                         ::testing::Values(LayoutCase{kEditor, 2, 3180, 4115, 1035, 1970, 1},
                                           LayoutCase{kBuilder, 31, 3180, 4440, 1035, 2295, 1},
                                           LayoutCase{kArea, 32, 1035, 1970, 1035, 1970, 0},
                                           LayoutCase{kWriteText, 34, 1035, 1970, 1035, 1970, 0}));

// How the labels beside the buttons behave in the editor (A), the area
// designer (B) and the write-text tool (C).
struct LabelState {
    bool visible;
    bool enabled;
    bool operator==(const LabelState&) const = default;
};
struct VariantCase {
    QString form;
    int counter;
    LabelState backAtFirstOpening;
    bool nextBlinkHides;  // else its caption blinks
    LabelState backAfterBackToFirst;
    LabelState backAfterNextFromFirst;
    LabelState nextAtLastPage;
};

class TeachVariantTest : public TeachHostTest, public ::testing::WithParamInterface<VariantCase> {
protected:
    static LabelState state(QLabel* l) { return {!l->isHidden(), l->isEnabled()}; }
};

TEST_P(TeachVariantTest, LabelsFollowTheVariant)
{
    const VariantCase& c = GetParam();
    FixtureHost* host = loadHost(c.form, c.counter);
    teachpicTeach* p = host->panel;
    auto* labU = p->findChild<QLabel*>("teachlabU");
    auto* labN = p->findChild<QLabel*>("teachlabN");
    EXPECT_EQ(state(labU), c.backAtFirstOpening);
    // A click on "上一页" right after opening leaves the first page current.
    p->teachlabU_Click();
    EXPECT_EQ(p->TeachPageNo(), 0);

    // A page end: the next label blinks.
    const int firstMark = MovieFileForForm(c.form)->pageMarks[0];
    p->movie()->GotoFrame(firstMark + 2);
    p->teachTimer1_Timer();
    ASSERT_TRUE(p->timer2()->isActive());
    p->teachTimer2_Timer();
    if (c.nextBlinkHides) {
        EXPECT_TRUE(labN->isHidden());
        EXPECT_EQ(labN->text(), "下一页");
    } else {
        EXPECT_FALSE(labN->isHidden());
        EXPECT_EQ(labN->text(), "");
    }
    // Next ends the blink; Back lands on the first page.
    p->teachcmdNext_Click();
    EXPECT_FALSE(labN->isHidden());
    EXPECT_EQ(labN->text(), "下一页");
    p->teachcmdBack_Click();
    EXPECT_EQ(state(labU), c.backAfterBackToFirst);
    p->teachcmdNext_Click();
    EXPECT_EQ(state(labU), c.backAfterNextFromFirst);
    while (p->TeachPageNo() < p->pageCount() - 1)
        p->teachcmdNext_Click();
    EXPECT_EQ(state(labN), c.nextAtLastPage);
    // Whatever the label shows, the page stays within the table.
    p->teachlabN_Click();
    EXPECT_EQ(p->TeachPageNo(), p->pageCount() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TeachVariantTest,
    ::testing::Values(VariantCase{kEditor, 1, {false, true}, false, {false, true}, {true, true}, {false, true}},
                      VariantCase{kArea, 32, {true, true}, true, {true, false}, {true, false}, {true, false}},
                      VariantCase{kWriteText, 34, {true, true}, true, {true, true}, {true, true}, {true, true}}));

// In the area designer the slider's update greys "下一页" with its button.
TEST_F(TeachHostTest, AreaDesignerDragGreysNextWithItsButton)
{
    FixtureHost* host = loadHost(kArea, 32);
    teachpicTeach* p = host->panel;
    auto* labN = p->findChild<QLabel*>("teachlabN");
    p->teachimgP0_MouseDown();
    p->teachimgP0_MouseMove(100000);
    EXPECT_FALSE(labN->isEnabled());
    EXPECT_FALSE(p->findChild<ImageControl*>("teachcmdNext")->isEnabled());
    p->teachimgP0_MouseMove(-100000);
    p->teachimgP0_MouseMove(1000);
    EXPECT_TRUE(labN->isEnabled());
}

}  // namespace

namespace {

// A member settings file that cannot be read or written keeps the window
// working: the panel waits to be asked for and still opens and closes.
TEST_F(TeachHostTest, UnreadableCountersLeaveTheHostWorking)
{
    ASSERT_TRUE(QDir().mkpath(dataPath("UserData/bob/u0.dat/blocked")));
    FixtureHost* host = loadHost(kBuilder, 31);
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->panel->isVisibleTo(host));
    host->open->Click();
    EXPECT_TRUE(host->panel->isVisibleTo(host));
    host->close->Click();
    EXPECT_FALSE(host->panel->isVisibleTo(host));
    EXPECT_TRUE(host->open->isVisibleTo(host));
}

}  // namespace

namespace {

// An editor panel closed before any auto-show knows no counter yet: it
// writes no setting at all rather than setting 0.
TEST_F(TeachHostTest, AnEditorPanelWithoutItsKindWritesNoSetting)
{
    QWidget window;
    QWidget* open = new QWidget(&window);
    open->setObjectName("cmdOpenTeach");
    teachpicTeach panel(&window, *TeachHostForForm(QStringLiteral("frm网店网页装修")));
    panel.Open();
    panel.Close();
    EXPECT_EQ(GetUserSetting(0), "");
    EXPECT_FALSE(panel.isVisibleTo(&window));
    EXPECT_FALSE(open->isHidden());
}

}  // namespace

namespace {

// Closing during the next blink resets its label; reopening starts the blink
// again at the first page-end check.
TEST_F(TeachHostTest, ABlinkClosedAwayStartsAgainAtTheNextCheck)
{
    FixtureHost* host = loadHost(kEditor, 1);
    teachpicTeach* p = host->panel;
    auto* labN = p->findChild<QLabel*>("teachlabN");
    p->movie()->GotoFrame(212);
    p->teachTimer1_Timer();
    p->teachTimer2_Timer();
    ASSERT_EQ(labN->text(), "");
    host->close->Click();
    EXPECT_EQ(labN->text(), "下一页");
    host->open->Click();
    EXPECT_FALSE(p->timer2()->isActive());
    p->teachTimer1_Timer();
    EXPECT_EQ(p->movie()->FrameNum(), 210);
    EXPECT_TRUE(p->timer2()->isActive());
    EXPECT_FALSE(p->timer1()->isActive());
}

}  // namespace
