#pragma once
// The login window: the opening progress, the members remembered on this
// machine with their saved passwords, the advert page, and the login command.
#include "platform/forms/Form.h"

class ClickLabel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class WebView;

class frmLogin : public Form {
    Q_OBJECT
public:
    frmLogin();

    void Form_Load() override;
    void Timer1_Timer();
    void cobUser_Click();
    void cobUser_KeyDown_Enter();
    void txtPassword_Change();
    void txtPassword_GotFocus();
    void txtPassword_KeyDown_Enter() { cmdLogin_Click(); }
    void labSavePsw_Click();
    void labForgetPsw_Click();
    void labRegister_Click();
    void cmdEnd_Click();
    // The login exchange (frmLogin_Login.cpp).
    void cmdLogin_Click();
    // Records the member at the top of the remembered list.
    void SaveLoginList(const QString& hostPrefix, const QString& digest);

    QFrame* picLogin;
    QComboBox* cobUser;
    QLineEdit* txtPassword;
    QCheckBox* cheSavePsw;
    ClickLabel* labSavePsw;
    QPushButton* cmdLogin;
    QPushButton* cmdEnd;
    ClickLabel* labForgetPsw;
    ClickLabel* labRegister;
    QLabel* labVer;
    QFrame* picLoadInfo;
    QProgressBar* proLogin;
    QLabel* labState;
    QLabel* labSavePaw;
    QLabel* labSysInfoURL;
    WebView* Web1;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setProgressPercent(int percent);
    // Back to idle after a failed try; the focus goes to the password (with
    // its text selected) or to the name box.
    void resetForNewTry(bool focusName);
    // Steps 10 to 20 of the exchange, after the input checks and the digest.
    void loginWithService(const QString& hostPrefix, const QString& digest, const QString& ip,
                          const QString& machineCode, const QString& serial, const QString& nonce);
    void showNotices();
};
