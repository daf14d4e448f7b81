#pragma once
// The builder's domain row: the site address label is as wide as its text
// (the service's domain is longer than the row was drawn for, and a label
// wider than its text would lie under the buttons the registration moves
// closer), and the row's buttons after it move right just as far as they
// must, each keeping its place while the label leaves it free, the last
// never past the tool bar's end: an address too long for that is shortened.
// Before a sub-domain is registered the label holds "www.", blanks under the
// name box, and the service domain after the box. Widths in twips; no widgets.

// The design's places of the row.
inline constexpr int kDomainLabelLeft = 1530;
inline constexpr int kDomainBoxLeft = 1950;
inline constexpr int kDomainBoxWidth = 1950;
inline constexpr int kDomainRowGap = 30;

// The row's buttons after the label, in order.
enum DomainRowButton { RegDomain, SaveMirrorFile, OpenTeach, CloseTeach, Suggest, Quit, DomainRowButtons };
inline constexpr int kDomainRowLefts[DomainRowButtons] = {4830, 5985, 8025, 8010, 12165, 14160};
inline constexpr int kDomainRowWidths[DomainRowButtons] = {1065, 1965, 1980, 1980, 1725, 1065};

// The row's right edge: the tool bar as drawn. No button may pass it, so
// the longest address (a sub-domain of 30 letters) gives up some of its
// width instead, down to kDomainLabelLeast.
inline constexpr int kDomainRowRight = 15315;
inline constexpr int kDomainLabelLeast = 1500;

struct DomainRowPlaces {
    int labelWidth = 0;
    // The label is narrower than its text: it shows an abbreviation.
    bool shortened = false;
    int lefts[DomainRowButtons] = {};
};

// The label's width for a text `textWidth` wide and the buttons' lefts: each
// at its place (`placed`, the drawn row unless given), or right after the
// label or the button before it, the last ending by `rowRight`. The two
// tutorial buttons share one place. Applied again to its own result it
// changes nothing.
DomainRowPlaces DomainRowLayout(int textWidth, const int (&placed)[DomainRowButtons] = kDomainRowLefts,
                                int rowRight = kDomainRowRight);

// The fewest blanks that put the text after them to the right of the name
// box; `prefixWidth(n)` is the width of "www." and n blanks as the label
// draws them (blanks need not be a whole number of twips wide each).
int DomainBlanks(const std::function<int(int blanks)>& prefixWidth);
