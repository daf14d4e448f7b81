#pragma once
// Small text, list, colour and date helpers that almost every window uses.
// Texts are compared by UTF-16 code unit, letter case counting; positions and
// lengths are not limited in size.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

#include "store/Table.h"

// Cuts a text at every occurrence of the separator. The separator follows every
// entry, the last included, so the list has one item more than there are
// entries and its last item is empty; a text without the closing separator is
// read as if it had one ("a{,}b" and "a{,}b{,}" both give "a", "b", "").
QStringList SplitText(const QString& text, const QString& separator);

// Whether the text is one of the names, exactly (letter case counts).
bool IsOneOf(const QString& text, std::initializer_list<const char*> names);

// `s` without the blanks (" ", not tabs or line breaks) at either end, as the
// runtime's Trim gives it.
QString TrimBlanks(const QString& s);

// The text between the last start mark and the last end mark, or "" when a
// mark is missing or the last end mark does not lie after the last start mark.
// A place where the start mark begins never counts as an end mark.
QString GetTextBetweenMarks(const QString& text, const QString& startMark, const QString& endMark);

// The span from the first start mark through the first end mark, both marks
// included; "" when either is missing or the end mark ends before the start
// mark begins.
QString GetTextBetween(const QString& text, const QString& startMark, const QString& endMark);

// The text before the first separator; "" when there is none.
QString GetTextBefore(const QString& text, const QString& separator);

// Field n (from 1) of a text whose every field is followed by the separator;
// "" for n below 1 and for a last field with no separator behind it.
QString GetFieldText(const QString& text, int n, const QString& separator);

// A copy ordered by first character only, in descending code order (names
// beginning with Chinese characters first, then lower case, upper case, digits
// and signs); equal first characters keep their order, empty texts go last, and
// one extra empty item closes the list.
QStringList SortTextList(const QStringList& list);
// The entries of a font list: the screen fonts sorted by first character
// (descending, equal first characters in the given order) and the one empty
// entry, which comes last.
QStringList FontEntries(const QStringList& screenFonts);

// A colour value (red + 256 * green + 65536 * blue) as "#RRGGBB", upper case.
// Only the three colour bytes count; a higher byte is ignored.
QString ColorToHtml(qint32 colour);

// "#RRGGBB" (hexadecimal digits in either case) to a colour value; "" gives
// white. Removes every "#" from the caller's text. A short text is padded with
// leading zeros, a long one keeps its last six characters; a component that is
// not two hexadecimal digits is held within 0 to 255.
qint32 HtmlToColor(QString& text);
// The same for a text that no caller keeps.
inline qint32 HtmlToColor(QString&& text) { return HtmlToColor(text); }

// The part of a path after its last "\" or "/"; "" when it has none or ends with one.
QString GetFileName(const QString& path);

// A whole number from the bounds given in either order: the largest whole
// number not above (a - b + 1) * r + b, r in [0, 1). RandomInt(5, 1) gives 1 to 5.
int RandomInt(int a, int b);
// Seeds the one generator behind RandomInt (it seeds itself once otherwise).
void SeedRandom(quint32 seed);

// Week of the year, weeks starting on Monday, week 1 the one holding 1 January.
int GetWeekOfYear(const QDate& date);
// The year's last two digits and the week, as weekly page paths name them:
// "241" for 1 January 2024, "2353" for 31 December 2023.
QString YearWeek(const QDate& date);

// The address pattern kept under `key` in the address grid (column 0 key,
// column 1 pattern, rows from 1) with its date placeholders filled from the
// date grid (row 1: column 0 not empty means column 3 holds the date to use,
// column 6 the file part). "/*/" becomes "/" + two-digit year + week + "/",
// "//*." becomes "//" + file part + ".". "" when the key has no row.
QString ExpandDatePattern(const QString& key, const Table& addressGrid, const Table& dateGrid,
                          const QDate& today);
// The same over the grids that the hidden data window holds (none when no
// reader is set) and today's date.
QString ExpandDatePattern(const QString& key);
// The hidden data window hands out its grids by number through this reader.
void SetGridReader(std::function<Table(int gridNumber)> reader);
