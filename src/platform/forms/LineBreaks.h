#pragma once

#include <QString>

// The system's texts break lines with CR, LF or CR LF; Qt's labels and boxes
// break only on LF and would show a lone CR as a space.
inline QString ShownLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
}

// A label wraps only where a line may break; a long name without blanks (a
// 300-character domain, say) would keep its box wider than the screen. A
// zero-width space after every `longest` characters of such a run lets it
// wrap there and shows nothing.
inline QString BreakableRuns(const QString& text, int longest = 40)
{
    QString out;
    out.reserve(text.size() + text.size() / longest);
    int run = 0;
    for (const QChar c : text) {
        // Blanks, line ends and ideographs already let a line break.
        const bool breaks = c.isSpace() || c == QChar(0x200B) || c.unicode() >= 0x2E80;
        if (breaks) {
            run = 0;
        } else if (++run > longest) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}
