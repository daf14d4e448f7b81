#pragma once
// The IP address text that the login sends to the service.
#include <QString>
#include <QStringList>

// The first address of the first adapter that reports one, "" when that is
// "0.0.0.0" or when no adapter reports an address.
QString GetLocalIP();

// The same rule over a list of adapters in order, each given by the text of
// its first address ("" when it reports none).
QString PickLocalIP(const QStringList& firstAddresses);
