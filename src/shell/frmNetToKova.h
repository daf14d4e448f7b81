#pragma once
// The first-start splash: a progress run of about three seconds, then the
// login window.
#include "platform/forms/Form.h"

class QLabel;
class QProgressBar;
class QTimer;

class frmNetToKova : public Form {
    Q_OBJECT
public:
    frmNetToKova();
    void Form_Load() override;
    void Timer1_Timer();

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* pbarNet;
    QTimer* Timer1;
    qint16 ticks = 0;
};
