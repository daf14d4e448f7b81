#pragma once
// Windows on screens smaller than their layout.
//
// The windows keep the fixed layout they were designed with. When a window is
// about to be shown and some of its controls would lie beyond the free area of
// the screen it opens on (a maximised window included), the window is made no
// larger than that area and its controls move, in their places, into a scroll
// area that fills the window, so that every command can be scrolled into view.
// So too when the member makes a shown window smaller than its controls reach.
// A window that lays its controls out to its size needs no scrolling and gets
// none; on a screen large enough nothing changes at all.
#include <QStringList>

class Form;
class QScrollArea;

namespace Forms {

// The scroll area holding the controls of a window that opened on a screen
// too small for them; nullptr while they fit.
QScrollArea* contentScroller(const Form* form);

// On by default. Off, every window keeps its layout's size whatever the
// screen (the window tests, which lay windows out on the small offscreen
// test screen and check them at their layout's size).
void setFitToScreen(bool on);

// Every registered name, placeholders included, sorted.
QStringList registeredNames();

}  // namespace Forms
