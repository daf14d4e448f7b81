#include "localservice/Faults.h"

namespace localservice {

namespace {

bool appliesTo(Fault::Kind kind, RequestClass cls)
{
    switch (kind) {
    case Fault::Kind::DescriptionNotFound: return cls == RequestClass::Description;
    case Fault::Kind::Refusal:
    case Fault::Kind::SoapFault: return cls == RequestClass::Call;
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
}

std::optional<Fault> Faults::take(RequestClass cls, const QString& subject)
{
    QMutexLocker lock(&m_mutex);
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault& f = m_faults[i];
        if (!appliesTo(f.kind, cls) || !matches(f, cls, subject))
            continue;
        const Fault found = f;
        if (f.times > 0 && --f.times == 0)
            m_faults.removeAt(i);
        return found;
    }
    return std::nullopt;
}

}  // namespace localservice
