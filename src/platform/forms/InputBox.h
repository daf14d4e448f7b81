#pragma once
// Every input box of the program goes through here. In test mode (the same
// switch as MsgBox::setTestMode) nothing is shown: a test queues the answers
// and reads back what was asked.
#include <QList>
#include <QString>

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
void queueCancel();
QList<Asked> asked();
void clear();

}  // namespace InputBox
