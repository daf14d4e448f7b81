#pragma once
// The page window: shows a local page file or an address handed over in
// DialogArgs item 0.
#include "shell/WebPageForm.h"

class frmIE : public WebPageForm {
    Q_OBJECT
public:
    frmIE();
    void Form_Load() override;
    void Form_Resize() override;
};
