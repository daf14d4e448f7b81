#pragma once
// The answers of the stand-in: method handlers by service and method name,
// page handlers by host and path prefix. Each family of calls lives in one
// file of handlers/ with one Register...() function, listed in Handlers.cpp.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "localservice/CallArguments.h"
#include "localservice/HostRoute.h"
#include "localservice/State.h"

namespace localservice {

struct MethodCall {
    HostInfo host;
    QString service;
    QString method;
    CallArguments args;  // in the declared order
    QString text(int i) const { return args.text(i); }
    QByteArray bytes(int i) const { return args.bytes(i); }
    // A text argument as the request carried it, without a copy: for the
    // few arguments that may be large.
    QByteArrayView utf8(int i) const { return args.utf8(i); }
};
// Returns the answer text. Runs under the state's lock; a thrown exception
// becomes a SOAP fault.
using MethodHandler = std::function<QString(ServiceState&, const MethodCall&)>;

struct PageRequest {
    HostInfo host;
    QString path;                   // decoded, without the query
    QHash<QString, QString> query;  // first value of each key
};
struct PageReply {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    // A stored file to answer with instead of `body`: it goes from disk a
    // piece at a time, so that a reader holds no more of it than a piece.
    QString file = {};
};
// Text made safe for a page's markup.
inline QString Escaped(const QString& s) { return s.toHtmlEscaped(); }
// A small page in the service's code page: a title, a body and the style
// rules that go after the common ones.
PageReply PlainPage(const QString& title, const QString& style, const QString& body);

// Returns nothing when the handler does not serve this path.
using PageHandler = std::function<std::optional<PageReply>(ServiceState&, const PageRequest&)>;

class HandlerTable {
public:
    void addMethod(const QString& service, const QString& method, MethodHandler handler);
    void addPages(const QList<HostKind>& hosts, const QString& pathPrefix, PageHandler handler);

    const MethodHandler* method(const QString& service, const QString& method) const;
    std::optional<PageReply> page(ServiceState& state, const PageRequest& request) const;

private:
    struct PageRoute {
        QList<HostKind> hosts;
        QString prefix;
        PageHandler handler;
    };
    QHash<QString, MethodHandler> m_methods;  // "service/method"
    QList<PageRoute> m_pages;
};

// The families.
void RegisterPictureSpaceHandlers(HandlerTable& table);
void RegisterLoginHandlers(HandlerTable& table);
void RegisterShellPageHandlers(HandlerTable& table);
void RegisterAccountHandlers(HandlerTable& table);
void RegisterGalleryHandlers(HandlerTable& table);
void RegisterSiteTemplateGallery(HandlerTable& table);
void RegisterShopEditorPageHandlers(HandlerTable& table);
void RegisterStaticHostHandlers(HandlerTable& table);
void RegisterMaterialPageHandlers(HandlerTable& table);
void RegisterSignPageHandlers(HandlerTable& table);
void RegisterWebsiteHandlers(HandlerTable& table);
void RegisterSitePageHandlers(HandlerTable& table);
void RegisterSiteDomainHandlers(HandlerTable& table);
void RegisterImageEditorPageHandlers(HandlerTable& table);

// Every family, in one list.
void RegisterAllHandlers(HandlerTable& table);

// Answers shared by the families.
inline const QString kNoMemberAnswer = QStringLiteral("Error_0001");

}  // namespace localservice
