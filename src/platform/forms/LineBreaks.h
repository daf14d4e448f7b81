#pragma once

#include <QString>

// The system's texts break lines with CR, LF or CR LF; Qt's labels and boxes
// break only on LF and would show a lone CR as a space.
inline QString ShownLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
}
