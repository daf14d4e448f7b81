#pragma once
// Where the program's files live. Two roots: the install root holds what is
// installed with the program (read-only: movies, lists, fonts); the data root
// ($VELMORA_HOME, default ~/.local/share/velmora) holds "data" and "UserData".
// The program's own paths are written with backslashes and matched without
// regard to letter case; resolve() turns them into real paths below a root.
#include <QString>

namespace Paths {

// $VELMORA_INSTALL_ROOT, else the share folder beside the executable when it
// exists, else the source tree's resources folder (for builds run in place).
QString installRoot();
// $VELMORA_HOME, else ~/.local/share/velmora.
QString dataRoot();

// Tests and the program may pin either root (an empty value restores the default).
void setInstallRoot(const QString& root);
void setDataRoot(const QString& root);

// The canonical spelling of a folder name the program matches case-blind
// ("data", "UserData", "temp", "UpLoadPicture"); other names come back as given.
QString canonicalName(const QString& name);

// Joins a root and a relative path written with "\" or "/", giving every
// component its canonical spelling, or the spelling of an existing entry that
// differs only in letter case.
QString resolve(const QString& root, const QString& relative);

// resolve() against the data root: Paths::data("\\UserData\\" + user + "\\u0.dat").
QString data(const QString& relative);
// resolve() against the install root.
QString install(const QString& relative);

// The entry of `dir` whose name equals `name` ignoring case, or `name` itself.
QString findCaseBlind(const QString& dir, const QString& name);

// True when the name can be one entry of a folder and nothing more: not empty,
// not "." or "..", no "/" or "\", no control characters. Names that come from
// the member or the service and become file or folder names are checked here.
bool isPlainName(const QString& name);

// Backslashes to slashes, nothing else changed.
QString toSlashes(const QString& path);

}  // namespace Paths
