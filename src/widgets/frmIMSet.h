#pragma once
// The instant-messenger buttons of a shop-page template: up to ten chat tools,
// each a description and the button code its chat service gives out. The
// texts go back exactly as they stand, blanks and line breaks included.
#include <QStringList>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ScrollBar;

class frmIMSet : public Form {
public:
    static constexpr int kSlots = 10;

    frmIMSet();

    void Form_Load() override;
    void txtName_Change(int index);
    void txtCode_Change(int index);
    void vscSet_Change();
    void vscSet_Scroll();
    void cmdOK_Click();
    void cmdBack_Click() { Unload(); }
    void cmdSave_Click();
    void cmdOpen_Click();

    const QStringList& chatNames() const { return ChatNames; }
    const QStringList& chatCodes() const { return ChatCodes; }

    QFrame* Picture1;
    QWidget* PicSetFra;
    ScrollBar* vscSet;
    ControlArray<QGroupBox> fraSetIM;
    ControlArray<QLineEdit> txtName;
    ControlArray<QPlainTextEdit> txtCode;
    ControlArray<QPushButton> cmdClearName;
    ControlArray<QPushButton> cmdClearCode;
    ControlArray<QLabel> labNote;
    QPushButton* cmdOK;
    QPushButton* cmdBack;
    QPushButton* cmdOpen;
    QPushButton* cmdSave;

protected:
    void fitToRoom(QSize room) override;

private:
    // Shows the lists in the boxes without counting it as the member's edit.
    void fillBoxes();
    // The first text that may not go into the template, reported; false then.
    bool textsAcceptable();

    QStringList ChatNames;
    QStringList ChatCodes;
    bool m_filling = false;
};
