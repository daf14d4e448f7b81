/*
 * Makes Qt values from spans of the request buffer when asked; whichever accessor is called, the
 * read goes through utf8(), so an index outside the list gives empty text or bytes.
 */
#include "localservice/CallArguments.h"

#include "platform/soap/XmlText.h"

namespace localservice {

QByteArrayView CallArguments::utf8(qsizetype i) const
{
    if (i < 0 || i >= m_spans.size())
        return {};
    const ArgumentSpan& s = m_spans.at(i);
    return QByteArrayView(m_buffer.constData() + s.from, s.size);
}

QString CallArguments::text(qsizetype i) const
{
    if (isBytes(i))
        return Soap::textFromUtf8(bytes(i));
    return Soap::textFromUtf8(utf8(i));
}

QByteArray CallArguments::bytes(qsizetype i) const
{
    const QByteArrayView raw = utf8(i);
    // fromRawData() wraps the view without copying it, and the decoded result is a new array that
    // doesn't point into the buffer.
    if (isBytes(i))
        return QByteArray::fromBase64(QByteArray::fromRawData(raw.data(), raw.size()));
    return raw.toByteArray();
}

QVariant CallArguments::value(qsizetype i) const { return isBytes(i) ? QVariant(bytes(i)) : QVariant(text(i)); }

QList<QVariant> CallArguments::values() const
{
    QList<QVariant> out;
    out.reserve(m_spans.size());
    for (qsizetype i = 0; i < m_spans.size(); ++i)
        out.append(value(i));
    return out;
}

}  // namespace localservice
