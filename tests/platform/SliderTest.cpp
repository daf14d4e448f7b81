/*
 * Runs one set of event checks against both a Slider and a ScrollBar, shown in a window and driven
 * by setters, key presses and mouse input. The fixture builds the control picked by the test
 * parameter, connects counters to its Change and Scroll signals, then clears them so a test sees
 * only its own events. Tests that first move the control to a starting value clear the counters
 * again, since that move can count as a change. One further test drives a ScrollBar alone, without
 * showing it.
 */
#include <gtest/gtest.h>

#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/forms/ScrollBar.h"
#include "platform/forms/Slider.h"

namespace {

// One kind of control under test, made inside a shown window.
struct Kind {
    const char* name;
    std::function<QAbstractSlider*(QWidget*)> make;
};

struct Events {
    int change = 0;
    int scroll = 0;
    // Value() as read inside the Change handler, which shows whether the control already held its
    // new value when the signal went out.
    QList<int> valuesAtChange;
};

// A template because the signals belong to the concrete class and cannot be named through
// QAbstractSlider. The handlers keep a reference to `events`, so tests reset that same object by
// assignment.
template <class C>
void record(C* control, Events& events)
{
    QObject::connect(control, &C::Change, [control, &events] {
        ++events.change;
        events.valuesAtChange << control->Value();
    });
    QObject::connect(control, &C::Scroll, [&events] { ++events.scroll; });
}

class SliderEventsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(420, 120);
        if (GetParam() == 0) {
            auto* s = new Slider(window.get(), "sli1");
            record(s, events);
            control = s;
        } else {
            auto* s = new ScrollBar(window.get(), "scrW", Qt::Horizontal);
            record(s, events);
            control = s;
        }
        control->setGeometry(10, 10, 400, 24);
        setRange(-100, 100, 1, 5);
        window->show();
        // A fatal failure here also skips the test body, so no input is sent to a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        control->setFocus();
        // Drops whatever setting the range may have raised.
        events = {};
    }

    // Through the runtime's members of either class.
    void setRange(int min, int max, int small, int large)
    {
        if (auto* s = qobject_cast<Slider*>(control)) {
            s->setMin(min), s->setMax(max), s->setSmallChange(small), s->setLargeChange(large);
        } else if (auto* b = qobject_cast<ScrollBar*>(control)) {
            b->setMin(min), b->setMax(max), b->setSmallChange(small), b->setLargeChange(large);
        }
    }
    // QAbstractSlider::setValue is not virtual, so the cast makes sure that the concrete class's
    // own members are used.
    void setValue(int v)
    {
        if (auto* s = qobject_cast<Slider*>(control))
            s->setValue(v);
        else
            qobject_cast<ScrollBar*>(control)->setValue(v);
    }
    int value() const { return control->value(); }

    // Asks the style where the handle lies for the control's present range and position, so a
    // press there grabs the handle and not the track. Call it after setValue, since the handle
    // moves with the value.
    QPoint handleCentre() const
    {
        QStyleOptionSlider opt;
        opt.initFrom(control);
        opt.orientation = control->orientation();
        opt.minimum = control->minimum();
        opt.maximum = control->maximum();
        opt.sliderPosition = control->sliderPosition();
        opt.sliderValue = control->value();
        opt.singleStep = control->singleStep();
        opt.pageStep = control->pageStep();
        opt.upsideDown = control->invertedAppearance();
        const bool isSlider = qobject_cast<Slider*>(control) != nullptr;
        if (isSlider)
            opt.tickPosition = static_cast<QSlider*>(control)->tickPosition();
        const QRect r = control->style()->subControlRect(
            isSlider ? QStyle::CC_Slider : QStyle::CC_ScrollBar, &opt,
            isSlider ? QStyle::SC_SliderHandle : QStyle::SC_ScrollBarSlider, control);
        return r.center();
    }

    std::unique_ptr<QWidget> window;
    QAbstractSlider* control = nullptr;
    Events events;
};

TEST_P(SliderEventsTest, CodeFiresChangeOnceAndOnlyForANewValue)
{
    struct Case {
        int set;
        int expectValue;
        int expectChanges;
    };
    // Start 0; the same value again fires nothing; out of range goes to the end.
    const Case cases[] = {{37, 37, 1}, {37, 37, 0}, {-100, -100, 1}, {500, 100, 1}, {-500, -100, 1}};
    // Each case starts from the value the one before it left, so the order of the table matters:
    // the second 37 fires nothing only because the first set it.
    for (const Case& c : cases) {
        events = {};
        setValue(c.set);
        EXPECT_EQ(value(), c.expectValue) << c.set;
        EXPECT_EQ(events.change, c.expectChanges) << c.set;
        EXPECT_EQ(events.scroll, 0) << c.set;
    }
}

