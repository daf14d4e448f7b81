#pragma once
// The framed page window with a close button: shows the address in WebPageURL.
#include "shell/WebPageForm.h"

class QPushButton;

class frmWebFrame : public WebPageForm {
    Q_OBJECT
public:
    frmWebFrame();
    void Form_Load() override;
    void Form_Resize() override;
    void cmdClose_Click() { Unload(); }

    QPushButton* cmdClose;
};
