#pragma once
// The service's side of a SOAP 1.1 exchange: reading a request envelope and
// writing the answer or a fault.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include "localservice/Catalogue.h"

namespace localservice {

struct SoapRequest {
    QString method;          // local name of the body's element
    QList<QVariant> args;    // in the declared order: QString, or QByteArray for bytes
};

// Reads the request of a service's method. Arguments are matched to the
// declared parameters by name; a missing one is empty. False with a reason
// when the envelope cannot be read or names no method of the service.
bool readRequest(const Service& service, const QByteArray& envelope, SoapRequest& out, QString& reason);

QByteArray answerEnvelope(const QString& method, const QString& result);
QByteArray faultEnvelope(const QString& faultString);

}  // namespace localservice
