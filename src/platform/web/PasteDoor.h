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
// a time. Should the page take more than was counted, the paste is undone
// there and then, and told the same way.
#include <QString>

#include <optional>

namespace PasteDoor {

// The script for each document of a view, in a world the page's own scripts
// do not see: `limit` is the most characters of markup the page's body may
// hold after a paste, `token` marks its reports.
QString script(qsizetype limit, const QString& token);

// A fresh token that no page can guess.
QString newToken();

// The length the page would have had, from a console message of the page
// that is a report marked with `token`; nothing for any other message.
std::optional<qsizetype> refusedLength(const QString& message, const QString& token);

}  // namespace PasteDoor
