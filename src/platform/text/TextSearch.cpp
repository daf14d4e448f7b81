/*
 * Finds a text by stepping through the places where its first character occurs.
 */
#include "platform/text/TextSearch.h"

qsizetype FindText(QStringView text, QStringView part, qsizetype from)
{
    // An empty part has no front() to take, so indexOf answers for it.
    if (part.size() <= 1 || from < 0)
        return text.indexOf(part, from);
    const QChar first = part.front();
    const QStringView rest = part.sliced(1);
    // Negative when part is longer than text, which ends the loop before any slice.
    const qsizetype last = text.size() - part.size();  // the last place part fits
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at <= last; at = text.indexOf(first, at + 1)) {
        if (text.sliced(at + 1, rest.size()) == rest)
            return at;
    }
    return -1;
}
