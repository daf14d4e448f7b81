#pragma once
// Waiting for an answer from a page (its text, its markup, a script's
// result). The answer comes later through a callback; meanwhile the program
// keeps painting and its timers run, but the member's input is held off, so
// no handler runs a second time while the first one waits. The wait ends with
// the answer or after a time limit; an answer that comes after the limit is
// dropped safely, whenever it arrives.
#include <QVariant>

#include <functional>
#include <optional>

namespace PageRead {

// What a read hands its answer to; it may be called at any time, also after
// wait() has returned, and more than once (only the first call counts).
using Deliver = std::function<void(const QVariant&)>;

// Starts the read with `start` and waits up to `timeoutMs` for its answer.
// No answer within the limit gives nothing.
std::optional<QVariant> wait(const std::function<void(Deliver)>& start, int timeoutMs);

// Whether a wait is running now (for tests and for code that must not start
// a second modal step inside one).
bool waiting();

}  // namespace PageRead
