/*
 * Appends escaped text and attributes to a page string that the caller is building, leaving the
 * escaping to the store's functions.
 */
#include "shopeditor/HtmlCode.h"

#include "platform/core/Numbers.h"
#include "store/HtmlEscape.h"

namespace HtmlCode {

void appendEscaped(QString& out, QStringView value) { AppendHtmlAttributeText(out, value); }

void appendText(QString& out, QStringView value) { AppendHtmlText(out, value); }

void appendTextWithBreaks(QString& out, QStringView value) { AppendHtmlTextWithBreaks(out, value); }

void appendAttribute(QString& out, QStringView name, QStringView value)
{
    out += u' ';
    out += name;
    out += u"=\"";
    AppendHtmlAttributeText(out, value);
    out += u'"';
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
    // Reached by values such as "0", "012" or "auto". Only a numeric zero is dropped; text that is
    // no number does not count as zero, so its attribute is written.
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
