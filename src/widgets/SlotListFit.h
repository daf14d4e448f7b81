#pragma once
// The widget dialogs list their slots in a view with a bar of its own, the
// notes and the command row below it. Such a dialog is taller than a
// 768-pixel screen leaves room for; it shortens its list rather than let its
// command row fall below the window's edge.
#include <QSize>

class QWidget;
class ScrollBar;

// Shortens `view` (and `bar`, which scrolls it, by as much) by what `dialog`
// is taller than `room`, but never below `smallestView` pixels: the controls
// of the dialog below the view move up, the bar's range grows by what the
// view lost (in twips, as the bar counts) and the dialog gets shorter. A
// dialog that fits is left as it is.
void FitSlotList(QWidget& dialog, QWidget* view, ScrollBar* bar, QSize room, int smallestView);
