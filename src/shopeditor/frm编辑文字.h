#pragma once
// The text dialog: the text of a text element and the address a click on
// it opens.
#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frm编辑文字 : public Form {
public:
    frm编辑文字();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdQuit_Click();
    void cmdClearTxt_Click();
    void cmdClearURL_Click();

    QLabel* labInfo;
    QPlainTextEdit* txtTxt;
    QLineEdit* txtURL;
    QPushButton* cmdClearTxt;
    QPushButton* cmdClearURL;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_text;     // item 0 as handed in
    QString m_address;  // item 1 as handed in
};
