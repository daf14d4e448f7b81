// Every window of the program on the two small screens members use most,
// 1366 x 768 and 1024 x 768: each command button can be seen whole, either
// on the screen as the window opens or by scrolling the window's content.
//
// The program runs on an offscreen platform with both screens side by side;
// a window opens on the screen of the window that is active, as it does for
// the member.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "TestSupport.h"
#include "app/AllForms.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

const ScreenCase kScreens[] = {
    {"wide", 1366, 768},
    {"narrow", 1024, 768},
};

QScreen* screenNamed(const char* name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    return nullptr;
}

// The scroll area whose content `w` is, or nullptr.
const QScrollArea* scrollAreaOf(const QWidget* w)
{
    const QWidget* viewport = w->parentWidget();
    const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == w ? area : nullptr;
}

// Where a button can be brought into view, in the coordinates of its window;
// empty with the reason in `why` when it cannot.
QRect reachablePlace(const QPushButton* button, QString* why)
{
    const QWidget* w = button;
    QRect r = button->geometry();  // in the coordinates of w's parent
    for (;;) {
        const QWidget* p = w->parentWidget();
        if (!p) {
            *why = QStringLiteral("not in a window");
            return {};
        }
        if (p->isWindow())
            return r;
        if (const QScrollArea* area = scrollAreaOf(p)) {
            // Scrolled content: anywhere inside it can be scrolled into the
            // view, when the view is large enough to show the button whole.
            if (!p->rect().contains(r) || r.width() > area->viewport()->width() ||
                r.height() > area->viewport()->height()) {
                *why = QStringLiteral("beyond its scroll area or larger than its view");
                return {};
            }
            w = area;
            r = area->geometry();
        } else if (!p->rect().contains(r)) {
            // A panel of the window's own that scrolls its part of a list:
            // the panel must then be in view itself.
            w = p;
            r = p->geometry();
        } else {
            r.translate(p->pos());
            w = p;
        }
    }
}

// The offscreen platform keeps a window whose native window was made before
// it was loaded on the first screen; a window manager moves it with its screen.
void keepOn(Form* f, QScreen* screen)
{
    if (!f->windowHandle() || f->screen() == screen)
        return;
    f->setScreen(screen);
    if (f->isMaximized()) {
        f->setWindowState(f->windowState() & ~Qt::WindowMaximized);
        f->setWindowState(f->windowState() | Qt::WindowMaximized);
    }
}

// Waits until the window is on the screen; false when it closed itself first.
bool shownOnScreen(const QPointer<Form>& f)
{
    for (int i = 0; i < 200 && f && !(f->windowHandle() && f->windowHandle()->isExposed()); ++i)
        QTest::qWait(5);
    QCoreApplication::processEvents();
    return f && f->isVisible();
}

}  // namespace

class WindowsOnSmallScreensTest : public DataRootTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterAllForms();
        Program::resetForTests();
        FileDialog::clear();
        ResetDialogExchange();
        // No window that these open is shown: each answers at once.
        Forms::setModalHook([](Form&) { return int(QDialog::Rejected); });
        UserDataPath = dataPath("UserData/demo");
        CurrentUser = QStringLiteral("demo");
        // Both screens are small ones: the windows that open maximised there do.
        SmallScreen = true;
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Program::resetForTests();
        DataRootTest::TearDown();
    }
};

