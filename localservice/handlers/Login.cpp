// LoginSoft2: the member's row as table LoginBackInfo and the system notices
// as table SysInfo, behind "__Login__OK__", when the name is a member's and the
// login digest is the one formed from the MD5 the service keeps.
#include <QDateTime>

#include "localservice/Handlers.h"
#include "localservice/Members.h"
#include "localservice/Notices.h"
#include "store/PasswordDigests.h"
#include "store/RecordTable.h"

namespace localservice {

namespace {

QString loginSoft2(ServiceState& state, const MethodCall& call)
{
    const QString name = call.text(0).trimmed();
    const QString digest = call.text(1);
    if (name.isEmpty() || digest.isEmpty())
        return QStringLiteral("__Login__Data_Error__");
    std::optional<QStringList> member = FindMember(state, name);
    if (!member || LoginDigestFromMd5(member->value(MemberField::Digest)) != digest)
        return QStringLiteral("__Login__False__");
    // Field 3 of the answer is the service's date at this login (the
    // certificate's issue date); the registration date stays in the table.
    (*member)[MemberField::Registered] = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The pages host of the domain the call came to.
    const QString domain = call.host.host.mid(call.host.host.indexOf(QLatin1Char('.')));
    const QString home = QStringLiteral("http://home") + domain;
    const QString tables = BuildTableText({*member}, QStringLiteral("LoginBackInfo")) +
                           BuildTableText(SystemNotices(state, home), QStringLiteral("SysInfo"));
    return QStringLiteral("__Login__OK__") + ToWireText(tables);
}

}  // namespace

void RegisterLoginHandlers(HandlerTable& table)
{
    table.addMethod(QStringLiteral("shopwebser001"), QStringLiteral("LoginSoft2"), loginSoft2);
}

}  // namespace localservice
