#include "platform/forms/ByteLimit.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include "platform/forms/PasteHold.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/text/CodePage.h"
#include "platform/text/TextBound.h"

namespace {

class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_max(maxBytes) {}

    TextBound bound() const { return AnsiByteBound(m_max); }

    State validate(QString& input, int& pos) const override
    {
        const TextBound bound = this->bound();
        if (bound.length(input) <= m_max)
            return Acceptable;
        // What was just typed or pasted ends at the caret: it is cut back
        // there, in one step however long it is (a paste of megabytes cut a
        // character at a time stalled the window).
        const qsizetype caret = qBound(qsizetype(0), qsizetype(pos), input.size());
        const QString after = input.mid(caret);
        const qsizetype head = FittingLength(bound, QString(), input.left(caret), after);
        input = input.left(head) + after;
        pos = int(head);
        if (bound.length(input) > m_max)
            input.truncate(FittingLength(bound, QString(), input, QString()));
        pos = qMin(pos, int(input.size()));
        return Acceptable;
    }

private:
    int m_max;
};

}  // namespace

TextBound AnsiByteBound(int maxBytes)
{
    return TextBound{.limit = maxBytes,
                     .measure = [](const QString& t) { return CodePage::ansiByteLength(t); },
                     .unit = QStringLiteral("字节")};
}

void LimitBytes(QLineEdit* box, int maxBytes)
{
    auto* v = new ByteLimitValidator(maxBytes, box);
    SetBoxValidator(box, v);
    HoldPastesToBound(box, [box, v = QPointer<ByteLimitValidator>(v)] {
        return v && BoxValidator(box) == v ? v->bound() : TextBound{};
    });
}
