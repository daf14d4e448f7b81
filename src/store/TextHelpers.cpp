/*
 * Cuts, searches and sorts text, converts colours, draws random numbers and fills week and file
 * placeholders in address patterns. State lives in two function-local statics, the random
 * generator and the grid reader; the other functions work from their arguments and, for one of
 * them, the current date. SetGridReader has to run before the one-argument ExpandDatePattern can
 * find a pattern; that overload fetches the grids and passes them to the four-argument one, which
 * uses readDate and GetWeekOfYear.
 */
#include "store/TextHelpers.h"

#include <QDateTime>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/text/CodePage.h"
#include "platform/text/TextSearch.h"

QStringList SplitText(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return {text, QString()};
    // The closing separator ends the last entry; the item after it stays empty.
    const QStringView all(text);
    // Only one closing separator is dropped, so "a{,}{,}" still yields "a", "" and the final "".
    // An empty text yields two empty items.
    const QStringView body = all.endsWith(separator) ? all.chopped(separator.size()) : all;
    // The separators are found first, so that the list is made once in its size.
    QVarLengthArray<qsizetype, 64> ends;
    for (qsizetype at = FindText(body, separator); at >= 0; at = FindText(body, separator, at + separator.size()))
        ends.append(at);
    // The end of the body closes the last entry: "a{,}b" gives ends 1 and 5, cutting 0 to 1 and 4
    // to 5.
    ends.append(body.size());
    QStringList items;
    items.reserve(ends.size() + 1);
    qsizetype from = 0;
    for (qsizetype end : ends) {
        items.append(body.sliced(from, end - from).toString());
        from = end + separator.size();
    }
    items.append(QString());
    return items;
}

QString GetTextBetweenMarks(const QString& text, const QString& startMark, const QString& endMark)
{
    if (startMark.isEmpty() || endMark.isEmpty())
        return {};
    const qsizetype start = text.lastIndexOf(startMark);
    if (start < 0)
        return {};
    // The last place where the end mark begins and the start mark does not.
    qsizetype end = -1;
    // The guard on from matters: lastIndexOf takes -1 as the last character, so after a rejected
    // match at 0 the search would start over from the end.
    for (qsizetype from = text.size() - 1; from >= 0;) {
        const qsizetype e = text.lastIndexOf(endMark, from);
        if (e < 0)
            break;
        // Needed when the end mark is a prefix of the start mark. With "##A" and "##", the text
        // "##Ax##" skips no match and gives "x", while "##Ax" rejects the match at 0 and gives "".
        if (!QStringView(text).sliced(e).startsWith(startMark)) {
            end = e;
            break;
        }
        from = e - 1;
    }
    const qsizetype inner = start + startMark.size();
    // Also covers end still being -1, since inner is at least 1.
    if (end < inner)
        return {};
    return text.mid(inner, end - inner);
}

QString GetTextBetween(const QString& text, const QString& startMark, const QString& endMark)
{
    const qsizetype start = text.indexOf(startMark);
    const qsizetype end = text.indexOf(endMark);
    if (start < 0 || end < 0)
        return {};
    const qsizetype stop = end + endMark.size();
    if (stop <= start)
        return {};
    return text.mid(start, stop - start);
}

QString GetTextBefore(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    return at > 0 ? text.left(at) : QString();
}

QString GetFieldText(const QString& text, int n, const QString& separator)
{
    if (text.isEmpty() || n < 1 || separator.isEmpty())
        return {};
    qsizetype fieldStart = 0;
    int count = 0;
    // For "a,b," and n = 2, the comma at 1 moves fieldStart to 2 and the comma at 3 ends the
    // field, giving "b".
    for (qsizetype pos = 0; (pos = text.indexOf(separator, pos)) >= 0;) {
        if (++count == n)
            return text.mid(fieldStart, pos - fieldStart);
        pos += separator.size();
        fieldStart = pos;
    }
    return {};
}

QStringList SortTextList(const QStringList& list)
{
    QStringList sorted = list;
    // The -1 ranks an empty text below even code 0, which puts it last in the descending order.
    const auto key = [](const QString& s) { return s.isEmpty() ? -1 : int(s.front().unicode()); };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString& a, const QString& b) { return key(a) > key(b); });
    sorted.append(QString());
    return sorted;
}

QString ColorToHtml(qint32 colour)
{
    // The unsigned copy keeps the shifts free of sign bits. Red is the lowest byte, so 255 becomes
    // "#FF0000".
    const quint32 c = quint32(colour);
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

namespace {

// A digit keeps its value, a hexadecimal letter of either case gives 10 to 15;
// any other character gives its ANSI code minus 55, as an upper-case letter would.
int colourDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return CodePage::ansiCode(c) - 55;
}

int colourComponent(QChar high, QChar low)
{
    // Digits outside 0 to 15 can push the sum past a byte either way: "GG" gives 16 * 16 + 16 =
    // 272, held at 255.
    return std::clamp(16 * colourDigit(high) + colourDigit(low), 0, 255);
}

}  // namespace

