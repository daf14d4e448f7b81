#pragma once
// The publish of the working site as the plain library would send it: the
// UploadWebsite call with the twelve arguments the program's publish sends
// for the site as it stands (version 1 marked published, its site data, its
// page with the markup escaped, the token), built before any timing; and the
// GetSiteInfo call by which every publish first reads the site on the
// service.
#include <optional>

#include "PlainSoapCall.h"
#include "site/HomePage.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "store/ServiceCall.h"

// The description's address and the call's twelve arguments for the site as
// it stands.
struct PublishArguments {
    QString wsdlUrl;
    QList<QVariant> args;
};

inline PublishArguments PublishCallArguments()
{
    SetSiteField(PublishVersion, kPublishStateField, QStringLiteral("2"));
    const QString data = CreateSiteData();
    QString page = CreateSiteHtml(PublishVersion, PreviewFiles::None);
    page.replace(QLatin1Char('<'), QLatin1String("&x_;")).replace(QLatin1Char('>'), QLatin1String("&d_;"));
    return {ServiceWsdlUrl(ServiceHost(HostRole::Site, LoginField(6)), QStringLiteral("shopwwwser002")),
            {CurrentUser, QStringLiteral("K2"), LoginField(5), PublishToken(page), LoginField(6), LoginField(12),
             LoginField(15), QStringLiteral("0"), data, page, QString(), AppVersion}};
}

inline std::optional<PlainCall> PlainPublishCall()
{
    const PublishArguments publish = PublishCallArguments();
    return BuildPlainCall(publish.wsdlUrl, QStringLiteral("UploadWebsite"), publish.args);
}

// The reading of the member's site, as the publish makes it before the upload.
inline std::optional<PlainCall> PlainSiteReadCall()
{
    return BuildPlainCall(ServiceWsdlUrl(ServiceHost(HostRole::Service, LoginField(6)), QStringLiteral("shopwebser001")),
                          QStringLiteral("GetSiteInfo"), {CurrentUser, LoginField(5), LoginField(6), AppVersion});
}
