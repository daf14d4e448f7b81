/*
 * Judges a box's text in one pass that counts the digits on either side of the point, then weighs
 * the converted value against the range. The message for a replaced stored value is built from the
 * same rule's text.
 */
#include "platform/text/NumberRule.h"

#include <cmath>

NumberRule::Fit NumberRule::fit(const QString& text) const
{
    // No number the program uses is this long; a longer text is no size.
    if (text.size() > 24)
        return Fit::Refused;
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative) {
        // A range without negative numbers refuses even a lone "-", which would otherwise be
        // Partial.
        if (least >= 0)
            return Fit::Refused;
        ++i;
    }
    qsizetype digits = 0, fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'.') {
            if (point || decimals == 0)
                return Fit::Refused;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            ++(point ? fraction : digits);
            if (fraction > decimals)
                return Fit::Refused;
        } else {
            return Fit::Refused;
        }
    }
    if (digits + fraction == 0)
        return Fit::Partial;
    // A trailing point is left out of the conversion only; the text keeps it and so ends as
    // Partial.
    QString plain = text;
    if (plain.endsWith(u'.'))
        plain.chop(1);
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return Fit::Refused;
    // More digits move a number away from zero.
    if (value > most && value >= 0)
        return Fit::Refused;
    if (value < least && value < 0)
        return Fit::Refused;
    // With `least` 10, "5" is Partial because "50" may follow; with `least` -5, "-6" was refused
    // above.
    if (value < least || value > most || text.endsWith(u'.') || digits == 0)
        return Fit::Partial;
    return Fit::Usable;
}

QString StoredValueReplaced(const NumberRule& rule, const QString& kept, const QString& stored, const QString& becomes)
{
    // The rule's message asks for another typing; here nothing was typed.
    QString holds = rule.message;
    // The longer ending comes first, since a message with it also ends in the shorter one.
    for (const QString& ask : {QStringLiteral("，请重新输入。"), QStringLiteral("。")})
        if (holds.endsWith(ask)) {
            holds.chop(ask.size());
            break;
        }
    return holds + QStringLiteral("：") + kept + QStringLiteral("“") + stored + QStringLiteral("”已改为") + becomes +
           QStringLiteral("。");
}
