#pragma once
// The member's typing put back on rows that changed under it. A window reads
// its rows, the member edits them, and meanwhile the rows it came from change
// (another desk published): the window is filled again from the rows as they
// are now, and what the member changed since he read them goes back on top,
// each edit on the row it was made on, found by what identifies that row in
// its table (a name, a record's key, a place), never by where it stood.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A row as a window shows it: what identifies it in its table (empty for an
// empty row, which the member may fill), and its values by box.
struct ShownRow {
    QString key;
    QMap<QString, QString> fields;
    bool operator==(const ShownRow&) const = default;
};
using ShownRows = QList<ShownRow>;

struct KeptRows {
    // The rows as they are now with the member's edits on them: as many as
    // now, in the order now unless the member reordered his own rows.
    ShownRows rows;
    // The member's changed rows that are no longer there, as he typed them.
    ShownRows gone;
    // Rows the member filled that found no empty row to go in, as he typed them.
    ShownRows noRoom;
};

// `read`: the rows as the window read them; `typed`: as it shows them now,
// each with the key it was read with (a row the member moved carries its
// key along; a deleted one is missing; a filled empty row has an empty key);
// `now`: the rows as the tables hold them now.
//
// Kept: every value the member changed, on its row; his order of the rows he
// saw, over the places those rows hold now; his deletions; and the rows he
// filled, in their place when it is still empty, else in the first empty one.
// What others changed and he did not is taken from `now`.
KeptRows KeepEdits(const ShownRows& read, const ShownRows& typed, const ShownRows& now);

// Keys made unique in their order: a second row of the same key is known as
// the key's second ("key#2"), and so on; empty keys stay empty.
QStringList UniqueRowKeys(const QStringList& keys);
