#pragma once
// The website builder: the home page as a canvas of area boxes, each showing
// its area's page in a web view with the buttons that act on the area; a tool
// bar with the domain row, an advert strip, the tutorial panel, a wait panel,
// a one-time tip and the hidden labels through which the picture windows
// exchange sizes and paths with it. The canvas is BuilderCanvas and the tool
// bar BuilderToolBar; the window holds their controls under the names the
// other windows reach and wires them to its commands.
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

#include "platform/forms/ControlArray.h"
#include <utility>
#include <vector>

#include "platform/forms/Form.h"
#include "website/BuilderCanvas.h"
#include "website/BuilderLayout.h"
#include "website/BuilderToolBar.h"
#include "website/GoodsCategories.h"

class ClickLabel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ScrollBar;
class TipPanel;
class WaitPanel;
class WebView;
class teachpicTeach;

class frm网店官网 : public Form {
    // No Q_OBJECT: the meta-object compiler does not take this name; handlers
    // are connected with member-function pointers.
public:
    static constexpr int kAreaBoxes = kCanvasBoxes;

    frm网店官网();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool& cancel, UnloadMode unloadMode) override;

    void Timer1_Timer();
    void imgAD_Click(int index);
    void vscWeb_Change();
    void vscWeb_Scroll();
    void cmdClosOpeMsg_Click();
    void imgCloseOpe_Click();
    void cmdQuit_Click();
    void cmdOpenTeach_Click();
    void cmdCloseTeach_Click();

    void picCloseArea_Click(int index);
    void cmdShowArea_Click(int index);
    void cmdUploadAreaPic_Click(int index);
    void cmdTemplate_Click();
    void cmdViewMySite_Click();

    void cmdSetColor_Click(int index);
    void cmdHot_Click();
    void cmdSaveMirrorFile_Click();

    // Chooses entry `index` of the category list and runs the list's click
    // handling, from code exactly as when the member chooses.
    void selectCategory(int index);
    void cobGoodsType_Click();
    // The goods section needs a category: without one the member is told how
    // to add one; false then.
    bool GoodsCategoryGuard();

    void cmdEdit_Click(int index);
    void cmdAddType_Click();
    void cmdManage_Click();
    void cmdSetGoods_Click();
    void cmdSetGoodsType_Click();
    void cmdSetTJGoods_Click();
    void cmdSetShops_Click();
    void cmdSetMusic_Click();
    void cmdRegDomain_Click();
    void cmdPicManage_Click();
    void cmdSuggest_Click();

    // The canvas' colour boxes from the site's colour fields.
    void applySiteColours();
    // The goods section's boxes, its frame and its colour button. The site
    // has no goods section while there is no category, and neither has the
    // canvas then; the category bar stays, to add one.
    void showGoodsSection(bool shown);
    // Every area view, then the four background views, reloaded from disk.
    void refreshAllViews();
    // The page file of every view that refreshAllViews reloads, with what
    // the file holds now ("" when it cannot be read).
    std::vector<std::pair<WebView*, QByteArray>> shownPages() const;
    // Reloads only the views whose page file no longer holds what `before`
    // recorded: a view on an unchanged page shows it already, and each
    // reload costs the engine as much as the builder's opening does.
    void refreshChangedViews(const std::vector<std::pair<WebView*, QByteArray>>& before);

    WebView* webPage(int area) const { return m_canvas->areaView(area); }

    // Advert strip.
    QFrame* picAD;
    WebView* webAD;
    QFrame* picADPage;
    ControlArray<QToolButton>* imgAD;
    QLabel* labADPage;
    ::teachpicTeach* teachpicTeach;

    // Tool bar.
    QFrame* picTools;
    QFrame* picToolsFrame = nullptr;
    QLabel* Label19;
    QLabel* labDomainName;
    QLineEdit* txtDomainName;
    QPushButton* cmdRegDomain;
    QPushButton* cmdTestDomain;
    QPushButton* cmdSaveMirrorFile;
    QPushButton* cmdOpenTeach;
    QPushButton* cmdCloseTeach;
    QPushButton* cmdSuggest;
    QPushButton* cmdQuit;
    QPushButton* cmdTemplate;
    QPushButton* cmdSetMusic;
    QPushButton* cmdViewMySite;
    QPushButton* cmdPicManage;
    QPushButton* cmdPicEdit;
    QFrame* Picture3;
    WebView* webAD3;
    QFrame* Picture2;
    WebView* webAD2;

    // Canvas.
    QFrame* picFrame;
    ScrollBar* vscWeb;
    QFrame* picWeb = nullptr;  // the event filter runs before the canvas is made
    ControlArray<QFrame>* picPage;
    ControlArray<QPushButton>* cmdEdit;
    ControlArray<ClickLabel>* picCloseArea;
    ControlArray<QPushButton>* cmdShowArea;
    ControlArray<QPushButton>* cmdUploadAreaPic;
    ControlArray<QPushButton>* cmdSetColor;
    QPushButton* cmdHot;
    QPushButton* cmdSetShops;
    QPushButton* cmdSetTJGoods;
    QPushButton* cmdSetGoodsType;
    QPushButton* cmdSetGoods;
    QFrame* picA8Back;
    QFrame* picMidBack;
    QFrame* picGoodsBack;
    WebView* webShopBorder;
    WebView* webMidBack;
    WebView* webGoodsBack;
    WebView* webBack;
    QFrame* picA20ToA26;
    QLabel* Label2;
    QComboBox* cobGoodsType;
    QPushButton* cmdAddType;
    QPushButton* cmdManage;

    WaitPanel* picNetToService;
    TipPanel* picOpeMsg;

    // Hidden labels other windows read and write.
    QLabel* labMBURL;
    QLabel* labWidth;
    QLabel* labHeight;
    QLabel* labAddWatermark;
    QLabel* labCutPicPath;
    QLabel* labCutFileName;
    QLabel* labZipPicPath;
    QLabel* labRotation;
    QLabel* labUploadWatermarkBorder;
    QLabel* labZipPicWidth;
    QLabel* labZipPicHeight;
    QLabel* labUploadJM;
    QLabel* labFileSN;

    QTimer Timer1;
    bool FirstTickDone = false;
    AdvertStrip Advert;
    bool GoodsTypeClickEnabled = false;

