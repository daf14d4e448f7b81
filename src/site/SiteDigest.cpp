#include "site/SiteDigest.h"

#include <QCryptographicHash>

#include <exception>
#include <vector>

#include "site/SiteModel.h"
#include "store/RecordTable.h"

namespace {

// One table's digest, fed row by row: each cell its length and its units,
// then the row's end with its width. A cell's length is never negative and a
// row's end always is, so no two tables give the same stream.
class TableHash {
public:
    void cell(const char16_t* from, qsizetype len)
    {
        count(len);
        m_pending.append(QByteArrayView(reinterpret_cast<const char*>(from), len * qsizetype(sizeof(char16_t))));
        if (m_pending.size() >= kFlushBytes)
            flush();
    }
    void rowEnd(qsizetype width) { count(-1 - width); }
    QByteArray result()
    {
        flush();
        return m_hash.resultView().toByteArray();
    }
    void reset()
    {
        m_pending.resize(0);
        m_hash.reset();
    }

private:
    // The stream goes to the hash in large pieces: a call for each cell
    // costs more than hashing most cells.
    static constexpr qsizetype kFlushBytes = 64 * 1024;
    void count(qsizetype n)
    {
        const qint64 v = n;
        m_pending.append(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
    }
    void flush()
    {
        m_hash.addData(m_pending);
        m_pending.resize(0);  // keeps its room
    }
    QCryptographicHash m_hash{QCryptographicHash::Blake2b_256};
    QByteArray m_pending = [] {
        QByteArray b;
        b.reserve(kFlushBytes + 4096);
        return b;
    }();
};

QByteArray digestOfTable(const Table& table)
{
    TableHash hash;
    for (const QStringList& row : table) {
        for (const QString& cell : row)
            hash.cell(reinterpret_cast<const char16_t*>(cell.utf16()), cell.size());
        hash.rowEnd(row.size());
    }
    return hash.result();
}

QByteArray nullTableDigest()
{
    static const QByteArray digest = digestOfTable(NullTable());
    return digest;
}

// The one pass. The markers each start with the only "<" they hold and end
// with ">": two never overlap, so every place one stands is that marker. Each
// table is digested as ParseTable cuts it: the first row's fields make the
// width, later rows are cut or filled to it, and what follows the last row
// marker is no row; a table without rows, or whose first row has no field,
// is the "null" table. Each site table is the first whose text after its
// last marker ends with the table's name. None when it is not sure: a table
// that grows past the cell bound on the way, wherever it stands, leaves
// ParseTable to judge the whole text.
std::optional<QByteArray> digestInOnePass(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    QByteArray found[kSiteTableCount];
    QString names[kSiteTableCount];
    for (int t = 0; t < kSiteTableCount; ++t)
        names[t] = QString::fromLatin1(SiteTables()[t].name);

    TableHash hash;
    struct Span {
        qsizetype from, len;
    };
    std::vector<Span> row;  // the fields of the row being read, hashed at its marker
    qsizetype tableFrom = 0, start = 0, rows = 0, width = 0;
    for (qsizetype i = text.indexOf(u'<'); i >= 0 && i < n; i = text.indexOf(u'<', i + 1)) {
        if (n - i < 4 || p[i + 1] != u'/')
            continue;
        if (p[i + 2] == u'F' && p[i + 3] == u'>') {
            if (rows == 0 || qsizetype(row.size()) < width)
                row.push_back({start, i - start});
            start = i + 4;
            i += 3;
        } else if (n - i >= 5 && p[i + 2] == u'/' && p[i + 3] == u'R' && p[i + 4] == u'>') {
            if (rows++ == 0)
                width = qsizetype(row.size());
            for (const Span& f : row)
                hash.cell(p + f.from, f.len);
            for (qsizetype k = qsizetype(row.size()); k < width; ++k)
                hash.cell(p, 0);
            hash.rowEnd(width);
            row.clear();
            start = i + 5;
            i += 4;
            if (!TableShape::fits(rows + 1, width, start - tableFrom))
                return std::nullopt;
        } else if (n - i >= 6 && p[i + 2] == u'/' && p[i + 3] == u'/' && p[i + 4] == u'T' && p[i + 5] == u'>') {
            const QStringView tail(p + start, i - start);
            for (int t = 0; t < kSiteTableCount; ++t)
                if (found[t].isEmpty() && tail.endsWith(names[t]))
                    found[t] = rows == 0 || width <= 0 ? nullTableDigest() : hash.result();
            hash.reset();
            row.clear();
            tableFrom = start = i + 6;
            rows = width = 0;
            i += 5;
        }
    }
    QByteArray out;
    out.reserve(kSiteTableCount * kTableDigestBytes);
    for (const QByteArray& digest : found)
        out += digest.isEmpty() ? nullTableDigest() : digest;
    return out;
}

}  // namespace

std::optional<QByteArray> ParsedSiteDigest(const QString& text)
{
    if (!IsWholeRecordText(text))
        return std::nullopt;
    QByteArray out;
    out.reserve(kSiteTableCount * kTableDigestBytes);
    try {
        for (int i = 0; i < kSiteTableCount; ++i)
            out += digestOfTable(ParseTable(QString::fromLatin1(SiteTables()[i].name), text));
    } catch (const std::exception&) {
        // A table past the cell bound does not read: no site.
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> SiteDigestOf(const QString& text)
{
    if (!IsWholeRecordText(text))
        return std::nullopt;
    if (std::optional<QByteArray> digest = digestInOnePass(text))
        return digest;
    return ParsedSiteDigest(text);
}
