/*
 * Asks for a line of text through a modal dialog or, in test mode, from queues filled beforehand.
 * Answers and drivers are used up first in, first out, one per ask(), while the record of prompts
 * grows until clear().
 */
#include "platform/forms/InputBox.h"

#include <QInputDialog>
#include <optional>

#include "platform/forms/MsgBox.h"
#include "platform/forms/XmlFitBoxes.h"

namespace {
// nullopt stands for a cancel, which keeps it distinct from a queued empty text.
QList<std::optional<QString>> g_inputAnswers;
QList<InputBox::Asked> g_asked;
QList<InputBox::Driver> g_drivers;
}  // namespace

namespace InputBox {

QString ask(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    g_asked.append({prompt, title, defaultText});
    std::optional<QString> answer;
    // A queued driver takes the dialog branch even in test mode, and queued answers stay for later
    // calls.
    if (MsgBox::testMode() && g_drivers.isEmpty()) {
        answer = g_inputAnswers.isEmpty() ? std::optional<QString>(defaultText) : g_inputAnswers.takeFirst();
    } else {
        QInputDialog box;
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setInputMode(QInputDialog::TextInput);
        box.setTextValue(defaultText);
        // What is typed here becomes site data or an address: a paste comes
        // fit as in every other box of the windows.
        KeepXmlFitTextIn(&box);
        int result = QDialog::Rejected;
        if (MsgBox::testMode()) {
            box.show();
            // show() does not block, so the driver must end the box before returning; one left
            // open counts as cancelled.
            g_drivers.takeFirst()(box);
            result = box.result();
        } else {
            result = box.exec();
        }
        if (result == QDialog::Accepted)
            answer = box.textValue();
    }
    // Only this flag tells an accepted empty text from a cancel, as both return "".
    if (ok)
        *ok = answer.has_value();
    return answer.value_or(QString());
}

void queueAnswer(const QString& text) { g_inputAnswers.append(text); }
void queueCancel() { g_inputAnswers.append(std::nullopt); }
void queueDriver(Driver driver) { g_drivers.append(std::move(driver)); }
QList<Asked> asked() { return g_asked; }
void clear()
{
    g_inputAnswers.clear();
    g_asked.clear();
    g_drivers.clear();
}

}  // namespace InputBox
