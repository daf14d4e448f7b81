#pragma once
// Text boxes whose length limit counts bytes of the ANSI code page, as the
// runtime's text boxes did: a Chinese character takes two of the places.
#include "platform/text/TextBound.h"

class QLineEdit;

// The bound of such a box, for a box that cuts to it by its own rule.
TextBound AnsiByteBound(int maxBytes);

// Keeps the box at most maxBytes long: typed or pasted text that does not fit
// is cut back at the caret, so what stood before stays as it was; a paste
// that does not fit says so (PasteHold.h).
void LimitBytes(QLineEdit* box, int maxBytes);
