#include "platform/forms/InputBox.h"

#include <QInputDialog>
#include <optional>

#include "platform/forms/MsgBox.h"

namespace {
QList<std::optional<QString>> g_inputAnswers;
QList<InputBox::Asked> g_asked;
}  // namespace

namespace InputBox {

QString ask(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    g_asked.append({prompt, title, defaultText});
    std::optional<QString> answer;
    if (MsgBox::testMode()) {
        answer = g_inputAnswers.isEmpty() ? std::optional<QString>(defaultText) : g_inputAnswers.takeFirst();
    } else {
        bool accepted = false;
        const QString text =
            QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &accepted);
        if (accepted)
            answer = text;
    }
    if (ok)
        *ok = answer.has_value();
    return answer.value_or(QString());
}

void queueAnswer(const QString& text) { g_inputAnswers.append(text); }
void queueCancel() { g_inputAnswers.append(std::nullopt); }
QList<Asked> asked() { return g_asked; }
void clear()
{
    g_inputAnswers.clear();
    g_asked.clear();
}

}  // namespace InputBox
