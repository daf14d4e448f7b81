#include "platform/forms/TypingLimit.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include "platform/forms/PasteHold.h"
#include "platform/forms/XmlFitBoxes.h"

namespace {

class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(int maxChars, QObject* parent) : QValidator(parent), m_max(maxChars) {}

    // The length the box may have: the limit, or the loaded text's length.
    void allow(qsizetype length) const { m_allowed = qMax<qsizetype>(m_max, length); }
    qsizetype allowed() const { return m_allowed; }

    State validate(QString& input, int& pos) const override
    {
        if (input.size() > m_allowed) {
            // What was just typed or pasted ends at the caret: cut it back there.
            const qsizetype extra = input.size() - m_allowed;
            const qsizetype cut = qMin<qsizetype>(extra, pos);
            input.remove(pos - cut, cut);
            pos -= int(cut);
            if (input.size() > m_allowed)
                input.truncate(m_allowed);
        }
        // Deleting lowers what may be typed back, down to the limit.
        allow(input.size());
        return Acceptable;
    }

private:
    int m_max;
    mutable qsizetype m_allowed = 0;
};

}  // namespace

void LimitTyping(QLineEdit* box, int maxChars)
{
    auto* v = new TypingLimitValidator(maxChars, box);
    v->allow(box->text().size());
    SetBoxValidator(box, v);
    // A paste may fill what typing may: a loaded longer text's length too.
    HoldPastesToBound(box, [box, v = QPointer<TypingLimitValidator>(v)] {
        return v && BoxValidator(box) == v ? TextBound{.limit = v->allowed()} : TextBound{};
    });
}

void SetLoadedText(QLineEdit* box, const QString& text)
{
    if (const auto* v = dynamic_cast<const TypingLimitValidator*>(BoxValidator(box)))
        v->allow(text.size());
    box->setText(text);
}
