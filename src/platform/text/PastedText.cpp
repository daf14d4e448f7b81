#include "platform/text/PastedText.h"

#include <QRegularExpression>
#include <QStringList>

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

bool isTab(QChar c) { return c == QLatin1Char('\t'); }
bool isSpace(QChar c) { return c == QLatin1Char(' '); }

// A character written bare; the others have a form of their own.
bool bare(char16_t c)
{
    return (c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && c != 0x7F && c != 0xA0);
}

}  // namespace

QStringList lines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    return text.split(breaks);
}

QString lineMarkup(const QString& line)
{
    QString out;
    out.reserve(line.size() + line.size() / 4);
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = line.at(i).unicode();
        if (c == u'\t') {
            qsizetype end = i;
            while (end < n && isTab(line.at(end)))
                ++end;
            out += kTabOpen;
            out += line.mid(i, end - i);
            out += kTabClose;
            i = end - 1;
        } else if (c == u' ') {
            // Bare only between two characters that are no spaces: the page
            // would fold it away anywhere else.
            const bool folds = i == 0 || i == n - 1 || isSpace(line.at(i - 1)) || isTab(line.at(i - 1)) ||
                               isTab(line.at(i + 1));
            if (folds)
                out += kNbsp;
            else
                out += QLatin1Char(' ');
        } else if (bare(c)) {
            out += QChar(c);
        } else if (c == u'&') {
            out += QStringLiteral("&amp;");
        } else if (c == u'<') {
            out += QStringLiteral("&lt;");
        } else if (c == u'>') {
            out += QStringLiteral("&gt;");
        } else if (c == 0xA0) {
            out += kNbsp;
        } else {
            out += QStringLiteral("&#%1;").arg(int(c));
        }
    }
    return out;
}

QString keptLineMarkup(const QString& line)
{
    QString out;
    out.reserve(line.size() + line.size() / 4);
    for (const QChar ch : line) {
        const char16_t c = ch.unicode();
        if (c == u'\t' || c == u' ' || bare(c))
            out += ch;
        else if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (c == 0xA0)
            out += kNbsp;
        else
            out += QStringLiteral("&#%1;").arg(int(c));
    }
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

qsizetype pageLength(const QString& text, qsizetype wrapping)
{
    const QStringList all = lines(text);
    if (all.size() > kEngineLines)
        return markup(text).size() + kJoinedLine + wrapping;
    qsizetype n = 0;
    for (const QString& line : all) {
        n += line.isEmpty() ? kBreak.size() : lineMarkup(line).size();
        if (all.size() > 1)
            n += wrapping;
    }
    return n;
}

QString script()
{
    return QStringLiteral("{BR: '%1', TAB_OPEN: '%2', TAB_CLOSE: '%3', NBSP: '%4', BLOCK_OPEN: '%5', "
                          "BLOCK_CLOSE: '%6', JOINED_LINE: %7, ENGINE_LINES: %8}")
        .arg(kBreak, kTabOpen, kTabClose, kNbsp, kBlockOpen, kBlockClose)
        .arg(kJoinedLine)
        .arg(kEngineLines);
}

}  // namespace PastedText
