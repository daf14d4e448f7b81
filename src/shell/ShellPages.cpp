/*
 * Builds page addresses from the service host, a path and a query, reading the login fields,
 * AppVersion and ServiceDomain at the moment of the call. Those must therefore be set before an
 * address is asked for. Adverts carry only the version, so they also work before a login.
 */
#include "shell/ShellPages.h"

#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

QString PageKeys()
{
    return QStringLiteral("?k1=") + LoginField(11) + QStringLiteral("&k2=") + LoginField(6) + QStringLiteral("&k3=") +
           AppVersion;
}

QString MainPageUrl(MainPage page)
{
    // A new MainPage value without a case here leaves the path empty, and the keys then follow the
    // host directly.
    QString path;
    switch (page) {
    case MainPage::Start: path = QStringLiteral("/vlma.html"); break;
    case MainPage::Shop: path = QStringLiteral("/vlmav2/shop.aspx"); break;
    case MainPage::Website: path = QStringLiteral("/vlmav2/website.aspx"); break;
    case MainPage::Picture: path = QStringLiteral("/vlmav2/picture.aspx"); break;
    case MainPage::MyAccount: path = QStringLiteral("/vlmav2/myKova.aspx"); break;
    }
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + path + PageKeys();
}

QString WeeklyAdvertUrl(const QString& page, const QDate& today)
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop2/") + YearWeek(today) +
           QLatin1Char('/') + page + QStringLiteral("?k1=") + AppVersion;
}

QString AdvertUrl(const QString& n, const QDate& today)
{
    return WeeklyAdvertUrl(QStringLiteral("loginad2_") + n + QStringLiteral(".html"), today);
}

QString PasswordRecoveryUrl()
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Account) + QStringLiteral("/getbackpassword.aspx");
}

QString MemberSiteUrl() { return QStringLiteral("http://") + kSitePrefix + LoginField(12) + ServiceDomain; }

// No dot after "www": ServiceDomain brings its own leading dot.
QString PublicSiteHost() { return QStringLiteral("www") + ServiceDomain; }
