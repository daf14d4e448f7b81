#pragma once
// Fixed texts of the site's generated pages: the service's names and hosts as
// the pages show them. One place, so the pages and the stand-in agree.
#include <QString>
#include <QUrl>

#include "store/MemberContext.h"
#include "store/ServiceCall.h"

// The service's domain name as the pages write it ("velmora.localhost:8710").
// The line break of every page the site writes.
inline constexpr QChar CR{u'\r'};

inline QString SiteDomainText() { return ServiceDomainName(); }

// The line that names the pages' code page. A page without it is read in
// whatever encoding the browser guesses.
inline QString PageCharsetLine()
{
    return QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />");
}

// The head lines of the area, preview and colour pages: the code page line,
// then the title line.
inline QString AreaPageHeadLines()
{
    return PageCharsetLine() + CR + QStringLiteral("<title>Velmora[") + SiteDomainText() + QStringLiteral("]</title>");
}

// The title line of the home page and the footer page.
inline QString HomePageTitle() { return QStringLiteral("<title>Velmora:") + SiteDomainText() + QStringLiteral("</title>"); }

// The Flash player's cabinet (object codebase, before "#version=...") and its
// download page (embed pluginspage), both served by the static host.
inline QString FlashCabinetAddress()
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/pub/shockwave/cabs/flash/swflash.cab");
}
inline QString FlashPlayerPage()
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/go/getflashplayer");
}

// The first label of the host that serves the footer's separator picture.
inline QString FrameHostPrefix() { return FixedHostPrefix(FixedHost::Static); }

// The public filing registry the footer's filing number links to, and the
// service's own filing number (removed from the member's own fields).
inline QString FilingRegistryAddress() { return QStringLiteral("https://beian.miit.gov.cn/"); }
inline QString ServiceFilingNumber() { return QStringLiteral("沪ICP备26008710号"); }

// The host of the album widgets and the footer's information bar: the
// member's host prefix in lower case, "www" -> "frm", then ServiceDomain. The
// prefix comes from the service: anything in it but a host's own characters
// is percent-encoded, so that it can end neither the attribute nor the host
// (a browser refuses such a host rather than load another site).
inline QString SiteWidgetHost()
{
    return QString::fromLatin1(QUrl::toPercentEncoding(RoleHostPrefix(HostRole::Frame, LoginField(6)), "-.")) +
           ServiceDomain;
}

// The ten-picture album widget the area designer previews area 15 with, on
// the frame host.
inline QString DesignerTenPictureAddress()
{
    return QStringLiteral("http://") + FrameHostPrefix() + ServiceDomain + QStringLiteral("/photolist10.aspx");
}
