#pragma once
// The link dialog: the address a link element opens and the tip shown while
// the mouse rests on it, as entries 1 and 2 of the link field's list.
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frm编辑链接 : public Form {
public:
    frm编辑链接();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdQuit_Click();
    void cmdClearLink_Click();
    void cmdClearTipText_Click();

    QLineEdit* txtLink;
    QLineEdit* txtTipText;
    QLabel* labLimitWord;
    QPushButton* cmdClearLink;
    QPushButton* cmdClearTipText;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_list;  // item 0 as handed in
    QString m_shownAddress;
};
