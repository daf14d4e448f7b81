#pragma once
// What a plain text offered to a page the member edits becomes in that page's
// markup, and how long that markup is. The same rules run in the page itself
// (PasteDoor's script takes its pieces from script() and its rules are
// checked against these in the engine), so the program and the page count a
// paste alike.
//
// Each line is written as the page would write it: "&", "<", ">" and a
// non-breaking space as entities; a space at either end of a line or after
// another space as a non-breaking one, so that a run of spaces shows as it
// came; a run of tabs in a span that keeps white space; any other control
// character as a numeric reference; every other character as it is (an
// allow-list: only what is known to be text goes in bare).
//
// A text of up to kEngineLines lines the page's engine pastes itself, one
// block per line, each a copy of the blocks and inline elements around the
// caret (`wrapping` characters of markup): an empty line is such a block
// holding a "<br>". A longer text the engine would take minutes over, one
// block at a time; the page writes it itself in one step instead, its lines
// separated by "<br>" in one block that keeps spaces and tabs as they came
// (markup(), each line as keptLineMarkup()).
#include <QString>

namespace PastedText {

// The most lines of a text that the engine pastes itself.
inline constexpr qsizetype kEngineLines = 200;

// The lines of `text`, split at CR LF, CR, LF and the Unicode line and
// paragraph separators.
QStringList lines(const QString& text);

// One line as the page writes it.
QString lineMarkup(const QString& line);

// One line inside the block written in one step: spaces and tabs bare.
QString keptLineMarkup(const QString& line);

// The whole text as the page writes it in one step.
QString markup(const QString& text);

// Whether the page writes `text` itself in one step (it has more than
// kEngineLines lines).
bool writtenInOneStep(const QString& text);

// How much `text` adds to the page's markup at most: markup() for a text
// written in one step, with what the engine adds where it joins the caret's
// paragraph (`wrapping` and a span), otherwise every line's markup and, when it has more
// than one line, `wrapping` for every line (an empty line as "<br>").
qsizetype pageLength(const QString& text, qsizetype wrapping = 0);

// The pieces the page's script builds with, as a script object literal.
QString script();

}  // namespace PastedText
