/*
 * Sorts a request by the first label of its Host header and builds the names of related hosts from
 * it. parseHost gives the kind and, for a member's host, the prefix in its "www" form; memberHost
 * goes the other way and turns that prefix into another kind's label. The site functions look at
 * the whole name instead, since they must tell the service's main host from a member's sub-domain.
 */
#include "localservice/HostRoute.h"

#include "store/ServiceCall.h"

namespace localservice {

namespace {

struct MemberLabel {
    HostKind kind;
    HostRole role;
    const char* start;
};
const MemberLabel kMemberLabels[] = {
    {HostKind::Service, HostRole::Service, "web"},
    {HostKind::Picture, HostRole::Picture, "img"},
    {HostKind::Frame, HostRole::Frame, "frm"},
    {HostKind::Site, HostRole::Site, "www"},
};

struct FixedLabel {
    HostKind kind;
    FixedHost host;
};
const FixedLabel kFixedLabels[] = {
    {HostKind::Account, FixedHost::Account},
    {HostKind::Pages, FixedHost::Pages},
    {HostKind::Static, FixedHost::Static},
};

}  // namespace

HostInfo parseHost(const QString& hostHeader)
{
    HostInfo info;
    info.host = hostHeader;
    // The second cut is for a host without a dot, such as "home:8710", whose port would otherwise
    // stay in the label.
    const QString label = hostHeader.section(QLatin1Char('.'), 0, 0).section(QLatin1Char(':'), 0, 0).toLower();
    for (const FixedLabel& f : kFixedLabels) {
        if (label == FixedHostPrefix(f.host)) {
            info.kind = f.kind;
            return info;
        }
    }
    for (const MemberLabel& m : kMemberLabels) {
        // Something must follow the three letters: "web12" gives the member prefix "www12", while
        // a bare "www" stays Unknown.
        if (label.size() > 3 && label.startsWith(QLatin1String(m.start))) {
            info.kind = m.kind;
            info.memberPrefix = QString(label).replace(QLatin1String(m.start), QLatin1String("www"));
            return info;
        }
    }
    return info;
}

QString memberHost(const HostInfo& like, HostKind kind)
{
    const qsizetype dot = like.host.indexOf(QLatin1Char('.'));
    const QString rest = dot < 0 ? QString() : like.host.mid(dot);
    for (const MemberLabel& m : kMemberLabels)
        if (m.kind == kind)
            return RoleHostPrefix(m.role, like.memberPrefix) + rest;
    // A kind that has no member label, such as Static, gets the host back unchanged.
    return like.host;
}

namespace {

// True when `rest` is the service's domain, with a port or without one.
bool isServiceDomain(QStringView rest)
{
    if (!rest.startsWith(kServiceDomainName, Qt::CaseInsensitive))
        return false;
    const QStringView port = rest.mid(kServiceDomainName.size());
    if (port.isEmpty())
        return true;
    // A colon needs at least one digit after it, so ":" alone is refused.
    if (port.size() < 2 || port.front() != QLatin1Char(':'))
        return false;
    for (QChar c : port.mid(1))
        if (!c.isDigit())
            return false;
    return true;
}

}  // namespace

QString PublicSiteHostLike(const HostInfo& like)
{
    const qsizetype dot = like.host.indexOf(QLatin1Char('.'));
    return QStringLiteral("www") + (dot < 0 ? kServiceDomainName : like.host.mid(dot));
}

bool IsPublicSiteHost(const HostInfo& host)
{
    // Cut at 3, not 4, because the domain name begins with its own dot.
    return host.host.startsWith(QLatin1String("www."), Qt::CaseInsensitive) &&
           isServiceDomain(QStringView(host.host).mid(3));
}

QString MemberSiteSubDomain(const HostInfo& host)
{
    const QString lower = host.host.toLower();
    qsizetype start = -1;
    if (lower.startsWith(QLatin1String("www.")))
        start = 4;
    else if (lower.startsWith(QLatin1String("site.")))
        start = 5;
    if (start < 0)
        return {};
    const qsizetype dot = lower.indexOf(QLatin1Char('.'), start);
    if (dot <= start || !isServiceDomain(QStringView(lower).mid(dot)))
        return {};
    return lower.mid(start, dot - start);
}

const char* hostKindName(HostKind kind)
{
    switch (kind) {
    case HostKind::Site: return "site";
    case HostKind::Service: return "service";
    case HostKind::Picture: return "picture";
    case HostKind::Frame: return "frame";
    case HostKind::Account: return "account";
    case HostKind::Pages: return "pages";
    case HostKind::Static: return "static";
    case HostKind::Unknown: break;
    }
    return "unknown";
}

}  // namespace localservice
