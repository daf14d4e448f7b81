#pragma once
// A box whose value is a number (a font size, a step, a page number): a line
// box or an editable combo box held to a NumberRule by every road. A key that
// would make its text no number of the rule does nothing and the member is
// told; a paste, a drop or an input method's commit goes in whole only when
// the text is then such a number (HoldNumberPastes); a text left short of one
// (emptied, say) when the member leaves the box or presses Enter, or when the
// window reads it, gives the last usable value back and the member is told.
// So the box always shows the value a picture or a page is made with.
//
// A window takes the value only from the box's HeldNumber: `changed` whenever
// the box shows another usable value (a key, the list, the wheel, a value put
// back, the window's own setting), and text() / value() when it acts (a
// button, a timer, a preview), which commit what the box shows first. A typed
// value of the rule that no list entry holds is used as typed. The list's own
// signals (textActivated, currentIndexChanged), which say nothing of a typed
// value, and the box's raw text are no road to the value.
//
//   HeldNumber* size = HoldNumberBox(cobFontSize, LetteringSizeRule());
//   connect(size, &HeldNumber::changed, this, [this, size] { label->setPoints(size->value()); });
//   layer.size = CommittedNumber(cobFontSize);
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/text/NumberRule.h"

class QLineEdit;
class QWidget;

class HeldNumber : public QObject {
    Q_OBJECT
public:
    // The value as the window may use it: a text short of a number of the
    // rule is put back to the last usable value first, and the member told
    // once.
    QString text();
    double value();
    const NumberRule& rule() const { return m_rule; }
    // Whether the box's text is a value the window uses as it stands.
    bool usable(const QString& text) const { return m_takes ? m_takes(text) : m_rule.usable(text); }
    // The box held (the combo box for a combo box's line).
    QWidget* box() const { return m_box; }
    // The value the box goes back to when left short of one.
    const QString& lastUsable() const { return m_good; }
    // A box its window judges itself (HoldJudgedNumber): its keys are the
    // window's, not held to the rule.
    bool judgedByWindow() const { return bool(m_takes); }

    // Every value the door hands a window, asked (text(), value()) or told
    // (`changed`, to a window listening): what a test compares with what the
    // box shows.
    using Watch = std::function<void(const QWidget* box, const QString& text, bool asked)>;
    static void setWatch(Watch watch);

Q_SIGNALS:
    // The box shows another usable value.
    void changed(const QString& text);

private:
    friend class NumberKeeper;
    friend class NumberCommitWatch;
    friend HeldNumber* HoldNumberBox(QWidget* box, NumberRule rule);
    friend HeldNumber* HoldJudgedNumber(QLineEdit* box, NumberRule rule, std::function<bool(const QString&)> takes,
                                        std::function<void()> leave);
    HeldNumber(QWidget* box, QLineEdit* line, NumberRule rule);
    void setRule(NumberRule rule);
    // The line shows `text` now.
    void shown(const QString& text);
    // Puts back the last usable value when the text is short of one; true
    // when it did (the member has been told).
    bool commit();
    void tell();
    void handOut(const QString& text, bool asked) const;

    QPointer<QWidget> m_box;
    QPointer<QLineEdit> m_line;
    NumberRule m_rule;
    QString m_good;
    bool m_telling = false;
    // A box the window judges itself: what it takes, and its own handling of
    // the member leaving the box (it tells and puts back what it takes).
    std::function<bool(const QString&)> m_takes;
    std::function<void()> m_leave;
};

// Holds `box` (a QLineEdit or an editable QComboBox) to `rule`; a second call
// replaces the rule. The text the box holds now, when usable, is the value
// given back until another usable one is typed or set. nullptr for a box that
// takes no typing.
HeldNumber* HoldNumberBox(QWidget* box, NumberRule rule);

// A number box whose window judges every key, paste and leaving itself, with
// its own words (`takes`: the texts it uses as they stand; `leave`: what it
// does when the member leaves the box, none when it does nothing): the door
// only hands out its value. Read short of a value, the box is left first (the
// window's word), and then, still short, it goes back to the last value the
// window took and the member is told `rule.message`. `rule` says what the box
// holds, as for HoldNumberBox; a second call replaces it.
HeldNumber* HoldJudgedNumber(QLineEdit* box, NumberRule rule, std::function<bool(const QString&)> takes,
                             std::function<void()> leave = {});

// The door of `box` (or of the combo box whose line it is); nullptr for a box
// held to no rule.
HeldNumber* HeldNumberOf(const QWidget* box);

// The rule `box`'s keys, pastes and leaving are held to; nullptr for a box
// held to none, or judged by its window.
const NumberRule* NumberBoxRule(const QWidget* box);

// HeldNumberOf(box)->text(); the box's own text for a box held to no rule.
QString CommittedNumber(QWidget* box);
