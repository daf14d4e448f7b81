#include "store/RecordTable.h"

#include "platform/text/TextSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/forms/MsgBox.h"
#include "store/FileReplace.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"

namespace {

constexpr QStringView kField = u"</F>";
constexpr QStringView kRow = u"<//R>";
constexpr QStringView kTable = u"<///T>";
constexpr char16_t kOpening = u'<';  // the first unit of every marker

const QString kSaveFailed = QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。");

// The first occurrence of `needle` at or after `from`, or -1. Finds candidates
// by the first character with Qt's vectorised search, then compares inline.
qsizetype findFrom(QStringView hay, QStringView needle, qsizetype from)
{
    const qsizetype last = hay.size() - needle.size();
    const QChar first = needle.front();
    while (from <= last) {
        const qsizetype pos = hay.indexOf(first, from);
        if (pos < 0 || pos > last)
            return -1;
        if (std::char_traits<char16_t>::compare(hay.utf16() + pos, needle.utf16(), size_t(needle.size())) == 0)
            return pos;
        from = pos + 1;
    }
    return -1;
}

// Calls f(piece) for the text before each non-overlapping occurrence of sep;
// the text after the last one is dropped. An empty separator occurs nowhere.
template <typename F>
void forEachPiece(QStringView text, QStringView sep, F&& f)
{
    if (sep.isEmpty())
        return;
    qsizetype start = 0;
    for (qsizetype pos = findFrom(text, sep, 0); pos >= 0; pos = findFrom(text, sep, start)) {
        f(text.sliced(start, pos - start));
        start = pos + sep.size();
    }
}

bool holdsMarker(QStringView s)
{
    for (qsizetype pos = s.indexOf(u'<'); pos >= 0; pos = s.indexOf(u'<', pos + 1)) {
        const QStringView rest = s.sliced(pos);
        if (rest.startsWith(kField) || rest.startsWith(kRow) || rest.startsWith(kTable))
            return true;
    }
    return false;
}

// The refusal of a table past TableShape's bound: `source` names the file or
// the answer it was read from.
[[noreturn]] void refuseDamagedTable(const QString& source, const QString& tableName)
{
    throw FileError(source, QStringLiteral("数据已损坏，没有读取：“%1”表的空栏目远远多于其中的文字。").arg(tableName));
}

// A record text in memory to cut tables from.
class RecordSource {
public:
    explicit RecordSource(QStringView text) : m_units(text.utf16()), m_size(text.size()) {}

    const char16_t* units() const { return m_units; }
    qsizetype size() const { return m_size; }
    static std::u16string find(QStringView text) { return std::u16string(text.utf16(), text.utf16() + text.size()); }

private:
    const char16_t* m_units;
    qsizetype m_size;
};

// The marker texts.
struct Markers {
    Markers() : field(RecordSource::find(kField)), row(RecordSource::find(kRow)), table(RecordSource::find(kTable)) {}
    std::u16string field, row, table;
    char16_t opening = kOpening;
};

inline bool standsAt(const char16_t* p, qsizetype i, qsizetype n, const std::u16string& what)
{
    return i + qsizetype(what.size()) <= n && std::char_traits<char16_t>::compare(p + i, what.data(), what.size()) == 0;
}

// Whether `what` may have stood at i before the cutting ended cells in
// place: a null in the text may be a marker's opening it overwrote.
inline bool mayHaveStoodAt(const char16_t* p, qsizetype i, qsizetype n, const std::u16string& what, char16_t opening)
{
    if (i + qsizetype(what.size()) > n)
        return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (p[i + qsizetype(k)] != what[k] && !(p[i + qsizetype(k)] == u'\0' && what[k] == opening))
            return false;
    return true;
}

// The marker openings of a text, for a cut that moves forward only. Each
// block of 64 units is compared once, into a mask whose bits are then taken
// lowest first: markers stand a field apart, and searching afresh from each
// one would load most blocks several times over.
class Openings {
public:
    Openings(const char16_t* p, qsizetype n, char16_t opening) : m_p(p), m_n(n), m_opening(opening) {}

