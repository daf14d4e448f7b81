#include "platform/forms/NumberBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QStyle>
#include <QValidator>
#include <QWheelEvent>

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

HeldNumber::Watch& watch()
{
    static HeldNumber::Watch w;
    return w;
}

}  // namespace

// The rule kept with the box's line: Qt asks it about every key.
class NumberKeeper : public QValidator {
public:
    NumberKeeper(QLineEdit* line, HeldNumber* held) : QValidator(line), m_held(held)
    {
        // A key the rule refuses: Qt leaves the text as it was.
        connect(line, &QLineEdit::inputRejected, this, [this] {
            // A key the line refuses goes on to the combo box, which hands
            // it to the line once more: the member hears of it once.
            if (m_key != 0 && m_key == m_toldKey)
                return;
            m_toldKey = m_key;
            if (m_held)
                m_held->tell();
        });
    }

    // The key being handled (its time), as the box and its line meet it.
    void keyArrives(quint64 time) { m_key = time; }

    State validate(QString& input, int&) const override
    {
        if (!m_held)
            return Acceptable;
        // A text the window set that no key could make (a value read from a
        // file) stays until the member edits it; editing it starts from there.
        switch (m_held->rule().fit(input)) {
        case NumberRule::Fit::Usable: return Acceptable;
        case NumberRule::Fit::Partial: return Intermediate;
        case NumberRule::Fit::Refused: break;
        }
        return Invalid;
    }

    // Qt asks this when an unfinished text is committed; the commit itself
    // puts back the usable value, so nothing is changed here.
    void fixup(QString&) const override {}

    HeldNumber* held() const { return m_held; }

private:
    QPointer<HeldNumber> m_held;
    quint64 m_key = 0;
    quint64 m_toldKey = 0;
};

namespace {

// The list entry the wheel goes to from `shown`: the next one in the list's
// order (up goes towards its start), whether or not the list holds `shown`
// itself; -1 for none.
int wheelTarget(const QComboBox* combo, double shown, bool up)
{
    const int n = combo->count();
    if (n == 0)
        return -1;
    QList<double> values;
    for (int i = 0; i < n; ++i)
        values << combo->itemText(i).toDouble();
    const bool rising = values.front() <= values.back();
    // Each entry's place against the shown value, in the list's order.
    const auto before = [&](double v) { return rising ? v < shown : v > shown; };
    const auto after = [&](double v) { return rising ? v > shown : v < shown; };
    if (up) {
        for (int i = n - 1; i >= 0; --i)
            if (before(values.at(i)))
                return i;
    } else {
        for (int i = 0; i < n; ++i)
            if (after(values.at(i)))
                return i;
    }
    return -1;
}

}  // namespace

// Meets the box's line and, for a combo box, the combo box (it takes the
// keys, the focus and the wheel and hands them on): leaving the box or Enter
// commits, and the wheel steps from the value shown.
class NumberCommitWatch : public QObject {
public:
    NumberCommitWatch(QObject* parent, NumberKeeper* keeper) : QObject(parent), m_keeper(keeper) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_keeper || !m_keeper->held())
            return false;
        HeldNumber* held = m_keeper->held();
        if (event->type() == QEvent::FocusOut) {
            // The box's own list opening is no leaving: a size chosen there
            // replaces what the box holds.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                held->commit();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            m_keeper->keyArrives(press->timestamp());
            if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter)
                held->commit();
        } else if (event->type() == QEvent::Wheel) {
            auto* combo = qobject_cast<QComboBox*>(watched);
            if (!combo || !combo->isEnabled() || combo->view()->isVisible() ||
                !combo->style()->styleHint(QStyle::SH_ComboBox_AllowWheelScrolling, nullptr, combo))
                return false;
            const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (dy == 0)
                return false;
            // Qt steps from the entry last chosen, not from a value typed
            // since: the step starts from what the box shows (or, short of a
            // value, from the one it goes back to).
            const QString line = combo->lineEdit()->text();
            const double shown = (held->usable(line) ? line : held->lastUsable()).toDouble();
            const int to = wheelTarget(combo, shown, dy > 0);
            if (to >= 0 && combo->itemText(to) != line) {
                combo->setCurrentIndex(to);
                combo->setEditText(combo->itemText(to));
            }
            event->accept();
            return true;
        }
        return false;
    }

private:
    QPointer<NumberKeeper> m_keeper;
};

