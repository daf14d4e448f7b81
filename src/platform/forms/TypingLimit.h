#pragma once
// A character limit on what the member types into a line box, not on what
// the program loads into it: a longer stored text is shown whole and handed
// back unchanged, and typing can only make a text longer while it stays
// within the limit. A paste that does not fit says so (PasteHold.h).
class QLineEdit;
class QString;

void LimitTyping(QLineEdit* box, int maxChars);
// Loads a text into a box limited by LimitTyping, however long it is.
void SetLoadedText(QLineEdit* box, const QString& text);