    // The text now runs on to n (never shorter than before): a block compared
    // only in part is compared again.
    void reach(qsizetype n)
    {
        if (m_loadedTo < m_base + 64 && n > m_loadedTo)
            m_base = kNone;
        m_n = n;
    }

    // The first opening at or after i (never less than the i asked before), or n.
    Q_ALWAYS_INLINE qsizetype next(qsizetype i)
    {
        for (;;) {
            if (i - m_base < 64) {
                const uint64_t left = m_mask & (~uint64_t(0) << (i - m_base));
                if (left)
                    return m_base + qCountTrailingZeroBits(left);
                i = m_base + 64;
            }
            if (i >= m_n)
                return m_n;
            load(i & ~qsizetype(63));
        }
    }

private:
    Q_ALWAYS_INLINE void load(qsizetype base)
    {
        m_base = base;
        m_mask = 0;
        qsizetype k = 0;
#if defined(__SSE2__)
        if (base + 64 <= m_n) {
            const __m128i wanted = _mm_set1_epi16(short(m_opening));
            for (; k < 64; k += 16) {
                const auto* at = reinterpret_cast<const __m128i*>(m_p + base + k);
                const __m128i lo = _mm_cmpeq_epi16(_mm_loadu_si128(at), wanted);
                const __m128i hi = _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), wanted);
                m_mask |= uint64_t(uint16_t(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)))) << k;
            }
        }
#endif
        for (; k < 64 && base + k < m_n; ++k)
            m_mask |= uint64_t(m_p[base + k] == m_opening) << k;
        m_loadedTo = base + k;
    }

    const char16_t* m_p;
    qsizetype m_n;
    char16_t m_opening;
    static constexpr qsizetype kNone = std::numeric_limits<qsizetype>::min() / 2;  // no block loaded
    qsizetype m_base = kNone;
    qsizetype m_loadedTo = 0;  // the block's units compared so far end here
    uint64_t m_mask = 0;
};

struct Span {
    qsizetype from;
    qsizetype to;
};

// The body of the first table named `name`: the text after the last table
// marker that ends before the name, up to the name; nothing when the source
// holds no such table.
std::optional<Span> findBody(const RecordSource& src, const Markers& mk, const std::u16string& name)
{
    const char16_t* p = src.units();
    const qsizetype n = src.size();
    const qsizetype len = qsizetype(name.size());
    std::vector<qsizetype> ends;  // ends of the table markers passed so far
    Openings openings(p, n, mk.opening);
    for (qsizetype m = openings.next(0); m < n; m = openings.next(m)) {
        if (!standsAt(p, m, n, mk.table)) {
            ++m;
            continue;
        }
        const qsizetype e = m - len;
        if (e >= 0 && standsAt(p, e, n, name)) {
            qsizetype start = 0;
            for (auto it = ends.rbegin(); it != ends.rend(); ++it)
                if (*it <= e) {
                    start = *it;
                    break;
                }
            return Span{start, e};
        }
        m += qsizetype(mk.table.size());
        ends.push_back(m);
    }
    return std::nullopt;
}

// The rows of the body: the pieces before each row marker, each cut into the
// pieces before each field marker. The two markers can neither overlap each
// other nor themselves, so one pass that classifies every '<' finds the same
// occurrences as splitting rows first and fields second. Every row gets as
// many fields as the first row (short rows are filled with empty fields); a
// body without rows or fields gives the "null" table. A body past
// TableShape's bound throws FileError naming `source`. `cell(from, len)`
// makes the text of a field.
//
// This is the general form; cutTable below gives the same tables in one pass
// and leaves to this one only names that reach back over a marker.
template <typename MakeCell>
Table cutWholeText(const RecordSource& src, const QString& name, const QString& source, MakeCell&& cell)
{
    const Markers mk;
    const std::optional<Span> body = findBody(src, mk, src.find(name));
    if (!body)
        return NullTable();
    const char16_t* p = src.units();
    const qsizetype n = body->to;
    const qsizetype bodyUnits = body->to - body->from;
    Table table;
    QStringList row;
    TableShape shape;
    qsizetype fieldCount = -1;
    qsizetype start = body->from;  // where the current field begins
    Openings openings(p, n, mk.opening);
    for (qsizetype i = openings.next(start); i < n; i = openings.next(i)) {
        if (standsAt(p, i, n, mk.row)) {
            shape.row();
            // Refused before its rows are made: checked at the end, the rows
            // themselves would take the memory the bound keeps.
            if (shape.isDamaged(bodyUnits))
                refuseDamagedTable(source, name);
            fieldCount = shape.width();
            while (row.size() < fieldCount)
                row.append(QString());
            table.append(std::move(row));
            row = QStringList();
            row.reserve(fieldCount);
            i += qsizetype(mk.row.size());
            start = i;
        } else if (standsAt(p, i, n, mk.field)) {
            shape.field();
            if (fieldCount < 0 || row.size() < fieldCount)
                row.append(cell(p + start, i - start));
            i += qsizetype(mk.field.size());
            start = i;
        } else {
            ++i;
        }
    }
    if (table.isEmpty() || fieldCount <= 0)
        return NullTable();
    return table;
}

