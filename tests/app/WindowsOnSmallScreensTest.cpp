// Every window of the program on the two small screens members use most,
// 1366 x 768 and 1024 x 768: each command button can be seen whole, either
// where the window opens or by scrolling the window's content; and so when
// the member makes the window smaller than its layout.
//
// The program runs on an offscreen platform with both screens side by side;
// each window opens on the screen the member works on (the one under the
// mouse), as a window manager would place it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/EveryForm.h"
#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormScreens.h"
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

// Both screens side by side on the offscreen platform, set up before the
// shared main() makes the application.
struct SmallScreens {
    QTemporaryDir dir;
    SmallScreens()
    {
        const QString config = dir.filePath(QStringLiteral("screens.json"));
        QByteArray screens;
        int x = 0;
        for (const ScreenCase& s : kScreens) {
            if (!screens.isEmpty())
                screens += ',';
            screens += QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4, "logicalDpi": 96})")
                           .arg(QLatin1String(s.name))
                           .arg(x)
                           .arg(s.width)
                           .arg(s.height)
                           .toUtf8();
            x += s.width;
        }
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write("{\"screens\": [" + screens + "]}");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    }
};
const SmallScreens kSmallScreens;

QScreen* screenNamed(const char* name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    return nullptr;
}

// The scroll area whose content `w` is, or nullptr.
QScrollArea* scrollAreaOf(const QWidget* w)
{
    QWidget* viewport = w->parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == w ? area : nullptr;
}

// Brings a button into view the way the member would, by scrolling every
// scroll area it lies in, and returns where it then shows in the coordinates
// of its window; empty with the reason in `why` when it cannot be shown
// whole. A panel that scrolls its own list is judged in view whole, unless
// `partOfList`: in a window made smaller than such a panel, the list brings
// the button inside the panel and the window's scrolling shows that part.
QRect scrolledIntoView(QPushButton* button, QString* why, bool partOfList = false)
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
        if (QScrollArea* area = scrollAreaOf(p)) {
            if (!p->rect().contains(r) || r.width() > area->viewport()->width() ||
                r.height() > area->viewport()->height()) {
                *why = QStringLiteral("beyond its scroll area or larger than its view");
                return {};
            }
            area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
            // Where the content now shows the button, in the area's parent.
            r.translate(p->pos() + area->viewport()->pos() + area->pos());
            if (!area->geometry().contains(r)) {
                *why = QStringLiteral("its scroll area does not reach it");
                return {};
            }
            w = area;
        } else if (!p->rect().contains(r)) {
            // A panel of the window's own that scrolls its part of a list:
            // the panel must then be in view itself, or the part of it the
            // list can bring the button to.
            if (partOfList && r.width() <= p->width() && r.height() <= p->height()) {
                r.moveTo(qBound(0, r.x(), p->width() - r.width()), qBound(0, r.y(), p->height() - r.height()));
                r.translate(p->pos());
            } else {
                r = p->geometry();
            }
            w = p;
        } else {
            r.translate(p->pos());
            w = p;
        }
    }
}

// The member works on `screen`: a window opens there. A window the program
// placed itself (on the first screen) keeps its place relative to the screen;
// one whose native window is already made goes there with it.
void openOn(Form* f, QScreen* screen)
{
    if (f->testAttribute(Qt::WA_Moved)) {
        QScreen* from = QGuiApplication::screenAt(f->geometry().center());
        if (from && from != screen) {
            f->move(f->pos() - from->geometry().topLeft() + screen->geometry().topLeft());
            f->setAttribute(Qt::WA_Moved, true);
        }
    }
    f->setScreen(screen);
    if (f->windowHandle() && f->isMaximized()) {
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
        // The other window tests keep their windows at their layout's size.
        Forms::setFitToScreen(true);
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterEveryForm();
        Program::resetForTests();
        FileDialog::clear();
        ResetDialogExchange();
        // No window that these open is shown: each answers at once.
        Forms::setModalHook([](Form&) { return int(QDialog::Rejected); });
        UserDataPath = dataPath("UserData/demo");
        CurrentUser = QStringLiteral("demo");
        // Both screens are small ones: the windows that open maximised there do.
        SmallScreen = true;
        screen = screenNamed(GetParam().name);
        ASSERT_NE(screen, nullptr) << GetParam().name;
        ASSERT_EQ(screen->size(), QSize(GetParam().width, GetParam().height));
        QCursor::setPos(screen, screen->availableGeometry().center());
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Program::resetForTests();
        SmallScreen = false;
        DataRootTest::TearDown();
    }

    // Loads the window and shows it on the member's screen; nullptr when it
    // did not open or closed itself as it opened (the login window, once the
    // program has ended, say).
    Form* open(const QString& name)
    {
        QPointer<Form> f;
        try {
            f = Forms::load(name);
        } catch (...) {
            ADD_FAILURE() << "the window did not load";
        }
        if (!f)
            return nullptr;
        openOn(f, screen);
        f->show();
        return shownOnScreen(f) ? f.data() : nullptr;
    }

    QScreen* screen = nullptr;
};

