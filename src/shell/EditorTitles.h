#pragma once
// The shop-page editor's window-title prefix for a template kind. The main
// window hands it to the editor, and the editor builds it again when a file of
// another kind is opened, so both take it from here.
#include <QString>

// "[<kind's name>] 版本：" + AppVersion for kind "1", "2" or "3"; empty for any
// other kind.
QString EditorTitlePrefix(const QString& kind);
