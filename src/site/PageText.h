#pragma once
// Joining the pieces of a generated page's line in one allocation: the page
// generators build thousands of short lines per site, and a chain of `+`
// makes a new string at every step.
#include <QChar>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace PageText {

inline qsizetype pieceSize(QStringView s) { return s.size(); }
inline qsizetype pieceSize(QLatin1String s) { return s.size(); }
inline qsizetype pieceSize(QChar) { return 1; }

inline void addPiece(QString& out, QStringView s) { out.append(s); }
inline void addPiece(QString& out, QLatin1String s) { out.append(s); }
inline void addPiece(QString& out, QChar c) { out.append(c); }

// Appends every piece to `out`, growing it once.
template <class... Pieces>
void append(QString& out, const Pieces&... pieces)
{
    const qsizetype needed = out.size() + (qsizetype(0) + ... + pieceSize(pieces));
    // Doubling, so that a page appended to line by line grows a few times.
    if (needed > out.capacity())
        out.reserve(std::max(needed, 2 * out.capacity()));
    (addPiece(out, pieces), ...);
}

// The pieces joined into a new string.
template <class... Pieces>
QString cat(const Pieces&... pieces)
{
    QString out;
    append(out, pieces...);
    return out;
}

}  // namespace PageText
