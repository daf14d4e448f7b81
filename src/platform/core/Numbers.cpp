#include "platform/core/Numbers.h"

#include <QRegularExpression>

#include <cctype>
#include <cmath>
#include <limits>

namespace Numbers {

namespace {

// A whole double as a 64-bit number. Beyond the range the cast would be
// undefined, so such values stand at the nearest end: a typed "4e24" is a
// number too large, never a negative one.
int64_t saturated(double whole)
{
    constexpr double kTop = 9223372036854775808.0;  // 2^63, the first double past INT64_MAX
    if (whole >= kTop)
        return std::numeric_limits<int64_t>::max();
    if (whole < -kTop)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(whole);
}

}  // namespace

int64_t roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    return saturated(std::nearbyint(v));  // default rounding mode is to nearest, ties to even
}

int64_t floorPart(double v) { return std::isfinite(v) ? saturated(std::floor(v)) : 0; }
int64_t truncPart(double v) { return std::isfinite(v) ? saturated(std::trunc(v)) : 0; }

int16_t wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFF)); }

namespace {

double readVal(const QString& text, bool held)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
    };
    skipBlanks();
    if (i + 1 < n && text[i] == '&' && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
        i += 2;
        uint32_t r = 0;
        int digits = 0;
        while (i < n && text[i].unicode() < 128 && isxdigit(text[i].toLatin1()) && digits < 8) {
            r = r * 16 + static_cast<uint32_t>(QString(text[i]).toInt(nullptr, 16));
            ++i;
            ++digits;
        }
        // Up to four digits read as a 16-bit value, more as a 32-bit one (&HFFFF is -1).
        return digits <= 4 ? static_cast<double>(static_cast<int16_t>(r)) : static_cast<double>(static_cast<int32_t>(r));
    }
    // Val() ignores blanks inside the number as well.
    QString num;
    bool seenDigit = false, seenDot = false, seenExp = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        num += text[i];
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == ' ' || c == '\t')
            continue;
        if (c.unicode() < 128 && c.isDigit()) {
            num += c;
            seenDigit = true;
        } else if (c == '.' && !seenDot && !seenExp) {
            num += c;
            seenDot = true;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && seenDigit && !seenExp) {
            const qsizetype save = i;
            QString e = "e";
            ++i;
            if (i < n && (text[i] == '-' || text[i] == '+'))
                e += text[i++];
            bool expDigit = false;
            while (i < n && text[i].unicode() < 128 && text[i].isDigit()) {
                e += text[i++];
                expDigit = true;
            }
            if (expDigit)
                num += e;
            else
                i = save;
            seenExp = true;
            break;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    bool ok = false;
    const double d = num.toDouble(&ok);
    if (ok)
        return d;
    // Past the range the conversion gives an infinity; below it, 0.
    if (held && std::isinf(d))
        return std::copysign(std::numeric_limits<double>::max(), d);
    return 0;
}

}  // namespace

double val(const QString& text) { return readVal(text, false); }

double valHeld(const QString& text) { return readVal(text, true); }

bool isNumeric(const QString& text)
{
    // Decimal digits with an optional sign, point and exponent, or &H hex; never
    // "inf" or "nan", which a plain toDouble() would take.
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$|^&[hH][0-9A-Fa-f]{1,8}$"));
    const QString t = text.trimmed();
    return !t.isEmpty() && re.match(t).hasMatch();
}

}  // namespace Numbers
