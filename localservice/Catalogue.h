#pragma once
// Every web service the client calls, the hosts it is served on and its
// methods with their parameters in order. The service descriptions are
// generated from this table; a method gets its answer from the handler
// registered for it (see Handlers.h).
#include <QList>
#include <QString>

#include "localservice/HostRoute.h"

namespace localservice {

struct Param {
    QString name;
    bool bytes = false;  // base64Binary; otherwise string
};

struct Method {
    QString name;
    QList<Param> params;
    // Whether a call changes what the service holds. A caller that gets no
    // answer to such a call cannot know whether it was carried out, so the
    // client must find out (or say that it cannot) before it tells the member.
    bool changes = false;
};

struct Service {
    QString name;
    QList<HostKind> hosts;  // the hosts that serve it
    QList<Method> methods;
};

const QList<Service>& Catalogue();
const Service* findService(const QString& name);
const Method* findMethod(const Service& service, const QString& method);
bool servedOn(const Service& service, HostKind host);

// The namespace of the descriptions and the SOAPAction of a method.
inline const QString kServiceNamespace = QStringLiteral("http://velmora.localhost/services/");
inline QString soapAction(const QString& method) { return kServiceNamespace + method; }

}  // namespace localservice
