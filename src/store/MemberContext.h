#pragma once
// The process-wide member context: set at start-up and at login, read everywhere.
#include <QString>
#include <QStringList>

#include "store/Table.h"

// The fixed key every record file is scrambled with (shared with the service).
extern const QString DataKey;

extern QString AppVersion;      // "2.0"
extern QString ServiceDomain;   // ".velmora.localhost:8710" unless VELMORA_SERVICE_DOMAIN says otherwise
extern QString CurrentUser;     // member name, trimmed, lower case
extern QString UserHost;        // the member's host prefix
extern QString UserDataPath;    // the member's folder below the data root
extern QStringList LoginInfo;   // row 0 of table LoginBackInfo of the login answer
extern Table SysNotices;        // table SysInfo of the login answer
extern bool SmallScreen;
extern QString WebPageURL;

// The default ServiceDomain: the local stand-in, or $VELMORA_SERVICE_DOMAIN.
QString DefaultServiceDomain();

// The service's domain name as the member sees it: ServiceDomain without its leading point.
QString ServiceDomainName();
// The member's folder; the data root's before anyone has logged in.
QString MemberFolder();

// Login field n, or "" when the login answer has no such field.
QString LoginField(int n);

// Back to the state before start-up (tests call this between cases).
void ResetMemberContext();
