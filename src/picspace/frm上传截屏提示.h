#pragma once
// The upload warning: asks the member to keep the upload window in front and
// uncovered while pictures are taken from the screen, with a box to stop the
// warning for good on the road that showed it.
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;

class frm上传截屏提示 : public Form {

public:
    frm上传截屏提示();

    void cmdYes_Click();

    QLabel* Label1;
    ControlArray<QLabel> Label2{QStringLiteral("Label2"), this};
    QCheckBox* chkIKnow;
    QPushButton* cmdYes;
    QLabel* Image3;
};
