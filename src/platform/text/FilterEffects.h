#pragma once
// The shadow and glow text effects of the pages that the program writes
// ("FILTER: shadow(color=#FF0000)", "FILTER: glow(color=#FF0000,strength=3)").
// The browser engine ignores that style property, so every page the program
// shows gets a script that gives each such element an equivalent text shadow
// (several shadows around the letters for a glow); the stand-in service serves
// a member's published site with the same script, so that visitors see what
// the member saw. The script adds a style sheet of its own
// beside the document: the elements, their style attributes and the markup
// read back from the page stay exactly as written.
#include <QString>

namespace FilterEffects {

// The script's source, run once when each document (frames included) is ready.
QString script();

// The name under which the script is installed in the shared profile.
inline constexpr const char* kScriptName = "velmora-filter-effects";

}  // namespace FilterEffects
