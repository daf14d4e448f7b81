#pragma once
// What a plain text offered to a page the member edits becomes in that page's
// markup, and how long that markup is. The same rules run in the page itself
// (PasteDoor's script takes its pieces from script() and its rules are
// checked against these in the engine), so the program and the page count a
// paste alike.
//
// Each line is written as the page's engine writes it: "&", "<", ">" and a
// non-breaking space as entities (one table, escapes(), for the program and
// the page alike); a run of spaces alternating a non-breaking and a plain
// one, starting with the non-breaking one, and a space at either end of a
// line or beside a tab as a non-breaking one, so that the run shows as it
// came; a run of tabs in a span that keeps white space; any other control
// character as a numeric reference; every other code unit as it is (an
// allow-list: only what is known to be text goes in bare).
//
// A text of up to kEngineLines lines the page's engine pastes itself, one
// block per line, each a copy of the blocks and inline elements around the
// caret (Wrapping): an empty line is such a block holding a "<br>". A longer
// text the engine would take minutes over, one block at a time; the page
// writes it itself in one step instead, its lines separated by "<br>" in one
// block that keeps spaces and tabs as they came (markup(), each line as
// keptLineMarkup()).
#include <QString>

namespace PastedText {

// The most lines of a text that the engine pastes itself.
inline constexpr qsizetype kEngineLines = 200;

// The lines of `text`, split at CR LF, CR, LF and the Unicode line and
// paragraph separators, code unit by code unit as the page splits it (a
// lone surrogate is a code unit like any other).
QStringList lines(const QString& text);

// What the engine writes around each line of a paste, as the page finds it
// at the caret: `line`, the copy of the caret's blocks and inline elements a
// line gets; `inlineOnly`, the part of it that the caret's own line gets
// (its inline elements); `once`, what the engine adds one time only (the
// style it moves from the caret's block onto its inline elements).
struct Wrapping {
    qsizetype line = 0;
    qsizetype inlineOnly = 0;
    qsizetype once = 0;
};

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
// paragraph (a line's wrapping and a span), otherwise every line's markup
// (an empty line as "<br>") and, for a text of more than one line, a line's
// wrapping for every line, for one line its inline part.
qsizetype pageLength(const QString& text, const Wrapping& wrapping = {});

// The entity of each code unit written as one ("" for none): the one table
// of escapes. A control character not in it is a numeric reference.
QString escaped(char16_t c);

// The pieces and the table the page's script builds and counts with, as a
// script object literal.
QString script();

}  // namespace PastedText
