#pragma once
// The addresses of the service's pages that the shell's windows show.
#include <QDate>
#include <QString>

#include "store/MemberContext.h"  // ServiceDomainName

// "?k1=" + member key + "&k2=" + host prefix + "&k3=" + AppVersion.
QString PageKeys();

enum class MainPage { Start, Shop, Website, Picture, MyAccount };
QString MainPageUrl(MainPage page);

// An advert page of the given week: "http://" + pages host + "/shop2/" + the
// year's last two digits and the week of the year + "/" + page + "?k1=" +
// AppVersion.
QString WeeklyAdvertUrl(const QString& page, const QDate& today);
// The login window's advert n ("0" to "5") for the given day.
QString AdvertUrl(const QString& n, const QDate& today);

QString PasswordRecoveryUrl();

// Every member site's public host begins with this label.
inline const QString kSitePrefix = QStringLiteral("www.");
// "http://" + site prefix + registered sub-domain (login field 12) + ServiceDomain.
QString MemberSiteUrl();

// The host of the service's public website, named in the damaged-files message.
QString PublicSiteHost();
