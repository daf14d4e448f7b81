#pragma once
// The mirror dialog: stores or clears the member's own top-level domain and
// its filing number (shown in the site's footer, published with the whole
// site), and saves the one-frame mirror page the member puts on that domain.
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "site/SiteVersion.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class WaitPanel;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm导出网站文件 : public Form {
public:
    frm导出网站文件();

    void Form_Load() override;

    void cmdShowBAInfo_Click();
    void cmdDelBAInfo_Click();
    void cmdSaveMirroFile_Click();
    void cmdQuti_Click();

private:
    SiteBase m_base;  // the site the domain and filing number were read from
    int selectedOption() const;
    void tellAnswer(const QString& answer, const QString& accepted);

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* txtDomainName;
    QLabel* Label3;
    QLabel* Label2;
    QLineEdit* txtBA;
    QLabel* Label4;
    QPushButton* cmdShowBAInfo;
    QPushButton* cmdDelBAInfo;
    QLabel* labBAInfo;
    QGroupBox* Frame2;
    QLabel* labMirrorInfo;
    QLabel* Label5;
    ControlArray<QRadioButton> optFileName;
    QLineEdit* txtOtherName;
    QPushButton* cmdSaveMirroFile;
    QPushButton* cmdQuti;
    WaitPanel* picNetToService;
};
