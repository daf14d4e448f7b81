#pragma once
// The caption dialog of one item picture: edits the slot's entry of the
// eight-caption list and hands the whole list back.
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frm图片描述信息 : public Form {
public:
    frm图片描述信息();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdQuit_Click();
    void cmdClearTxt_Click();

    QLineEdit* txtBBText;
    QLabel* labLimitWord;
    QPushButton* cmdClearTxt;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;

private:
    QString m_slot;
    QString m_list;
};
