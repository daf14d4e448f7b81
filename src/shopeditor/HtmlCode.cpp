#include "shopeditor/HtmlCode.h"

#include "platform/core/Numbers.h"

namespace HtmlCode {

void appendEscaped(QString& out, QStringView value)
{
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
    out += u' ';
    out += name;
    out += u"=\"";
    appendEscaped(out, value);
    out += u'"';
}

void appendPictureSize(QString& out, QStringView name, const QString& value)
{
    if (value.trimmed().isEmpty() || (Numbers::isNumeric(value) && Numbers::val(value) == 0))
        return;
    appendAttribute(out, name, value);
}

}  // namespace HtmlCode
