#pragma once
// What the two category windows share: the row arrows and the row colours.
#include <QColor>
#include <QImage>

class QLineEdit;

// The 23 x 17 pixel arrow of a row's move-up or move-down picture.
QImage MoveArrowPicture(bool up);

inline const QColor kRowResetColor(255, 255, 242);
inline const QColor kRowMovedColor(192, 255, 192);

void SetRowBoxColor(QLineEdit* box, const QColor& color);
