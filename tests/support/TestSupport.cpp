/*
 * Gives tests a data root of their own, file and picture helpers, simulated resize and wheel
 * input, and a watchdog for calls that hang. The fixture's SetUp points Paths at a new temporary
 * folder, and dataPath and picture build on that folder, so they work only between SetUp and
 * TearDown. The widget helpers act on live widgets and need the QApplication. StallGuard depends
 * on none of this: its thread waits until the guard is destroyed or the time is up.
 */
#include "TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#ifdef VELMORA_HAVE_STORE
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#endif

void DataRootTest::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here leaves SetUp at once, and googletest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(m_dir->isValid());
    Paths::setDataRoot(m_dir->path());
    MsgBox::clear();
#ifdef VELMORA_HAVE_STORE
    ResetMemberContext();
    ResetDialogExchange();
#endif
}

void DataRootTest::TearDown()
{
    // The root moves away first, so that Paths no longer names the folder when the reset deletes
    // it from disk.
    Paths::setDataRoot(QString());
    m_dir.reset();
}

QString DataRootTest::dataPath(const QString& relative) const { return Paths::resolve(m_dir->path(), relative); }

QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString DataRootTest::picture(const QString& name, QSize size, QColor colour) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dataPath(QStringLiteral("pictures/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The suffix picks the format: "a.png" is saved as "PNG". This is an EXPECT because an ASSERT
    // can only be used in a function that returns void.
    EXPECT_TRUE(image.save(path, QFileInfo(name).suffix().toUpper().toLatin1().constData()));
    return path;
}

QByteArray PngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x60, 0xC0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed open is not reported; a test notices it only when it uses the file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

namespace {

// Notes the window system's answers to a window's resizes: the resize events
// its platform window receives, which come after the widget has taken its
// new size within the call.
class WindowSystemResizes : public QObject {
public:
    explicit WindowSystemResizes(QWindow* window) : m_window(window) { window->installEventFilter(this); }
    ~WindowSystemResizes() override
    {
        // The QPointer turns null if the window is destroyed first, so the filter is removed only
        // from a living window.
        if (m_window)
            m_window->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            answered = true;
        // Returning false lets the event travel on to the window, which still has to handle it.
        return false;
    }
    bool answered = false;

private:
    QPointer<QWindow> m_window;
};

}  // namespace

bool ResizeAndWait(QWidget* window, const QSize& size)
{
    // An asked size of 100 x 100 with a minimum of 200 x 150 becomes 200 x 150, and that is what
    // the window is compared with.
    const QSize taken = size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    QWindow* handle = window->isWindow() && window->isVisible() ? window->windowHandle() : nullptr;
    // A hidden window, or one already of that size, asks the window system
    // nothing: it has its size when the call returns.
    if (!handle || window->size() == taken) {
        window->resize(size);
        QCoreApplication::processEvents();
        return window->size() == taken;
    }
    // The filter has to be in place before the resize, or an early answer could pass unnoticed and
    // the wait would run out.
    WindowSystemResizes answers(handle);
    window->resize(size);
    // The request goes out to the window system, which answers later with
    // the size it gave (a window manager may give another): wait for that
    // answer, then for the widget to have the size it takes.
    if (!QTest::qWaitFor([&] { return answers.answered && window->size() == taken; }, kWindowMs))
        return false;
    // The layout the new size asked for.
    QCoreApplication::processEvents();
    return true;
}

QStringList ControlsUnder(QWidget* window, const QWidget* panel)
{
    QStringList under;
    // All rectangles here are in the window's coordinates; mapTo needs the window to be an
    // ancestor of the panel.
    const QRect tip(panel->mapTo(window, QPoint(0, 0)), panel->size());
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                             qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractSlider*>(c) ||
                             qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QTextEdit*>(c) ||
                             qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QAbstractItemView*>(c) ||
                             qobject_cast<ClickLabel*>(c) ||
                             (c->testAttribute(Qt::WA_SetCursor) && c->cursor().shape() == Qt::PointingHandCursor);
        // The panel's own children are skipped, since it does not cover them. isVisibleTo also
        // works while the window itself is not shown.
        if (!control || panel->isAncestorOf(c) || !c->isVisibleTo(window))
            continue;
        // The control's rectangle is cut down by each box around it. Once nothing is left the
        // rectangle is null, which intersects nothing, so a control scrolled out of its box is not
        // reported.
        QRect shown(c->mapTo(window, QPoint(0, 0)), c->size());
        for (QWidget* box = c->parentWidget(); box && box != window; box = box->parentWidget())
            shown &= QRect(box->mapTo(window, QPoint(0, 0)), box->size());
        if (shown.intersects(tip))
            under << c->objectName();
    }
    return under;
}

void TurnWheel(QWidget* over, int delta)
{
    const QPointF at(over->width() / 2, over->height() / 2);
    // Only the angle delta is set, not the pixel delta, and sendEvent delivers the event before it
    // returns.
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}

struct StallGuard::State {
    std::mutex mutex;
    std::condition_variable over;
    bool back = false;
    std::thread watch;
};

StallGuard::StallGuard(std::string what, int seconds) : m_state(std::make_unique<State>())
{
    // The thread gets a raw pointer to the state, which stays valid because the destructor joins
    // the thread before the state is freed.
    m_state->watch = std::thread([state = m_state.get(), what = std::move(what), seconds] {
        std::unique_lock lock(state->mutex);
        // wait_for returns the predicate's value, so false means the time ran out with the guard
        // still alive. Wake-ups without cause just go back to waiting.
        if (!state->over.wait_for(lock, std::chrono::seconds(seconds), [state] { return state->back; })) {
            std::fprintf(stderr, "%s has not come back within %d s.\n", what.c_str(), seconds);
            std::fflush(stderr);
            std::abort();
        }
    });
}

StallGuard::~StallGuard()
{
    {
        // Setting the flag under the mutex means the thread either sees it before it starts to
        // wait or is woken by the notify; without the lock the notify could fall between the two.
        const std::lock_guard lock(m_state->mutex);
        m_state->back = true;
    }
    m_state->over.notify_one();
    m_state->watch.join();
}
