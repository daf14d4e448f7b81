#include "store/RecordTable.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/forms/MsgBox.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"

namespace {

constexpr QStringView kField = u"</F>";
constexpr QStringView kRow = u"<//R>";
constexpr QStringView kTable = u"<///T>";

const QString kSaveFailed = QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。");

// The first occurrence of `needle` at or after `from`, or -1. Looks for the
// first character with Qt's vectorised search and compares the rest there: the
// record markers start with '<', which values seldom hold, so this stays close
// to memchr speed on large texts.
qsizetype findFrom(QStringView hay, QStringView needle, qsizetype from)
{
    const qsizetype m = needle.size();
    const qsizetype last = hay.size() - m;
    const QChar first = needle.front();
    while (from <= last) {
        const qsizetype pos = hay.indexOf(first, from);
        if (pos < 0 || pos > last)
            return -1;
        if (hay.sliced(pos, m) == needle)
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

// The body of the first table named `name`: the text after the last table
// marker that ends before the name, up to the name. Empty optional when the
// text holds no such table.
std::optional<QStringView> findBody(QStringView text, QStringView name)
{
    std::vector<qsizetype> ends;  // ends of the table markers passed so far
    for (qsizetype m = findFrom(text, kTable, 0); m >= 0; m = findFrom(text, kTable, m + kTable.size())) {
        const qsizetype e = m - name.size();
        if (e >= 0 && text.sliced(e, name.size()) == name) {
            qsizetype start = 0;
            for (auto it = ends.rbegin(); it != ends.rend(); ++it)
                if (*it <= e) {
                    start = *it;
                    break;
                }
            return text.sliced(start, e - start);
        }
        ends.push_back(m + kTable.size());
    }
    return std::nullopt;
}

// Rows from the row pieces of the body, each with as many fields as the first
// row; shorter rows are filled with empty fields so the table stays
// rectangular. A body without rows or fields gives the "null" table.
Table cutTable(QStringView text, const QString& name)
{
    const std::optional<QStringView> body = findBody(text, name);
    if (!body)
        return NullTable();
    Table table;
    qsizetype fieldCount = -1;
    forEachPiece(*body, kRow, [&](QStringView row) {
        if (fieldCount < 0) {
            fieldCount = 0;
            forEachPiece(row, kField, [&](QStringView) { ++fieldCount; });
        }
        QStringList fields;
        fields.reserve(fieldCount);
        qsizetype start = 0;
        while (fields.size() < fieldCount) {
            const qsizetype pos = findFrom(row, kField, start);
            if (pos < 0)
                break;
            fields.append(row.sliced(start, pos - start).toString());
            start = pos + kField.size();
        }
        while (fields.size() < fieldCount)
            fields.append(QString());
        table.append(std::move(fields));
    });
    if (table.isEmpty() || fieldCount <= 0)
        return NullTable();
    return table;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The whole file, or an empty array when there is no file.
QByteArray readWhole(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(path, f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError(path, f.errorString());
    return bytes;
}

QString plainUtf16(const QByteArray& bytes)
{
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), n, out.data());
    return out;
}

// Write the bytes to path + ".tmp", force them to disk, then rename that file
// over `path`. rename() replaces atomically, so at every moment `path` holds
// either the old or the new content; a failure leaves the old file untouched
// and removes the partial ".tmp".
void writeRoad(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    ::unlink(tmp.constData());  // a leftover from an interrupted write; a folder stays and fails below
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError(path, errnoText());
    auto fail = [&](bool closeFd) {
        const QString reason = errnoText();
        if (closeFd)
            ::close(fd);
        ::unlink(tmp.constData());
        throw FileError(path, reason);
    };
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(true);
        }
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        fail(true);
    if (::close(fd) != 0)
        fail(false);
    if (::rename(tmp.constData(), target.constData()) != 0)
        fail(false);
    // Make the rename itself durable; the data is already safe, so a folder
    // that cannot be synced is no failure.
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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

Table ParseTable(const QString& tableName, const QString& recordText) { return cutTable(recordText, tableName); }

Table ReadTable(const QString& path, const QString& tableName)
{
    const QByteArray bytes = readWhole(path);
    if (bytes.isEmpty())
        return NullTable();
    return cutTable(DecodeBytes(bytes, DataKey), tableName);
}

Table ReadTableWithKey(const QString& path, const QString& tableName, const QString& filter, const QString& key)
{
    const QByteArray bytes = readWhole(path);
    if (bytes.isEmpty())
        return NullTable();
    const bool blank = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c == u' '; });
    return cutTable(blank ? plainUtf16(bytes) : DecodeBytes(bytes, key), tableName);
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
    return rows.isEmpty() ? NullTable() : rows;
}

QString BuildTableText(const Table& table, const QString& tableName)
{
    qsizetype width = 0;
    qsizetype chars = tableName.size() + kTable.size();
    for (const QStringList& row : table) {
        width = std::max(width, row.size());
        for (const QString& v : row)
            chars += v.size();
    }
    chars += table.size() * (width * kField.size() + kRow.size());
    QString text;
    text.reserve(chars);
    for (const QStringList& row : table) {
        for (qsizetype f = 0; f < width; ++f) {
            if (f < row.size())
                text += row.at(f);
            text += kField;
        }
        text += kRow;
    }
    text += tableName;
    text += kTable;
    return text;
}

bool WriteTable(const Table& table, const QString& path, const QString& tableName)
{
    if (tableHoldsMarker(table, tableName))
        return false;
    writeRoad(path, EncodeText(BuildTableText(table, tableName), DataKey));
    return true;
}

bool SaveDataFile(const QString& recordText, const QString& path)
{
    // Anything after the last table marker is a table cut short; storing it
    // would replace a good file with one whose last table cannot be read.
    if (!recordText.isEmpty() && !recordText.endsWith(kTable)) {
        MsgBox::show(kSaveFailed, MsgBox::Icon::Information);
        return false;
    }
    try {
        writeRoad(path, EncodeText(recordText, DataKey));
        return true;
    } catch (const std::exception&) {
        MsgBox::show(kSaveFailed, MsgBox::Icon::Information);
        return false;
    }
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
    QString text = answer;
    if (prefix == WirePrefix::Login)
        text.remove(QStringLiteral("__Login__OK__"));
    else if (prefix == WirePrefix::Data)
        text.remove(0, std::min<qsizetype>(8, text.size()));
    text.replace(QStringLiteral("{/F}"), kField.toString())
        .replace(QStringLiteral("{//R}"), kRow.toString())
        .replace(QStringLiteral("{///T}"), kTable.toString());
    if (restoreAngles)
        text.replace(QStringLiteral("&x_;"), QStringLiteral("<")).replace(QStringLiteral("&d_;"), QStringLiteral(">"));
    return text;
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
