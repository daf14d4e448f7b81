#pragma once
// The full-size preview of a picture-space file: a browser over the whole
// window and a close button. The space key closes it whichever control has the
// focus; closing it deletes the preview page.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class WebView;

class frmViewPic : public Form {
    Q_OBJECT
public:
    frmViewPic();

    void Form_Resize() override;
    void Form_Unload() override;
    void cmdClose_Click();

    // The one page every tile preview writes: "VievPhoto.html" in the data root's "data" folder.
    static QString PreviewPagePath();

    WebView* webViewPic;
    QPushButton* cmdClose;
    QLabel* Label1;

protected:
    // Sees key presses before the controls, as the window's key preview did.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
