#pragma once
// Window geometry is kept in twips, as the program's layouts are written, and
// converted to pixels in one place: 15 twips to a pixel.
#include <climits>
#include <cmath>

namespace Twips {

inline constexpr int kPerPixel = 15;

// Rounded to the nearest pixel, halves upwards, so -30 twips is -2 px, 7.5
// twips is 1 px and -7.5 twips is 0 px. Halves arise from arithmetic (a
// centring that halves a width, a size scaled by a ratio), and a centring on
// a canvas narrower than the picture puts the picture's left below 0 while
// the frame's stays above: rounding halves one way everywhere keeps two
// positions a whole number of pixels apart that far apart on the screen,
// whichever side of 0 they lie. Whole twips go through the same rule. A value
// beyond the int range is held at its end and a NaN gives 0, so a bad size
// never wraps into a negative geometry.
inline int toPixels(double twips)
{
    if (std::isnan(twips))
        return 0;
    const double pixels = std::floor(twips / kPerPixel + 0.5);
    if (pixels >= double(INT_MAX))
        return INT_MAX;
    if (pixels <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(pixels);
}
inline int toPixels(int twips) { return toPixels(static_cast<double>(twips)); }
inline constexpr int fromPixels(int pixels) { return pixels * kPerPixel; }

}  // namespace Twips
