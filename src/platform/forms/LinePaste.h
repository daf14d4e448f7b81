#pragma once
// A paste or drop into a one-line box with a length bound. Qt's line box cuts
// an offered text to its maxLength without a word, and a validator that holds
// a bound can only cut what it is handed: the member would think the whole
// text went in. Here the offered text (Ctrl+V, Shift+Insert, the context
// menu's paste, the X11 selection, a drop) is cut to what fits before it
// reaches the box, and the member is told what was kept (PasteCutMessage).
// A text that fits goes in as Qt puts it; typing is left to the box's own
// rules, so a key at the bound says nothing.
//
//   HoldPastesToBound(box);                     // the box's maxLength
//   HoldPastesToBound(box, [] { return TextBound{.limit = 30, ...}; });
#include <functional>

#include "platform/text/TextBound.h"

class QLineEdit;

// Holds pastes into `box` to its maxLength and to `bound` (as it stands at
// the paste), whichever keeps less. A second call with a bound replaces the
// first one's; a call without one keeps what the box has.
void HoldPastesToBound(QLineEdit* box, std::function<TextBound()> bound = {});
