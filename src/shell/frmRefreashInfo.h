#pragma once
// The prompt of the member-site window: what to do when a recent change of the
// site does not show. Ticking the box stops it for good (member setting 38).
#include "platform/forms/Form.h"

class QCheckBox;
class QPushButton;

class frmRefreashInfo : public Form {
    Q_OBJECT
public:
    frmRefreashInfo();
    void cmdYes_Click();

    QCheckBox* chkIKnow;
    QPushButton* cmdYes;
};
