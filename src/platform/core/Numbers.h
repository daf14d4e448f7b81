#pragma once
// The number rules the program's texts and sizes rely on, in one place.
#include <QString>
#include <cstdint>

namespace Numbers {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// These three give 0 for infinity and NaN, and the nearest end of the 64-bit
// range for a value beyond it (4e24 -> INT64_MAX), so that a huge value stays
// huge; a caller that narrows the result further bounds it first.
int64_t roundHalfEven(double v);

// The whole part toward minus infinity (-2.5 -> -3): the legacy Int().
int64_t floorPart(double v);
// The whole part toward zero (-2.5 -> -2): the legacy Fix().
int64_t truncPart(double v);

// The value as a signed 16-bit number, wrapping as 16-bit arithmetic does.
int16_t wrap16(int64_t v);

// The legacy Val(): the number at the start of the text after leading blanks
// ("12abc" -> 12, " 3.5" -> 3.5, "abc" -> 0, "&H1F" -> 31).
double val(const QString& text);
// val() for a size or a limit: a number beyond the double range stands at the
// largest double of its sign instead of 0, so that "1e400" reads as too large
// and "-1e400" as below any size.
double valHeld(const QString& text);

// True when the whole text, trimmed, reads as a number (the legacy IsNumeric).
bool isNumeric(const QString& text);

}  // namespace Numbers
