// Windows on a screen smaller than their layout (the offscreen test screen,
// 800 x 600): what scrolls, what stays as it was, and what the controls keep.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "TestSupport.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormScreens.h"

namespace {

// A window of a fixed layout: a box at the top left and a command at the
// bottom right corner of the layout.
class FixedLayoutForm : public Form {
public:
    explicit FixedLayoutForm(QSize layout) : Form(QStringLiteral("frmFixedLayout"))
    {
        txtFirst = new QLineEdit(this);
        txtFirst->setObjectName(QStringLiteral("txtFirst"));
        txtFirst->setGeometry(8, 8, 120, 24);
        cmdGo = new QPushButton(QStringLiteral("Go"), this);
        cmdGo->setObjectName(QStringLiteral("cmdGo"));
        cmdGo->setGeometry(layout.width() - 88, layout.height() - 38, 80, 30);
        resize(layout);
    }
    QLineEdit* txtFirst;
    QPushButton* cmdGo;
};

// A window that lays its command out at its bottom edge whatever its size.
class SelfLayingForm : public Form {
public:
    SelfLayingForm() : Form(QStringLiteral("frmSelfLaying"))
    {
        cmdGo = new QPushButton(QStringLiteral("Go"), this);
        resize(500, 1400);
    }
    void Form_Resize() override { cmdGo->setGeometry(8, height() - 38, 80, 30); }
    QPushButton* cmdGo;
};

class FormScreensTest : public ::testing::Test {
protected:
    void SetUp() override { Forms::setFitToScreen(true); }
    void TearDown() override { Forms::setFitToScreen(false); }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Where a control shows once its window scrolled it into view, in the
    // window's coordinates.
    static QRect shownAt(Form& f, QWidget* w)
    {
        if (QScrollArea* scroller = Forms::contentScroller(&f)) {
            const QRect r(w->mapTo(scroller->widget(), QPoint(0, 0)), w->size());
            scroller->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
        }
        return QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
    }
};

}  // namespace

TEST_F(FormScreensTest, OnlyALayoutBeyondTheScreenScrollsAndEveryCommandCanBeShownWhole)
{
    const QSize room = screenArea().size();
    const struct {
        const char* name;
        QSize layout;
        bool scrolls;
    } cases[] = {
        {"fits", QSize(400, 300), false},
        {"fits to the pixel but for the frame", QSize(room.width() - 20, room.height() - 40), false},
        {"too tall", QSize(400, room.height() + 300), true},
        {"too wide", QSize(room.width() + 300, 300), true},
        {"too large both ways", QSize(room.width() + 300, room.height() + 300), true},
        {"as tall as the screen, the caption not counted", QSize(400, room.height()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedLayoutForm f(c.layout);
        const QRect buttonPlace = f.cmdGo->geometry();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QScrollArea* scroller = Forms::contentScroller(&f);
        EXPECT_EQ(scroller != nullptr, c.scrolls);
        // The controls keep their places in the layout.
        EXPECT_EQ(f.cmdGo->geometry(), buttonPlace);
        if (!c.scrolls) {
            EXPECT_EQ(f.size(), c.layout);
            EXPECT_EQ(f.cmdGo->parentWidget(), &f);
            continue;
        }
        EXPECT_TRUE(screenArea().contains(f.frameGeometry()))
            << f.frameGeometry().width() << "x" << f.frameGeometry().height();
        const QRect shown = shownAt(f, f.cmdGo);
        EXPECT_TRUE(scroller->viewport()->geometry().contains(shown)) << shown.x() << "," << shown.y();
        EXPECT_TRUE(screenArea().contains(QRect(f.mapToGlobal(shown.topLeft()), shown.size())));
        // Back at the start, the first box shows where it did.
        scroller->verticalScrollBar()->setValue(0);
        scroller->horizontalScrollBar()->setValue(0);
        EXPECT_EQ(QRect(f.txtFirst->mapTo(&f, QPoint(0, 0)), f.txtFirst->size()), f.txtFirst->geometry());
    }
}

TEST_F(FormScreensTest, AWindowThatLaysItselfOutToItsSizeFitsWithoutScrolling)
{
    SelfLayingForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(Forms::contentScroller(&f), nullptr);
    EXPECT_TRUE(screenArea().contains(f.frameGeometry()))
        << f.frameGeometry().x() << "," << f.frameGeometry().y() << " " << f.frameGeometry().width() << "x"
        << f.frameGeometry().height();
    EXPECT_TRUE(f.rect().contains(f.cmdGo->geometry()));
}

TEST_F(FormScreensTest, ScrolledControlsKeepTheirTabOrderVisibilityAndLaterControlsJoinThem)
{
    FixedLayoutForm f(QSize(400, screenArea().height() + 400));
    auto* second = new QLineEdit(&f);
    second->setGeometry(8, 300, 120, 24);
    auto* hidden = new QLineEdit(&f);
    hidden->setGeometry(8, 340, 120, 24);
    hidden->hide();
    // Tab goes from the button back up to the first box, then to the second.
    QWidget::setTabOrder(f.cmdGo, f.txtFirst);
    QWidget::setTabOrder(f.txtFirst, second);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QScrollArea* scroller = Forms::contentScroller(&f);
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(f.cmdGo->nextInFocusChain(), f.txtFirst);
    EXPECT_EQ(f.txtFirst->nextInFocusChain(), second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(hidden->isHidden());

    // A control the window makes afterwards scrolls with the others, where
    // the window put it.
    auto* later = new QPushButton(QStringLiteral("Later"), &f);
    later->setGeometry(200, f.height() + 200, 80, 30);
    later->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(later->parentWidget(), scroller->widget());
    EXPECT_EQ(later->geometry(), QRect(200, f.height() + 200, 80, 30));
    EXPECT_TRUE(later->isVisible());
}

// A smallest size keeps the member from making the window smaller than its
// commands need, but never holds it larger than the screen's free room:
// there the window fits the screen and its controls scroll.
TEST_F(FormScreensTest, TheSmallestSizeHoldsUnlessTheScreenHasLessRoom)
{
    const QSize room = screenArea().size();
    const struct {
        const char* name;
        QSize smallest;
        bool scrolls;
    } cases[] = {
        {"within the screen", QSize(room.width() / 2, room.height() / 2), false},
        {"beyond the screen", QSize(room.width() + 300, room.height() + 300), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedLayoutForm f(c.smallest);
        f.setSmallestClientSize(c.smallest.width(), c.smallest.height());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(Forms::contentScroller(&f) != nullptr, c.scrolls);
        EXPECT_TRUE(screenArea().contains(f.frameGeometry()))
            << f.frameGeometry().width() << "x" << f.frameGeometry().height();
        ASSERT_TRUE(ResizeAndWait(&f, QSize(1, 1)));
        if (c.scrolls) {
            EXPECT_LE(f.width(), room.width());
            EXPECT_LE(f.height(), room.height());
        } else {
            EXPECT_EQ(f.size(), c.smallest);
        }
        const QRect shown = shownAt(f, f.cmdGo);
        EXPECT_TRUE(f.rect().contains(shown)) << shown.x() << "," << shown.y();
    }
}
