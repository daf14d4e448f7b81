#pragma once
// The client's caches of one album that the manager's commands keep in step
// with the service: the album's stamp in the album list (F01) and its row in
// the file-list stamps (F03).
#include <QString>

// Stores an album's new stamp in its row of AlbumList (found without regard
// to letter case) and rewrites F01. When no row matches, the stamp is one the
// caches cannot keep (IsStorableStamp) or F01 cannot be written, the album's
// F03 row goes instead, so that the next opening fetches its file list.
// Returns whether the stamp was stored.
bool StoreAlbumStamp(const QString& album, const QString& stamp);

// Drops the album's row (any letter case) from F03: its cached file list no
// longer counts as current.
void ForgetAlbumFileList(const QString& album);

// The album's cached file list (table FileInfo), or the "null" table.
QString AlbumListCachePath(const QString& album);
