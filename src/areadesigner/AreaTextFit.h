#pragma once
// Whether an area's text fits its area on the site. The page puts the text in
// a cell of the area's size; a browser grows that cell for a text taller than
// it, pushing what follows down, and a line that cannot break (blanks are
// written as non-breaking spaces) widens the area and with it the whole page.
// The builder's canvas keeps every area at its size and clips the rest, so
// the member would not see that; the designer refuses such a text instead.
//
// The text is measured with this machine's fonts, as its own browser lays it
// out: the visitor's fonts may differ by a little, never by a line.
#include <QString>

#include "areadesigner/AreaTextBlock.h"

struct AreaTextMeasure {
    int roomWidth = 0;       // the area less the left and right margins, pixels
    int roomHeight = 0;      // less the top and bottom margins
    int widestRun = 0;       // the widest piece of a line that cannot break
    int height = 0;          // the lines the text wraps to, laid out
    bool scrolls = false;    // a scrolling text moves inside its own box
    bool blank = false;      // nothing to lay out
    bool tooWide() const { return !blank && !scrolls && widestRun > roomWidth; }
    bool tooTall() const { return !blank && !scrolls && height > roomHeight; }
};

AreaTextMeasure MeasureAreaText(const AreaTextInputs& in);

// What the member is told when the text does not fit; "" when it does.
QString AreaTextFitRefusal(const AreaTextInputs& in);
