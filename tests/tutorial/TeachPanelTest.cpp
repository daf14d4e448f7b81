/*
 * Drives a tutorial panel by hand and checks what it shows: movie frame, page number, button
 * pictures, captions, knob position and which timer runs. The fixture loads a host with a fresh
 * member so that the panel opens itself, and then swaps in a fake clock. Table cases call the
 * panel's handlers directly or send real mouse events, and timer ticks are plain calls to the
 * timer handlers. Moving the clock changes the movie's frame, while knob and page label follow at
 * the next call of the first timer's handler. Further tests cover an unreadable movie, control
 * geometry and the drawn button pictures.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>

#include "TeachHostFixture.h"
#include "platform/core/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "tutorial/TeachPictures.h"

namespace {

const QString kEditorWindow = QStringLiteral("frm网店网页装修");

// The panel of the shop-page editor on its real movie (divi.dll: 2170 frames,
// pages ending at 210, 285, ... 2168), opened by the auto-show of a member's
// first load, with the movie's clock and both timers driven by hand.
class TeachPanelTest : public TeachHostTest {
public:
    // The base set-up comes first because loading the host needs its data folder, current user and
    // install root. With no counter stored yet, the load opens the panel. The host is shown at the
    // end because isVisible() is true only when the ancestors are shown as well.
    void SetUp() override
    {
        TeachHostTest::SetUp();
        host = loadHost(kEditorWindow, 1);
        ASSERT_NE(host, nullptr);
        p = host->panel;
        sf = p->movie();
        ASSERT_EQ(sf->TotalFrames(), 2170) << sf->MovieError().toStdString();
        host->show();
    }
    // Gives null for an unknown name, and the cases dereference the result at once, so a renamed
    // control crashes the case instead of failing an expectation.
    QLabel* label(const char* name) const { return p->findChild<QLabel*>(QString::fromUtf8(name)); }
    ImageControl* image(const char* name) const { return p->findChild<ImageControl*>(QString::fromUtf8(name)); }
    QString key(const char* name) const { return teachpicTeach::pictureKey(image(name)); }
    // The movie's clock moves on and the player takes its frame.
    void advance(int ms)
    {
        // The clock must move before the tick, which reads it. The movie runs at 12 frames a
        // second, so 1000 ms take it from frame 0 to 12. The panel's own timer handlers are not
        // run here.
        clock.ms += ms;
        sf->tick();
    }
    void nextTimes(int n)
    {
        for (int i = 0; i < n; ++i)
            p->teachcmdNext_Click();
    }
    // Where a drag step by `x` twips from the knob's left edge takes the frame.
    int dragFrame(int x) const
    {
        // Predicts a step from the knob's present position, so call it before the move it stands
        // for. 112.5 is half the knob's 225 twips and puts its middle under the mouse.
        double left = p->knob()->Left() + x - 112.5;
        left = std::clamp<double>(left, p->TeachSliderX0(), p->TeachSliderX1());
        // With the knob at 71 and x = 150, left becomes 108.5 and the frame (108.5 + 150 - 127.25)
        // / 10485 * 2169 = 27.15, so 27. The frame itself is not clamped, so the result is of use
        // only for steps that stay on the track.
        return int(Numbers::roundHalfEven((left + x - 56.25 - 71) / 10485.0 * 2169));
    }

    // Owned by the form registry, which the base TearDown resets; the panel and the player below
    // go with it.
    FixtureHost* host = nullptr;
    teachpicTeach* p = nullptr;
    MoviePlayer* sf = nullptr;
};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. The function gets the fixture by reference from outside the class,
// which is why the fixture's members are public.
struct EdgeCase {
    const char* name;
    std::function<void(TeachPanelTest&)> run;
};

class TeachPanelEdgeCases : public TeachPanelTest, public ::testing::WithParamInterface<EdgeCase> {};

// A failed ASSERT inside a case returns from its lambda only; that still ends the test, as nothing
// follows the call.
TEST_P(TeachPanelEdgeCases, Run) { GetParam().run(*this); }

const EdgeCase kEdgeCases[] = {
    {"SliderEndsAndKnobFollowsTheFrame",
     [](TeachPanelTest& t) {
         EXPECT_EQ(t.p->TeachSliderX0(), 71);
         // 71 plus the track length of 10485 twips, the same figures dragFrame() works with.
         EXPECT_EQ(t.p->TeachSliderX1(), 10556);
         // The tick compares the frame with the mark of the current page, so the page has to fit
         // frame 1000 before the jump.
         t.nextTimes(7);  // the page of frames 956 to 1070
         t.sf->GotoFrame(1000);
         t.p->teachTimer1_Timer();
         // 1000 / 2169 * 10485 = 4834.02, rounded down and added to 71. The scale divides by the
         // last frame index, 2169, while the label shows the count, 2170.
         EXPECT_EQ(t.p->knob()->Left(), 4905);
         EXPECT_EQ(t.label("teachlabPe")->text(), "1000/2170");
         EXPECT_EQ(t.p->knob()->toolTip(), "1000/2170");
     }},
    {"FirstOpeningShowsPageOneWithBackDisabled",
     [](TeachPanelTest& t) {
         EXPECT_TRUE(t.p->isVisible());
         EXPECT_EQ(t.sf->FrameNum(), 0);
         EXPECT_TRUE(t.sf->IsPlaying());
         EXPECT_TRUE(t.p->timer1()->isActive());
         EXPECT_FALSE(t.p->timer2()->isActive());
         EXPECT_FALSE(t.image("teachcmdBack")->isEnabled());
         EXPECT_EQ(t.key("teachcmdBack"), "BL0");
         EXPECT_TRUE(t.label("teachlabU")->isHidden());
         t.p->teachTimer1_Timer();
         EXPECT_EQ(t.label("teachlabPofPS")->text(), "1/15(页)");
     }},
    {"ALatePageEndIsSetBackOntoItsMarkAndNextBlinks",
     [](TeachPanelTest& t) {
         // Ticks come every 200 ms, about 2.4 frames apart, so the movie can run past a mark
         // before a tick sees it. The tick has to bring it back to exactly 210.
         t.sf->GotoFrame(214);
         t.p->teachTimer1_Timer();
         EXPECT_EQ(t.sf->FrameNum(), 210);
         EXPECT_FALSE(t.sf->IsPlaying());
         // The timers trade places at a page end: the first, which watches the movie, stops and
         // the second, which blinks, starts.
         EXPECT_FALSE(t.p->timer1()->isActive());
         EXPECT_TRUE(t.p->timer2()->isActive());
         EXPECT_EQ(t.p->TeachPlayState(), 1);
         EXPECT_EQ(t.label("teachlabPofPS")->text(), "1/15(页)");
         // The blink begins with the caption emptied and picture BR1; the next tick brings back
         // the caption with BR2.
         for (const char* expected : {"BR1", "BR2", "BR1"}) {
             t.p->teachTimer2_Timer();
             EXPECT_EQ(t.key("teachcmdNext"), expected);
             EXPECT_EQ(t.label("teachlabN")->text(), QString(expected) == "BR1" ? "" : "下一页");
         }
     }},
    {"NextFromThePageBeforeTheLastDisablesNext",
     [](TeachPanelTest& t) {
         // Page numbers count from 0, so 13 is the fourteenth of fifteen pages and one more Next
         // reaches the last.
         t.nextTimes(13);
         EXPECT_EQ(t.p->TeachPageNo(), 13);
         EXPECT_TRUE(t.image("teachcmdNext")->isEnabled());
         t.p->teachcmdNext_Click();
         t.p->teachTimer1_Timer();
         EXPECT_EQ(t.label("teachlabPofPS")->text(), "15/15(页)");
         // A page starts on the mark that ended the page before it, here 2000.
         EXPECT_EQ(t.sf->FrameNum(), 2000);
         EXPECT_FALSE(t.image("teachcmdNext")->isEnabled());
         EXPECT_EQ(t.key("teachcmdNext"), "BR0");
         EXPECT_TRUE(t.label("teachlabN")->isHidden());
     }},
    {"BackToTheFirstPage",
     [](TeachPanelTest& t) {
         t.p->teachcmdNext_Click();
         EXPECT_EQ(t.sf->FrameNum(), 210);
         EXPECT_FALSE(t.label("teachlabU")->isHidden());
         EXPECT_EQ(t.key("teachcmdBack"), "BL1");
         t.p->teachcmdBack_Click();
         EXPECT_EQ(t.p->TeachPageNo(), 0);
         // The first page has no mark before it, so Back starts it at frame 0.
         EXPECT_EQ(t.sf->FrameNum(), 0);
         EXPECT_TRUE(t.sf->IsPlaying());
         EXPECT_FALSE(t.image("teachcmdBack")->isEnabled());
         EXPECT_EQ(t.key("teachcmdBack"), "BL0");
         EXPECT_TRUE(t.label("teachlabU")->isHidden());
     }},
    {"PauseBlinksPlayAndResumeGoesOnFromTheSameFrame",
     [](TeachPanelTest& t) {
         t.advance(1000);
         EXPECT_EQ(t.sf->FrameNum(), 12);
         t.p->teachcmdPause_Click();
         EXPECT_FALSE(t.sf->IsPlaying());
         EXPECT_EQ(t.label("teachlabP")->text(), "播 放");
         EXPECT_EQ(t.key("teachcmdPause"), "BP1");
         EXPECT_FALSE(t.p->timer1()->isActive());
         EXPECT_TRUE(t.p->timer2()->isActive());
         // The play blink hides the whole label, unlike the next blink in this window, which
         // empties the caption.
         t.p->teachTimer2_Timer();
         EXPECT_TRUE(t.label("teachlabP")->isHidden());
         EXPECT_EQ(t.key("teachcmdPause"), "BP1");
         t.p->teachTimer2_Timer();
         EXPECT_FALSE(t.label("teachlabP")->isHidden());
         EXPECT_EQ(t.key("teachcmdPause"), "BP2");
         // These 3000 ms would be 36 frames if the pause counted them.
         t.advance(3000);
         EXPECT_EQ(t.sf->FrameNum(), 12);
         t.p->teachcmdPause_Click();
         EXPECT_TRUE(t.sf->IsPlaying());
         EXPECT_EQ(t.label("teachlabP")->text(), "暂 停");
         EXPECT_EQ(t.key("teachcmdPause"), "BC1");
         EXPECT_FALSE(t.p->timer2()->isActive());
         EXPECT_TRUE(t.p->timer1()->isActive());
         // Half a second adds 6 frames to the 12 held during the pause, so resuming does not catch
         // up on the paused time.
         t.advance(500);
         EXPECT_EQ(t.sf->FrameNum(), 18);
     }},
    {"ATickWithinTheLastThreeFramesEndsTheMovie",
     [](TeachPanelTest& t) {
         // 2167 is 2170 - 3. The panel is still on its first page, whose mark is 210, yet the
         // frame is not set back and nothing blinks: the end of the movie takes precedence over
         // the page end.
         t.sf->GotoFrame(2167);
         t.p->teachTimer1_Timer();
         EXPECT_FALSE(t.sf->IsPlaying());
         EXPECT_FALSE(t.p->timer1()->isActive());
         EXPECT_FALSE(t.p->timer2()->isActive());
         EXPECT_EQ(t.sf->FrameNum(), 2167);
     }},
    {"DragsPastBothEndsStopAtTheTrackEnds",
     [](TeachPanelTest& t) {
         t.p->teachimgP0_MouseDown();
         t.p->teachimgP0_MouseMove(-100000);
         EXPECT_EQ(t.p->knob()->Left(), 71);
         EXPECT_EQ(t.sf->FrameNum(), 0);
         EXPECT_FALSE(t.image("teachcmdBack")->isEnabled());
         t.p->teachimgP0_MouseMove(100000);
         EXPECT_EQ(t.p->knob()->Left(), 10556);
         EXPECT_EQ(t.sf->FrameNum(), 2169);
         EXPECT_FALSE(t.image("teachcmdNext")->isEnabled());
         EXPECT_EQ(t.key("teachcmdNext"), "BR0");
         EXPECT_EQ(t.p->TeachDragPage(), 0);  // beyond the last mark: no page
         t.p->teachimgP0_MouseUp();
         EXPECT_FALSE(t.sf->IsPlaying());
         EXPECT_EQ(t.label("teachlabP")->text(), "播 放");
         EXPECT_TRUE(t.p->timer2()->isActive());
         // The second timer serves both blinks; this flag tells that it now blinks play and not
         // next.
         EXPECT_FALSE(t.p->TeachBlinkNext());
     }},
    {"DragWithinAPageMovesTheFrameAndAcrossPagesThePage",
     [](TeachPanelTest& t) {
         t.p->teachimgP0_MouseDown();
         // The first step into page 1 selects it and plays it from its start.
         t.p->teachimgP0_MouseMove(150);
         // The drag page counts from 1, with 0 for none, while TeachPageNo() counts from 0, so
         // both lines name the same page.
         EXPECT_EQ(t.p->TeachDragPage(), 1);
         EXPECT_EQ(t.p->TeachPageNo(), 0);
         EXPECT_EQ(t.sf->FrameNum(), 0);
         // Further steps within it move the frame only.
         const int within = t.dragFrame(150);
         // The two guards make sure that the step stays on page 1; otherwise the frame check below
         // would test a page change instead.
         ASSERT_GT(within, 0);
         ASSERT_LE(within, 210);
         t.p->teachimgP0_MouseMove(150);
         EXPECT_EQ(t.sf->FrameNum(), within);
         EXPECT_EQ(t.p->TeachPageNo(), 0);
         // Into page 6 (frames 721 to 835): its first frame, page label at the next tick.
         const int across = t.dragFrame(2000);
         ASSERT_GT(across, 720);
         ASSERT_LE(across, 835);
         t.p->teachimgP0_MouseMove(2000);
         EXPECT_EQ(t.p->TeachPageNo(), 5);
         // Entering another page goes to its first frame, not to the frame under the mouse, which
         // is the one in `across`.
         EXPECT_EQ(t.sf->FrameNum(), 720);
         EXPECT_TRUE(t.image("teachcmdBack")->isEnabled());
         EXPECT_TRUE(t.image("teachcmdNext")->isEnabled());
         t.p->teachimgP0_MouseUp();
         EXPECT_FALSE(t.sf->IsPlaying());
         EXPECT_EQ(t.key("teachcmdPause"), "BP1");
         t.p->teachTimer1_Timer();
         EXPECT_EQ(t.label("teachlabPofPS")->text(), "6/15(页)");
     }},
    {"ADragBackIntoTheDragPageKeepsThePageThatNextReached",
     [](TeachPanelTest& t) {
         t.p->teachimgP0_MouseDown();
         t.p->teachimgP0_MouseMove(2000);
         t.p->teachimgP0_MouseUp();
         ASSERT_EQ(t.p->TeachDragPage(), 6);
         t.p->teachcmdNext_Click();
         EXPECT_EQ(t.p->TeachPageNo(), 6);
         t.p->teachimgP0_MouseDown();
         const int back = t.dragFrame(988);
         // 988 twips must land in frames 721 to 835, the page remembered from the first drag, or
         // the case would show an ordinary page change.
         ASSERT_GT(back, 720);
         ASSERT_LE(back, 835);
         t.p->teachimgP0_MouseMove(988);
         EXPECT_EQ(t.sf->FrameNum(), back);
         // The page changes only when the drag page differs from the remembered one. Next moved
         // the page on but left the drag page at 6, so this step moves the frame alone.
         EXPECT_EQ(t.p->TeachPageNo(), 6);
         t.p->teachTimer1_Timer();
         EXPECT_EQ(t.label("teachlabPofPS")->text(), "7/15(页)");
     }},
    {"AKnobPressPausesAndAPressOnAPausedMovieResumes",
     [](TeachPanelTest& t) {
         ImageControl* knob = t.p->knob();
         QTest::mousePress(knob, Qt::LeftButton, {}, QPoint(5, 5));
         EXPECT_TRUE(t.p->TeachDragging());
         // The press itself pauses, and the release must not toggle the movie back into playing.
         EXPECT_FALSE(t.sf->IsPlaying());
         QTest::mouseRelease(knob, Qt::LeftButton, {}, QPoint(5, 5));
         EXPECT_FALSE(t.p->TeachDragging());
         EXPECT_FALSE(t.sf->IsPlaying());
         EXPECT_TRUE(t.p->timer2()->isActive());
         QTest::mousePress(knob, Qt::LeftButton, {}, QPoint(5, 5));
         QTest::mouseRelease(knob, Qt::LeftButton, {}, QPoint(5, 5));
         EXPECT_TRUE(t.sf->IsPlaying());
         EXPECT_FALSE(t.p->timer2()->isActive());
         EXPECT_EQ(t.key("teachcmdPause"), "BC1");
         EXPECT_EQ(t.label("teachlabP")->text(), "暂 停");
     }},
    {"AMouseDragOnTheKnobMovesItsMiddleUnderTheMouse",
     [](TeachPanelTest& t) {
         ImageControl* knob = t.p->knob();
         // Read before the press, since the drag moves the knob.
         const double left = knob->Left();
         QTest::mousePress(knob, Qt::LeftButton, {}, QPoint(7, 8));
         // 40 pixels from the knob's left edge: 600 twips.
         QTest::mouseMove(knob, QPoint(40, 8));
         // The knob is centred under the mouse wherever it was gripped, so the press at x = 7
         // plays no part: it moves by 600 - 112.5 = 487.5 twips.
         EXPECT_EQ(knob->Left(), left + 600 - 112.5);
         // That is frame 217, on page 2: played from its start.
         EXPECT_EQ(t.p->TeachDragPage(), 2);
         EXPECT_EQ(t.p->TeachPageNo(), 1);
         EXPECT_EQ(t.sf->FrameNum(), 210);
         QTest::mouseRelease(knob, Qt::LeftButton, {}, QPoint(7, 8));
         // Entering page 2 had started the movie again, so it is the release that leaves it
         // paused.
         EXPECT_FALSE(t.sf->IsPlaying());
         EXPECT_EQ(t.key("teachcmdPause"), "BP1");
     }},
    {"ALabelBesideADisabledButtonChangesNothing",
     [](TeachPanelTest& t) {
         // On the first page "上一页" would take the page below the first.
         t.p->teachlabU_Click();
         EXPECT_EQ(t.p->TeachPageNo(), 0);
         // On the last page pause and resume show "下一页" beside the
         // disabled next button; a real click on it must do nothing.
         t.nextTimes(14);
         ASSERT_EQ(t.p->TeachPageNo(), 14);
         t.p->teachcmdPause_Click();
         t.p->teachcmdPause_Click();
         // label() finds plain QLabels; the cast holds as long as this control is created as a
         // ClickLabel.
         auto* next = static_cast<ClickLabel*>(t.label("teachlabN"));
         ASSERT_TRUE(next->isVisible());
         const int frame = t.sf->FrameNum();
         QTest::mouseClick(next, Qt::LeftButton);
         EXPECT_EQ(t.p->TeachPageNo(), 14);
         EXPECT_EQ(t.sf->FrameNum(), frame);
         // A drag onto page 1 after Back leaves "上一页" visible beside a
         // disabled back button, and the back button may even stay enabled
         // on page 0: neither takes the page below the first.
         t.p->teachimgP0_MouseDown();
         // The step to the far left puts the knob at 71, from where 150 twips lead to frame 27,
         // well inside page 1.
         t.p->teachimgP0_MouseMove(-100000);
         t.p->teachimgP0_MouseMove(150);
         ASSERT_EQ(t.p->TeachPageNo(), 0);
         t.p->teachcmdBack_Click();
         t.p->teachlabU_Click();
         EXPECT_EQ(t.p->TeachPageNo(), 0);
         t.p->teachTimer1_Timer();
         EXPECT_EQ(t.label("teachlabPofPS")->text(), "1/15(页)");
     }},
    {"PressedPicturesFollowTheMouse",
     [](TeachPanelTest& t) {
         ImageControl* pause = t.image("teachcmdPause");
         QTest::mousePress(pause, Qt::LeftButton, {}, QPoint(3, 3));
         // While the movie plays the button carries the BC pictures, while paused the BP ones; 2
         // is the pressed state.
         EXPECT_EQ(t.key("teachcmdPause"), "BC2");
         EXPECT_EQ(pause->BorderStyle(), ImageControl::Border::FixedSingle);
         QTest::mouseRelease(pause, Qt::LeftButton, {}, QPoint(3, 3));
         // The release clicked it: paused now.
         EXPECT_EQ(t.key("teachcmdPause"), "BP1");
         EXPECT_EQ(pause->BorderStyle(), ImageControl::Border::None);
         QTest::mousePress(pause, Qt::LeftButton, {}, QPoint(3, 3));
         EXPECT_EQ(t.key("teachcmdPause"), "BP2");
         // This second click resumes the movie.
         QTest::mouseRelease(pause, Qt::LeftButton, {}, QPoint(3, 3));
         ImageControl* next = t.image("teachcmdNext");
         QTest::mousePress(next, Qt::LeftButton, {}, QPoint(3, 3));
         EXPECT_EQ(t.key("teachcmdNext"), "BR2");
         QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(3, 3));
         EXPECT_EQ(t.p->TeachPageNo(), 1);
         // A disabled back button takes no press.
         t.p->teachcmdBack_Click();
         ImageControl* back = t.image("teachcmdBack");
         QTest::mousePress(back, Qt::LeftButton, {}, QPoint(3, 3));
         EXPECT_EQ(t.key("teachcmdBack"), "BL0");
     }},
};

// The generator appends the case name instead of an index, so a single case can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(EditorMovie, TeachPanelEdgeCases, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After the auto-show and five seconds of the movie's clock, the movie area
// shows frame 60 of the movie, and the knob and page label agree with it.
TEST_F(TeachPanelTest, FiveSecondsAfterOpeningShowsFrameSixty)
{
    // 5000 ms at 12 frames a second are 60 frames.
    advance(5000);
    p->teachTimer1_Timer();
    ASSERT_EQ(sf->FrameNum(), 60);
    EXPECT_EQ(label("teachlabPofPS")->text(), "1/15(页)");
    // 60 / 2169 * 10485 = 290.04, so the knob stands at 290 + 71 = 361.
    EXPECT_EQ(p->knob()->Left(), std::floor(60.0 / 2169 * 10485) + 71);

    // The file is decoded a second time, apart from the player, to have a picture to compare with.
    std::optional<Movie> movie = Movie::fromFile(QStringLiteral(VELMORA_SOURCE_DIR "/resources/divi.dll"));
    ASSERT_TRUE(movie);
    const QImage picture = movie->decodePicture(movie->pictureOf(60));
    // Equal sizes are needed for a pixel by pixel comparison, as a scaled picture would differ.
    ASSERT_EQ(sf->size(), picture.size());  // the movie's own size is its area's
    QImage shown(sf->size(), QImage::Format_RGB32);
    QPainter painter(&shown);
    sf->drawMovie(painter, shown.rect());
    // The painter must let go of the image before it is compared.
    painter.end();
    // QImage also compares formats, so the decoded picture is brought to that of the painted one.
    EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32));
}

// A movie that cannot be read leaves every step defined: the first tick ends
// it, the knob stays at the start and the buttons still work.
TEST_F(TeachHostTest, AMovieThatCannotBeReadEndsAtTheFirstTick)
{
    QTemporaryDir folder;
    writeFileBytes(folder.filePath("divi.dll"), QByteArray("VLMMOVIE but nothing more"));
    const TeachHost* row = TeachHostForForm(kEditorWindow);
    QWidget window;
    // Declared after its parent window, the panel is destroyed first and takes itself off the
    // window, which then does not delete it a second time.
    teachpicTeach panel(&window, *row);
    panel.TeachInit(folder.path());
    EXPECT_EQ(panel.movie()->FrameNum(), -1);
    EXPECT_EQ(panel.movie()->TotalFrames(), 0);
    // Nothing opened this panel, so the timer is started by hand to show that the tick stops it.
    panel.timer1()->start();
    panel.teachTimer1_Timer();
    EXPECT_FALSE(panel.timer1()->isActive());
    panel.teachcmdNext_Click();
    // Pages still advance, although there is no frame to go to.
    EXPECT_EQ(panel.TeachPageNo(), 1);
    panel.teachTimer1_Timer();
    panel.teachimgP0_MouseDown();
    panel.teachimgP0_MouseMove(3000);
    // With no frames to scale by, the knob goes back to the start of its track despite a step of
    // 3000 twips.
    EXPECT_EQ(panel.knob()->Left(), panel.TeachSliderX0());
    panel.teachimgP0_MouseUp();
    panel.TeachSetButtons();
    panel.teachTimer2_Timer();
    EXPECT_EQ(panel.TeachPageNo(), 1);
}

// Every control sits at its twips under its name, in both sizes of panel.
TEST(TeachPanelGeometryTest, EveryControlAtItsPlace)
{
    for (const TeachHost& row : kTeachHosts) {
        SCOPED_TRACE(row.form);
        QWidget window;
        teachpicTeach panel(&window, row);
        const TeachGeometry& g = *row.geometry;
        // Form's helpers read the size back in twips, so it can be compared with the geometry
        // table without rounding to pixels.
        EXPECT_EQ(Form::widthTwips(&panel), g.panelWidth);
        // 3200 twips is no whole number of pixels.
        EXPECT_EQ(panel.height(), Twips::toPixels(g.panelHeight));
        const std::pair<const char*, QRect> places[] = {
            {"teachSF1", g.teachSF1},           {"teachPicture3", g.teachPicture3}, {"teachfSlider", g.teachfSlider},
            {"teachimgP1", g.teachimgP1},       {"teachimgP0", g.teachimgP0},       {"imgP2", g.imgP2},
            {"teachlabPofPS", g.teachlabPofPS}, {"teachlabPe", g.teachlabPe},       {"teachcmdBack", g.teachcmdBack},
            {"teachlabU", g.teachlabU},         {"teachcmdPause", g.teachcmdPause}, {"teachlabP", g.teachlabP},
            {"teachcmdNext", g.teachcmdNext},   {"teachlabN", g.teachlabN}};
        for (const auto& [name, r] : places) {
            auto* w = panel.findChild<QWidget*>(QString::fromUtf8(name));
            ASSERT_NE(w, nullptr) << name;
            // Position and size are compared as one rectangle in twips, and the name printed on
            // failure tells which control is off.
            EXPECT_EQ(QRect(Form::leftTwips(w), Form::topTwips(w), Form::widthTwips(w), Form::heightTwips(w)), r)
                << name;
        }
        EXPECT_EQ(panel.findChild<QTimer*>("teachTimer1")->interval(), 200);
        EXPECT_EQ(panel.findChild<QTimer*>("teachTimer2")->interval(), 500);
        EXPECT_EQ(panel.findChild<QLabel*>("teachlabPlayFlag")->text(), "0");
    }
    // The slider ends of the small panel follow from its track.
    QWidget window;
    teachpicTeach small(&window, *TeachHostForForm(QStringLiteral("frm图片设置")));
    QTemporaryDir empty;
    // The folder holds no movie; the slider ends are still worked out, because they depend on the
    // track alone.
    small.TeachInit(empty.path());
    EXPECT_EQ(small.TeachSliderX0(), 71);
    // 71 plus a track of 6375 twips.
    EXPECT_EQ(small.TeachSliderX1(), 6446);
}

// The ten button pictures are 21 x 24 and tell their states apart.
TEST(TeachPicturesTest, TenDistinctButtonPictures)
{
    const QStringList keys = TeachPictures::buttonKeys();
    ASSERT_EQ(keys.size(), 10);
    for (int i = 0; i < keys.size(); ++i) {
        const QImage a = TeachPictures::button(keys[i]);
        EXPECT_EQ(a.size(), QSize(21, 24)) << keys[i].toStdString();
        // Each picture is compared with those before it, so ten keys give 45 pairs and none is
        // compared with itself.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(a, TeachPictures::button(keys[j])) << keys[i].toStdString() << keys[j].toStdString();
    }
    // An unknown key gives a null image, not a substitute picture.
    EXPECT_TRUE(TeachPictures::button(QStringLiteral("BX1")).isNull());
    EXPECT_EQ(TeachPictures::knob({15, 16}).size(), QSize(15, 16));
}

}  // namespace
