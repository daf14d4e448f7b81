#pragma once
// The system clipboard as the windows use it: clear it, then put plain text on
// it. Whatever the platform does with the text, the write is read back, so
// that a copy that did not arrive (no clipboard, another program writing at
// the same moment) is reported to the member instead of being taken as done.
#include <QString>

namespace Clipboard {

// Clears the clipboard and puts the text on it; true when reading it back
// gives exactly that text. An empty text leaves the clipboard empty and counts
// as written when nothing else is on it.
bool setText(const QString& text);

// The clipboard's plain text, or "" when it holds none or there is no clipboard.
QString text();

// Empties the clipboard.
void clear();

// Tests: while on, every write fails as on a desktop whose clipboard is taken.
void failWritesForTests(bool on);

}  // namespace Clipboard
