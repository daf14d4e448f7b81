#pragma once
// Tells the member that the service cannot be reached.
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

class frmNetError : public Form {
    Q_OBJECT
public:
    frmNetError();
    void cmdClose_Click() { Unload(); }

    ControlArray<QLabel> Label1;
    QPushButton* cmdClose;
};
