#include "platform/forms/NumberBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/XmlFitBoxes.h"

namespace {

QLineEdit* lineOf(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return qobject_cast<QLineEdit*>(box);
}

// The rule kept with the box's line: Qt asks it about every key, and it
// remembers the last usable value for a commit that finds the box short.
class NumberKeeper : public QValidator {
public:
    NumberKeeper(QLineEdit* line, NumberRule rule) : QValidator(line), m_line(line), m_rule(std::move(rule))
    {
        m_good = m_rule.usable(line->text()) ? line->text() : QString();
        // Whatever sets a usable text (a key, the list, the window's own
        // loading) makes it the value to go back to.
        connect(line, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (m_rule.usable(text))
                m_good = text;
        });
        // A key the rule refuses: Qt leaves the text as it was.
        connect(line, &QLineEdit::inputRejected, this, [this] {
            // A key the line refuses goes on to the combo box, which hands
            // it to the line once more: the member hears of it once.
            if (m_key != 0 && m_key == m_toldKey)
                return;
            m_toldKey = m_key;
            tell();
        });
    }

    // The key being handled (its time), as the box and its line meet it.
    void keyArrives(quint64 time) { m_key = time; }

    State validate(QString& input, int&) const override
    {
        // A text the window set that no key could make (a value read from a
        // file) stays until the member edits it; editing it starts from there.
        switch (m_rule.fit(input)) {
        case NumberRule::Fit::Usable: return Acceptable;
        case NumberRule::Fit::Partial: return Intermediate;
        case NumberRule::Fit::Refused: break;
        }
        return Invalid;
    }

    // Qt asks this when an unfinished text is committed; the commit itself
    // puts back the usable value (commit()), so nothing is changed here.
    void fixup(QString&) const override {}

    const NumberRule& rule() const { return m_rule; }
    void setRule(NumberRule rule)
    {
        m_rule = std::move(rule);
        if (m_rule.usable(m_line->text()))
            m_good = m_line->text();
    }

    // Puts back the last usable value when the text is short of one; true
    // when it did (the member has been told).
    bool commit()
    {
        if (!m_line || m_rule.usable(m_line->text()) || m_line->text() == m_good)
            return false;
        m_line->setText(m_good);
        tell();
        return true;
    }

private:
    // One word at a time: what the box meets while the member reads it
    // (the focus leaving for the message) says nothing more.
    void tell()
    {
        if (m_telling)
            return;
        m_telling = true;
        MsgBox::show(m_rule.message, MsgBox::Icon::Information);
        m_telling = false;
    }

    QPointer<QLineEdit> m_line;
    NumberRule m_rule;
    QString m_good;
    bool m_telling = false;
    quint64 m_key = 0;
    quint64 m_toldKey = 0;
};

// Meets the box's line and, for a combo box, the combo box (it takes the
// keys and the focus and hands them on): leaving the box or Enter commits.
class CommitWatch : public QObject {
public:
    CommitWatch(QObject* parent, NumberKeeper* keeper) : QObject(parent), m_keeper(keeper) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_keeper)
            return false;
        if (event->type() == QEvent::FocusOut) {
            // The box's own list opening is no leaving: a size chosen there
            // replaces what the box holds.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                m_keeper->commit();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            m_keeper->keyArrives(press->timestamp());
            if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter)
                m_keeper->commit();
        }
        return false;
    }

private:
    QPointer<NumberKeeper> m_keeper;
};

NumberKeeper* keeperOf(const QWidget* box)
{
    // Kept with the line: the box's validator may be the one that keeps its
    // text fit for the service, which asks this one in turn.
    const QLineEdit* line = lineOf(const_cast<QWidget*>(box));
    if (!line)
        return nullptr;
    for (QObject* child : line->children())
        if (auto* keeper = dynamic_cast<NumberKeeper*>(child))
            return keeper;
    return nullptr;
}

}  // namespace

void HoldNumberBox(QWidget* box, NumberRule rule)
{
    QLineEdit* line = lineOf(box);
    if (!line)
        return;
    if (NumberKeeper* keeper = keeperOf(line)) {
        keeper->setRule(std::move(rule));
        return;
    }
    auto* keeper = new NumberKeeper(line, std::move(rule));
    SetBoxValidator(line, keeper);
    // Inline completion would put a list entry the member did not type in
    // front of what he typed ("1" showing "10").
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setCompleter(nullptr);
    line->installEventFilter(new CommitWatch(line, keeper));
    if (box != line)
        box->installEventFilter(new CommitWatch(box, keeper));
    // A paste is taken whole or not at all, and told once.
    HoldNumberPastes(line, [keeper = QPointer<NumberKeeper>(keeper)](const QString& whole) {
        return !keeper || keeper->rule().usable(whole) ? QString() : keeper->rule().message;
    });
}

const NumberRule* NumberBoxRule(const QWidget* box)
{
    if (!box)
        return nullptr;
    const NumberKeeper* keeper = keeperOf(box);
    return keeper ? &keeper->rule() : nullptr;
}

QString CommittedNumber(QWidget* box)
{
    QLineEdit* line = lineOf(box);
    if (!line)
        return {};
    if (NumberKeeper* keeper = keeperOf(line))
        keeper->commit();
    return line->text();
}
