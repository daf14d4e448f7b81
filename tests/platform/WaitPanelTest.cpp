/*
 * Tests a wait panel that must appear while the caller is busy, and an adapter that drives a
 * progress bar. The panel tests show a real window and check what ShowNow() has done by the time
 * it returns, before the event loop runs again. The adapter test also deletes the bar first, to
 * check that later calls do no harm.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "platform/forms/ProgressBarAdapter.h"
#include "platform/forms/WaitPanel.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the watched widget still paints itself.
        return false;
    }
};

TEST(WaitPanelTest, IsPaintedBeforeShowNowReturnsWithoutRunningQueuedInput)
{
    QWidget window;
    window.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* panel = new WaitPanel(&window, "picNetToService");
    panel->setGeometry(20, 20, 280, 72);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(panel->isHidden());

    button->setGeometry(320, 240, 60, 30);  // well away from the panel
    // Paint events still pending from showing and moving are used up here, before the counters are
    // installed.
    QCoreApplication::processEvents();
    PaintCounter counter, elsewhere;
    panel->installEventFilter(&counter);
    button->installEventFilter(&elsewhere);
    // One counter watches both the button and the window, so a zero covers both.
    window.installEventFilter(&elsewhere);
    // A click waiting in the queue must not run while the panel is shown.
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    panel->ShowNow();
    EXPECT_GE(counter.paints, 1);
    // Only the panel is painted: the rest of the window waits for the event loop.
    EXPECT_EQ(elsewhere.paints, 0);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(panel->text(), QStringLiteral("正在处理数据，请您稍候..."));
    EXPECT_EQ(panel->objectName(), QStringLiteral("picNetToService"));

    panel->setShown(false);
    EXPECT_TRUE(panel->isHidden());
    // The queued click was only held back: it runs now, and the count goes from 0 to 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST(WaitPanelTest, BothLooksKeepTextAndBarInsideThePanel)
{
    for (WaitPanel::Look look : {WaitPanel::Look::TextOverBar, WaitPanel::Look::BarOverText}) {
        QWidget window;
        WaitPanel panel(&window, "picWaiting", QStringLiteral("正在处理图像数据，请您稍候..."), look);
        // At 15 twips to a pixel, 6060 / 15 = 404 and 900 / 15 = 60.
        panel.setGeometry(0, 0, 404, 60);  // 6060 x 900 twips
        window.show();
        panel.ShowNow();
        const QRect inside = panel.rect();
        EXPECT_TRUE(inside.contains(panel.label()->geometry()));
        EXPECT_TRUE(inside.contains(panel.bar()->geometry()));
        EXPECT_FALSE(panel.label()->geometry().intersects(panel.bar()->geometry()));
        const bool textFirst = panel.label()->y() < panel.bar()->y();
        EXPECT_EQ(textFirst, look == WaitPanel::Look::TextOverBar);
    }
}

TEST(ProgressBarAdapterTest, DrivesTheBarAndSurvivesItsWindow)
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 200);
    bar->hide();
    ProgressBarAdapter adapter(bar);
    // QProgressBar itself reports -1 here, one below its minimum, until a value is set.
    EXPECT_EQ(adapter.value(), 0);  // an untouched bar reads its minimum
    EXPECT_EQ(adapter.maximum(), 200);
    adapter.setVisible(true);
    EXPECT_FALSE(bar->isHidden());
    adapter.setValue(20);
    EXPECT_EQ(bar->value(), 20);
    adapter.setValue(500);
    // QProgressBar ignores a value outside its range and would stay at 20, so the adapter has to
    // cut 500 down to 200.
    EXPECT_EQ(bar->value(), 200);
    adapter.repaint();

    delete bar;
    // With the bar gone, reading gives 0 and the calls below do nothing.
    EXPECT_EQ(adapter.value(), 0);
    adapter.setValue(10);
    adapter.setVisible(false);
    adapter.repaint();
}

}  // namespace
