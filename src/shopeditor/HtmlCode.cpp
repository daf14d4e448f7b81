#include "shopeditor/HtmlCode.h"

#include "platform/core/Numbers.h"

#include <algorithm>

namespace HtmlCode {

namespace {
// Values are short: a plain look at each character beats a search call.
bool hasQuote(QStringView value)
{
    return std::find(value.utf16(), value.utf16() + value.size(), u'"') != value.utf16() + value.size();
}
}  // namespace

void appendEscaped(QString& out, QStringView value)
{
    if (!hasQuote(value)) {
        out += value;
        return;
    }
    qsizetype from = 0;
    for (qsizetype q = value.indexOf(u'"'); q >= 0; q = value.indexOf(u'"', from)) {
        out += value.mid(from, q - from);
        out += u"&quot;";
        from = q + 1;
    }
    out += value.mid(from);
}

void appendAttribute(QString& out, QStringView name, QStringView value)
{
    if (hasQuote(value)) {
        out += u' ';
        out += name;
        out += u"=\"";
        appendEscaped(out, value);
        out += u'"';
        return;
    }
    // The usual attribute, with nothing to escape: written in one piece, the
    // text grown by at least half its size whenever it must grow.
    const qsizetype at = out.size();
    const qsizetype size = at + name.size() + value.size() + 4;
    if (out.capacity() < size)
        out.reserve(qMax(size, out.capacity() + out.capacity() / 2));
    out.resize(size);
    char16_t* d = reinterpret_cast<char16_t*>(out.data()) + at;
    *d++ = u' ';
    d = std::copy(name.utf16(), name.utf16() + name.size(), d);
    *d++ = u'=';
    *d++ = u'"';
    d = std::copy(value.utf16(), value.utf16() + value.size(), d);
    *d = u'"';
}

namespace {
bool isZeroOrBlank(QStringView value)
{
    // Sizes are nearly always plain digits: a first digit other than 0 settles it.
    const QStringView v = value.trimmed();
    if (v.isEmpty())
        return true;
    if (v.front() >= u'1' && v.front() <= u'9')
        return false;
    const QString text = value.toString();
    return Numbers::isNumeric(text) && Numbers::val(text) == 0;
}
}  // namespace

void appendPictureSize(QString& out, QStringView name, QStringView value)
{
    if (!isZeroOrBlank(value))
        appendAttribute(out, name, value);
}

}  // namespace HtmlCode
