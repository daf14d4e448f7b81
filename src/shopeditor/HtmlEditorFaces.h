#pragma once
// The faces of the description editor's buttons, drawn for this program: one
// picture for a tool-bar key in the enabled state and one, greyed, in the
// disabled state, and the faces of the editor's picture buttons.
#include <QIcon>
#include <QString>

// The tool-bar face of `key` (a key of WebToolButtons()), `pixels` square,
// with its enabled and disabled pictures. A key without a drawing gets the
// first letter of its key.
QIcon WebToolFace(const QString& key, int pixels = 20);
