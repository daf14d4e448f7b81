#pragma once
// Bounds on what a SOAP exchange takes in from the other side. Anything past
// them is refused as unreadable instead of being parsed. The largest answer
// is the member's site, which a publish holds below the bound.
#include <QtGlobal>

namespace Soap {

// The most bytes of one answer, request or service description that is read.
inline constexpr qsizetype kMaxDocumentBytes = 8 * 1024 * 1024;

// Room in an answer for all but its result text: the XML declaration, the
// envelope with its namespaces, the response and the result elements.
inline constexpr qsizetype kEnvelopeAllowance = 4 * 1024;
// The longest result text, measured as the answer carries it (escapedTextBytes),
// that an answer can hold and still be read. What is stored for a later
// answer is held to it, so that it can always be read back.
inline constexpr qsizetype kMaxResultBytes = kMaxDocumentBytes - kEnvelopeAllowance;

}  // namespace Soap