// Columns often repeat the value of the row above (a flag, a price, a
// colour): such a cell shares the string of the row above instead of holding
// a copy of its own, which saves an allocation now and a release later.
constexpr qsizetype kShareUpTo = 128;

QString copiedCell(const char16_t* from, qsizetype len, const Table& table, qsizetype column)
{
    if (len > 0 && len <= kShareUpTo && !table.isEmpty()) {
        const QStringList& above = table.constLast();
        if (column < above.size() && above.at(column).size() == len &&
            std::memcmp(from, above.at(column).constData(), size_t(2 * len)) == 0)
            return above.at(column);
    }
    return QString(reinterpret_cast<const QChar*>(from), len);
}

// The first four units of a marker as one number, to tell the markers apart
// with one comparison each.
inline uint64_t head4(const char16_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// head4 of a marker, as the text in memory holds it.
constexpr uint64_t headOf(QStringView marker)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    uint64_t w = 0;
    for (int k = 3; k >= 0; --k)
        w = w << 16 | marker.utf16()[k];
    return w;
}

// The first table named `name`, cut in one pass: rows are built as their
// markers go by, and the rows of every other table are dropped at its table
// marker. `cell(from, len, table, column)` makes the text of a field. The
// result is cutWholeText's, except where the name found before a table marker
// reaches back over the marker before it; then the cut is unsure and the
// caller asks cutWholeText. The cell maker may end each cell in place,
// overwriting the first unit of the field marker after it: the cut has read
// that marker and never reads it again, and where a name reaches back over it
// the cut is unsure, as it would be for the marker itself. A table that
// grows past TableShape's bound for its text so far makes the cut unsure
// too: only cutWholeText knows whether it is the table asked for, and
// holds it to the whole of its text.
//
// The text may be given a piece at a time, each cut while it is still in the
// cache it was written through: advance(n) cuts through the first n units,
// leaving a marker that may run past them to the next call.
template <typename MakeCell>
class TableCut {
public:
    TableCut(const char16_t* p, const std::u16string& name, MakeCell& cell)
        : m_p(p), m_name(name), m_cell(cell), m_openings(p, 0, kOpening)
    {
        static_assert(kField.size() == 4 && kRow.size() == 5 && kTable.size() == 6);
    }

