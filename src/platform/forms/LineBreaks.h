#pragma once

#include <QString>
#include <QStringList>

class QFont;

// The system's texts break lines with CR, LF or CR LF; Qt's labels and boxes
// break only on LF and would show a lone CR as a space.
inline QString ShownLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
}

// A message laid out in lines for a box: `lines` hold the text in order (each
// line as shown, without the blanks where it was wrapped) and `width` is the
// widest line in pixels.
struct MessageLines {
    QStringList lines;
    int width = 0;
};

// Lays `text` out in lines no wider than `widest` pixels in `font`, as
// Chinese text is set: a line never starts with closing punctuation (。，！？
// and the like) and never ends with an opening one. A paragraph that fits
// stays one line; one that does not is wrapped at the narrowest width that
// needs no more lines, so that its last line is not left with a character or
// two (a text of thousands of characters is wrapped as it comes). A name
// without blanks wider than a line (a 300-character domain, say) is broken
// where it reaches the line's end.
MessageLines LayOutMessage(const QString& text, const QFont& font, int widest);
