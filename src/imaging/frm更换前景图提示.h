#pragma once
// Advice before an area's foreground picture is replaced. Going on sets
// DialogResult to 99; a ticked chkIKnow turns the advice off for good (member
// setting 39 "1") with either button, never with the close box.
#include "platform/forms/Form.h"

#include <QList>

class QCheckBox;
class QLabel;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm更换前景图提示 : public Form {
public:
    static constexpr int kAdviceOffSetting = 39;
    static const QStringList kLines;

    frm更换前景图提示();

    void cmdContinue_Click();
    void Command1_Click();

    QList<QLabel*> Label1;
    QLabel* Image1;
    QCheckBox* chkIKnow;
    QPushButton* cmdContinue;
    QPushButton* Command1;

private:
    void rememberChoice();
};
