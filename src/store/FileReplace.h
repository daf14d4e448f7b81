#pragma once
// Writes a whole file through a temporary file in the same folder that takes
// the target's name only once it is complete and on disk: the target is then
// either the new file or, when anything fails, the old one untouched.
#include <QIODevice>
#include <QString>

#include <functional>

// `write` puts the contents into the device and returns false on failure.
// False with a reason when the folder is missing or not writable, the target
// is not a writable file, or a write or the final rename fails.
bool ReplaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write,
                         QString* error = nullptr);