    // Cuts through the first n units of the text, all of them when `whole`
    // (n is then the text's end). True once the cut is over: the table found,
    // or the cut unsure.
    bool advance(qsizetype n, bool whole)
    {
        if (m_over)
            return true;
        constexpr uint64_t field = headOf(kField), row4 = headOf(kRow), table4 = headOf(kTable);
        const qsizetype len = qsizetype(m_name.size());
        const char16_t* const p = m_p;
        // An opening before `stop` has every unit of the longest marker.
        const qsizetype stop = whole ? n : n - qsizetype(kTable.size()) + 1;
        m_openings.reach(n);
        // The cut's place in locals, which the loop keeps in registers.
        qsizetype i = m_i, start = m_start, column = m_column, fieldCount = m_fieldCount;
        QString* cells = m_cells;
        Openings openings = m_openings;
        const auto over = [&](Table table, bool unsure) {
            m_table = std::move(table);
            m_unsure = unsure;
            m_over = true;
            return true;
        };
        for (i = openings.next(i); i < stop; i = openings.next(i)) {
            const uint64_t head = n - i >= 4 ? head4(p + i) : 0;  // 0 matches no marker
            if (head == field) {
                if (fieldCount < 0)
                    m_row.append(m_cell(p + start, i - start, m_table, column));
                else if (column < fieldCount)
                    cells[column] = m_cell(p + start, i - start, m_table, column);
                ++column;
                i += 4;
                start = i;
            } else if (head == row4 && n - i >= 5 && p[i + 4] == kRow.utf16()[4]) {
                if (fieldCount < 0)
                    fieldCount = m_row.size();
                m_table.append(std::move(m_row));
                if (!TableShape::fits(m_table.size() + 1, fieldCount, i + 5 - m_tableFrom)) [[unlikely]]
                    return over(Table(), true);
                m_row = QStringList(fieldCount);
                cells = m_row.data();
                column = 0;
                i += 5;
                start = i;
            } else if (head == table4 && n - i >= 6 && p[i + 4] == kTable.utf16()[4] && p[i + 5] == kTable.utf16()[5]) {
                const qsizetype e = i - len;
                if (e >= 0 && e < start && mayHaveStoodAt(p, e, n, m_name, kOpening))
                    return over(Table(), true);
                if (e >= start && standsAt(p, e, n, m_name)) {
                    // The text between the last row marker and the name is no row.
                    if (m_table.isEmpty() || fieldCount <= 0)
                        return over(NullTable(), false);
                    return over(std::move(m_table), false);
                }
                m_table.clear();
                m_row = QStringList();
                cells = nullptr;
                column = 0;
                fieldCount = -1;
                i += 6;
                start = i;
                m_tableFrom = i;
            } else {
                ++i;
            }
        }
        if (whole)
            return over(NullTable(), false);
        m_i = i;
        m_start = start;
        m_column = column;
        m_fieldCount = fieldCount;
        m_cells = cells;
        m_openings = openings;
        return false;
    }

    bool unsure() const { return m_unsure; }
    // The table once the cut is over ("null" when the text holds none).
    Table take() { return std::move(m_table); }

private:
    const char16_t* m_p;
    const std::u16string& m_name;
    MakeCell& m_cell;
    Openings m_openings;
    Table m_table;
    // Rows after the first are made as wide as the first at once and filled
    // in place, so that a short row keeps empty fields at its end.
    QStringList m_row;
    QString* m_cells = nullptr;
    qsizetype m_column = 0;
    qsizetype m_fieldCount = -1;
    qsizetype m_start = 0;  // where the current field begins, just after the last marker
    qsizetype m_tableFrom = 0;  // where the current table's text begins
    qsizetype m_i = 0;      // where the next call looks on from
    bool m_unsure = false;
    bool m_over = false;
};

// The whole of a text in memory cut at once.
template <typename MakeCell>
Table cutTable(const RecordSource& src, const std::u16string& name, MakeCell&& cell, bool& unsure)
{
    TableCut<std::remove_reference_t<MakeCell>> cut(src.units(), name, cell);
    cut.advance(src.size(), true);
    unsure = cut.unsure();
    return cut.take();
}

// Files are read through a buffer of this many bytes, reused from chunk to
// chunk: the file's scrambled bytes are never held whole.
constexpr qsizetype kReadBytes = 128 * 1024;

// The plain text of a whole file: its bytes read through a small buffer and
// descrambled into one string.
QString readPlainText(QFile& f, const ByteScrambler& scrambler)
{
    const qint64 expected = f.size();
    QString text;
    text.reserve(qsizetype(std::max<qint64>(expected, 0) / 2));
    std::unique_ptr<char[]> buf(new char[kReadBytes]);
    qsizetype kept = 0;  // an odd byte at the end of a chunk waits for its partner
    for (;;) {
        const qint64 got = f.read(buf.get() + kept, kReadBytes - kept);
        if (got < 0)
            throw FileError(f.fileName(), f.errorString());
        if (got == 0)
            break;
        const qsizetype bytes = kept + qsizetype(got);
        const qsizetype units = bytes / 2;
        const qsizetype at = text.size();
        text.resize(at + units);
        scrambler.decode(buf.get(), units, reinterpret_cast<char16_t*>(text.data() + at));
        kept = bytes % 2;
        if (kept)
            buf[0] = buf[bytes - 1];
    }
    return text;
}

