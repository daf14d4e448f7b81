#pragma once
// The tutorial panel's own pictures, drawn in code: the ten button pictures of
// 21 x 24 pixels by key ("BL0" back disabled, "BL1" normal, "BL2" pressed;
// "BR0".."BR2" next; "BC1", "BC2" pause; "BP1", "BP2" play), the slider knob,
// the slider track and the background of the page label.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace TeachPictures {

inline constexpr QSize kButtonSize{21, 24};

// The keys in the order the panel's image list holds them.
QStringList buttonKeys();
// The picture for a key of buttonKeys(); a null image for any other key.
QImage button(const QString& key);

// Drawn at the size the control shows them (pixels).
QImage knob(QSize size);
QImage track(QSize size);
QImage pageLabelBackground(QSize size);

}  // namespace TeachPictures
