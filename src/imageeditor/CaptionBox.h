#pragma once
// The caption's text box and its size boxes: the member's text, the width and
// height in millimetres typed or slid, and the caption line on the canvas
// sized and placed from them. CaptionNumbers holds the numbers; this keeps
// the boxes, the sliders and the line in step with it.
#include "imageeditor/CaptionNumbers.h"
#include "imaging/CropGeometry.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;
class Slider;
class WaterMarkLabel;

class CaptionBox {
public:
    // Builds the boxes in the caption panel; `line` is the caption line.
    CaptionBox(QWidget* panel, WaterMarkLabel* line);

    // The caption comes on over the frame: its numbers start from the frame's
    // size and the line lies in its lower part.
    void turnOn(const TwipsRect& frame);

    const CaptionNumbers& model() const { return m_numbers; }

    QPlainTextEdit* txtCaptionText;  // "txtWaterMark(2)"
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    Slider* sliWidth;
    Slider* sliHeight;

private:
    void typed(CaptionNumbers::Box box);
    void slid(CaptionNumbers::Box box, int value);
    void sync();

    WaterMarkLabel* m_line;
    CaptionNumbers m_numbers;
    bool m_syncing = false;
};
