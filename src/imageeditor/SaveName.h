#pragma once
// The name the editor's save dialog proposes.
#include <QString>

// The last saved file when there is one; otherwise the name the dialog holds,
// cut at its last "." when it is longer than three characters. A name whose
// file part has no "." stays whole, so that a dot in a folder's name never
// cuts the path.
QString ProposedSaveName(const QString& dialogName, const QString& lastSaved);
