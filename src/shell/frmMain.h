#pragma once
// The main window: the service's pages on five picture tabs, the entry points
// of the feature windows, the album-list flag, the wait panel and the exit.
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/WaitPanel.h"

class ClickLabel;
class QFrame;
class QLabel;
class QTabWidget;
class WebView;

class frmMain : public Form {
    Q_OBJECT
public:
    frmMain();

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode unloadMode) override;
    // `previousTab` is the tab that was selected before.
    void stabMenu_Click(int previousTab);
    void labTB_Click(int index);
    void labShopSite_Click();
    void imgPicInfo_Click(int index);
    void labMyKova_Click(int index);

    // Shows or hides the wait panel, repainted at once.
    void showWaitPanel(bool on);

    QTabWidget* stabMenu;
    WebView* webMain = nullptr;
    WebView* webShop;
    WebView* webWebsite;
    WebView* webPicture;
    WebView* webMyKova;
    WaitPanel* picNetToService;
    QLabel* labDownDirFlag;
    ClickLabel* labShopSite;
    QLabel* labQSite;
    ControlArray<QLabel> labLoadWeb;
    ControlArray<ClickLabel> labTB;
    ControlArray<ClickLabel> imgPicInfo;
    ControlArray<ClickLabel> labMyKova;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeTabPage(int tab, const QString& frameName, WebView** view, const QString& viewName);
    void onTabChanged(int tab);
    // Fits a tab page's frame and web view into what the page shows.
    void fitTabFrame(QWidget* page);
    // Empties the member's temp folder and ends the program.
    void EndProgram();

    int m_currentTab = 0;
};
