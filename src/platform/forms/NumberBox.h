#pragma once
// A box whose value is a number (a font size, a step, a page number): a line
// box or an editable combo box held to a NumberRule by every road. A key that
// would make its text no number of the rule does nothing and the member is
// told; a paste, a drop or an input method's commit goes in whole only when
// the text is then such a number (HoldNumberPastes); a text left short of one
// (emptied, say) when the member leaves the box or presses Enter, or when the
// window reads it (CommittedNumber), gives the last usable value back and the
// member is told. So the box always shows the value a picture or a page is
// made with.
//
//   HoldNumberBox(cobFontSize, LetteringSizeRule());
//   layer.size = CommittedNumber(cobFontSize);
#include <QString>

#include "platform/text/NumberRule.h"

class QWidget;

// Holds `box` (a QLineEdit or an editable QComboBox) to `rule`; a second call
// replaces the rule. The text the box holds now, when usable, is the value
// given back until another usable one is typed or set.
void HoldNumberBox(QWidget* box, NumberRule rule);

// The rule `box` (or the combo box whose line it is) is held to; nullptr for
// a box held to none.
const NumberRule* NumberBoxRule(const QWidget* box);

// The box's text as a window may use it: a text short of a number of the rule
// is put back to the last usable value first, and the member told once. The
// box's own text for a box held to no rule.
QString CommittedNumber(QWidget* box);