// Every visible command button of the window can be scrolled into view
// whole, inside the window and inside the free area of the screen.
static void expectEveryButtonInView(Form* f, const QRect& area, bool partOfList = false)
{
    for (QPushButton* b : f->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(f) || b->window() != f)
            continue;
        const std::string label = (b->objectName() + QLatin1Char(' ') + b->text()).toStdString();
        QString why;
        const QRect place = scrolledIntoView(b, &why, partOfList);
        QString chain;
        for (QWidget* c = b; c && !c->isWindow(); c = c->parentWidget())
            chain += QStringLiteral(" %1(%2,%3 %4x%5)")
                         .arg(c->objectName())
                         .arg(c->x())
                         .arg(c->y())
                         .arg(c->width())
                         .arg(c->height());
        EXPECT_FALSE(place.isEmpty()) << label << ": " << why.toStdString() << chain.toStdString();
        if (place.isEmpty())
            continue;
        EXPECT_TRUE(f->rect().contains(place)) << label << " at " << place.x() << "," << place.y() << " size "
                                               << place.width() << "x" << place.height() << " in a window of "
                                               << f->width() << "x" << f->height();
        const QRect global(f->mapToGlobal(place.topLeft()), place.size());
        EXPECT_TRUE(area.contains(global)) << label << " at " << global.x() << "," << global.y();
    }
}

