// The login exchange of the login window: input checks, digest and machine
// code, the LoginSoft2 call, the member context, the notices and the way on
// to the main window.
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <stdexcept>

#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/system/Paths.h"
#include "shell/ErrorReport.h"
#include "shell/LocalIP.h"
#include "shell/LoginRules.h"
#include "shell/frmLogin.h"
#include "store/MachineIdentity.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"

namespace {

constexpr int kLoginBackInfoFields = 17;

// A member row too short for the fields the program reads.
class ShortAnswer : public std::runtime_error {
public:
    ShortAnswer() : std::runtime_error("下标越界") {}
};

QString failureMessage(int number, const QString& description)
{
    return QStringLiteral("错误:") + QString::number(number) + description + QStringLiteral("\r\r遇到错误，请您稍后再试...");
}

}  // namespace

void frmLogin::setProgressPercent(int percent)
{
    proLogin->setValue(proLogin->maximum() * percent / 100);
    proLogin->repaint();
}

void frmLogin::resetForNewTry(bool focusName)
{
    picLoadInfo->hide();
    proLogin->setValue(proLogin->minimum());
    cmdLogin->setEnabled(true);
    cobUser->setEnabled(true);
    if (focusName) {
        cobUser->setFocus();
    } else {
        txtPassword->setFocus();
        txtPassword->selectAll();
    }
}

void frmLogin::cmdLogin_Click()
{
    Guarded([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(1280, 1024);
        SmallScreen = IsSmallScreen(size.width(), size.height());
        SetGlobalSetting(2, SmallScreen ? QStringLiteral("0") : QString());
    });

    const QString typed = cobUser->currentText();
    const QString name = typed.trimmed();
    if (name.size() > 20) {
        MsgBox::info(kNameTooLong);
        cobUser->setFocus();
        cobUser->lineEdit()->selectAll();
        return;
    }
    if (name.isEmpty() || txtPassword->text().trimmed().isEmpty()) {
        MsgBox::info(kNameOrPasswordEmpty);
        if (name.isEmpty())
            cobUser->setFocus();
        else
            txtPassword->setFocus();
        return;
    }
    // The name becomes the member's folder: refuse one that cannot be a folder
    // name before any of the member's files is touched.
    if (!IsUsableFolderName(name)) {
        MsgBox::info(kBadInput);
        cobUser->setFocus();
        cobUser->lineEdit()->selectAll();
        return;
    }
    CurrentUser = name.toLower();

    QString hostPrefix;
    Guarded([&] { hostPrefix = GetUserSetting(0); });
    // A remembered prefix that is no host label would send the digest to
    // another host: log in through the fixed host, which stores a sound one.
    if (!IsHostLabel(hostPrefix))
        hostPrefix.clear();

    picLoadInfo->show();
    proLogin->show();
    setProgressPercent(10);
    labState->setText(QStringLiteral("正在登录，请您稍候..."));
    cmdLogin->setEnabled(false);
    cobUser->setEnabled(false);
    picLoadInfo->repaint();

    const QString ip = GetLocalIP();
    setProgressPercent(20);

    QString digest;
    Quietly([&] { digest = labSavePaw->text().isEmpty() ? LoginDigest(txtPassword->text()) : labSavePaw->text(); });
    QString serial;
    QString machineCode;
    Quietly([&] {
        serial = QString::number(GetVolumeSerial(QStringLiteral("c:\\")));
        machineCode = MakeMachineCode(serial);
    });
    setProgressPercent(30);
    SeedRandom(quint32(QDateTime::currentMSecsSinceEpoch()));
    const QString nonce = QString::number(RandomInt(10999, 1000));

    loginWithService(hostPrefix, digest, ip, machineCode, serial, nonce);
}