// Gives every cell of `table` a block of its own, so that the few rows kept
// never hold the text of the file they were cut from.
void copyCellsOut(Table& table)
{
    for (QStringList& row : table)
        for (QString& cell : row)
            if (!cell.isEmpty())
                cell = QString(cell.constData(), cell.size());
}

// The named table of a file, or the "null" table when there is no file, the
// file is empty or holds no such table.
//
// The cells are not copied out of the file's text: the text is descrambled
// once into one string, and every cell is a string that shares that string's
// block, its piece ended in place (the first unit of the marker after it
// becomes the terminating null). A table of two hundred thousand cells thus
// costs no allocation per cell to build and no free to release, only the
// step of the block's reference count that every string takes when it goes. A cell changed
// later gets a block of its own, as any shared string does; the block goes
// when its last cell goes. A table much smaller than its file (one of several
// tables) gets cells of their own instead, so that a cell kept long after
// never holds the rest of the file.
//
// Sharing the block takes Qt 6's own string layout (QString::DataPointer: a
// header with a reference count, and a string pointing anywhere inside its
// block), which Qt does not promise to keep.
#if QT_VERSION >= QT_VERSION_CHECK(7, 0, 0)
#error "readTable cuts cells out of one QString block through Qt 6's QString::DataPointer (header, ref_, a data pointer inside the block). Check that Qt 7 still lets a string point into another's block; if not, give each cell its own string (QString(from, len)) and measure the read of a large table again."
#endif
// Cuts a table out of `text` with cells that share its block: `cut(slice)`
// cuts it, making each cell with slice(from, len). Each cell holds one
// reference to the block. They are taken for all the cells at once, not one
// atomic step per cell: the most the text can hold (every cell but an empty
// one is followed by a marker of four units) before cutting, the ones not
// made given back after.
template <typename Cut>
Table cutSharing(QString& text, Cut&& cut)
{
    auto* const header = text.data_ptr().d_ptr();
    const qsizetype most = text.size() / 4 + 1;
    const bool reserve = most < std::numeric_limits<int>::max() / 2;
    qsizetype made = 0;
    if (reserve)
        header->ref_.fetchAndAddOrdered(int(most));
    const auto giveBack = qScopeGuard([&] {
        if (reserve)
            header->ref_.fetchAndAddOrdered(-int(most - made));
    });
    const QString empty(0, Qt::Uninitialized);  // an empty field reads as empty, not null
    return cut([&](const char16_t* from, qsizetype len) {
        if (len == 0)
            return empty;
        if (!reserve)
            header->ref();
        ++made;
        return QString(QString::DataPointer(header, const_cast<char16_t*>(from), len));
    });
}

// The table named `name` read from f into `text`, which is as long as the
// file was found to be, its cells sharing text's block: the bytes are read
// through a small buffer, and each piece is descrambled and cut while it is
// still in the cache, the cut ending every cell in place. The reading stops
// once the table is found. Nothing when the cut is unsure or the file has
// grown meanwhile: the caller then reads it again whole.
std::optional<Table> readCutting(QFile& f, QString& text, const std::u16string& name, const ByteScrambler& scrambler)
{
    const qsizetype units = text.size();
    char16_t* const out = reinterpret_cast<char16_t*>(text.data());
    // The units the cells of the table being cut hold so far (a cell of a
    // row the table marker then drops counted too).
    qsizetype shared = 0;
    bool again = false;
    Table table = cutSharing(text, [&](auto&& slice) {
        auto cell = [&](const char16_t* from, qsizetype len, const Table& cut, qsizetype column) {
            if (cut.isEmpty() && column == 0)  // the first field of a table
                shared = 0;
            shared += len;
            if (len > 0)
                const_cast<char16_t*>(from)[len] = u'\0';
            return slice(from, len);
        };
        TableCut<decltype(cell)> cut(out, name, cell);
        std::unique_ptr<char[]> buf(new char[kReadBytes]);
        qsizetype done = 0;
        qsizetype kept = 0;  // an odd byte at the end of a piece waits for its partner
        for (;;) {
            const qint64 got = f.read(buf.get() + kept, kReadBytes - kept);
            if (got < 0)
                throw FileError(f.fileName(), f.errorString());
            if (got == 0)
                break;
            const qsizetype bytes = kept + qsizetype(got);
            const qsizetype n = bytes / 2;
            if (n > units - done) {
                again = true;
                return Table();
            }
            scrambler.decode(buf.get(), n, out + done);
            done += n;
            kept = bytes % 2;
            if (kept)
                buf[0] = buf[bytes - 1];
            if (cut.advance(done, false))
                break;
        }
        cut.advance(done, true);
        again = cut.unsure();
        return cut.take();
    });
    if (again)
        return std::nullopt;
    // A table that holds less than half of the text's block copies its cells out.
    if (2 * shared < units)
        copyCellsOut(table);
    return table;
}

