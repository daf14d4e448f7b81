/*
 * Appends requests to a list under a mutex, drops the oldest when the list grows past its bounds,
 * and hands out copies to readers. The running byte total changes together with the list, under
 * the same lock. Call arguments stay in their carried form until a reader asks for whole entries.
 * The query helpers work on their own, without the log's state.
 */
#include "localservice/RequestLog.h"

#include <QByteArray>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QUrl>

#include "platform/text/CodePage.h"

namespace localservice {

namespace {

// An estimate, not exact memory use. It must give the same result when an entry is added and when
// it is dropped, or the running total drifts.
qsizetype sizeOf(const LoggedRequest& r, const CallArguments& args)
{
    qsizetype n = r.subject.size() + r.path.size() + r.host.host.size() + args.heldBytes();
    for (const QVariant& a : r.args)
        n += a.typeId() == QMetaType::QByteArray ? a.toByteArray().size() : a.toString().size() * 2;
    for (const auto& [key, value] : r.query)
        n += (key.size() + value.size()) * 2;
    return n;
}

QString decoded(QByteArray part)
{
    // Done before percent-decoding so that an encoded plus survives: "a%2Bb+c" becomes "a+b c".
    part.replace('+', ' ');
    return QueryValueText(QByteArray::fromPercentEncoding(part));
}

}  // namespace

QString QueryValueText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return CodePage::decode(bytes);
}

QString LoggedRequest::queryValue(const QString& key) const
{
    for (const auto& [k, v] : query)
        if (k == key)
            return v;
    return {};
}

void RequestLog::add(LoggedRequest request) { add(std::move(request), CallArguments()); }

void RequestLog::add(LoggedRequest request, const CallArguments& args)
{
    // Measured before the request is moved into the list.
    const qsizetype size = sizeOf(request, args);
    QMutexLocker lock(&m_mutex);
    m_entries.append({std::move(request), args});
    m_bytes += size;
    qsizetype drop = 0;
    // The newest entry stays even if it alone exceeds kMaxBytes. With 4097 small entries, one is
    // dropped.
    while (drop < m_entries.size() - 1 && (m_entries.size() - drop > kMaxEntries || m_bytes > kMaxBytes)) {
        const Entry& e = m_entries.at(drop++);
        m_bytes -= sizeOf(e.request, e.args);
    }
    m_entries.remove(0, drop);
}

LoggedRequest RequestLog::Entry::read() const
{
    // Without carried arguments, the request's own args stand.
    if (args.isEmpty())
        return request;
    LoggedRequest r = request;
    r.args = args.values();
    return r;
}

void RequestLog::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_bytes = 0;
}

QList<LoggedRequest> RequestLog::entries() const
{
    QMutexLocker lock(&m_mutex);
    QList<LoggedRequest> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.append(e.read());
    return out;
}

QStringList RequestLog::subjects() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.append(e.request.subject);
    return out;
}

QList<LoggedRequest> RequestLog::of(const QString& subject) const
{
    QMutexLocker lock(&m_mutex);
    QList<LoggedRequest> out;
    for (const Entry& e : m_entries)
        if (e.request.subject == subject)
            out.append(e.read());
    return out;
}

QList<std::pair<QString, QString>> QueryOfTarget(const QByteArray& target)
{
    QList<std::pair<QString, QString>> pairs;
    const qsizetype mark = target.indexOf('?');
    if (mark < 0)
        return pairs;
    for (const QByteArray& item : target.mid(mark + 1).split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c", while a bare "a" gets an empty
        // value.
        pairs.append({decoded(eq < 0 ? item : item.left(eq)), eq < 0 ? QString() : decoded(item.mid(eq + 1))});
    }
    return pairs;
}

}  // namespace localservice