HeldNumber::HeldNumber(QWidget* box, QLineEdit* line, NumberRule rule)
    : QObject(line), m_box(box), m_line(line), m_rule(std::move(rule))
{
    m_good = usable(line->text()) ? line->text() : QString();
    // Whatever sets a usable text (a key, the list, the wheel, the window's
    // own loading) makes it the value, and the value to go back to.
    connect(line, &QLineEdit::textChanged, this, [this](const QString& text) { shown(text); });
}

void HeldNumber::setWatch(Watch w) { watch() = std::move(w); }

void HeldNumber::setRule(NumberRule rule)
{
    m_rule = std::move(rule);
    if (m_line)
        shown(m_line->text());
}

void HeldNumber::shown(const QString& text)
{
    if (!usable(text) || text == m_good)
        return;
    m_good = text;
    if (isSignalConnected(QMetaMethod::fromSignal(&HeldNumber::changed)))
        handOut(text, false);
    Q_EMIT changed(text);
}

bool HeldNumber::commit()
{
    if (!m_line || usable(m_line->text()))
        return false;
    if (m_leave) {
        // The window's own word: the box is left as the member would leave it.
        m_leave();
        if (!m_line || usable(m_line->text()))
            return true;
    }
    if (m_line->text() == m_good)
        return false;
    m_line->setText(m_good);
    tell();
    return true;
}

// One word at a time: what the box meets while the member reads it (the
// focus leaving for the message) says nothing more.
void HeldNumber::tell()
{
    if (m_telling)
        return;
    m_telling = true;
    MsgBox::show(m_rule.message, MsgBox::Icon::Information);
    m_telling = false;
}

void HeldNumber::handOut(const QString& text, bool asked) const
{
    if (watch())
        watch()(m_box, text, asked);
}

QString HeldNumber::text()
{
    if (!m_line)
        return {};
    commit();
    const QString t = m_line->text();
    handOut(t, true);
    return t;
}

double HeldNumber::value() { return text().toDouble(); }

HeldNumber* HoldNumberBox(QWidget* box, NumberRule rule)
{
    QLineEdit* line = lineOf(box);
    if (!line)
        return nullptr;
    if (HeldNumber* held = HeldNumberOf(line)) {
        held->setRule(std::move(rule));
        return held;
    }
    auto* held = new HeldNumber(box, line, std::move(rule));
    auto* keeper = new NumberKeeper(line, held);
    SetBoxValidator(line, keeper);
    // Inline completion would put a list entry the member did not type in
    // front of what he typed ("1" showing "10").
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setCompleter(nullptr);
    line->installEventFilter(new NumberCommitWatch(line, keeper));
    if (box != line)
        box->installEventFilter(new NumberCommitWatch(box, keeper));
    // A paste is taken whole or not at all, and told once.
    HoldNumberPastes(line, [held = QPointer<HeldNumber>(held)](const QString& whole) {
        return !held || held->rule().usable(whole) ? QString() : held->rule().message;
    });
    return held;
}

HeldNumber* HoldJudgedNumber(QLineEdit* box, NumberRule rule, std::function<bool(const QString&)> takes,
                             std::function<void()> leave)
{
    if (!box)
        return nullptr;
    if (HeldNumber* held = HeldNumberOf(box)) {
        held->setRule(std::move(rule));
        return held;
    }
    auto* held = new HeldNumber(box, box, std::move(rule));
    held->m_takes = std::move(takes);
    held->m_leave = std::move(leave);
    held->m_good = held->usable(box->text()) ? box->text() : QString();
    return held;
}

HeldNumber* HeldNumberOf(const QWidget* box)
{
    // Kept with the line: the box's validator may be the one that keeps its
    // text fit for the service, which asks the keeper in turn.
    QLineEdit* line = box ? lineOf(const_cast<QWidget*>(box)) : nullptr;
    if (!line)
        return nullptr;
    for (QObject* child : line->children())
        if (auto* held = qobject_cast<HeldNumber*>(child))
            return held;
    return nullptr;
}

const NumberRule* NumberBoxRule(const QWidget* box)
{
    const HeldNumber* held = HeldNumberOf(box);
    return held && !held->judgedByWindow() ? &held->rule() : nullptr;
}

QString CommittedNumber(QWidget* box)
{
    if (HeldNumber* held = HeldNumberOf(box))
        return held->text();
    QLineEdit* line = lineOf(box);
    return line ? line->text() : QString();
}
