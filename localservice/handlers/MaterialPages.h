#pragma once
// The material library's pages on the pages host and their pictures on the
// static host.
#include <QSize>
#include <QString>

#include "localservice/State.h"

namespace localservice {

// Switches for tests, kept in the data folder (switches/material-pages) so that
// they can be set by hand as well: a page with no marks at all, as an error page
// would be, or a page whose clicks write "}}}" without "{{{" before it.
enum class MaterialPageMode { Normal, WithoutMarks, CloseWithoutOpen };
void SetMaterialPageMode(ServiceState& state, MaterialPageMode mode);
MaterialPageMode GetMaterialPageMode(ServiceState& state);

// The folder of the static host that serves the materials' pictures.
inline const QString kMaterialFolder = QStringLiteral("/material/");
// The size of the sign backgrounds (page "bj0").
inline constexpr int kSignWidth = 950;
inline constexpr int kSignHeight = 150;

// The picture of a material path ("/material/bj0/1_950x150.jpg"): its size, or
// an invalid size for a path that is not one of ours.
QSize MaterialPictureSize(const QString& path);

}  // namespace localservice
