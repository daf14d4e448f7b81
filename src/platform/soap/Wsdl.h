#pragma once
// Reading a service description (WSDL 1.1, SOAP 1.1 binding, document/literal):
// the endpoint, and for each operation its SOAPAction, its request and answer
// elements and the names and kinds of its parameters in order.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace Soap {

struct Parameter {
    QString name;
    bool bytes = false;  // xsd:base64Binary; otherwise text
};

struct Operation {
    QString name;
    QString soapAction;
    QString requestElement;    // local name of the request's body element
    QString namespaceUri;      // namespace of the request element
    bool qualifiedParameters = true;  // parameters in that namespace too (elementFormDefault)
    QList<Parameter> parameters;
};

struct Description {
    QString endpoint;
    QString targetNamespace;
    QHash<QString, Operation> operations;
};

// A description read once and kept, so that a call reads just the operation
// it makes: loading parses the document, gathers its parts by kind and finds
// the endpoint; an operation is then read through lookups by name, never by
// scanning the whole description again for each of its parts.
class DescriptionDocument {
public:
    DescriptionDocument();
    ~DescriptionDocument();
    DescriptionDocument(const DescriptionDocument&) = delete;
    DescriptionDocument& operator=(const DescriptionDocument&) = delete;

    // False with a reason when the text is above kMaxDocumentBytes, is not
    // XML, or is not a description with a SOAP 1.1 port.
    bool load(const QByteArray& xml, QString& reason);
    QString endpoint() const;
    QString targetNamespace() const;

    enum class Lookup { Found, Missing, Unusable };
    // The named operation; Unusable (with a reason) when the description
    // cannot drive it, such as a parameter whose name XML cannot carry.
    Lookup operation(const QString& name, Operation& out, QString& reason);
    // Every operation; false with a reason when one of them is unusable.
    bool all(Description& out, QString& reason);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Reads the whole description; false with a reason when it is not one we can drive.
bool parseWsdl(const QByteArray& xml, Description& out, QString& reason);

}  // namespace Soap
