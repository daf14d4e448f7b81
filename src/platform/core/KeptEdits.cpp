/*
 * Merges three states of a window's rows: as read, as the member left them, and as they are now.
 * KeepEdits starts from the present rows and lays his deletions, his order and his values over
 * them, in that sequence. Values come last because a deletion leaves an empty row that a newly
 * filled one may use, and because reordering moves whole rows. Rows are matched by key through the
 * helpers, which take the first match, so keys should be unique within each list; UniqueRowKeys
 * numbers repeated ones.
 */
#include "platform/core/KeptEdits.h"

#include <QHash>
#include <QSet>

namespace {

// The keys of `rows` in their order, empty ones left out, each once.
QStringList KeptKeyOrder(const ShownRows& rows, const QSet<QString>& among)
{
    QStringList keys;
    QSet<QString> seen;
    for (const ShownRow& r : rows)
        if (!r.key.isEmpty() && among.contains(r.key) && !seen.contains(r.key)) {
            seen.insert(r.key);
            keys << r.key;
        }
    return keys;
}

// Gives the place of the first row with this key, or -1. Places shift as rows are taken out or
// reordered, so KeepEdits looks them up afresh instead of storing them.
qsizetype KeptRowKeyed(const ShownRows& rows, const QString& key)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].key == key)
            return i;
    return -1;
}

// The values of `typed` that differ from `from`, for the boxes both have.
QMap<QString, QString> KeptChanged(const ShownRow& from, const ShownRow& typed)
{
    QMap<QString, QString> edits;
    for (auto it = typed.fields.cbegin(); it != typed.fields.cend(); ++it)
        if (from.fields.contains(it.key()) && from.fields.value(it.key()) != it.value())
            edits.insert(it.key(), it.value());
    return edits;
}

// The copy has the same boxes, all blank, and no key, so it counts as a row free to be filled.
ShownRow KeptEmptyLike(const ShownRow& row)
{
    ShownRow empty;
    for (auto it = row.fields.cbegin(); it != row.fields.cend(); ++it)
        empty.fields.insert(it.key(), QString());
    return empty;
}

}  // namespace

