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
    const QString label = hostHeader.section(QLatin1Char('.'), 0, 0).section(QLatin1Char(':'), 0, 0).toLower();
    for (const FixedLabel& f : kFixedLabels) {
        if (label == FixedHostPrefix(f.host)) {
            info.kind = f.kind;
            return info;
        }
    }
    for (const MemberLabel& m : kMemberLabels) {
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
    return like.host;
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
