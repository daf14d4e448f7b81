#pragma once
// What a page the member edits (a document in design mode, an editable
// element) takes from a paste, a drop or an input method, held inside the
// page itself: every way the engine has of putting text in (its own menu's
// paste and paste-as-plain-text, their keys, a drop, an input method's
// commit, a script's paste command) reaches the document as a paste, drop or
// input event first, and there the page is asked what the offer would make
// it. A paste that would make the page's markup longer than its bound is
// refused before the engine lays out any of it, so the page is left as it
// was and answers at once; what the member is told comes to the program as a
// report. The count is of what the page holds, by the rules the program
// counts with as well (PastedText): a line of text the engine pastes becomes
// a block of its own (an empty one holds a "<br>"), runs of spaces and marks
// become entities, a run of tabs a span; markup is counted as the page
// parses it. A plain text of many lines the page writes itself, as one block
// in one undoable step, instead of letting the engine lay it out a block at
// a time, and so an input method's commit of many lines the program hands
// over (commit()). One key that raises more than one paste writes its text
// once. Should the page take more than was counted, the paste is undone
// there and then, and told the same way. A long offer is reported as it
// comes and every offer once the page answers again: the program shows a
// busy pointer in between.
#include <QString>

#include <optional>

namespace PasteDoor {

// An offer longer than this keeps the page busy long enough to be told.
inline constexpr qsizetype kBusyOffer = 20000;

// The script for each document of a view, in a world the page's own scripts
// do not see: `limit` is the most characters of markup the page's body may
// hold after a paste, `token` marks its reports.
QString script(qsizetype limit, const QString& token);

// Whether the program hands an input method's commit to the page's
// `__pasteDoor.commit(text)` instead of the engine, which takes one of many
// lines a line at a time, for minutes, and stops at a NUL.
bool handedOver(const QString& commit);

// A fresh token that no page can guess.
QString newToken();

// What the page tells the program, in a console message of the page marked
// with `token`: that it refused a paste that would have made it `length`
// long, that it is working on a long offer, or that it has laid an offer
// out and answers again. Nothing for any other message.
struct Report {
    enum class Kind { Refused, Busy, Answered };
    Kind kind;
    qsizetype length = 0;
};
std::optional<Report> report(const QString& message, const QString& token);

}  // namespace PasteDoor
