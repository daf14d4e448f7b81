#pragma once
// The background music and scrolling lyrics of the website's music area:
// edits the items the builder hands over in DialogParams, previews the area
// live and publishes the whole site with the new settings.
#include "platform/forms/Form.h"
#include "site/SiteVersion.h"

class ClickLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TipPanel;
class WaitPanel;
class WebView;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm背景音乐设置 : public Form {
public:
    frm背景音乐设置();

    void Form_Load() override;

    void cmdView_Click();
    void BuildMusicPreviewPage();
    void chkNull_Click();
    void optShowPlayer_Click();
    void optHidePlayer_Click();
    void cobTM_Click();
    void cobWH_Click();
    void cobFontType_Click();
    void cobTX1_Click();
    void cmdSetFontColor_Click();
    void cmdSetFontBackColor_Click();
    void chkFontBackColor_Click();
    void txtMusicURL_Change();
    void txtLyrics_Change();
    void labHowToGetMusicURL_Click();
    void cmdOK_Click();
    void cmdCloseSound_Click();

private:
    SiteBase m_base;  // the site the settings were read from
    void settingChanged();
    void showPlayerMarks(bool shown);

    bool m_loaded = false;
    QLineEdit* txtMusicURL;
    QPushButton* cmdPastMusic;
    QPushButton* cmdClear;
    ClickLabel* labHowToGetMusicURL;
    QCheckBox* chkNull;
    QRadioButton* optMusic[2];
    QComboBox* cobMusicTimes;
    QRadioButton* optShowPlayer;
    QRadioButton* optHidePlayer;
    QLabel* labShow;
    QLabel* labHide;
    QLabel* labNowSetShow;
    QLabel* labNowSetHide;
    QComboBox* cobTM;
    QComboBox* cobWH;
    QPlainTextEdit* txtLyrics;
    QPushButton* cmdPastLyrics;
    QLabel* labCodeNum;
    QCheckBox* chkShowLyrics;
    QCheckBox* chkAddGC;
    QComboBox* cobTX1;
    QComboBox* cobRow;
    QComboBox* cobFontType;
    QPushButton* cmdSetFontColor;
    QLabel* labFontColor;
    QPushButton* cmdSetFontBackColor;
    QLabel* labFontBackColor;
    QCheckBox* chkFontBackColor;
    QLabel* labSetPic4;
    QLabel* picView;
    WebView* webView;
    QCheckBox* chkTest;
    QPushButton* cmdView;
    QPushButton* cmdOK;
    QPushButton* cmdCloseSound;
    WaitPanel* picNetToService;
    TipPanel* picOpeMsg;
};
