#pragma once
// Record tables: the one text format of every data file and of every data
// answer of the service. Each field is followed by "</F>", each row by "<//R>",
// and after the last row the table name is followed by "<///T>"; a text may
// hold several tables. Data files hold one record text, scrambled with DataKey.
//
// Errors: a missing file, an empty file or a missing table are not errors; the
// readers give the 1 x 1 "null" table (see Table.h). A failure of the file
// system (no permission, missing folder, full disk, a folder in the way) is not
// reported here: ReadTable, ReadTableWithKey, SelectTableRows and WriteTable
// throw FileError, and the window whose command ran catches it and tells the
// member. Never let a FileError escape a Qt slot or event handler. A table
// whose rows, padded to the first one's width, would take far more cells than
// its text is damaged and refused the same way, naming the file.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

#include "store/Table.h"

class FileError : public std::runtime_error {
public:
    FileError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// The bound every reader holds a table to. A table is the text after the
// table marker before its name, up to the name; its width is the fields of
// its first row, and every row shorter than that is padded to it, so a few
// units of empty rows under one wide row would otherwise ask for cells
// without end (4,000 empty rows under one of 10,000 fields: 120 KB of file,
// 40 million cells, a gigabyte). A table whose rows are all as wide as the
// first holds at most a cell in four units (each cell is followed by a
// marker of four); the bound allows four times that, and some spare so that
// a small table with a few empty rows under a wide one is still read: the
// cells then take at most about twelve times the text's own memory. A table
// past it is damaged: ParseTable and the file readers refuse it.
//
// One table's shape counted as its markers go by, for a text read a piece
// at a time: field() for each field marker, row() for each row marker, and,
// once the table's name is reached, isDamaged with the units from the table
// marker before it (or the text's start) to the name.
class TableShape {
public:
    static constexpr qsizetype kSpareCells = 4096;
    // Whether `rows` rows `width` fields wide fit a table of `units` units.
    static constexpr bool fits(qsizetype rows, qsizetype width, qsizetype units)
    {
        return rows * width <= units + kSpareCells;
    }

    void field() { m_width += m_rows == 0; }
    void row() { ++m_rows; }
    qsizetype rows() const { return m_rows; }
    // The fields of the first row; 0 before the first row marker.
    qsizetype width() const { return m_rows > 0 ? m_width : 0; }
    bool isDamaged(qsizetype units) const { return !fits(m_rows, width(), units); }

private:
    qsizetype m_rows = 0;
    qsizetype m_width = 0;
};

// The named table of a file scrambled with DataKey, or the "null" table.
Table ReadTable(const QString& path, const QString& tableName);
// The named table of a record text already in memory, or the "null" table.
// A table that would take far more cells than its text (rows much shorter
// than the first are padded to its width) is damaged: FileError, naming
// `source` (the answer or file the text came from; the table when empty).
Table ParseTable(const QString& tableName, const QString& recordText, const QString& source = {});
// Like ReadTable with another key; an empty or all-blank key reads the file as
// plain UTF-16LE. The filter is ignored. A missing or empty file gives "null".
Table ReadTableWithKey(const QString& path, const QString& tableName, const QString& filter, const QString& key);
// The rows whose field `field` equals `value` exactly, in file order, or "null".
Table SelectTableRows(const QString& path, const QString& tableName, int field, const QString& value);

// Replaces the whole file with this one table, scrambled with DataKey, by
// ReplaceFileContents to disk (a new file forced to disk, renamed over the
// file and its folder synced, so the old file stays whole until the new one
// is complete). Rows shorter than the widest are
// written with empty fields. Returns false and writes nothing when the table
// name or a value holds a record marker, which would split the table on the
// next read; callers that store member text test the result. Throws FileError.
bool WriteTable(const Table& table, const QString& path, const QString& tableName);

// The first record marker ("<///T>", "<//R>", "</F>") that `text` holds, or
// "": a value holding one would split its table on the next read.
QString RecordMarkerIn(QStringView text);
// The same for the markers' wire form ("{///T}", "{//R}", "{/F}"): a value
// that goes to the service and comes back in one of its answers would come
// back split where it holds one.
QString WireMarkerIn(QStringView text);

// Replaces the file with the text that `produce` hands to the writer it is
// given, a piece at a time, scrambled with DataKey, by the same road as
// WriteTable: the whole text is never held. Throws FileError; the old file
// then stays.
using TextWriter = std::function<void(QStringView piece)>;
void WriteScrambledText(const QString& path, const std::function<void(const TextWriter&)>& produce);

// Whether a record text holds at least one table and nothing after its last
// one (text after the last "<///T>" is a table cut short).
bool IsWholeRecordText(QStringView recordText);

// Stores a whole record text (any number of tables) the same way. A text that
// is neither empty nor ends with "<///T>" is not a complete record text and is
// refused. Every failure is reported with a message box; returns false then.
// `spare`: replaced through its spare (ReplaceSync::ToDiskThroughSpare), for
// a file written again and again.
bool SaveDataFile(const QString& recordText, const QString& path, bool spare = false);

// The same write made in two halves (store/FileReplace.h): the caller may
// prepare it on another thread and commit it once it is wanted; nothing is
// told. None for a text SaveDataFile refuses. `spare` as SaveDataFile's.
class PreparedReplace;
std::unique_ptr<PreparedReplace> PrepareDataFile(const QString& recordText, const QString& path, bool spare = false);

// The pieces of `text` before each occurrence of `separator` (occurrences do
// not overlap); the text after the last occurrence is dropped. An empty
// separator occurs nowhere.
QStringList SplitBySeparator(const QString& text, const QString& separator);
// The 1-based start positions of those occurrences.
QList<qsizetype> FindAllPositions(const QString& text, const QString& separator);

// The record text of one table: its rows, then the name and "<///T>".
QString BuildTableText(const Table& table, const QString& tableName);

// Service answers carry the markers as "{/F}", "{//R}", "{///T}" and "<", ">"
// as "&x_;", "&d_;". The prefix says what status text to remove first: every
// "__Login__OK__" (Login), the first eight characters, "OK_0001_" (Data), or
// nothing (None). The angle brackets are restored after the markers, and only
// when restoreAngles is set (the album and file lists keep them escaped).
enum class WirePrefix { Login, Data, None };
QString RestoreWireText(const QString& answer, WirePrefix prefix, bool restoreAngles = true);

// Whether `text` holds `what` from `at` on. Inline: a site's text is looked
// at this way for its markers at every brace or angle bracket it holds.
inline bool HoldsAt(QStringView text, qsizetype at, QStringView what)
{
    if (text.size() - at < what.size())
        return false;
    const char16_t* p = text.utf16() + at;
    const char16_t* w = what.utf16();
    for (qsizetype k = 0; k < what.size(); ++k)
        if (p[k] != w[k])
            return false;
    return true;
}

// A local record text in wire form: the markers first, then "<" and ">".
QString ToWireText(const QString& localRecordText);
