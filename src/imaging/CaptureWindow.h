#pragma once
// Captures what a widget shows by having it render itself (never by reading
// the screen), so a covered window, a window on another desktop or one on a
// display without a screen gives its own pixels.
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

class QPainter;
class QWidget;

// A picture object (RGB32) of the WidthSrc x HeightSrc rectangle at
// (LeftSrc, TopSrc) of the window. With bClient the coordinates count from the
// client area (inside the widget's frame); without it from the widget's outer
// corner, which for a top-level window is the corner of its frame. Parts of
// the rectangle outside what the widget renders are black, or the colour
// `fill` when given. A null image for no window or a size of 0 or less. Only
// the asked rectangle is rendered.
QImage CaptureWindow(QWidget* hWndSrc, bool bClient, int LeftSrc, int TopSrc, int WidthSrc,
                     int HeightSrc, const QColor& fill = Qt::black);

// The same for a widget whose children all paint through QPainter (no web or
// GL views): it renders straight into the picture, with no picture in
// between, and fills only what lies outside the widget.
QImage CaptureWidgets(QWidget* hWndSrc, int LeftSrc, int TopSrc, int WidthSrc, int HeightSrc, const QColor& fill);

// Paints `controls`, siblings listed bottom first, where they meet `part` (in
// their parent's pixels) onto `painter`, whose origin stands for the part's
// corner: what each shows on the screen, whether or not the window is covered
// or the part lies off the screen. Picture controls and text labels paint
// straight onto the painter; any other widget renders itself, which first
// goes through every widget of its window. Hidden controls are left out.
void PaintControls(QPainter& painter, const QList<QWidget*>& controls, const QRect& part);
