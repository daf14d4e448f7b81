#pragma once
// Turns a 32-bit picture about its corner by an angle and hands back a new
// picture just large enough for the turned one, the area around it filled
// with a background colour. Nearest-pixel sampling through the inverse turn:
// quarter turns move every pixel exactly, adding none.
#include "imaging/cDIBSection1.h"

#include <QObject>

#include <cstdint>
#include <memory>

class cDIBProcess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // DIB: in, the picture to turn (none or an empty one stands for an empty
    // picture); out, a new picture holding the turned one. The picture passed
    // in is not changed; it lives on only where the caller holds it too.
    // Angle: degrees, positive clockwise as shown; afterwards it holds the
    // turn in radians (negated, as the turn is computed). BackClr: a stored
    // colour value (red in the lowest byte; 0x80 in the highest byte names a
    // system colour). When the new picture cannot be made (out of memory) DIB
    // holds an empty picture.
    void RotateDIB(std::shared_ptr<cDIBSection1>& DIB, float& Angle, uint32_t BackClr);

Q_SIGNALS:
    // Before the new picture is made: the index of its last row.
    void InitProgress(int Max);
    // After each row of the new picture, in memory-row order from 0.
    void Progress(int lPosition);
    // At the end: the milliseconds the call took.
    void Complete(int lTimeMs);
};
