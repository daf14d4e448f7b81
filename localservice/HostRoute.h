#pragma once
// Which host of the service a request came to, from its Host header: a fixed
// host ("passport…", "home…", "static…") or one of a member's hosts, whose first
// label is the member's host prefix with its "www" turned into "web", "img" or
// "frm" (or left as "www" for the site services).
#include <QString>

namespace localservice {

enum class HostKind { Site, Service, Picture, Frame, Account, Pages, Static, Unknown };

struct HostInfo {
    HostKind kind = HostKind::Unknown;
    QString memberPrefix;  // for a member's host: the prefix with "www", lower case
    QString host;          // the Host header as received, port included
};

HostInfo parseHost(const QString& hostHeader);

// The same domain and port as `like`, with the first label of a member's host of another kind.
QString memberHost(const HostInfo& like, HostKind kind);

const char* hostKindName(HostKind kind);

// The domain every host of the service ends in, before the port.
inline const QString kServiceDomainName = QStringLiteral(".velmora.localhost");

// The service's main web host of the domain and port a request came to:
// "www" + the domain ("www.velmora.localhost:8710"). Its "www" is a whole
// label, so it is never a member's site host, nor its next label a sub-domain.
QString PublicSiteHostLike(const HostInfo& like);
bool IsPublicSiteHost(const HostInfo& host);

// The sub-domain (lower case) of a member site host: exactly "www." or "site.",
// one label, then the service's domain with or without a port
// ("site.shop1.velmora.localhost:8710" -> "shop1"). Nothing for any other host.
QString MemberSiteSubDomain(const HostInfo& host);

}  // namespace localservice
