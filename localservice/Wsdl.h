#pragma once
// The service description of one service of the catalogue: WSDL 1.1 with one
// SOAP 1.1 document/literal operation per method, string and base64Binary
// parameters, each answering one string named after the method + "Result".
#include <QByteArray>
#include <QString>

#include "localservice/Catalogue.h"

namespace localservice {

QByteArray serviceDescription(const Service& service, const QString& endpoint);

}  // namespace localservice
