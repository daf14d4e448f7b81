#pragma once
// The arguments of one call as its request carried them: each a piece of the
// request's own buffer, where the reader left its text decoded (UTF-8). They
// are made into strings only when asked for, so that a large request is held
// once, by the handler and the request log alike.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

namespace localservice {

struct ArgumentSpan {
    qsizetype from = 0;
    qsizetype size = 0;
    bool bytes = false;  // base64 text of a binary parameter
};

class CallArguments {
public:
    CallArguments() = default;
    CallArguments(QByteArray buffer, QList<ArgumentSpan> spans) : m_buffer(std::move(buffer)), m_spans(std::move(spans)) {}

    qsizetype size() const { return m_spans.size(); }
    bool isEmpty() const { return m_spans.isEmpty(); }
    // The argument's UTF-8 text (for a binary parameter its base64 text), a
    // view of the buffer; empty past the last one.
    QByteArrayView utf8(qsizetype i) const;
    // As the handlers take them: a text parameter's text, a binary
    // parameter's bytes; text() of bytes reads them as UTF-8 and bytes() of a
    // text gives its UTF-8.
    QString text(qsizetype i) const;
    QByteArray bytes(qsizetype i) const;
    bool isBytes(qsizetype i) const { return i >= 0 && i < m_spans.size() && m_spans.at(i).bytes; }
    // QString for a text parameter, QByteArray for a binary one.
    QVariant value(qsizetype i) const;
    QList<QVariant> values() const;
    // The memory they keep: the whole buffer.
    qsizetype heldBytes() const { return m_buffer.capacity(); }

private:
    QByteArray m_buffer;
    QList<ArgumentSpan> m_spans;
};

}  // namespace localservice
