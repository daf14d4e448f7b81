#include "localservice/RequestLog.h"

#include <QByteArray>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QUrl>

#include "platform/text/CodePage.h"

namespace localservice {

namespace {

qsizetype sizeOf(const LoggedRequest& r)
{
    qsizetype n = r.subject.size() + r.path.size() + r.host.host.size();
    for (const QVariant& a : r.args)
        n += a.typeId() == QMetaType::QByteArray ? a.toByteArray().size() : a.toString().size() * 2;
    for (const auto& [key, value] : r.query)
        n += (key.size() + value.size()) * 2;
    return n;
}

QString decoded(QByteArray part)
{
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

void RequestLog::add(LoggedRequest request)
{
    const qsizetype size = sizeOf(request);
    QMutexLocker lock(&m_mutex);
    m_entries.append(std::move(request));
    m_bytes += size;
    qsizetype drop = 0;
    while (drop < m_entries.size() - 1 && (m_entries.size() - drop > kMaxEntries || m_bytes > kMaxBytes))
        m_bytes -= sizeOf(m_entries.at(drop++));
    m_entries.remove(0, drop);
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
    return m_entries;
}

QStringList RequestLog::subjects() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    out.reserve(m_entries.size());
    for (const LoggedRequest& r : m_entries)
        out.append(r.subject);
    return out;
}

QList<LoggedRequest> RequestLog::of(const QString& subject) const
{
    QMutexLocker lock(&m_mutex);
    QList<LoggedRequest> out;
    for (const LoggedRequest& r : m_entries)
        if (r.subject == subject)
            out.append(r);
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
        pairs.append({decoded(eq < 0 ? item : item.left(eq)), eq < 0 ? QString() : decoded(item.mid(eq + 1))});
    }
    return pairs;
}

}  // namespace localservice