TEST_P(WindowsOnSmallScreensTest, EveryButtonCanBeSeenWhole)
{
    const ScreenCase& sc = GetParam();
    QScreen* screen = screenNamed(sc.name);
    ASSERT_NE(screen, nullptr) << sc.name;
    ASSERT_EQ(screen->size(), QSize(sc.width, sc.height));
    const QRect area0 = screen->availableGeometry();

    // The member works on this screen.
    QWidget anchor;
    anchor.setScreen(screen);
    anchor.setGeometry(QRect(area0.center(), QSize(40, 30)));
    anchor.show();
    anchor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anchor));
    QCursor::setPos(screen, area0.center());

    int checked = 0, onTarget = 0;
    for (const QString& name : Forms::registeredNames()) {
        SCOPED_TRACE(name.toStdString());
        // Back to the member's screen after the last window closed.
        anchor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anchor));
        QPointer<Form> f;
        try {
            f = Forms::load(name);
        } catch (...) {
            ADD_FAILURE() << "the window did not load";
        }
        if (!f)
            continue;
        keepOn(f, screen);
        f->show();
        // A window may close itself as it opens (the login window, once the
        // program has ended, say).
        if (!shownOnScreen(f))
            continue;
        // Judged on the screen the window is on: the offscreen platform does
        // not always move a window that made its native window early.
        QScreen* on = QGuiApplication::screenAt(f->frameGeometry().center());
        ASSERT_NE(on, nullptr);
        const QRect area = on->availableGeometry();
        onTarget += on == screen;
        EXPECT_TRUE(area.contains(f->frameGeometry())) << "window at " << f->frameGeometry().x() << ","
                                                       << f->frameGeometry().y() << " size "
                                                       << f->frameGeometry().width() << "x"
                                                       << f->frameGeometry().height();
        for (QPushButton* b : f->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(f) || b->window() != f)
                continue;
            QString why;
            const QRect place = reachablePlace(b, &why);
            const QString label = b->objectName() + QLatin1Char(' ') + b->text();
            ASSERT_FALSE(place.isEmpty()) << label.toStdString() << ": " << why.toStdString();
            EXPECT_TRUE(f->rect().contains(place))
                << label.toStdString() << " at " << place.x() << "," << place.y() << " size " << place.width()
                << "x" << place.height() << " in a window of " << f->width() << "x" << f->height();
            const QRect global(f->mapToGlobal(place.topLeft()), place.size());
            EXPECT_TRUE(area.contains(global)) << label.toStdString() << " at " << global.x() << "," << global.y();
            ++checked;
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(onTarget, 20);
}

// The marquee dialog opened maximised on a 768-pixel screen once showed only
// the top half of its bottom row: now its content scrolls, and scrolling to
// the end shows the whole row inside the window.
TEST_P(WindowsOnSmallScreensTest, TheMarqueeDialogScrollsToItsWholeButtonRow)
{
    const ScreenCase& sc = GetParam();
    QScreen* screen = screenNamed(sc.name);
    ASSERT_NE(screen, nullptr);
    QWidget anchor;
    anchor.setScreen(screen);
    anchor.setGeometry(QRect(screen->availableGeometry().center(), QSize(40, 30)));
    anchor.show();
    anchor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anchor));

    Form* f = Forms::load(QStringLiteral("frm走马灯图片设置"));
    ASSERT_NE(f, nullptr);
    keepOn(f, screen);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_TRUE(f->isMaximized());
    QScrollArea* scroller = f->contentScroller();
    ASSERT_NE(scroller, nullptr);
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    for (const char* name : {"cmdSave", "cmdOpen", "cmdOK", "cmdBack"}) {
        auto* b = f->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        const QRect inWindow(b->mapTo(f, QPoint(0, 0)), b->size());
        EXPECT_TRUE(scroller->viewport()->geometry().contains(inWindow)) << name;
        EXPECT_TRUE(screen->availableGeometry().contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << name;
    }
    // The scrolled controls answer as before.
    MsgBox::clear();
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cmdOpen")), Qt::LeftButton);
    ASSERT_EQ(FileDialog::requests().size(), 1);
    EXPECT_EQ(FileDialog::requests().first().filter, QStringLiteral("走马灯图片文件(*.zmd)|*.zmd"));
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowsOnSmallScreensTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

// Both screens side by side on the offscreen platform.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    QByteArray screens;
    int x = 0;
    for (const ScreenCase& s : kScreens) {
        screens += QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4, "logicalDpi": 96},)")
                       .arg(QLatin1String(s.name))
                       .arg(x)
                       .arg(s.width)
                       .arg(s.height)
                       .toUtf8();
        x += s.width;
    }
    screens.chop(1);
    file.write("{\"screens\": [" + screens + "]}");
    file.close();
    return RunTestProgram(argc, argv, "offscreen:configfile=" + config.toUtf8());
}
