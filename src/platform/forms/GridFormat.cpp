/*
 * Splits a grid's format string at the first ";" into column entries and row captions, and turns
 * each column entry into a caption with an optional alignment.
 */
#include "platform/forms/GridFormat.h"

GridFormat ParseGridFormat(const QString& format)
{
    GridFormat out;
    const qsizetype semi = format.indexOf(QLatin1Char(';'));
    const QString columnPart = semi < 0 ? format : format.left(semi);
    // Splitting an empty text would still yield one empty entry, so without this check ";a|b"
    // would gain a column.
    if (!columnPart.isEmpty()) {
        for (const QString& entry : columnPart.split(QLatin1Char('|'))) {
            GridFormatColumn col;
            QString text = entry;
            if (!text.isEmpty()) {
                const QChar mark = text.at(0);
                if (mark == QLatin1Char('<') || mark == QLatin1Char('^') || mark == QLatin1Char('>')) {
                    col.aligned = true;
                    col.alignment = Qt::AlignVCenter |
                                    (mark == QLatin1Char('<')   ? Qt::AlignLeft
                                     : mark == QLatin1Char('^') ? Qt::AlignHCenter
                                                                : Qt::AlignRight);
                    // Only one mark is taken off, so "<<a" gets the caption "<a".
                    text.remove(0, 1);
                }
            }
            col.caption = text;
            out.columns << col;
        }
    }
    if (semi >= 0)
        out.rowCaptions = format.mid(semi + 1).split(QLatin1Char('|'));
    return out;
}
