#pragma once
// The music area as the music dialog's items would publish it: the
// lyrics-and-player block and the whole area page of the preview pane.
#include <QString>
#include <QStringList>

// The block from the dialog's items 0 to 13; a colour in items 3 or 4
// without its leading "#" gets it, also in the items. autostart "0" keeps the
// player from starting by itself.
QString BuildMusicPlayerBlock(QStringList& items, const QString& autostart);

// The area-4 page from the working version's area fields and the items;
// `listen` ("试听") starts the sound by itself.
QString MusicPreviewPageText(QStringList& items, bool listen);

// Writes the page to "setpic.html" in the member's temp folder, replacing it
// whole; false when it could not be written (the old page then stays).
bool WriteMusicPreviewPage(QStringList& items, bool listen);

// Whether the page of these items plays the music at once (a background
// sound, or a player that starts by itself).
bool MusicPreviewPlaysSound(const QStringList& items, bool listen);
// Whether the page of these items has the player bar.
bool MusicPreviewShowsPlayer(const QStringList& items);
