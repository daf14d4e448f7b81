#pragma once
// The memo of one picture-space file: typed within 30 bytes of the code page,
// sent to the service, then written into the manager's tile and the album's
// cached file list. DialogResult 99 tells the manager to refill its list.
#include "platform/forms/Form.h"

class ImageControl;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WaitPanel;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm修改描述信息 : public Form {
public:
    frm修改描述信息();

    void Form_Load() override;
    void txtMemo_Change();
    void cmdOK_Click();
    void cmdCloseUpload_Click() { Unload(); }

    QLabel* labIndex;
    QLabel* labMemo;
    QLabel* labWebDir;
    QLabel* labFileName;
    QLabel* labWebPath;
    QFrame* picView;
    ImageControl* imgView;
    QLabel* Label2;
    QLineEdit* txtMemo;
    QLabel* labWordLen;
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdCloseUpload;
    WaitPanel* picWait;
};
