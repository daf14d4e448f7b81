#include "website/DomainRow.h"

#include <algorithm>

namespace {

DomainRowPlaces layOut(int labelWidth, const int (&placed)[DomainRowButtons])
{
    DomainRowPlaces places;
    places.labelWidth = labelWidth;
    int free = kDomainLabelLeft + places.labelWidth + kDomainRowGap;
    for (int b = 0; b < DomainRowButtons; ++b) {
        places.lefts[b] = std::max(placed[b], free);
        // The open button lies over the close button: both start from where
        // the mirror button ends.
        if (b == OpenTeach)
            continue;
        const int right = b == CloseTeach ? std::max(places.lefts[OpenTeach] + kDomainRowWidths[OpenTeach],
                                                     places.lefts[CloseTeach] + kDomainRowWidths[CloseTeach])
                                          : places.lefts[b] + kDomainRowWidths[b];
        free = right + kDomainRowGap;
    }
    return places;
}

}  // namespace

DomainRowPlaces DomainRowLayout(int textWidth, const int (&placed)[DomainRowButtons], int rowRight)
{
    // A little beyond the text: a label exactly as wide as its text can still
    // drop the last letter on rounding to pixels.
    const int whole = std::max(0, textWidth) + 30;
    DomainRowPlaces places = layOut(whole, placed);
    // Each narrowing moves the buttons that the label pushes; one that stands
    // at its own place stops the push, and the next round goes on from it.
    for (int round = 0; round < DomainRowButtons; ++round) {
        const int over = places.lefts[Quit] + kDomainRowWidths[Quit] - rowRight;
        const int narrower = std::max(std::min(whole, kDomainLabelLeast), places.labelWidth - over);
        if (over <= 0 || narrower == places.labelWidth)
            break;
        places = layOut(narrower, placed);
    }
    places.shortened = places.labelWidth < whole;
    return places;
}

int DomainBlanks(const std::function<int(int blanks)>& prefixWidth)
{
    const int after = kDomainBoxLeft + kDomainBoxWidth - kDomainLabelLeft + kDomainRowGap;
    // A font without a visible blank width would never get there.
    constexpr int kMostBlanks = 400;
    int n = 0;
    while (n < kMostBlanks && prefixWidth(n) < after)
        ++n;
    return n;
}
