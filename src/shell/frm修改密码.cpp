/*
 * Lets the logged-in member change the password. The constructor builds a fixed window; the OK
 * handler runs the local checks first, then locks the input and sends the digests of the old and
 * new password to EditPsw. Once the service accepts, the new password is carried into LoginInfo
 * and the remembered login, and the window unloads. A failed or refused call leaves the window
 * open with its input enabled again.
 */
#include "shell/frm修改密码.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "shell/ErrorReport.h"
#include "shell/MemberReadBack.h"
#include "shell/PasswordRules.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

frm修改密码::frm修改密码() : Form(QStringLiteral("frm修改密码"))
{
    setWindowTitle(QStringLiteral("修改密码"));
    setClientSizeTwips(5400, 3480);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // The box pointer lets the loop store each new QLineEdit in its member, so all four are set
    // before the lines below use them. The row tops step by 540 twips: 300, 840, 1380, 1920.
    const struct {
        const char* caption;
        const char* name;
        QLineEdit** box;
    } rows[] = {
        {"用户名", "txtName", &txtName},
        {"旧密码", "txtOldPsw", &txtOldPsw},
        {"新密码", "txtNewPsw1", &txtNewPsw1},
        {"确认新密码", "txtNewPsw2", &txtNewPsw2},
    };
    int top = 300;
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromUtf8(r.caption), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(label, 240, top, 1320, 330);
        *r.box = named(new QLineEdit(this), r.name);
        placeTwips(*r.box, 1680, top, 3300, 330);
        top += 540;
    }
    // The name is shown, never read back: the change is always for CurrentUser.
    txtName->setReadOnly(true);
    for (QLineEdit* box : {txtOldPsw, txtNewPsw1, txtNewPsw2})
        ShowAsStars(box);

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确定修改"), this), "cmdOK");
    placeTwips(cmdOK, 1680, 2580, 1500, 450);
    cmdClose = named(new QPushButton(QStringLiteral("&C.取 消"), this), "cmdClose");
    placeTwips(cmdClose, 3480, 2580, 1500, 450);

    picNetToService = new WaitPanel(this, "picNetToService");
    placeTwips(picNetToService, 600, 1140, 4200, 1080);

    // Connecting by member pointer needs no slot declaration, so it works for this class without
    // Q_OBJECT.
    connect(cmdOK, &QPushButton::clicked, this, &frm修改密码::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frm修改密码::cmdClose_Click);
    // Freezes the size set at the top of the constructor, so it has to come after
    // setClientSizeTwips.
    setFixedSize(size());
    centerOnScreen();
}

void frm修改密码::Form_Load() { txtName->setText(CurrentUser); }

void frm修改密码::setInputEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdClose, txtOldPsw, txtNewPsw1, txtNewPsw2})
        w->setEnabled(on);
}

void frm修改密码::cmdOK_Click()
{
    const PasswordCheck check = CheckPasswordChange(txtOldPsw->text(), txtNewPsw1->text(), txtNewPsw2->text(), LoginField(5));
    if (check != PasswordCheck::Ok) {
        MsgBox::show(PasswordCheckMessage(check), MsgBox::Icon::Warning);
        // Both new boxes are emptied after any failed check, the old one only when it was wrong;
        // the focus goes to the box where typing has to resume.
        txtNewPsw1->clear();
        txtNewPsw2->clear();
        if (check == PasswordCheck::OldWrong) {
            txtOldPsw->clear();
            txtOldPsw->setFocus();
        } else {
            txtNewPsw1->setFocus();
        }
        return;
    }

    setInputEnabled(false);
    picNetToService->ShowNow();

    const QString newPassword = txtNewPsw2->text();
    const QString newDigest = PasswordDigest(newPassword);
    const QString hostPrefix = LoginField(6);
    // Taken before LoginInfo[5] is overwritten further down: the call and the read-back both need
    // the digest from before the change.
    const QString oldDigest = LoginField(5);
    // The service holds whichever password it takes a login with.
    const auto readBack = [&](QString& answer) {
        // The new digest is tried first: a row means the change was made, and kPlainOk then serves
        // as the answer. A row for the old digest means it was not made; with neither, the result
        // is reported as not known.
        if (ReadMemberRow(CurrentUser, newDigest, hostPrefix).result == MemberReadBack::Row) {
            answer = kPlainOk;
            return ChangeFound::Made;
        }
        return ReadMemberRow(CurrentUser, oldDigest, hostPrefix).result == MemberReadBack::Row ? ChangeFound::NotMade : ChangeFound::NotKnown;
    };
    const CallOutcome outcome =
        CallChange(ServiceWsdlUrl(ServiceHost(HostRole::Service, hostPrefix), QStringLiteral("shopwebser001")),
                   QStringLiteral("EditPsw"), {CurrentUser, oldDigest, newDigest, hostPrefix}, readBack);
    picNetToService->hide();
    if (!outcome.ok) {
        ReportCallFailure(outcome);
        setInputEnabled(true);
        return;
    }
    if (!IsPlainSuccess(outcome.answer)) {
        MsgBox::info(PasswordMsg::kRefused);
        setInputEnabled(true);
        return;
    }
    // Item 5 exists only in a list of at least six items.
    if (LoginInfo.size() > 5)
        LoginInfo[5] = newDigest;
    // A digest remembered with the old password would be refused at the next login.
    Quietly([&] { UpdateRememberedLogin(CurrentUser, newPassword); });
    MsgBox::info(PasswordMsg::kChanged);
    Unload();
}
