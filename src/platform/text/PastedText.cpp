#include "platform/text/PastedText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <array>

namespace PastedText {

namespace {

const QString kBreak = QStringLiteral("<br>");
// As the engine itself writes it (and reads it back after a paste).
const QString kTabOpen = QStringLiteral("<span style=\"white-space: pre;\">");
const QString kTabClose = QStringLiteral("</span>");
const QString kNbsp = QStringLiteral("&nbsp;");
// The lines written in one step stand in a block of their own that keeps
// their spaces and tabs as they came: the engine fits a run of lines into the
// caret's paragraph line by line, for seconds, and a span for every tab would
// make a table five times its text.
const QString kBlockOpen = QStringLiteral("<div style=\"white-space: pre-wrap;\">");
const QString kBlockClose = QStringLiteral("</div>");
// What the engine adds around them at most: the first and the last line join
// the two halves of the caret's paragraph, each in a span that keeps its
// spaces (the block's style again), and the caret's block split in two gives
// one more copy of its markup.
const qsizetype kJoinedLine = 2 * QStringLiteral("<span style=\"white-space: pre-wrap;\"></span>").size();

constexpr char16_t kTab = u'\t';
constexpr char16_t kSpace = u' ';

// Every code unit below 256 that is not written bare, with its form; a tab
// has rules of its own (a span, or bare where spaces are kept).
const std::array<QString, 256>& escapeTable()
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (char16_t c = 0; c < 0x20; ++c)
            t[c] = QStringLiteral("&#%1;").arg(int(c));
        t[0x7F] = QStringLiteral("&#127;");
        t[kTab].clear();
        t[u'&'] = QStringLiteral("&amp;");
        t[u'<'] = QStringLiteral("&lt;");
        t[u'>'] = QStringLiteral("&gt;");
        t[0xA0] = kNbsp;
        return t;
    }();
    return table;
}

void put(QString& out, QChar ch)
{
    const QString& form = escaped(ch.unicode());
    if (form.isEmpty())
        out += ch;
    else
        out += form;
}

// How the engine writes the space at `j` of a run of `k` spaces that starts
// at `i` of a line of `n`: it alternates them, a non-breaking one first, so
// that none folds; one alone between two other characters stays plain. At
// either end of the line and beside a tab it keeps the run from folding.
bool nonBreaking(const QString& line, qsizetype i, qsizetype k, qsizetype j)
{
    const qsizetype n = line.size();
    const qsizetype at = i + j;
    if (at == 0 || at == n - 1)
        return true;
    if (j == 0 && line.at(at - 1) == kTab)
        return true;
    if (j == k - 1 && line.at(at + 1) == kTab)
        return true;
    return k >= 2 && j % 2 == 0;
}

}  // namespace

QString escaped(char16_t c) { return c < 256 ? escapeTable()[c] : QString(); }

QStringList lines(const QString& text)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c != u'\r' && c != u'\n' && c != 0x2028 && c != 0x2029)
            continue;
        out << text.mid(from, i - from);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    out << text.mid(from);
    return out;
}

QString lineMarkup(const QString& line)
{
    QString out;
    out.reserve(line.size() + line.size() / 4);
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = line.at(i).unicode();
        if (c != kTab && c != kSpace) {
            put(out, line.at(i++));
            continue;
        }
        qsizetype end = i;
        while (end < n && line.at(end).unicode() == c)
            ++end;
        if (c == kTab) {
            out += kTabOpen;
            out += QStringView(line).mid(i, end - i);
            out += kTabClose;
        } else {
            for (qsizetype j = 0; j < end - i; ++j)
                if (nonBreaking(line, i, end - i, j))
                    out += kNbsp;
                else
                    out += QLatin1Char(' ');
        }
        i = end;
    }
    return out;
}

QString keptLineMarkup(const QString& line)
{
    QString out;
    out.reserve(line.size() + line.size() / 4);
    for (const QChar ch : line)
        put(out, ch);
    return out;
}

QString markup(const QString& text)
{
    const QStringList all = lines(text);
    QString out = kBlockOpen;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i)
            out += kBreak;
        out += keptLineMarkup(all.at(i));
    }
    return out + kBlockClose;
}

bool writtenInOneStep(const QString& text) { return lines(text).size() > kEngineLines; }

qsizetype pageLength(const QString& text, const Wrapping& wrapping)
{
    const QStringList all = lines(text);
    if (all.size() > kEngineLines)
        return markup(text).size() + kJoinedLine + wrapping.line + wrapping.once;
    qsizetype n = wrapping.once + (all.size() > 1 ? all.size() * wrapping.line : wrapping.inlineOnly);
    for (const QString& line : all)
        n += line.isEmpty() ? kBreak.size() : lineMarkup(line).size();
    return n;
}

QString script()
{
    QJsonObject escapes;
    const auto& table = escapeTable();
    for (int c = 0; c < int(table.size()); ++c)
        if (!table[c].isEmpty())
            escapes.insert(QString::number(c), table[c]);
    return QStringLiteral("{BR: '%1', TAB_OPEN: '%2', TAB_CLOSE: '%3', NBSP: '%4', BLOCK_OPEN: '%5', "
                          "BLOCK_CLOSE: '%6', JOINED_LINE: %7, ENGINE_LINES: %8, ESCAPES: %9}")
        .arg(kBreak, kTabOpen, kTabClose, kNbsp, kBlockOpen, kBlockClose)
        .arg(kJoinedLine)
        .arg(kEngineLines)
        .arg(QString::fromUtf8(QJsonDocument(escapes).toJson(QJsonDocument::Compact)));
}

}  // namespace PastedText
