/*
 * Repeats the login call quietly and sorts its answer into a row, a refusal or nothing known. The
 * result starts as NoAnswer and changes only on clear evidence, so each early return leaves the
 * caller with "not known" rather than a guess.
 */
#include "shell/MemberReadBack.h"

#include "shell/ErrorReport.h"
#include "shell/LocalIP.h"
#include "store/MachineIdentity.h"
#include "store/MemberContext.h"
#include "store/PasswordDigests.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

MemberReadBack ReadMemberRow(const QString& name, const QString& passwordMd5, const QString& hostPrefix)
{
    MemberReadBack read;
    QString machineCode;
    // If the volume serial cannot be read, the machine code stays empty and the call is still
    // made.
    Quietly([&] { machineCode = MakeMachineCode(QString::number(GetVolumeSerial(QStringLiteral("c:\\")))); });
    const QString nonce = QString::number(RandomInt(10999, 1000));
    const QString host = hostPrefix.isEmpty() ? ServiceHost(FixedHost::Account) : ServiceHost(HostRole::Service, hostPrefix);
    const CallOutcome outcome =
        CallService(ServiceWsdlUrl(host, QStringLiteral("shopwebser001")), QStringLiteral("LoginSoft2"),
                    {name, LoginDigestFromMd5(passwordMd5), GetLocalIP(), machineCode, AppVersion, nonce});
    if (!outcome.ok)
        return read;
    if (outcome.answer.contains(QLatin1String("__Login__False__"))) {
        read.result = MemberReadBack::Refused;
        return read;
    }
    if (!IsLoginSuccess(outcome.answer))
        return read;
    try {
        read.row = ParseTable(QStringLiteral("LoginBackInfo"), RestoreWireText(outcome.answer, WirePrefix::Login)).value(0);
    } catch (const std::exception&) {
        return read;
    }
    // value(0) gives an empty row when the table has none, so a success answer without data still
    // counts as NoAnswer.
    if (!read.row.isEmpty())
        read.result = MemberReadBack::Row;
    return read;
}
