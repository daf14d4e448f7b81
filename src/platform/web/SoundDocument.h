#pragma once
// A sound file in a frame of its own (the sites' music player is an
// <embed type="audio/mpeg">, which the engine loads as a nested document
// holding one video element with its controls). This engine sizes that
// element as a picture of 300 × 150 scaled into the frame, so in the players'
// 42-pixel bar the controls shrink to a black strip without a play button.
// The script gives such an element the whole frame, so the controls show
// with play, time and volume, as current browsers show them. It touches
// only the engine's own document for a media file, never a page.
#include <QString>

namespace SoundDocument {

// The script's source, run once when each document (frames included) is ready.
QString script();

// The name under which the script is installed in the shared profile.
inline constexpr const char* kScriptName = "velmora-sound-document";

}  // namespace SoundDocument
