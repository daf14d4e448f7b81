#pragma once
// The password-recovery window: shows the service's recovery page.
#include "shell/WebPageForm.h"

class QPushButton;

class frmGetBackPsw : public WebPageForm {
    Q_OBJECT
public:
    frmGetBackPsw();
    void Form_Load() override;
    void cmdBack_Click() { Unload(); }

    QPushButton* cmdBack;
};