// Gives every cell of `table` that shares text's block its terminating null
// over the marker after it; the units they hold.
qsizetype endInPlace(Table& table, QString& text)
{
    qsizetype shared = 0;
    for (QStringList& row : table)
        for (QString& cell : row) {
            QString::DataPointer& d = cell.data_ptr();
            if (d.d_ptr() != text.data_ptr().d_ptr())
                continue;
            d.data()[d.size] = u'\0';
            shared += d.size;
        }
    return shared;
}

Table readTable(const QString& path, const QString& tableName, const ByteScrambler& scrambler)
{
    QFile f(path);
    if (!f.exists())
        return NullTable();
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(path, f.errorString());
    const qsizetype units = qsizetype(std::max<qint64>(f.size(), 0) / 2);
    if (units > 0) {
        QString text(units, Qt::Uninitialized);
        if (std::optional<Table> table = readCutting(f, text, RecordSource::find(tableName), scrambler))
            return std::move(*table);
        if (!f.seek(0))
            throw FileError(path, f.errorString());
    }
    // The general road: the whole text first, then the whole text's cut.
    QString text = readPlainText(f, scrambler);
    if (text.isEmpty())
        return NullTable();
    Table table = cutSharing(text, [&](auto&& slice) { return cutWholeText(RecordSource(text), tableName, path, slice); });
    if (2 * endInPlace(table, text) < text.size())
        copyCellsOut(table);
    return table;
}

// Writes go through a buffer of this size (even, so a code unit never
// straddles two chunks): no second copy of the whole file is held in memory.
constexpr qsizetype kChunk = 256 * 1024;

// Scrambles text into a buffer and writes it out whenever the buffer is full.
class ScrambledSink {
public:
    ScrambledSink(QIODevice& device, const QString& path)
        : m_device(device), m_path(path), m_scrambler(DataKey), m_buf(kChunk, Qt::Uninitialized)
    {
    }

    void operator()(QStringView text)
    {
        while (!text.isEmpty()) {
            if (m_used == kChunk)
                flush();
            const qsizetype n = std::min((kChunk - m_used) / 2, text.size());
            m_scrambler.encode(text.first(n), m_buf.data() + m_used);
            m_used += 2 * n;
            text = text.sliced(n);
        }
    }

    void flush()
    {
        if (m_used > 0 && m_device.write(m_buf.constData(), m_used) != m_used)
            throw FileError(m_path, m_device.errorString());
        m_used = 0;
    }

private:
    QIODevice& m_device;
    QString m_path;
    ByteScrambler m_scrambler;
    QByteArray m_buf;
    qsizetype m_used = 0;
};

