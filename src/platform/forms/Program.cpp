/*
 * Records an end request with its exit code and, outside test mode, runs the registered work,
 * unloads the forms and leaves the event loop.
 */
#include "platform/forms/Program.h"

#include <QCoreApplication>
#include <QList>

#include <utility>

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"

namespace {
bool g_ended = false;
int g_code = 0;
QList<std::function<void()>> g_atEnd;
}  // namespace

namespace Program {

void end(int code)
{
    g_ended = true;
    g_code = code;
    if (MsgBox::testMode())
        return;
    // The list is emptied before any of it runs, so an end() called from that work does not run it
    // again.
    const auto work = std::exchange(g_atEnd, {});
    for (const auto& fn : work)
        fn();
    Forms::unloadAll();
    QCoreApplication::exit(code);
}

bool endRequested() { return g_ended; }
int exitCode() { return g_code; }
void atEnd(std::function<void()> fn) { g_atEnd.append(std::move(fn)); }

void resetForTests()
{
    g_ended = false;
    g_code = 0;
}

}  // namespace Program
