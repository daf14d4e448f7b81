#pragma once
// What the four web-page windows share: one web view, a status bar with two
// panels ("staIE") and a progress bar ("proIE") that report the page's loading.
#include "platform/forms/Form.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class WebView;

class WebPageForm : public Form {
    Q_OBJECT
public:
    // `webName` is the web view's control name; `doneText` what panel 1 says
    // once loading is over.
    WebPageForm(const QString& formName, const QString& webName, const QString& doneText);

    // The web view's progress event.
    void ProgressChange(int progress, int progressMax);

    QString panelText(int panel) const;

    WebView* web;
    QStatusBar* staIE;
    QProgressBar* proIE;

protected:
    // Docks the status bar at the bottom of the client area.
    void placeStatusBar();
    // The layout of the page windows with a status bar: with W and H the outer
    // size in twips, the web view W - 70 wide and H - status bar - 485 high,
    // the progress bar 105 below it. Returns the progress bar's top, or -1 when
    // the window is minimised or a size would be negative (nothing changes).
    int layoutWebAndBar();

private:
    QString m_doneText;
    QLabel* m_panel1;
    QLabel* m_panel2;
};