TEST_P(WindowsOnSmallScreensTest, EveryButtonCanBeSeenWhole)
{
    const QStringList names = Forms::registeredNames();
    ASSERT_TRUE(names.contains(QStringLiteral("frm走马灯图片设置")));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Form* f = open(name);
        if (!f)
            continue;
        // Judged on the screen the window is on.
        QScreen* on = QGuiApplication::screenAt(f->frameGeometry().center());
        ASSERT_NE(on, nullptr);
        const QRect area = on->availableGeometry();
        const QRect frame = f->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << "window at " << frame.x() << "," << frame.y() << " size "
                                          << frame.width() << "x" << frame.height();
        expectEveryButtonInView(f, area);
        // Made smaller than its layout by the member (as far as the window
        // lets itself be made smaller), from where it opened. A window that
        // lays its controls out to its size follows rules of its own for
        // that (tested with the window); a fixed layout scrolls.
        {
            SCOPED_TRACE("made 700 x 520");
            if (f->isMaximized())
                f->showNormal();
            // The window's controls, wherever they scroll.
            const auto controls = [f] {
                QScrollArea* scroller = Forms::contentScroller(f);
                QWidget* holder = scroller ? scroller->widget() : f;
                QList<QPointer<QWidget>> found;
                for (QWidget* w : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (w != scroller && !w->isWindow())
                        found << w;
                return found;
            };
            QList<std::pair<QPointer<QWidget>, QRect>> placed;
            for (const QPointer<QWidget>& w : controls())
                placed.append({w, w->geometry()});
            ASSERT_TRUE(ResizeAndWait(f, QSize(700, 520)))
                << f->width() << "x" << f->height() << " at least " << f->minimumWidth() << "x" << f->minimumHeight();
            const bool laysItselfOut = std::any_of(placed.begin(), placed.end(), [](const auto& p) {
                return p.first && p.first->geometry() != p.second;
            });
            if (!area.contains(f->frameGeometry()))
                f->move(area.topLeft());
            if (!laysItselfOut)
                expectEveryButtonInView(f, area, true);
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The crop dialog has no frame: at its own 1024 x 746 pixels it fits both
// screens whole, so it opens at that size on the screen, without scrolling,
// its OK and Cancel in view.
TEST_P(WindowsOnSmallScreensTest, TheFramelessCropDialogOpensWholeAtItsOwnSize)
{
    SmallScreen = false;
    CutPicArgs = {QStringLiteral("0"), QString(), QStringLiteral("1500"), QStringLiteral("600")};
    Form* f = open(QStringLiteral("frm图像剪裁"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Forms::contentScroller(f), nullptr);
    EXPECT_EQ(f->size(), QSize(1024, 746));
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(f->frameGeometry()))
        << f->frameGeometry().x() << "," << f->frameGeometry().y() << " " << f->frameGeometry().width() << "x"
        << f->frameGeometry().height();
    for (const char* name : {"cmdOK", "cmdCancel"}) {
        auto* b = f->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << name;
    }
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The marquee, hot-picture and messenger dialogs are designed taller than a
// 768-pixel screen leaves room for; they once opened with the lower half of
// their button row below the window's edge. They open with their slot list
// shorter: every button of the window whole inside it, the window inside the
// free area, nothing of the window to scroll, and the list's own bar still
// reaching the last slot. The buttons answer as before.
TEST_P(WindowsOnSmallScreensTest, TheSlotDialogsOpenWithEveryButtonWhole)
{
    SmallScreen = false;
    for (const char* name : {"frm走马灯图片设置", "frmHot图片设置", "frmIMSet"}) {
        SCOPED_TRACE(name);
        // Placed at the top of the screen, where its frame would reach below
        // the screen's edge.
        Form* loaded = Forms::load(QString::fromUtf8(name));
        ASSERT_NE(loaded, nullptr);
        loaded->move(screen->availableGeometry().topLeft());
        Form* f = open(QString::fromUtf8(name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Forms::contentScroller(f), nullptr);
        const QRect area = screen->availableGeometry();
        EXPECT_TRUE(area.contains(f->frameGeometry()))
            << f->frameGeometry().x() << "," << f->frameGeometry().y() << " " << f->frameGeometry().width() << "x"
            << f->frameGeometry().height();
        QList<QPushButton*> row;
        for (QObject* o : f->children())
            if (auto* b = qobject_cast<QPushButton*>(o); b && b->isVisibleTo(f))
                row << b;
        ASSERT_EQ(row.size(), 4);
        for (QPushButton* b : std::as_const(row)) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(f->rect().contains(b->geometry()))
                << b->y() << "+" << b->height() << " in a window of " << f->height();
            EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
        }
        // The list scrolled to its end with the keyboard shows its last slot whole.
        auto* view = f->findChild<QWidget*>(QStringLiteral("Picture1"));
        auto* bar = f->findChild<QScrollBar*>(QStringLiteral("vscSet"));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(bar, nullptr);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_End);
        QCoreApplication::processEvents();
        QList<QWidget*> slotFrames;
        for (QWidget* w : f->findChildren<QWidget*>(QStringLiteral("PicSetFra")).value(0)->findChildren<QWidget*>(
                 Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(f))
                slotFrames << w;
        ASSERT_FALSE(slotFrames.isEmpty());
        const QWidget* last = *std::max_element(slotFrames.begin(), slotFrames.end(),
                                                [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        EXPECT_TRUE(view->rect().contains(QRect(last->mapTo(view, QPoint(0, 0)), last->size())))
            << last->mapTo(view, QPoint(0, 0)).y() << "+" << last->height() << " in a view of " << view->height();
        // Set VELMORA_SCREENSHOT_DIR to keep a picture of the window.
        if (const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !shots.isEmpty())
            f->grab().save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(QString::fromUtf8(name),
                                                                             QLatin1String(GetParam().name))));
        FileDialog::clear();
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cmdOpen")), Qt::LeftButton);
        EXPECT_EQ(FileDialog::requests().size(), 1);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowsOnSmallScreensTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });
