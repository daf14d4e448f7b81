#pragma once
// The SOAP client the service calls go through: initialised with the address of
// a service description, it calls an operation by name with positional text and
// byte-array arguments and gives back the answer as text. Every failure is
// thrown as SoapError (see SoapError.h for the classes).
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

#include "platform/soap/SoapError.h"
#include "platform/soap/KeptDescriptions.h"
#include "platform/soap/Wsdl.h"

class SoapClient {
public:
    // The client posts only to hosts of the service's domain (a host label
    // followed by it, see Http::isHostOf); without a domain only to the host
    // the description came from.
    explicit SoapClient(const QString& serviceDomain = {}) : m_serviceDomain(serviceDomain) {}

    // Reads the description over HTTP, following no redirect. Returns true;
    // throws SoapError of kind WsdlNotLoadable ("WSDLReader: ...") when it
    // cannot be fetched or read, or is longer than Soap::kMaxDocumentBytes.
    // Only the operation called is read from it, when it is called; the
    // same text fetched again is not read again (Soap::ReadDescription).
    bool init(const QString& wsdlUrl);

    // Calls the operation. Arguments are QString (text) or QByteArray (bytes).
    // Throws SoapError: TimeOut ("... connection time out ...") when no answer
    // came in time, Other for everything else (a fault, an error status, an
    // unreadable or overlong answer, an unknown operation, a broken
    // connection, a redirect, an endpoint outside the service's hosts), and
    // WsdlNotLoadable when the description cannot drive this operation.
    QString call(const QString& method, const QList<QVariant>& args);

    // The same call in two steps: made ready (its operation found, its
    // envelope built, its endpoint held to the service's hosts), which sends
    // nothing, and sent. Each throws what call throws at that step; a
    // prepared call may be sent from another thread than the one that
    // prepared it, by the client that prepared it.
    struct Prepared {
        QString method;
        QString endpoint;
        QByteArray envelope;
        QByteArray soapAction;
    };
    Prepared prepare(const QString& method, const QList<QVariant>& args) const;
    QString send(const Prepared& call) const;

    bool isInitialised() const { return !m_description.endpoint.isEmpty(); }
    // The description with every operation (read in full on first use; no
    // operations when one of them cannot be read).
    const Soap::Description& description() const;

private:
    QString m_serviceDomain;
    QString m_wsdlUrl;
    std::shared_ptr<Soap::KeptDescription> m_document;
    mutable Soap::Description m_description;  // the endpoint at once, the operations when asked
    mutable bool m_allRead = false;
};
