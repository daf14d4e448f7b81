#pragma once
// The client's side of a SOAP 1.1 document/literal exchange: the request
// envelope for one operation and the reading of the answer envelope.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/soap/Wsdl.h"

namespace Soap {

// The start of every envelope both ends write, through the opening of the
// body, and its end: one XML declaration, UTF-8.
QByteArray envelopeStart();
inline constexpr char kEnvelopeEnd[] = "</soap:Body></soap:Envelope>";

// The request: the operation's element in the body, one child per argument in
// order, named after the description's parameters; byte arrays as base64.
// Text is written so that a conforming reader gets it back unchanged, except
// for characters XML cannot carry, which are left out.
// Arguments beyond the declared parameters, or names that cannot stand as
// element names, are an error (false and a reason).
bool buildRequest(const Operation& op, const QList<QVariant>& args, QByteArray& envelope, QString& reason);

struct Answer {
    enum class Kind { Result, Fault, Unreadable } kind = Kind::Unreadable;
    QString text;  // the result, the fault's text, or why the answer could not be read
};

// Reads an answer envelope: the text of the first element inside the body's
// response element (empty when the operation returned nothing), or a fault.
// An answer above kMaxDocumentBytes, one that is not well-formed enough to
// read, or whose text holds a reference to a character XML cannot carry, is
// unreadable.
Answer readAnswer(const QByteArray& body);

}  // namespace Soap
