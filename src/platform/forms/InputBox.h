#pragma once
// Every input box of the program goes through here. In test mode (the same
// switch as MsgBox::setTestMode) nothing is shown: a test queues the answers
// and reads back what was asked.
#include <QList>
#include <QString>

#include <functional>

class QInputDialog;

namespace InputBox {

// The typed text, or "" when the member cancels (then *ok is false).
QString ask(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
            bool* ok = nullptr);

struct Asked {
    QString prompt;
    QString title;
    QString defaultText;
};

// Test hooks. Without a queued answer ask() confirms the default text.
void queueAnswer(const QString& text);
// The next box is the real one, shown without its own event loop: the driver
// works it with key and mouse events and ends it (Enter, Esc), and ask()
// answers with what the box then holds. Drivers go before queued answers.
using Driver = std::function<void(QInputDialog& box)>;
void queueDriver(Driver driver);
void queueCancel();
QList<Asked> asked();
void clear();

}  // namespace InputBox
