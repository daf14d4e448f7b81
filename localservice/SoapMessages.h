#pragma once
// The service's side of a SOAP 1.1 exchange: reading a request envelope and
// writing the answer or a fault.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include "localservice/CallArguments.h"
#include "localservice/Catalogue.h"

namespace localservice {

// The most bytes of one request body the service takes: room for an upload of
// a picture of some 45 MB, which travels as base64 inside the envelope.
inline constexpr qsizetype kMaxRequestBytes = 64 * 1024 * 1024;

struct SoapRequest {
    QString method;      // local name of the body's element
    CallArguments args;  // in the declared order, pieces of the request's buffer
};

// Reads the request of a service's method with a conforming XML reader.
// Arguments are matched to the declared parameters by name (in the service's
// namespace); a missing one is empty. False with a reason when the envelope is
// not well-formed XML, carries a document type or processing instruction, is
// larger than kMaxRequestBytes, or names no method of the service.
// The envelope is taken and becomes the arguments' buffer: each argument's
// text is decoded where it lies, so that a large request is held once.
bool readRequest(const Service& service, QByteArray&& envelope, SoapRequest& out, QString& reason);

// The answer and the fault, written so that any conforming reader gets the
// texts back unchanged (characters XML cannot carry are left out).
QByteArray answerEnvelope(const QString& method, const QString& result);
QByteArray faultEnvelope(const QString& faultString);

}  // namespace localservice
