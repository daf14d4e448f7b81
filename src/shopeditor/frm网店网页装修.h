#pragma once
// The shop-page editor: the page being decorated in a browser, with edit
// buttons laid over its elements, an advert strip, a tool bar, a one-time tip,
// the how-to-upload help and the frame that hosts the tutorial panel. The
// window keeps its state in hidden labels because other windows read them
// (the template library reads the kind from labAboutMe).
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "shopeditor/EditButtonLayout.h"
#include "shopeditor/ElementEdit.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class ScrollBar;
class TipPanel;
class WebView;

class teachpicTeach;

class frm网店网页装修 : public Form {
    // No Q_OBJECT: the meta-object compiler does not take this name; handlers
    // are connected with member-function pointers.
public:
    frm网店网页装修();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload() override;

    void Timer1_Timer();
    void imgAD_Click(int index);
    void vscWeb_Change();
    void cmdHowtoupload_Click();
    void cmdCloseHelp_Click();
    void cmdSuggest_Click();
    void cmdPicManage_Click();
    void cmdQuit_Click();
    void cmdOpenTeach_Click();
    void cmdCloseTeach_Click();

    void cmdTemplate_Click();
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdCopyCode_Click();
    void cmdView_Click();
    void cmdViewByIE_Click(int index);
    void cmdSet_Click();

    // The description and notes panels' edit buttons.
    void cmdEditBBInfo_Click();
    void cmdEditNotes_Click();
    void editItemPart(PanelPage part);

    // Lays out the edit buttons and item panels for the open template and
    // returns the window to editing.
    void LayoutEditButtons();

    // Regions.
    QFrame* picAD;
    WebView* webAD1;
    QFrame* picADPage;
    std::unique_ptr<ControlArray<QToolButton>> imgAD;
    ::teachpicTeach* teachpicTeach;
    QFrame* picTools;
    QFrame* picToolsFrame;
    QFrame* picAD2Box;
    WebView* webAD2;
    QFrame* picFrame;
    ScrollBar* vscWeb;
    QFrame* picWeb;
    QFrame* picPage;
    WebView* webPage;
    TipPanel* picOpeMsg;
    QFrame* picHowToUpload;
    QTimer Timer1;

    // Tool bar.
    QPushButton* cmdPicManage;
    QPushButton* cmdOpenTeach;
    QPushButton* cmdCloseTeach;
    QPushButton* cmdQuit;
    QPushButton* cmdTemplate;
    QPushButton* cmdOpen;
    QPushButton* cmdSave;
    QPushButton* cmdSetMusic;
    QPushButton* cmdView;
    QPushButton* cmdSet;
    QPushButton* cmdCopyCode;
    QPushButton* cmdHowtoupload;
    QPushButton* cmdSuggest;
    QPushButton* cmdMute;
    // Help panel.
    QPushButton* cmdCopyCode2;
    QPushButton* cmdSave1;
    QPushButton* cmdCloseHelp;
    QToolButton* picCloseHelp;

    // Hidden state.
    QLabel* labAboutMe;
    QLabel* labOpenFlag;
    QLabel* labPicButCount;
    QLabel* labTxtButCount;
    QLabel* lab10SPicButCount;
    QLabel* labLinkButCount;
    QLabel* labIMButCount;
    QLabel* labHotButCount;
    QLabel* labADPage;

    // The overlay over the page, each array's element 0 made at design.
    ControlArray<QPushButton>* editArray(ButtonArray array) const;
    QPushButton* cmdEditIM;
    QPushButton* cmdEditIMS;
    QPushButton* cmdEditHot;
    // Item panels (pictures, description, notes).
    QFrame* picBBPic;
    QFrame* picBBInfo;
    QFrame* picNotes;
    QLabel* labBBPicInfo;
    QList<WebView*> webBBPic;
    WebView* webBBInfo;
    WebView* webNotes;
    QPushButton* cmdEditBBInfo;
    QPushButton* cmdEditNotes;
    std::unique_ptr<ControlArray<QPushButton>> cmdViewByIE;

    bool ADStarted = false;
    qint32 ADTickCount = 0;

private:
    void showLoadedTemplate(qint32 canvasWidth, qint32 canvasHeight);
    void setTitleFromArgs();
    void setAdArrows();
    void setAdPage();
    void applyMuteVisible(bool visible);
    QPushButton* toolButton(const QString& name, const QString& face, const QString& tip, int left, int top);
    std::map<ButtonArray, std::unique_ptr<ControlArray<QPushButton>>> m_edit;
    // The overlay buttons the last layout placed, which preview hides.
    QList<QPointer<QPushButton>> m_placed;

    // Element editing: each edit button hands its element to its dialog and
    // takes the result back; the item-picture slots' four buttons.
public:
    void cmdEditPic_Click(int index);
    void cmdEditPicS_Click(int index);
    void cmdEditTxt_Click(int index);
    void cmdEditTxtS_Click(int index);
    void cmdEdit10SPic_Click(int index);
    void cmdEditLink_Click(int index);
    void cmdEditLinkS_Click(int index);
    void cmdEditIM_Click();
    void cmdEditIMS_Click();
    void cmdEditHot_Click();
    void cmdSetMusic_Click();
    void cmdMute_Click();
    void cmdInputBBPic_Click(int index);
    void cmdUploadBBPic_Click(int index);
    void cmdRemoveBBPic_Click(int index);
    void cmdEditPicTxt_Click(int index);

    // The slots' buttons, element i under webBBPic(i).
    std::unique_ptr<ControlArray<QPushButton>> cmdInputBBPic;
    std::unique_ptr<ControlArray<QPushButton>> cmdUploadBBPic;
    std::unique_ptr<ControlArray<QPushButton>> cmdRemoveBBPic;
    std::unique_ptr<ControlArray<QPushButton>> cmdEditPicTxt;

private:
    void makeItemPictureButtons();
    void connectElementCommands();
    void editElement(ElementKind kind, qint64 index);
    void regenerateWorkingPage();
    void showItemPicturePreview(int slot, const PicturePreview& preview);
};

