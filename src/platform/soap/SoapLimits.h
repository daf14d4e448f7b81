#pragma once
// Bounds on what a SOAP exchange takes in from the other side. The largest
// real answer is an album's file list, well under a megabyte; anything past
// this limit is refused as unreadable instead of being parsed.
#include <QtGlobal>

namespace Soap {

// The most bytes of one answer, request or service description that is read.
inline constexpr qsizetype kMaxDocumentBytes = 8 * 1024 * 1024;

}  // namespace Soap
