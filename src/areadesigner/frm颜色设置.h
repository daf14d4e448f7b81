#pragma once
// The site colour dialog: shows one colour of the site (a frame colour or the
// home page's background), lets the member clear it, pick or type a new one,
// previews both and publishes the whole site with the new value.
#include "platform/forms/Form.h"
#include "site/SiteVersion.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class WaitPanel;
class WebView;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm颜色设置 : public Form {
public:
    frm颜色设置();

    void Form_Load() override;

    // Writes the preview page of the current (0) or the new (1) colour and
    // shows it again.
    void CreateViewColor(int which);

    void chkDel_Click();
    void cmdSetColor_Click();
    void txtNewColor_Change();
    void cmdDel_Click();
    void cmdOK_Click();
    void cmdQuit_Click();

private:
    void UpdateWebsiteColor();
    // The member cleared the colour or chose one the window would apply.
    bool memberChoseColour() const;

    SiteBase m_base;  // the site the colour was read from
    void regenerate(int field);

    QLabel* Label1;
    QLineEdit* txtOldColor;
    QLabel* picOldColor;
    WebView* webOldColor;
    QCheckBox* chkDel;
    QPushButton* cmdDel;
    QPushButton* cmdSetColor;
    QLineEdit* txtNewColor;
    QLabel* Label2;
    // Says what is wrong while the typed text is no colour code.
    QLabel* labColorHint;
    QLabel* picNewColor;
    WebView* webNewColor;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;
    WaitPanel* picNetToService;
};