KeptRows KeepEdits(const ShownRows& read, const ShownRows& typed, const ShownRows& now)
{
    KeptRows kept;
    kept.rows = now;

    QHash<QString, qsizetype> readAt;
    for (qsizetype i = 0; i < read.size(); ++i)
        if (!read[i].key.isEmpty() && !readAt.contains(read[i].key))
            readAt.insert(read[i].key, i);
    // Only rows that were read and are still shown: these can carry edits or a new order. A key in
    // readAt but not in here is a deletion.
    QSet<QString> typedKeys;
    for (const ShownRow& t : typed)
        if (readAt.contains(t.key))
            typedKeys.insert(t.key);

    // The member's deletions: rows he read and no longer shows.
    for (auto it = readAt.cbegin(); it != readAt.cend(); ++it) {
        if (typedKeys.contains(it.key()))
            continue;
        const qsizetype at = KeptRowKeyed(kept.rows, it.key());
        if (at < 0)
            continue;
        // An empty row goes to the end for each one removed, so the number of rows stays that of
        // `now`. With A, B, C now and B deleted, the result is A, C, empty. The deletion holds
        // even if others changed the row meanwhile.
        const ShownRow removed = kept.rows.takeAt(at);
        kept.rows.append(KeptEmptyLike(removed));
    }

    // The member's order, over the places his rows hold now.
    const QStringList readOrder = KeptKeyOrder(read, typedKeys);
    const QStringList typedOrder = KeptKeyOrder(typed, typedKeys);
    QSet<QString> moved;
    // Both lists hold the same keys, since deleted rows are left out of each. Deleting B from A,
    // B, C gives A, C on both sides and so is not taken for a move.
    if (readOrder != typedOrder) {
        for (qsizetype i = 0; i < typedOrder.size(); ++i)
            if (readOrder.value(i) != typedOrder[i])
                moved.insert(typedOrder[i]);
        QList<qsizetype> places;
        QStringList order;
        for (qsizetype i = 0; i < kept.rows.size(); ++i)
            if (typedKeys.contains(kept.rows[i].key))
                places << i;
        for (const QString& key : typedOrder)
            if (KeptRowKeyed(kept.rows, key) >= 0)
                order << key;
        // The rows are copied out before any is written back, since writing in place would
        // overwrite rows still to be moved. With A, X, B, C now and C, A, B typed, places 0, 2 and
        // 3 take C, A and B, giving C, X, A, B: the new row X keeps its place.
        ShownRows byKey;
        for (const QString& key : order)
            byKey << kept.rows[KeptRowKeyed(kept.rows, key)];
        for (qsizetype i = 0; i < places.size() && i < byKey.size(); ++i)
            kept.rows[places[i]] = byKey[i];
    }

    // The member's values, each on its row.
    const ShownRow* emptyRead = nullptr;
    for (const ShownRow& r : read)
        if (r.key.isEmpty()) {
            emptyRead = &r;
            break;
        }
    // A filled row keeps its empty key, so the key alone cannot show that it is taken. This set
    // stops two typed rows from landing in the same one.
    QSet<qsizetype> filled;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const ShownRow& t = typed[i];
        if (readAt.contains(t.key)) {
            const QMap<QString, QString> edits = KeptChanged(read[readAt.value(t.key)], t);
            // A row that was only moved goes on to the lookup too, so that it is reported in
            // `gone` if it no longer exists.
            if (edits.isEmpty() && !moved.contains(t.key))
                continue;
            const qsizetype at = KeptRowKeyed(kept.rows, t.key);
            if (at < 0) {
                kept.gone << t;
                continue;
            }
            // Only the changed boxes are written. If price 5 and title "a" were read, the member
            // typed price 6, and the row now has price 7 and title "b", it ends with price 6 and
            // title "b".
            for (auto it = edits.cbegin(); it != edits.cend(); ++it)
                kept.rows[at].fields.insert(it.key(), it.value());
            continue;
        }
        if (!t.key.isEmpty())
            continue;  // a key the window never read: nothing of it to keep
        // An empty row the member filled, measured against an empty row as read.
        const ShownRow base = i < read.size() && read[i].key.isEmpty() ? read[i]
                              : emptyRead                             ? *emptyRead
                                                                      : KeptEmptyLike(t);
        // Measuring against an empty row as read keeps values that such a row shows by itself from
        // counting as typed.
        const QMap<QString, QString> edits = KeptChanged(base, t);
        if (edits.isEmpty())
            continue;
        // The same place is tried first, then the first free empty row. If place 1 was filled but
        // now holds B, the edits go to the next empty row found from the top.
        qsizetype at = -1;
        if (i < kept.rows.size() && kept.rows[i].key.isEmpty() && !filled.contains(i))
            at = i;
        for (qsizetype j = 0; at < 0 && j < kept.rows.size(); ++j)
            if (kept.rows[j].key.isEmpty() && !filled.contains(j))
                at = j;
        if (at < 0) {
            kept.noRoom << t;
            continue;
        }
        filled.insert(at);
        for (auto it = edits.cbegin(); it != edits.cend(); ++it)
            kept.rows[at].fields.insert(it.key(), it.value());
    }
    return kept;
}

QStringList UniqueRowKeys(const QStringList& keys)
{
    QHash<QString, int> seen;
    QStringList out;
    for (const QString& key : keys) {
        if (key.isEmpty()) {
            out << key;
            continue;
        }
        // A new entry starts at 0, so the first use gives 1 and leaves the key bare: "a", "a", "",
        // "a" becomes "a", "a#2", "", "a#3". The number depends on the order among equal keys.
        const int n = ++seen[key];
        out << (n == 1 ? key : key + QLatin1Char('#') + QString::number(n));
    }
    return out;
}
