#pragma once
// The four branch shops of the site's branch panel: per branch its name,
// address, banner (a local file or a picture of the material library) and
// instant-messenger label and code.
#include "platform/forms/ControlArray.h"
#include "site/SlotWindow.h"
#include "sitecontent/BranchPanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

class frm分店设置 : public SlotWindow {
public:
    frm分店设置();

    void Form_Load() override;
    QString storedPicture(int slot) const override;
    void cmdSC_Click(int index);
    void cmdOK_Click();

    BranchTexts branchTexts(int index) const;

    ControlArray<QComboBox> cobShop;
    ControlArray<QLineEdit> txtShopURL;
    ControlArray<QPushButton> cmdSC;
    ControlArray<QComboBox> cobIMType;
    ControlArray<QLineEdit> txtIMName;
    ControlArray<QPlainTextEdit> txtIMCode;
    ControlArray<QCheckBox> chkOpen;
    QLabel* labSCURL;
    QLabel* labURLFlag;
    QLabel* labSCPicURL;
};
