#pragma once
// The password change of the logged-in member: local checks, then EditPsw.
#include "platform/forms/Form.h"
#include "platform/forms/WaitPanel.h"

class QFrame;
class QLineEdit;
class QPushButton;

// No Q_OBJECT: the meta-object compiler does not take this name, and the
// window declares no signals or slots of its own (find it with dynamic_cast).
class frm修改密码 : public Form {
public:
    frm修改密码();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdClose_Click() { Unload(); }

    QLineEdit* txtName;
    QLineEdit* txtOldPsw;
    QLineEdit* txtNewPsw1;
    QLineEdit* txtNewPsw2;
    QPushButton* cmdOK;
    QPushButton* cmdClose;
    WaitPanel* picNetToService;

private:
    void setInputEnabled(bool on);
};
