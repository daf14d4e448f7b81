#pragma once
// The template's background music: on or off, loop or a number of plays,
// and the music file's address on the web.
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frm模板背景音乐 : public Form {
public:
    frm模板背景音乐();

    void Form_Load() override;
    void cmdOK_Click();
    void cmdQuit_Click();
    void cmdClear_Click();
    void cmdPastMusic_Click();
    void optMusic_Click(int index);

    QLineEdit* txtMusicURL;
    QPushButton* cmdPastMusic;
    QPushButton* cmdClear;
    QRadioButton* optMusic[2];
    QComboBox* cobMusicTimes;
    QCheckBox* chkNull;
    QLabel* labHowToGetMusicURL;
    QLabel* Label7;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;

private:
    void placeCountInGap();
    QString m_list;  // item 0 as handed in
};
