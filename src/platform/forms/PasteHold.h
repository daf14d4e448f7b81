#pragma once
// Every paste into an editable box of the program is held to the box's bound
// before it reaches the box. A box cuts an offered text to its maxLength
// without a word, a validator can only cut what it is handed, and a
// multi-line box lays a text of megabytes out whole first, which stalls the
// window for minutes. Here the offered text (Ctrl+V, Shift+Insert, the
// context menu's paste, the X11 selection, a drop, an input method's commit)
// is made what the box will hold (the text a box that keeps XML-fit text
// takes, a multi-line box's line breaks), cut to what fits, put in, and the
// member is told how much of it the box then holds (PasteCutMessage). A text
// that fits goes in as Qt puts it; typing is left to the box's own rules, so
// a key at the bound says nothing. A number box takes a paste whole or not at
// all (HoldNumberPastes).
//
// One application-wide filter meets every box: a line box, the line of an
// editable combo box, a plain or rich multi-line box, whichever window made
// it and whenever (a box a button shows, a control array's element). The
// form machinery installs it with the first window.
//
//   HoldPastesToBound(box, [] { return TextBound{.limit = 30, ...}; });  // the box's own bound
//   PasteInto(box, Clipboard::text());  // a window's own "粘贴" button
#include <QString>

#include <functional>
#include <vector>

#include "platform/forms/MsgBox.h"
#include "platform/text/TextBound.h"

class QMimeData;
class QWidget;

// What a box holds at most when it has no bound of its own: the ceiling Qt
// gives a line box, and as much as a multi-line box lays out at once.
inline constexpr qsizetype kProgramTextLimit = 32767;

// Installs the hold for the whole application (once; the form machinery
// calls it for every window it makes).
void HoldEveryPaste();

// Gives `box` a bound of its own (as it stands at the paste), held together
// with a line box's maxLength: whichever keeps less is told. A second call
// replaces the first.
void HoldPastesToBound(QWidget* box, std::function<TextBound()> bound);

// Makes `box` a number box: a paste (or an input method's commit) goes in
// only when the text the box then holds is a number as a whole, and whole or
// not at all. Otherwise `refusal` says why ("" when it is a number), the
// member is told that once, and the box keeps what it held.
void HoldNumberPastes(QWidget* box, std::function<QString(const QString& whole)> refusal,
                      MsgBox::Icon icon = MsgBox::Icon::Information);
// Whether `box` is a number box.
bool HoldsNumberPastes(const QWidget* box);

// For a widget that edits a document of its own (a page in design mode) and
// the widgets inside it: what a paste, a drop or an input method's commit
// offers goes in only when `takes` says so (it tells the member why not).
void HoldPagePastes(QWidget* page, std::function<bool(const QMimeData& offered)> takes);

// The bounds a paste into `box` is held to now: a line box's maxLength and
// its own bound; a multi-line box's own bound, or the program-wide one.
// Empty for a widget that is no editable box.
std::vector<TextBound> PasteBounds(const QWidget* box);

// Puts `text` into `box` in place of its selection, as a paste does: held to
// the box's bounds, and the member told when it was cut.
void PasteInto(QWidget* box, const QString& text);
