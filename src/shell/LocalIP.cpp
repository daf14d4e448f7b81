/*
 * Reduces the system's address list to one IPv4 text per adapter and lets PickLocalIP choose among
 * them.
 */
#include "shell/LocalIP.h"

#include <QHash>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

QString PickLocalIP(const QStringList& firstAddresses)
{
    for (const QString& a : firstAddresses) {
        if (a.isEmpty())
            continue;
        return a == QLatin1String("0.0.0.0") ? QString() : a;
    }
    return {};
}

QString GetLocalIP()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0 || !list)
        return {};
    // Adapters in the order the system lists them, loopback left out, each with
    // its first IPv4 address.
    QStringList order;
    // The hash keeps no order, so `order` holds the adapter names as listed.
    QHash<QString, QString> first;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An entry may carry no address at all, so the null test must precede reading the family.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const QString name = QString::fromLocal8Bit(i->ifa_name);
        if (first.contains(name))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* sin = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text);
        order << name;
        first.insert(name, QString::fromLatin1(text));
    }
    freeifaddrs(list);
    QStringList addresses;
    for (const QString& n : order)
        addresses << first.value(n);
    return PickLocalIP(addresses);
}
