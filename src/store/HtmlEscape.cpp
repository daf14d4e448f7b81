/*
 * Turns stored values into the escaped forms a generated page needs: attribute text, element text,
 * query values and script strings. The HTML forms share one scan (firstSpecial) and one copy
 * (appendEscaped), and differ only in the function object that maps a character to its entity,
 * null meaning it is written as it stands. Nothing is remembered between calls, and a value must
 * pass through once: a second pass turns "&amp;" into "&amp;amp;".
 */
#include "store/HtmlEscape.h"

#include "platform/text/CodePage.h"

namespace {

// `value` with every character of `special` written as its entity; the
// value itself (shared, not copied) when it holds none, which is what nearly
// every field of a generated page holds.
template <class Entity>
const QChar* firstSpecial(QStringView value, Entity entity)
{
    const QChar* c = value.data();
    const QChar* end = c + value.size();
    while (c != end && !entity(*c))
        ++c;
    return c;
}

// `value` from `first` on, each special written as its entity.
template <class Entity>
void appendEscaped(QString& out, QStringView value, const QChar* first, Entity entity)
{
    const QChar* begin = value.data();
    const QChar* end = begin + value.size();
    // Everything before `first` is known to need no entity, so it is copied in one go; with
    // `first` at the end the loop below does nothing. `value` must not view `out` itself, whose
    // buffer may move as it grows.
    out.append(begin, first - begin);
    for (const QChar* c = first; c != end; ++c) {
        if (const char* e = entity(*c))
            out.append(QLatin1String(e));
        else
            out.append(*c);
    }
}

template <class Entity>
QString escapedHtml(const QString& value, Entity entity)
{
    const QChar* first = firstSpecial(value, entity);
    // An empty value also leaves here.
    if (first == value.constData() + value.size())
        return value;
    QString out;
    // Room for a few entities, as each "&amp;" adds 4 characters; more only makes the string grow
    // again.
    out.reserve(value.size() + 16);
    appendEscaped(out, value, first, entity);
    return out;
}

// Function objects rather than functions, so that the scan inlines them.
struct AttributeEntity {
    const char* operator()(QChar c) const
    {
        switch (c.unicode()) {
        case u'&': return "&amp;";
        case u'"': return "&quot;";
        case u'<': return "&lt;";
        case u'>': return "&gt;";
        default: return nullptr;
        }
    }
};

struct TextEntity {
    const char* operator()(QChar c) const
    {
        switch (c.unicode()) {
        case u'&': return "&amp;";
        case u'<': return "&lt;";
        case u'>': return "&gt;";
        default: return nullptr;
        }
    }
};

}  // namespace

QString HtmlAttributeText(const QString& value) { return escapedHtml(value, AttributeEntity{}); }

void AppendHtmlAttributeText(QString& out, QStringView value)
{
    appendEscaped(out, value, firstSpecial(value, AttributeEntity{}), AttributeEntity{});
}

QString HtmlText(const QString& value) { return escapedHtml(value, TextEntity{}); }

void AppendHtmlText(QString& out, QStringView value)
{
    appendEscaped(out, value, firstSpecial(value, TextEntity{}), TextEntity{});
}

namespace {

// The length of the line-break tag at the start of `s`, 0 when there is none.
qsizetype lineBreakTagSize(QStringView s)
{
    if (s.size() < 4 || s[0] != u'<' || (s[1] != u'b' && s[1] != u'B') || (s[2] != u'r' && s[2] != u'R'))
        return 0;
    // For "<br />" the blank moves i from 3 to 4, the slash to 5, and the ">" there gives 6.
    // Anything else before the ">", such as an attribute, gives 0.
    qsizetype i = 3;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    if (i < s.size() && s[i] == u'/')
        ++i;
    return i < s.size() && s[i] == u'>' ? i + 1 : 0;
}

}  // namespace

void AppendHtmlTextWithBreaks(QString& out, QStringView value)
{
    qsizetype from = 0;
    for (qsizetype at = value.indexOf(u'<'); at >= 0; at = value.indexOf(u'<', at + 1)) {
        const qsizetype tag = lineBreakTagSize(value.mid(at));
        // `from` stays put, so this "<" is escaped with the next stretch written.
        if (tag == 0)
            continue;
        AppendHtmlText(out, value.mid(from, at - from));
        out += value.mid(at, tag);
        from = at + tag;
        // The loop adds 1, so the search resumes right after the tag: in "a<br>b", `from` is 5 and
        // `at` 4.
        at = from - 1;
    }
    AppendHtmlText(out, value.mid(from));
}

QString QueryValueText(const QString& value)
{
    // Percent-encoded bytes are plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(CodePage::queryBytes(value).toPercentEncoding());
}

QString ScriptStringText(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '-' ||
            u == '_')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
    }
    return out;
}
