#pragma once
// The image editor's ways of making controls, shared by the window and the
// units beside it: coloured panels, captions placed in twips, picture buttons
// with a caption face, and type that shrinks until a caption or a list's
// entries show whole.
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class ImageControl;
class QComboBox;
class QLabel;
class QWidget;

namespace EditorControls {

inline const QColor kToolGreen(0xBC, 0xFC, 0x65);  // &H0065FCBC

QWidget* Panel(QWidget* parent, const char* name, const QColor& color);
QLabel* Text(QWidget* parent, const QString& caption, int left, int top, int width, int height = 255);
// A caption that stands just above the control whose top is `boxTop`
// (twips), as high as its type, so that the control does not cover it.
QLabel* CaptionAbove(QWidget* parent, const QString& caption, int left, int boxTop, int width);

// A picture button's face: the caption on a rounded block.
QImage Face(const QString& caption, const QColor& color, QSize size);
ImageControl* PictureButton(QWidget* parent, const char* name, const QImage& picture, const QString& tip = {});

// A control whose caption is wider than the room it has gets a smaller type,
// no smaller than 9 pixels, until the caption shows whole.
void FitCaptionType(QWidget* control, int room);
// A narrow list box's entries fit its text field in a smaller type, as
// small as the widest needs; its drop-down shows them whole.
void FitEntriesType(QComboBox* box);

}  // namespace EditorControls
