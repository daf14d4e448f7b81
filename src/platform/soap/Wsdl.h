#pragma once
// Reading a service description (WSDL 1.1, SOAP 1.1 binding, document/literal):
// the endpoint, and for each operation its SOAPAction, its request and answer
// elements and the names and kinds of its parameters in order.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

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

// Reads the description; false with a reason when it is not one we can drive.
bool parseWsdl(const QByteArray& xml, Description& out, QString& reason);

}  // namespace Soap
