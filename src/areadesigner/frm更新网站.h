#pragma once
// The wait window of an applied area: one tick of its timer runs the update
// (uploads, publish, message) and the window unloads itself.
#include "platform/forms/Form.h"

class QLabel;
class QTimer;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm更新网站 : public Form {
public:
    frm更新网站();

    void Form_Load() override;
    // The whole run; tests call it instead of waiting for the timer.
    void Timer1_Timer();

private:
    void showProgress(int step);

    QLabel* imgWait;
    QLabel* Label1;
    QTimer* Timer1;
};
