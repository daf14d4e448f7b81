#include "localservice/Faults.h"

#include <httplib.h>

#include <algorithm>

namespace localservice {

namespace {

bool appliesTo(Fault::Kind kind, RequestClass cls)
{
    switch (kind) {
    case Fault::Kind::DescriptionNotFound: return cls == RequestClass::Description;
    case Fault::Kind::Refusal:
    case Fault::Kind::SoapFault:
    case Fault::Kind::LoseAnswer:
    case Fault::Kind::DropCall: return cls == RequestClass::Call;
    default: return true;
    }
}

bool matches(const Fault& f, RequestClass cls, const QString& subject)
{
    if (f.target.isEmpty())
        return true;
    return cls == RequestClass::Page ? subject.startsWith(f.target) : subject == f.target;
}

}  // namespace

void Faults::add(const Fault& fault)
{
    QMutexLocker lock(&m_mutex);
    m_faults.append(fault);
}

void Faults::clear()
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
    m_counts.clear();
    m_lettingGo = false;
}

void Faults::letGo()
{
    QMutexLocker lock(&m_mutex);
    m_lettingGo = true;
}

bool Faults::lettingGo()
{
    QMutexLocker lock(&m_mutex);
    return m_lettingGo;
}

void Faults::resetCounts()
{
    QMutexLocker lock(&m_mutex);
    m_counts.clear();
}

std::optional<Fault> Faults::take(RequestClass cls, const QString& subject)
{
    QMutexLocker lock(&m_mutex);
    // Subjects come from outside (any path): counting every one would let the
    // table grow without end, and only those a fault with ordinals may hit matter.
    const bool counted = std::any_of(m_faults.cbegin(), m_faults.cend(), [&](const Fault& f) {
        return !f.ordinals.isEmpty() && appliesTo(f.kind, cls) && matches(f, cls, subject);
    });
    int ordinal = 0;
    if (counted) {
        const QString key = QString::number(int(cls)) + QLatin1Char('/') + subject;
        ordinal = ++m_counts[key];
    }
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault& f = m_faults[i];
        if (!appliesTo(f.kind, cls) || !matches(f, cls, subject))
            continue;
        if (!f.ordinals.isEmpty()) {
            if (!f.ordinals.contains(ordinal))
                continue;
            return f;
        }
        const Fault found = f;
        if (f.times > 0 && --f.times == 0)
            m_faults.removeAt(i);
        return found;
    }
    return std::nullopt;
}

void LoseAnswer(httplib::Response& res)
{
    // A length is announced, so the client waits for a body that never comes
    // and sees the connection close under it: it cannot read "no answer" as
    // an empty one.
    res.status = 200;
    res.set_content_provider(1, "text/xml; charset=utf-8", [](size_t, size_t, httplib::DataSink&) { return false; });
}

}  // namespace localservice