// Writes what `produce` gives a ScrambledSink through the one replace road
// of durable files (ReplaceFileContents, ReplaceSync::ToDisk): at every
// moment `path` holds either the old or the whole new content, on disk with
// its folder before this returns. A failure throws FileError and leaves the
// old file untouched.
template <typename Produce>
void writeRoad(const QString& path, Produce&& produce, ReplaceSync sync = ReplaceSync::ToDisk)
{
    // A scratch file that an interrupted write of an older version left
    // beside the file; a folder of that name stays.
    ::unlink(QFile::encodeName(path + QStringLiteral(".tmp")).constData());
    std::exception_ptr thrown;
    QString reason;
    const bool written = ReplaceFileContents(
        path,
        [&](QIODevice& device) {
            try {
                ScrambledSink sink(device, path);
                produce(sink);
                sink.flush();
                return true;
            } catch (...) {
                thrown = std::current_exception();
                return false;
            }
        },
        &reason, sync);
    if (thrown)
        std::rethrow_exception(thrown);
    if (!written)
        throw FileError(path, reason);
}

// Calls emit(piece) for the pieces of a table's record text in order. Rows
// shorter than the widest get empty fields.
template <typename Emit>
void emitTableText(const Table& table, QStringView tableName, Emit&& emit)
{
    qsizetype width = 0;
    for (const QStringList& row : table)
        width = std::max(width, row.size());
    for (const QStringList& row : table) {
        for (qsizetype f = 0; f < width; ++f) {
            if (f < row.size())
                emit(QStringView(row.at(f)));
            emit(kField);
        }
        emit(kRow);
    }
    emit(tableName);
    emit(kTable);
}

bool tableHoldsMarker(const Table& table, const QString& tableName)
{
    if (holdsMarker(tableName))
        return true;
    for (const QStringList& row : table)
        for (const QString& value : row)
            if (holdsMarker(value))
                return true;
    return false;
}

}  // namespace

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), m_path(path), m_reason(reason)
{
}

Table ParseTable(const QString& tableName, const QString& recordText, const QString& source)
{
    const RecordSource src(recordText);
    bool unsure = false;
    Table table = cutTable(src, src.find(tableName), copiedCell, unsure);
    if (!unsure)
        return table;
    const QString named = source.isEmpty() ? QStringLiteral("“%1”数据").arg(tableName) : source;
    return cutWholeText(src, tableName, named, [](const char16_t* from, qsizetype len) {
        return QString(reinterpret_cast<const QChar*>(from), len);
    });
}

Table ReadTable(const QString& path, const QString& tableName)
{
    return readTable(path, tableName, ByteScrambler(DataKey));
}

Table ReadTableWithKey(const QString& path, const QString& tableName, const QString& filter, const QString& key)
{
    const bool blank = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c == u' '; });
    return readTable(path, tableName, blank ? ByteScrambler::plain() : ByteScrambler(key));
}

Table SelectTableRows(const QString& path, const QString& tableName, int field, const QString& value)
{
    const Table table = ReadTable(path, tableName);
    if (IsNullTable(table))
        return NullTable();
    Table rows;
    for (const QStringList& row : table)
        if (field >= 0 && field < row.size() && row.at(field) == value)
            rows.append(row);
    if (rows.isEmpty())
        return NullTable();
    // The whole file's text goes with `table`; the rows kept take their cells with them.
    copyCellsOut(rows);
    return rows;
}

QString BuildTableText(const Table& table, const QString& tableName)
{
    qsizetype chars = 0;
    emitTableText(table, tableName, [&](QStringView piece) { chars += piece.size(); });
    QString text;
    text.reserve(chars);
    emitTableText(table, tableName, [&](QStringView piece) { text += piece; });
    return text;
}

QString RecordMarkerIn(QStringView text)
{
    for (QStringView m : {kTable, kRow, kField})
        if (text.contains(m))
            return m.toString();
    return {};
}

QString WireMarkerIn(QStringView text)
{
    for (QStringView m : {u"{///T}", u"{//R}", u"{/F}"})
        if (text.contains(m))
            return m.toString();
    return {};
}

bool WriteTable(const Table& table, const QString& path, const QString& tableName)
{
    if (tableHoldsMarker(table, tableName))
        return false;
    writeRoad(path, [&](ScrambledSink& sink) { emitTableText(table, tableName, sink); });
    return true;
}

void WriteScrambledText(const QString& path, const std::function<void(const TextWriter&)>& produce)
{
    writeRoad(path, [&](ScrambledSink& sink) { produce([&](QStringView piece) { sink(piece); }); });
}

