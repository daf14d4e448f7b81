#pragma once
// The shop-sign designer's pages: the default sign background on the static
// host, the designer's advert strip and its question-and-answer page on the
// pages host.
#include <QColor>
#include <QString>

namespace localservice {

// "/shop00000000/shopb0_0.jpg" on the static host: a 950 x 150 JPEG of one
// colour with a lighter band across its middle third, so that a test can tell
// it from any other picture.
inline const QString kDefaultSignPath = QStringLiteral("/shop00000000/shopb0_0.jpg");
inline constexpr int kDefaultSignWidth = 950;
inline constexpr int kDefaultSignHeight = 150;
inline const QColor kDefaultSignColour(34, 102, 170);
inline const QColor kDefaultSignBand(250, 214, 120);

}  // namespace localservice
