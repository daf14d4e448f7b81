#pragma once
// The one-time tip panel of a window: "picOpeMsg" with the message label
// "labOpeMsg", the check box "chkIKnowOpe" ("don't show this again"), the close
// button "cmdClosOpeMsg" and the hidden label "labMsgSN" holding the number of
// the member setting that remembers the tip. One panel serves every tip of its
// window, one at a time.
//
// The panel reads and writes the settings through the functions it is given
// (the shell binds them to the member settings).
#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TipPanel : public QFrame {
    Q_OBJECT
public:
    using ReadSetting = std::function<QString(int number)>;
    using WriteSetting = std::function<bool(int number, const QString& value)>;

    TipPanel(QWidget* parent, ReadSetting read, WriteSetting write);

    // Shows the tip unless its setting holds "1"; true when it is shown.
    bool showTip(int settingNumber, const QString& message);
    // The close button: remembers the tip when the box is ticked, then hides.
    void cmdClosOpeMsg_Click();

    QLabel* labOpeMsg() const { return m_msg; }
    QCheckBox* chkIKnowOpe() const { return m_know; }
    QPushButton* cmdClosOpeMsg() const { return m_close; }
    QLabel* labMsgSN() const { return m_sn; }

private:
    ReadSetting m_read;
    WriteSetting m_write;
    QLabel* m_msg;
    QCheckBox* m_know;
    QPushButton* m_close;
    QLabel* m_sn;
};
