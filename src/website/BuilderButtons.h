#pragma once
// The builder's buttons: words in white on a blue block (an upright button
// writes them one character under another), with a hand pointer and the
// words as their accessible name and tip; and the red cross that hides an
// area.
#include <QColor>
#include <QPixmap>
#include <QString>

class QPushButton;
class QWidget;

QPixmap BuilderButtonFace(const QString& words, QSize size, const QColor& colour);
QPixmap HideCrossPicture(int pixels);

// Gives `b` its parent, face and place (twips), and shows it.
void DressBuilderButton(QPushButton* b, QWidget* parent, const QString& words, int left, int top, int width,
                        int height);
// A new button named `name`, dressed.
QPushButton* BuilderButton(QWidget* parent, const QString& name, const QString& words, int left, int top, int width,
                           int height);
