#pragma once
// The window the template library and the sub-template picker share: the
// service's gallery page with OK and Close. It hides instead of closing, so
// the gallery stays as the member left it until its opener unloads it; what
// OK does with the choice is each window's own.
#include "platform/forms/Form.h"

class QPushButton;
class WebView;

class GalleryDialog : public Form {
public:
    explicit GalleryDialog(const QString& name);

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode unloadMode) override;
    virtual void cmdOK_Click() = 0;
    void cmdCancel_Click();

    WebView* webMB;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    // The gallery page to show; empty shows none.
    virtual QString galleryUrl() const = 0;
};
