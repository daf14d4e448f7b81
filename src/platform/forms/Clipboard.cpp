#include "platform/forms/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
bool g_failWrites = false;

// Only a GUI application has a clipboard; without one every call is a no-op
// and every write a failure.
QClipboard* board()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
}  // namespace

namespace Clipboard {

bool setText(const QString& text)
{
    QClipboard* c = board();
    if (!c || g_failWrites)
        return false;
    c->clear();
    if (!text.isEmpty())
        c->setText(text);
    return c->text() == text;
}

QString text()
{
    QClipboard* c = board();
    return c ? c->text() : QString();
}

void clear()
{
    if (QClipboard* c = board())
        c->clear();
}

void failWritesForTests(bool on) { g_failWrites = on; }

}  // namespace Clipboard
