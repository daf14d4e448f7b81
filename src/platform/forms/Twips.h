#pragma once
// Window geometry is kept in twips, as the program's layouts are written, and
// converted to pixels in one place: 15 twips to a pixel.
#include <cmath>

namespace Twips {

inline constexpr int kPerPixel = 15;

// Rounded to the nearest pixel (halves away from zero), so -30 twips is -2 px.
inline int toPixels(int twips) { return static_cast<int>(std::lround(twips / double(kPerPixel))); }
inline constexpr int fromPixels(int pixels) { return pixels * kPerPixel; }

}  // namespace Twips
