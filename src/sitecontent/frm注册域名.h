#pragma once
// The sub-domain registration: test a wanted name, register it once, read
// the agreement. After a registration it turns the builder's domain bar into
// its registered state and, with the congratulation movie in place, writes
// the congratulation page and opens the webmaster certificate.
#include "platform/forms/Form.h"

class ClickLabel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WaitPanel;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm注册域名 : public Form {
public:
    frm注册域名();

    void cmdTestDomain_Click();
    void cmdRegister_Click();
    void labXY_Click();
    void cmdQuit_Click() { Unload(); }

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* txtDomainName;
    QLabel* Label3;
    QPushButton* cmdTestDomain;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* imgNote;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label15;
    QLabel* Label17;
    QLabel* Label18;
    QFrame* Line1;
    QCheckBox* chkXY;
    ClickLabel* labXY;
    QPushButton* cmdRegister;
    QPushButton* cmdQuit;
    WaitPanel* picNetToService;

private:
    // The success answer's steps, in the order that keeps a registration
    // the service made from ever being undone by a later step.
    void registered(const QString& name);
};

// The builder's domain bar in its registered state for `name`; controls the
// builder lacks are skipped.
void ShowBuilderRegisteredState(const QString& name);
