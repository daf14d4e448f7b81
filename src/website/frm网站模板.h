#pragma once
// The template chooser: the service's gallery of site designs in a browser,
// the boxes choosing what of the member's own site survives, a preview of
// the site in the chosen design, and its apply to the published site.
#include "platform/forms/Form.h"
#include "site/SiteVersion.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class WaitPanel;
class WebView;
struct TemplateData;
struct TemplateKeep;

// The caption of the page window that shows a template's preview.
inline const QString kTemplatePreviewTitle = QStringLiteral("网站模板预览");

class frm网站模板 : public Form {
public:
    frm网站模板();

    void Form_Load() override;
    void Form_Resize() override;

    void cmdView_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    WebView* webMB;
    QCheckBox* cheQJ;
    QCheckBox* cheBJ;
    QCheckBox* cheTxt;
    QCheckBox* cheMusic;
    QPushButton* cmdView;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    WaitPanel* picNetToService;
    QGroupBox* fraSM;
    QLabel* Label1[4];

private:
    SiteBase m_base;  // the site the chooser opened over
    void readBase();
    // The chosen template from the gallery page, with the member told why
    // there is none; false then (the wait panel hidden again).
    bool readTemplate(bool preview, TemplateData& data);
    TemplateKeep keepBoxes() const;
};
