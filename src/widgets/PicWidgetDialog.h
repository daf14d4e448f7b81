#pragma once
// The one window behind the shop-picture, marquee and hot-picture dialogs of
// the shop-page editor: a scrolled list of slots, each with a preview, a link
// and a tip; a local picture chosen for a slot waits there until the commit
// uploads it into "wwwshop" and hands the block back through DialogArgs.
// The three forms only say which kind they are.
#include <QList>
#include <QString>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "widgets/PicWidgetModel.h"
#include "widgets/WidgetSettingsFiles.h"

class ImageControl;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScrollBar;
class WaitPanel;
class WebView;

class PicWidgetDialog : public Form {
    Q_OBJECT
public:
    // The tip box takes this many characters typed.
    static constexpr int kTipLimit = 60;

    explicit PicWidgetDialog(PicWidgetKind kind);

    PicWidgetKind kind() const { return m_kind; }
    const PicWidgetMembers& members() const { return m_members; }
    const PicWidgetLists& lists() const { return m_lists; }

    void Form_Load() override;

    void vscSet_Change();
    void vscSet_Scroll();
    void txtURL_Change(int index);
    void txtTipText_Change(int index);
    void cmdDelPic_Click(int index);
    void cmdClearURL_Click(int index);
    void cmdClearTip_Click(int index);
    void cmdSearchPic_Click(int index);
    void cmdOK_Click();
    // Marquee and hot pictures: the block to and from a settings file.
    void cmdSave_Click();
    void cmdOpen_Click();
    void cmdExit_Click() { Unload(); }

    // The slot's preview page, "picview" + i + ".html" in the member's temp folder.
    static QString previewPage(int slot);
    // The crop output of the slot, "picview" + i + ".jpg" there.
    static QString cropOutput(int slot);

    QFrame* Picture1;
    QWidget* PicSetFra;
    ScrollBar* vscSet;
    ControlArray<QGroupBox> fraSetShop;
    ControlArray<QFrame> picPic;
    QList<WebView*> webPic;  // "webPic(i)", made with their boxes
    ControlArray<QLineEdit> txtPic;
    ControlArray<QLabel> labUploadPath;
    ControlArray<QPushButton> cmdSearchPic;
    ControlArray<QPushButton> cmdDelPic;
    ControlArray<QLineEdit> txtURL;
    ControlArray<QLineEdit> txtTipText;
    ControlArray<QPushButton> cmdClearURL;
    ControlArray<QPushButton> cmdClearTip;
    ControlArray<QLabel> labNote;
    ImageControl* imgSize;
    WaitPanel* picNetToService;
    QLabel* labStatus;
    QPushButton* cmdOK;
    QPushButton* cmdExit;  // cmdQuit or cmdBack by kind
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdOpen = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fitToRoom(QSize room) override;
    // Rewrites slot i's preview page for its pending picture and reloads it.
    void showPendingPreview(int slot);
    // The first slot text that may not go into the block, reported; false then.
    bool slotTextsAcceptable();
    // The upload pass over this window's slots; the failure list.
    QString uploadPending();
    void setWaitShown(bool on);
    // The link and tip lists take the boxes' trimmed texts.
    void takeBoxTexts();
    // The block's lists in the order of the settings file (from field 1).
    QStringList blockFields() const;
    SettingsFileKind settingsKind() const;
    void setStatus(const QString& text);

    PicWidgetKind m_kind;
    const PicWidgetMembers& m_members;
    PicWidgetLists m_lists;

private:
    void buildSlot(int i);
    void buildWindow();
};