void frmLogin::loginWithService(const QString& hostPrefix, const QString& digest, const QString& ip,
                                const QString& machineCode, const QString& serial, const QString& nonce)
{
    const QString service = QStringLiteral("shopwebser001");
    const QString host = hostPrefix.isEmpty() ? ServiceHost(FixedHost::Account) : ServiceHost(HostRole::Service, hostPrefix);
    setProgressPercent(40);
    const CallOutcome outcome = CallService(ServiceWsdlUrl(host, service), QStringLiteral("LoginSoft2"),
                                            {CurrentUser, digest, ip, machineCode, AppVersion, nonce});
    setProgressPercent(50);
    if (!outcome.ok) {
        switch (outcome.failure == CallOutcome::None ? ClassifyFailure(outcome.error) : outcome.failure) {
        case CallOutcome::WsdlNotLoadable: ShowNetworkError(); break;
        case CallOutcome::TimeOut: MsgBox::info(kNetworkBusyMessage); break;
        default: MsgBox::info(failureMessage(outcome.errorNumber, outcome.error)); break;
        }
        resetForNewTry(false);
        return;
    }
    const QString& answer = outcome.answer;
    if (!IsLoginSuccess(answer)) {
        if (answer.contains(QStringLiteral("__Login__False__")))
            MsgBox::info(kWrongPassword);
        else if (answer.contains(QStringLiteral("__Login__DBFalse__")))
            MsgBox::info(kDatabaseDown);
        else if (answer.contains(QStringLiteral("__Login__Data_Error__")))
            MsgBox::info(kBadInput);
        else
            ShowNetworkError();
        resetForNewTry(false);
        return;
    }

    try {
        const QString restored = RestoreWireText(answer, WirePrefix::Login);
        // Every later address is built from the member's host prefix: one
        // that is no host label refuses the answer before anything is kept.
        const QStringList offered = ParseTable(QStringLiteral("LoginBackInfo"), restored, QStringLiteral("服务器送来的登录信息")).value(0);
        if (offered.size() >= kLoginBackInfoFields && offered.value(16) == QLatin1String("3") &&
            !IsHostLabel(offered.value(6))) {
            MsgBox::info(kNoMemberTable);
            resetForNewTry(true);
            return;
        }
        CreateAppFolders();
        UserHost.clear();
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\") + CurrentUser);
        const QString answerFile = Paths::resolve(UserDataPath, QStringLiteral("u1.dat"));
        // An answer that could not be stored (cut short, or the disk failing)
        // has been reported; the former login's file must not stand in for it.
        if (!SaveDataFile(restored, answerFile)) {
            resetForNewTry(false);
            return;
        }
        const Table member = ReadTable(answerFile, QStringLiteral("LoginBackInfo"));
        LoginInfo = member.value(0);
        if (IsNullTable(member)) {
            MsgBox::info(kNoMemberTable);
            resetForNewTry(true);
            return;
        }
        if (LoginInfo.size() < kLoginBackInfoFields)
            throw ShortAnswer();
        if (LoginField(16) != QLatin1String("3")) {
            MsgBox::info(NotMemberMessage(cobUser->currentText()));
            resetForNewTry(true);
            return;
        }
        UserHost = LoginField(6);
        setProgressPercent(60);
        setProgressPercent(80);
        if (hostPrefix.isEmpty())
            SetUserSetting(0, UserHost);
        SetGlobalSetting(0, QStringLiteral("1{") + serial + QStringLiteral("}"));

        SysNotices = ReadTable(answerFile, QStringLiteral("SysInfo"));
        if (!IsNullTable(SysNotices)) {
            showNotices();
            if (Program::endRequested())
                return;
        }

        setProgressPercent(90);
        SaveLoginList(UserHost, digest);
        SetGlobalSetting(5, machineCode);
        proLogin->setValue(proLogin->maximum());
        labState->setText(QStringLiteral("登录成功！"));
    } catch (const std::exception& e) {
        MsgBox::info(failureMessage(ErrorNumber(e), ErrorDescription(e)));
        resetForNewTry(false);
        return;
    }
    // A main window that fails to open is reported; the member can try again.
    if (!Forms::guard([] { Forms::show(QStringLiteral("frmMain")); }) || !Forms::isLoaded(QStringLiteral("frmMain")))
        if (Forms::loaded(QStringLiteral("frmLogin")) == this)
            resetForNewTry(false);
}

void frmLogin::showNotices()
{
    // A row the answer does not carry is an inactive notice.
    auto active = [](int row) { return SysNotices.value(row).value(1) == QLatin1String("1"); };
    auto text = [](int row) { return SysNotices.value(row).value(2); };
    if (active(0)) {
        labSysInfoURL->setText(text(0));
        Forms::guard([] { Forms::showModal(QStringLiteral("frmSysInfo")); });
    }
    if (active(1)) {
        MsgBox::info(text(1));
        Program::end();
        return;
    }
    if (active(2))
        MsgBox::info(text(2));
    if (active(3)) {
        labSysInfoURL->setText(text(3) + QStringLiteral("?k1=") + CurrentUser + QStringLiteral("&k2=") + UserHost);
        Forms::guard([] { Forms::showModal(QStringLiteral("frmSysInfo")); });
    }
    if (active(4) && LoginField(14) != QLatin1String("1"))
        MsgBox::info(text(4));
}