qint32 HtmlToColor(QString& text)
{
    if (text.isEmpty())
        return 0xFFFFFF;
    text.remove(QLatin1Char('#'));
    // Padding is on the left, so "F00" is read as "000F00", green 15, and not as a doubled short
    // form. A lone "#" passes the empty test above and ends up as 0, black.
    const QString s = (QStringLiteral("000000") + text).right(6);
    const int red = colourComponent(s[0], s[1]);
    const int green = colourComponent(s[2], s[3]);
    const int blue = colourComponent(s[4], s[5]);
    return red + 256 * green + 65536 * blue;
}

QString GetFileName(const QString& path)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : path.mid(at + 1);
}

namespace {

std::mt19937_64& generator()
{
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

}  // namespace

void SeedRandom(quint32 seed) { generator().seed(seed); }

int RandomInt(int a, int b)
{
    // The shift leaves 53 bits, as many as a double holds exactly, so r cannot round up to 1. For
    // (5, 1) the next line floors 5r + 1, which stays below 6. Working in double also keeps a - b
    // from overflowing int.
    const double r = double(generator()() >> 11) * 0x1.0p-53;  // 0 <= r < 1
    return int(std::floor((double(a) - double(b) + 1.0) * r + double(b)));
}

int GetWeekOfYear(const QDate& date)
{
    if (!date.isValid())
        return 0;
    const QDate jan1(date.year(), 1, 1);
    // Mondays after 1 January up to and including the date.
    int firstMonday = (8 - jan1.dayOfWeek()) % 7;
    // When 1 January is itself a Monday it already opens week 1, so the next week starts 7 days
    // later.
    if (firstMonday == 0)
        firstMonday = 7;
    const qint64 days = jan1.daysTo(date);
    // For 31 December 2023, 1 January is a Sunday, so firstMonday is 1 and days is 364: 363 / 7 +
    // 1 = 52 Mondays, hence week 53.
    const qint64 mondays = days >= firstMonday ? (days - firstMonday) / 7 + 1 : 0;
    return int(1 + mondays);
}

QString YearWeek(const QDate& date)
{
    // The year is padded to two digits but the week is not, so the result has three or four
    // characters.
    return QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0')) +
           QString::number(GetWeekOfYear(date));
}

namespace {

std::function<Table(int)>& gridReader()
{
    static std::function<Table(int)> reader;
    return reader;
}

QDate readDate(const QString& text)
{
    const QString t = text.trimmed();
    // Single-letter fields accept one or two digits. The first format that fits wins, and a time
    // of day is parsed only to be dropped; a text that fits none goes to the ISO reader, which may
    // return an invalid date.
    for (const char* format : {"yyyy-M-d", "yyyy/M/d", "yyyy-M-d H:mm:ss", "yyyy/M/d H:mm:ss", "yyyy-M-d H:mm", "yyyy/M/d H:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt.date();
    }
    return QDate::fromString(t, Qt::ISODate);
}

}  // namespace

QString ExpandDatePattern(const QString& key, const Table& addressGrid, const Table& dateGrid, const QDate& today)
{
    QString pattern;
    bool found = false;
    // Row 0 is skipped as the header, and the first row with the key wins over later duplicates.
    for (qsizetype row = 1; row < addressGrid.size() && !found; ++row) {
        if (addressGrid[row].value(0) == key) {
            pattern = addressGrid[row].value(1);
            found = true;
        }
    }
    if (!found)
        return {};
    const bool haveDateRow = dateGrid.size() > 1;
    if (pattern.contains(QLatin1String("/*/"))) {
        QDate date = today;
        // Today's date stands unless row 1 has something in column 0; only then must column 3 hold
        // a readable date.
        if (haveDateRow && !dateGrid[1].value(0).isEmpty()) {
            date = readDate(dateGrid[1].value(3));
            if (!date.isValid())
                return pattern;  // no date to fill in: the pattern as far as it got
        }
        const QString part = QStringLiteral("/%1%2/")
                                 .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                                 .arg(GetWeekOfYear(date));
        pattern.replace(QLatin1String("/*/"), part);
    }
    // Without a date row the placeholder stays in the result.
    if (pattern.contains(QLatin1String("//*.")) && haveDateRow)
        pattern.replace(QLatin1String("//*."), QStringLiteral("//") + dateGrid[1].value(6) + QLatin1Char('.'));
    return pattern;
}

QString ExpandDatePattern(const QString& key)
{
    const auto& reader = gridReader();
    if (!reader)
        return {};
    return ExpandDatePattern(key, reader(8), reader(10), QDate::currentDate());
}

// Replaces an earlier reader; an empty function makes the one-argument lookup return "" again.
void SetGridReader(std::function<Table(int gridNumber)> reader) { gridReader() = std::move(reader); }

QString TrimBlanks(const QString& s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == u' ')
        ++from;
    // Stopping at from keeps the length from going negative when the text is all blanks.
    while (to > from && s[to - 1] == u' ')
        --to;
    return s.mid(from, to - from);
}

QStringList FontEntries(const QStringList& screenFonts)
{
    QStringList list = screenFonts;
    list << QString();
    QStringList sorted = SortTextList(list);
    // SortTextList appends an empty item of its own after the one added above, so one of the two
    // is removed.
    sorted.removeLast();
    return sorted;
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text == QLatin1String(name))
            return true;
    return false;
}
