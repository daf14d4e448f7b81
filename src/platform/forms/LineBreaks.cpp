#include "platform/forms/LineBreaks.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QChar kBreakChance(0x200B);

// Characters that never begin a line, and those that never end one.
bool closes(QChar c)
{
    static const QString set = QStringLiteral("。．，、；：？！）］｝〕〉》」』】〗〙〟’”｠»…‥.,;:?!)]}%");
    return set.contains(c);
}
bool opens(QChar c)
{
    static const QString set = QStringLiteral("（［｛〔〈《「『【〖〘〝‘“｟«([{");
    return set.contains(c);
}

// Whether a line may end before run[at] where a run must be broken somewhere.
bool mayBreakBefore(QStringView run, qsizetype at)
{
    const QChar c = run.at(at);
    return !c.isLowSurrogate() && !c.isMark() && !closes(c) && !opens(run.at(at - 1));
}

// How many characters from the start of `run` fit in `widest` (at least one
// character, never half of one).
qsizetype fitting(QStringView run, const QFontMetricsF& fm, qreal widest)
{
    const auto fits = [&](qsizetype n) { return fm.horizontalAdvance(run.first(n).toString()) <= widest; };
    // Widths of ever longer heads, then halves between the last two: a
    // line's worth of measuring, whatever the run's length.
    qsizetype good = 0;
    qsizetype bad = run.size() + 1;
    for (qsizetype n = qMin<qsizetype>(16, run.size()); n <= run.size(); n = qMin(n * 2, run.size())) {
        if (!fits(n)) {
            bad = n;
            break;
        }
        good = n;
        if (n == run.size())
            break;
    }
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    if (good > 0 && good < run.size() && run.at(good).isLowSurrogate())
        --good;
    if (good == 0)
        good = run.size() > 1 && run.at(0).isHighSurrogate() ? 2 : 1;
    return qMin(good, run.size());
}

// How much of a line of `widest` pixels is left after `text`.
qreal roomAfter(const QString& text, const QFont& font, const QFontMetricsF& fm, qreal widest)
{
    if (text.isEmpty())
        return widest;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widest);
        lastStart = line.textStart();
    }
    layout.endLayout();
    return widest - fm.horizontalAdvance(text.mid(lastStart));
}

// Gives every run without a break chance that is wider than `widest` one
// where it reaches the line's end: the first on the line it starts on, the
// others a whole line further. The rest stays as it is.
QString withBreakChances(const QString& paragraph, const QFont& font, const QFontMetricsF& fm, qreal widest)
{
    QString out;
    out.reserve(paragraph.size());
    // Where a line is known to start in `out`: the room left on the line is
    // measured from there, not from the paragraph's start each time.
    qsizetype lineStart = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    qsizetype start = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (next <= start)
            continue;
        const QStringView run = QStringView(paragraph).mid(start, next - start);
        start = next;
        // Blanks at a run's end may stand beyond the line's end.
        qsizetype blanks = 0;
        while (blanks < run.size() && run.at(run.size() - 1 - blanks).isSpace())
            ++blanks;
        QStringView ink = run.first(run.size() - blanks);
        if (fitting(ink, fm, widest) < ink.size()) {
            // The run starts where the text before it ends, unless too
            // little of the line is left for a start.
            qreal room = roomAfter(out.mid(lineStart), font, fm, widest) - 1;
            if (room < fm.horizontalAdvance(ink.first(qMin<qsizetype>(ink.size(), 2)).toString()))
                room = widest;
            for (qsizetype n = fitting(ink, fm, room); n < ink.size(); n = fitting(ink, fm, widest)) {
                // Not before a closing mark or after an opening one, where
                // that leaves anything on the line.
                qsizetype at = n;
                while (at > 1 && !mayBreakBefore(ink, at))
                    --at;
                if (!mayBreakBefore(ink, at))
                    at = n;
                out += ink.first(at);
                out += kBreakChance;
                lineStart = out.size();
                ink = ink.mid(at);
            }
        }
        out += ink;
        out += run.last(blanks);
    }
    return out;
}

struct Laid {
    QStringList lines;
    qreal width = 0;
    bool overflows = false;
};

// The paragraphs laid out in lines of at most `width` pixels; a run wider
// than that is broken where it reaches the line's end.
Laid layOut(const QStringList& paragraphs, const QFont& font, int width)
{
    Laid laid;
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    const QFontMetricsF fm(font);
    for (const QString& text : paragraphs) {
        if (text.isEmpty()) {
            laid.lines << QString();
            continue;
        }
        const QString paragraph = withBreakChances(text, font, fm, width);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << line;
        }
        layout.endLayout();
        for (int i = 0; i < lines.size(); ++i) {
            QString shown = paragraph.mid(lines[i].textStart(), lines[i].textLength());
            shown.remove(kBreakChance);
            // The blanks where the line was wrapped are not shown.
            if (i + 1 < lines.size()) {
                while (!shown.isEmpty() && shown.back().isSpace())
                    shown.chop(1);
            }
            // As wide as the label measures the line it shows.
            laid.width = std::max({laid.width, lines[i].naturalTextWidth(), fm.horizontalAdvance(shown)});
            laid.lines << shown;
            if (lines[i].naturalTextWidth() > width)
                laid.overflows = true;
        }
    }
    return laid;
}

}  // namespace

MessageLines LayOutMessage(const QString& text, const QFont& font, int widest)
{
    widest = qMax(widest, 1);
    const QStringList paragraphs = ShownLines(text).split(QChar(u'\n'));

    Laid laid = layOut(paragraphs, font, widest);
    // A text longer than any message is not worth laying out a dozen times.
    constexpr qsizetype kBalancedAtMost = 4000;
    if (laid.lines.size() > paragraphs.size() && text.size() <= kBalancedAtMost) {
        // Some paragraph wraps: the narrowest width that takes no more lines.
        const qsizetype lines = laid.lines.size();
        int low = 1;
        int high = widest;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            const Laid tried = layOut(paragraphs, font, mid);
            if (!tried.overflows && tried.lines.size() <= lines)
                high = mid;
            else
                low = mid + 1;
        }
        if (high < widest)
            laid = layOut(paragraphs, font, high);
    }
    return {laid.lines, int(std::ceil(laid.width))};
}
