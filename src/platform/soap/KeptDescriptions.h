#pragma once
// Service descriptions read once for the bytes they came as. Every call still
// fetches its description, which may have changed since the last; only when
// the bytes fetched are the very bytes read before is their reading reused,
// so that a publish, which calls twice, does not parse the same text twice.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

#include "platform/soap/Wsdl.h"

namespace Soap {

// A description read from one text, shared by the calls that fetched that
// text. Its operations are read when first asked for, each once, under a
// lock: calls on several threads may share it.
class KeptDescription {
public:
    QString endpoint() const { return m_endpoint; }
    QString targetNamespace() const { return m_targetNamespace; }
    // As DescriptionDocument::operation.
    DescriptionDocument::Lookup operation(const QString& name, Operation& out, QString& reason);
    // As DescriptionDocument::all.
    bool all(Description& out, QString& reason);

private:
    friend std::shared_ptr<KeptDescription> ReadDescription(const QString&, const QByteArray&, QString&);
    struct Found {
        DescriptionDocument::Lookup lookup;
        Operation operation;
        QString reason;
    };
    std::mutex m_lock;
    DescriptionDocument m_document;
    QString m_endpoint, m_targetNamespace;
    QHash<QString, Found> m_operations;
};

// The description `xml` fetched from `url` says: the one read before when the
// last text read from that address was these same bytes, otherwise read now
// (and kept, for a few addresses and short texts only). None, with the
// reason, when the text is no description we can drive; nothing is kept of
// it and the address's earlier description is forgotten.
std::shared_ptr<KeptDescription> ReadDescription(const QString& url, const QByteArray& xml, QString& reason);

// How many addresses keep their description, and the longest text kept: a
// service's descriptions are a few kilobytes, and no service can make the
// program hold more than these allow.
inline constexpr int kKeptDescriptions = 8;
inline constexpr qsizetype kMaxKeptDescriptionBytes = 512 * 1024;

}  // namespace Soap
