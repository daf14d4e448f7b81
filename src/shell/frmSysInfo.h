#pragma once
// Shows a page of the service as a system notice after a login.
#include "platform/forms/Form.h"

class QPushButton;
class WebView;

class frmSysInfo : public Form {
    Q_OBJECT
public:
    frmSysInfo();
    void Form_Load() override;
    void cmdOK_Click() { Unload(); }

    WebView* webSysInfo;
    QPushButton* cmdOK;
};
