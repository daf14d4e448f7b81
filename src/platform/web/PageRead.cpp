#include "platform/web/PageRead.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

int g_depth = 0;

// Holds off the member's input (mouse, keys, wheel, touch, closing a window)
// for as long as it lives. Input that Qt queues from the window system is
// already held by the loop's own flag; this also stops input handed to the
// application directly.
class InputBlocker : public QObject {
public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

// Shared by the waiting side and the callback: the callback may outlive the
// wait (an answer after the time limit), so nothing it touches lives on the
// waiting side's stack.
struct ReadState {
    bool answered = false;
    QVariant answer;
    QEventLoop* loop = nullptr;  // set only while the wait runs
};

}  // namespace

namespace PageRead {

bool waiting() { return g_depth > 0; }

std::optional<QVariant> wait(const std::function<void(Deliver)>& start, int timeoutMs)
{
    auto state = std::make_shared<ReadState>();
    start([state](const QVariant& value) {
        if (state->answered)
            return;
        state->answered = true;
        state->answer = value;
        if (state->loop)
            state->loop->quit();
    });
    if (!state->answered && QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(qMax(0, timeoutMs));
        InputBlocker blocker;
        state->loop = &loop;
        ++g_depth;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        --g_depth;
        state->loop = nullptr;
    }
    if (!state->answered) {
        // Whatever comes later is dropped.
        state->answered = true;
        return std::nullopt;
    }
    return state->answer;
}

}  // namespace PageRead
