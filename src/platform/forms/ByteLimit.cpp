#include "platform/forms/ByteLimit.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/forms/XmlFitBoxes.h"
#include "platform/text/CodePage.h"

namespace {

class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_max(maxBytes) {}

    State validate(QString& input, int& pos) const override
    {
        while (CodePage::ansiByteLength(input) > m_max && pos > 0) {
            input.remove(pos - 1, 1);
            --pos;
        }
        while (CodePage::ansiByteLength(input) > m_max)
            input.chop(1);
        pos = qMin(pos, int(input.size()));
        return Acceptable;
    }

private:
    int m_max;
};

}  // namespace

void LimitBytes(QLineEdit* box, int maxBytes) { SetBoxValidator(box, new ByteLimitValidator(maxBytes, box)); }