TEST_P(SliderEventsTest, KeysStepBySmallAndLargeChangeAndFireChange)
{
    struct Case {
        Qt::Key key;
        int slider;     // from 0, with SmallChange 1 and LargeChange 5
        int scrollBar;  // a scroll bar pages towards its start with Page Up
    };
    const Case cases[] = {{Qt::Key_Right, 1, 1},      {Qt::Key_Left, -1, -1},   {Qt::Key_PageUp, 5, -5},
                          {Qt::Key_PageDown, -5, 5}, {Qt::Key_End, 100, 100}, {Qt::Key_Home, -100, -100}};
    for (const Case& c : cases) {
        setValue(0);
        events = {};
        QTest::keyClick(control, c.key);
        EXPECT_EQ(value(), GetParam() == 0 ? c.slider : c.scrollBar) << c.key;
        EXPECT_EQ(events.change, 1) << c.key;
        EXPECT_EQ(events.scroll, 0) << c.key;
    }
}

TEST_P(SliderEventsTest, DragFiresScrollWhileMovingAndOneChangeAtTheEnd)
{
    setValue(0);
    events = {};
    // Taken before the press; the moves below are offsets from this point, 20 to 100 pixels in
    // five steps.
    const QPoint start = handleCentre();
    QTest::mousePress(control, Qt::LeftButton, {}, start);
    for (int dx = 20; dx <= 100; dx += 20)
        QTest::mouseMove(control, start + QPoint(dx, 0));
    EXPECT_GE(events.scroll, 2);
    EXPECT_EQ(events.change, 0);
    QTest::mouseRelease(control, Qt::LeftButton, {}, start + QPoint(100, 0));
    EXPECT_GT(value(), 0);
    ASSERT_EQ(events.change, 1);
    // The handler must already see the final value, not one from the middle of the drag.
    EXPECT_EQ(events.valuesAtChange.last(), value());
}

TEST_P(SliderEventsTest, DragBackToTheStartFiresNoChange)
{
    setValue(0);
    events = {};
    const QPoint start = handleCentre();
    QTest::mousePress(control, Qt::LeftButton, {}, start);
    QTest::mouseMove(control, start + QPoint(60, 0));
    QTest::mouseMove(control, start);
    QTest::mouseRelease(control, Qt::LeftButton, {}, start);
    EXPECT_EQ(value(), 0);
    EXPECT_GE(events.scroll, 2);
    // The value left 0 and came back, so Change has to depend on the value before the press and
    // not on the last movement.
    EXPECT_EQ(events.change, 0);
}

TEST_P(SliderEventsTest, ClickOnTheTrackFiresChangeNotScroll)
{
    setValue(0);
    events = {};
    // With value 0 in the middle of -100..100 the handle sits near the centre, and x = 400 - 30 =
    // 370 lies well to its right.
    const QPoint right(control->width() - 30, handleCentre().y());
    QTest::mouseClick(control, Qt::LeftButton, {}, right);
    EXPECT_GT(value(), 0);
    EXPECT_GE(events.change, 1);
    EXPECT_EQ(events.scroll, 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, SliderEventsTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Slider" : "ScrollBar"; });

TEST(ScrollBarTest, RuntimeMembersReadBackAndNameIsSet)
{
    QWidget window;
    ScrollBar bar(&window, "srcFile", Qt::Vertical);
    bar.setMin(0);
    bar.setMax(1470);
    bar.setSmallChange(1);
    bar.setLargeChange(500);
    // Has to follow setMax, because a value outside the current range is moved to its end.
    bar.setValue(1470);
    EXPECT_EQ(bar.objectName(), QStringLiteral("srcFile"));
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 1470);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 500);
    EXPECT_EQ(bar.Value(), 1470);
    // Narrowing the range brings the value inside and reports it as a change.
    int changes = 0;
    // Connected only now, so the setters above are not counted and the step from 1470 to 1000 is
    // the single change.
    QObject::connect(&bar, &ScrollBar::Change, [&] { ++changes; });
    bar.setMax(1000);
    EXPECT_EQ(bar.Value(), 1000);
    EXPECT_EQ(changes, 1);
}

}  // namespace
