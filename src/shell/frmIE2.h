#pragma once
// The window on the member's own hosted website. Shortly after it opens it
// refreshes the page once and explains, in frmRefreashInfo, what to do when a
// recent change does not show.
#include "shell/WebPageForm.h"

class QLineEdit;
class QPushButton;
class QTimer;

class frmIE2 : public WebPageForm {
    Q_OBJECT
public:
    frmIE2();
    void Form_Load() override;
    void Form_Resize() override;
    void cmdRefresh_Click();
    void cmdViewWithIE_Click();
    void Timer1_Timer();

    QLineEdit* txtURL;
    QLineEdit* txtTX;
    QPushButton* cmdRefresh;
    QPushButton* cmdViewWithIE;
    QTimer* Timer1;

private:
    QString m_address;
};
