#include "site/SiteDigest.h"

#include <QCryptographicHash>

#include <exception>
#include <vector>

#include "site/SiteModel.h"
#include "store/RecordTable.h"

namespace {

// A table's digest is that of its rows as BuildTableText writes them: each
// cell followed by the field marker, each row by the row marker. A cell that
// reads holds no marker, so no two tables give the same text; and a row
// written as it reads is hashed straight from the text it was read from.
QByteArray digestOfTable(const Table& table)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const auto add = [&hash](QStringView piece) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(piece.utf16()), piece.size() * 2));
    };
    for (const QStringList& row : table) {
        for (const QString& cell : row) {
            add(cell);
            add(u"</F>");
        }
        add(u"<//R>");
    }
    return hash.resultView().toByteArray();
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

    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const auto add = [&hash](const char16_t* from, qsizetype units) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(from), units * 2));
    };
    struct Span {
        qsizetype from, len;
    };
    std::vector<Span> row;  // the fields of the row being read
    qsizetype tableFrom = 0, rowFrom = 0, start = 0, rows = 0, width = 0;
    // Rows that read as they are written, not yet hashed: from runFrom to rowFrom.
    qsizetype runFrom = -1;
    const auto flushRun = [&] {
        if (runFrom >= 0)
            add(p + runFrom, rowFrom - runFrom);
        runFrom = -1;
    };
    for (qsizetype i = text.indexOf(u'<'); i >= 0 && i < n; i = text.indexOf(u'<', i + 1)) {
        if (n - i < 4 || p[i + 1] != u'/')
            continue;
        if (p[i + 2] == u'F' && p[i + 3] == u'>') {
            row.push_back({start, i - start});
            start = i + 4;
            i += 3;
        } else if (n - i >= 5 && p[i + 2] == u'/' && p[i + 3] == u'R' && p[i + 4] == u'>') {
            if (rows++ == 0)
                width = qsizetype(row.size());
            if (qsizetype(row.size()) == width && start == i) {
                if (runFrom < 0)
                    runFrom = rowFrom;
            } else {
                flushRun();
                for (qsizetype k = 0; k < width; ++k) {
                    if (k < qsizetype(row.size()))
                        add(p + row[size_t(k)].from, row[size_t(k)].len);
                    add(u"</F>", 4);
                }
                add(u"<//R>", 5);
            }
            row.clear();
            rowFrom = start = i + 5;
            i += 4;
            if (!TableShape::fits(rows + 1, width, start - tableFrom))
                return std::nullopt;
        } else if (n - i >= 6 && p[i + 2] == u'/' && p[i + 3] == u'/' && p[i + 4] == u'T' && p[i + 5] == u'>') {
            flushRun();
            const QStringView tail(p + start, i - start);
            for (int t = 0; t < kSiteTableCount; ++t)
                if (found[t].isEmpty() && tail.endsWith(names[t]))
                    found[t] = rows == 0 || width <= 0 ? nullTableDigest() : hash.resultView().toByteArray();
            hash.reset();
            row.clear();
            tableFrom = rowFrom = start = i + 6;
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
