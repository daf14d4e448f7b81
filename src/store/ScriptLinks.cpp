#include "store/ScriptLinks.h"

namespace {

// The value with its character references read (the ones that can spell a
// scheme), as a browser reads an attribute before following it.
QString readReferences(const QString& value)
{
    if (!value.contains(u'&'))
        return value;
    QString out;
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n;) {
        if (value[i] != u'&') {
            out += value[i++];
            continue;
        }
        qsizetype p = i + 1;
        if (p < n && value[p] == u'#') {
            ++p;
            const bool hex = p < n && (value[p] == u'x' || value[p] == u'X');
            if (hex)
                ++p;
            const qsizetype digits = p;
            char32_t code = 0;
            while (p < n) {
                const char16_t u = value[p].unicode();
                int d = -1;
                if (u >= '0' && u <= '9')
                    d = u - '0';
                else if (hex && u >= 'a' && u <= 'f')
                    d = 10 + (u - 'a');
                else if (hex && u >= 'A' && u <= 'F')
                    d = 10 + (u - 'A');
                if (d < 0)
                    break;
                code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + char32_t(d);
                ++p;
            }
            if (p > digits) {
                if (p < n && value[p] == u';')
                    ++p;
                if (code >= 0xD800 && code <= 0xDFFF)
                    out += QChar(0xFFFD);  // as a browser reads it: never half of a pair
                else if (code > 0 && code <= 0x10FFFF)
                    out += QString::fromUcs4(&code, 1);
                i = p;
                continue;
            }
        } else {
            static const struct {
                const char* name;
                char16_t c;
            } named[] = {{"colon", ':'}, {"tab", '\t'}, {"newline", '\n'}};
            bool found = false;
            for (const auto& e : named) {
                const QLatin1String name(e.name);
                if (QStringView(value).sliced(p).startsWith(name, Qt::CaseInsensitive)) {
                    p += name.size();
                    if (p < n && value[p] == u';')
                        ++p;
                    out += QChar(e.c);
                    i = p;
                    found = true;
                    break;
                }
            }
            if (found)
                continue;
        }
        out += value[i++];
    }
    return out;
}

}  // namespace

QString FollowedAddress(const QString& value)
{
    // Browsers drop blanks and control characters inside an address.
    const QString read = readReferences(value);
    QString address;
    address.reserve(read.size());
    for (QChar c : read)
        if (c.unicode() > 0x20)
            address.append(c.toLower());
    return address;
}

namespace {

bool isScriptScheme(const QString& address)
{
    return address.startsWith(QLatin1String("javascript:")) || address.startsWith(QLatin1String("vbscript:"));
}

}  // namespace

bool IsScriptAddress(const QString& value) { return isScriptScheme(FollowedAddress(value)); }

bool IsScriptLink(const QString& link)
{
    // Up to its first character that is not a letter, a digit, "+", "-" or
    // ".", a link is followed as it stands but for letter case: no
    // reference, blank or control in it to read first. Pages judge every
    // goods and picture address this way, most of them "http:" or relative.
    const auto inScheme = [](char16_t u) {
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '+' || u == '-' ||
               u == '.';
    };
    qsizetype i = 0;
    while (i < link.size() && inScheme(link.at(i).unicode()))
        ++i;
    const char16_t next = i < link.size() ? link.at(i).unicode() : u'\0';
    if (next == u':') {
        const QStringView scheme = QStringView(link).first(i);
        return scheme.compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0 ||
               scheme.compare(QLatin1String("vbscript"), Qt::CaseInsensitive) == 0 ||
               scheme.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
    }
    // A word with no ":" names no scheme; nor does one followed by another
    // printable ASCII character but "&", which stays where it is and which no
    // script scheme holds before its ":" ("/", "?", "#": a relative address).
    // A reference, a blank, a control or a character beyond ASCII is read the
    // browser's way below.
    if ((i == link.size() && i > 0) || (next > 0x20 && next < 0x7F && next != u'&'))
        return false;
    // Otherwise read as the browser follows the attribute the link becomes.
    const QString address = FollowedAddress(link);
    return isScriptScheme(address) || address.startsWith(QLatin1String("data:"));
}

QString ScriptFreeAddress(const QString& address) { return IsScriptLink(address) ? QString() : address; }