private:
    void connectCommands();
    // The advert strip and the tool bar, their controls under the names
    // the other windows and the commands use, wired to the commands.
    void wireToolBar();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The canvas, its controls under the names the other windows and the
    // commands use, and its buttons wired to the commands.
    void wireCanvas();
    // Hides or shows area `index` by the first character of its AreaCode.
    void switchArea(int index, bool show);
    // The category list from the tables as they are now, the category shown
    // kept by its key when it is still there (the first one shown
    // otherwise). `loadShown`: the tables were loaded anew, and the site
    // versions take the kept category's fields again, as a choice does.
    void listCategoriesAgain(bool loadShown);
    // The category list filled with `listed`, each entry carrying its key.
    void fillCategoryList(const ListedCategories& listed);
    // The category the list shows, by its key; none when the list is empty.
    std::optional<CategoryKey> shownCategory() const;
    void refresh(WebView* view) { BuilderCanvas::refresh(view); }
    void showTip40();
    // A tip that is up moves off any control that has come under it.
    void keepTipClear();
    // What a tip keeps clear of besides the controls.
    QList<QWidget*> tipKeepsClearOf() const;
    // Every area view stands on what lies behind its area on the site, so an
    // area without content shows that, as the site does, not the engine's
    // white: the page colour the canvas shows, or white for the branch
    // shops, whose cell on the site is white.
    void followCanvasColour();

    std::unique_ptr<BuilderCanvas> m_canvas;
    std::unique_ptr<BuilderToolBar> m_toolBar;
};