bool IsWholeRecordText(QStringView recordText) { return recordText.endsWith(kTable); }

bool SaveDataFile(const QString& recordText, const QString& path, bool spare)
{
    // Anything after the last table marker is a table cut short; storing it
    // would replace a good file with one whose last table cannot be read.
    if (!recordText.isEmpty() && !IsWholeRecordText(recordText)) {
        MsgBox::show(kSaveFailed, MsgBox::Icon::Information);
        return false;
    }
    try {
        writeRoad(path, [&](ScrambledSink& sink) { sink(recordText); },
                  spare ? ReplaceSync::ToDiskThroughSpare : ReplaceSync::ToDisk);
        return true;
    } catch (const std::exception&) {
        MsgBox::show(kSaveFailed, MsgBox::Icon::Information);
        return false;
    }
}

std::unique_ptr<PreparedReplace> PrepareDataFile(const QString& recordText, const QString& path, bool spare)
{
    if (!recordText.isEmpty() && !IsWholeRecordText(recordText))
        return nullptr;
    return std::make_unique<PreparedReplace>(
        path,
        [recordText, path](QIODevice& device) {
            try {
                ScrambledSink sink(device, path);
                sink(recordText);
                sink.flush();
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        spare);
}

QStringList SplitBySeparator(const QString& text, const QString& separator)
{
    QStringList pieces;
    forEachPiece(text, separator, [&](QStringView piece) { pieces.append(piece.toString()); });
    return pieces;
}

QList<qsizetype> FindAllPositions(const QString& text, const QString& separator)
{
    QList<qsizetype> positions;
    if (separator.isEmpty())
        return positions;
    for (qsizetype pos = findFrom(text, separator, 0); pos >= 0; pos = findFrom(text, separator, pos + separator.size()))
        positions.append(pos + 1);
    return positions;
}

QString RestoreWireText(const QString& answer, WirePrefix prefix, bool restoreAngles)
{
    QString removed;
    QStringView text = answer;
    if (prefix == WirePrefix::Login)
        text = removed = QString(answer).remove(QStringLiteral("__Login__OK__"));
    else if (prefix == WirePrefix::Data)
        text = text.sliced(std::min<qsizetype>(8, text.size()));
    // One pass into a text no longer than the answer. Each marker goes back
    // to the local one of the same length: a marker holds no brace but its
    // first and last, and the three differ before their end, so every brace
    // begins at most one of them and no two overlap. "&x_;" and "&d_;" have
    // no border and share nothing with the markers: putting them back in the
    // same pass is putting them back after the markers.
    static constexpr QStringView kWireMarkers[] = {u"{/F}", u"{//R}", u"{///T}"};
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        // Runs without a brace or an ampersand go over whole.
        if (const qsizetype next = FindAnyUnit(text, i, u'{', u'&', u'&'); next > i) {
            o = std::copy(c + i, c + next, o);
            if (next == n)
                break;
            i = next;
        }
        const char16_t u = c[i];
        if (u == u'{') {
            bool marker = false;
            for (QStringView m : kWireMarkers) {
                if (HoldsAt(text, i, m)) {
                    *o++ = u'<';
                    o = std::copy(m.utf16() + 1, m.utf16() + m.size() - 1, o);
                    *o++ = u'>';
                    i += m.size() - 1;
                    marker = true;
                    break;
                }
            }
            if (marker)
                continue;
        } else if (u == u'&' && restoreAngles && n - i >= 4 && (c[i + 1] == u'x' || c[i + 1] == u'd') &&
                   c[i + 2] == u'_' && c[i + 3] == u';') {
            *o++ = c[i + 1] == u'x' ? u'<' : u'>';
            i += 3;
            continue;
        }
        *o++ = u;
    }
    out.truncate(o - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

QString ToWireText(const QString& localRecordText)
{
    QString text = localRecordText;
    text.replace(kField.toString(), QStringLiteral("{/F}"))
        .replace(kRow.toString(), QStringLiteral("{//R}"))
        .replace(kTable.toString(), QStringLiteral("{///T}"));
    text.replace(u'<', QStringLiteral("&x_;")).replace(u'>', QStringLiteral("&d_;"));
    return text;
}
