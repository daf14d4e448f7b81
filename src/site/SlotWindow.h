#pragma once
// The one window behind the site's picture-slot dialogs (hot-attention panel,
// goods, recommended goods, branch shops): a list of slot frames, each with a
// picture chosen from a local file and previewed in a small browser, and the
// texts of the dialog's kind. Which controls a slot has, its frame size, size
// limit, scratch files, byte limits and scroll geometry all come from the
// dialog's row of the members table; each dialog is a small form on top that
// opens and applies.
//
// A slot's picture state lies in hidden labels that the dialog's apply reads:
// labUploadPath(i) the local file waiting for upload, labDelFlag(i) "1" once
// the stored picture was deleted, labPicSC(i) a picture from the material
// library.
#include <QList>
#include <QString>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "site/KeptTyping.h"
#include "site/SiteVersion.h"
#include "site/SlotMembers.h"

class ImageControl;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScrollBar;
class WaitPanel;
class WebView;

class SlotWindow : public Form {
    Q_OBJECT
public:
    explicit SlotWindow(SlotDialogKind kind);

    SlotDialogKind kind() const { return m_members.kind; }
    const SlotDialogMembers& members() const { return m_members; }
    // The frame size as the dialog holds it (DialogParams items 1 and 2, or 160).
    QString frameWidthText() const;
    QString frameHeightText() const;

    // Writes every slot's preview page for its stored picture, points the
    // preview at it, sets the loaded flag and reads the site base; a dialog's
    // own opening fills its slots first (with the flag clear) and calls this
    // last.
    void Form_Load() override;
    // The tables the slots were read from, for the dialog's apply: a change
    // refused there as made from older tables fills the slots again
    // (reloadFromSite).
    const SiteBase& siteBase() const { return m_siteBase; }
    // Fills the slots again from the tables as they are now; a dialog whose
    // slots come from another buffer fills that first.
    virtual void reloadFromSite() { Form_Load(); }
    // How the member's typing is kept across a refusal: the slots filled
    // again (reloadFromSite) and each slot known by its place, unless the
    // dialog knows its slots by their records.
    virtual TypedRows typedRows();
    // The picture slot i shows when the dialog opens (an address, or empty).
    virtual QString storedPicture(int slot) const { return {}; }
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool on) { m_loaded = on; }

    void cmdSearchPic_Click(int index);
    void cmdDelPic_Click(int index);
    void cmdClearTBURL_Click(int index);
    void cmdClearPPURL_Click(int index);
    void cmdClearYAURL_Click(int index);
    void cmdClearTip_Click(int index);
    void cmdClearURL_Click(int index);
    void txtName_Change(int index);
    void txtTipText_Change(int index);
    void txtTitle_Change();
    void txtPrice_LostFocus(int index);
    void vscSet_Change();
    void vscSet_Scroll();
    void cmdBack_Click() { Unload(); }
    void cmdQuit_Click() { Unload(); }

    // The slot's scratch files in the member's temp folder: P + i + ".html"
    // (the preview page) and P + i + ".jpg" (the crop's output).
    QString previewPage(int slot) const;
    QString cropOutput(int slot) const;
    // Rewrites slot i's preview page for `picture` (empty: no picture) and
    // reloads its view.
    void showPreview(int slot, const QString& picture);

    QFrame* Picture1;
    QWidget* PicSetFra;
    ScrollBar* vscSet = nullptr;  // none in a fixed list
    ControlArray<QGroupBox> fraSetShop;
    ControlArray<QFrame> picPic;
    QList<WebView*> webPic;  // "webPic(i)", made with their boxes
    ControlArray<QLineEdit> txtPic;  // txtPicPath(i) in the branch dialog
    ControlArray<QPushButton> cmdSearchPic;
    ControlArray<QLabel> labUploadPath;
    ControlArray<QLabel> labDelFlag;
    ControlArray<QLabel> labPicSC;
    ControlArray<QPushButton> cmdDelPic;
    ControlArray<QLineEdit> txtName;
    ControlArray<QLineEdit> txtPrice;
    ControlArray<QComboBox> cobPicURL;
    ControlArray<QLineEdit> txtTBURL;
    ControlArray<QLineEdit> txtPPURL;
    ControlArray<QLineEdit> txtYAURL;
    ControlArray<QPushButton> cmdClearTBURL;
    ControlArray<QPushButton> cmdClearPPURL;
    ControlArray<QPushButton> cmdClearYAURL;
    ControlArray<QLineEdit> txtTipText;
    ControlArray<QLineEdit> txtURL;
    ControlArray<QPushButton> cmdClearTip;
    ControlArray<QPushButton> cmdClearURL;
    QLineEdit* txtTitle = nullptr;  // the hot-attention panel's
    ImageControl* imgSize;
    WaitPanel* picNetToService;
    QPushButton* cmdOK;
    QPushButton* cmdExit;  // cmdBack or cmdQuit by kind

    // The messages of the byte-limited boxes.
    static inline const QString kNameTooLong =
        QStringLiteral("错误：商品名称限定在30个汉字内(60字节)，将截断超出的部分。");
    static inline const QString kTipTooLong =
        QStringLiteral("错误：鼠标暂停时示的文字限定在30个汉字内(60字节)，将截断超出的部分。");
    static inline const QString kTitleTooLong =
        QStringLiteral("错误：标题限定在20个汉字内(40字节)，将截断超出的部分。");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The space below the slot list that a dialog's own controls may take, in
    // twips from the window's top; the buttons stay below it.
    int belowListTop() const { return m_belowListTop; }
    // Moves the apply and exit buttons (and grows the window) to make room
    // for `height` twips of the dialog's own controls below the list.
    void reserveBelowList(int height);

private:
    void buildWindow();
    void buildSlot(int i, int frameWidth);
    void buildGoodsTexts(QGroupBox* fra, int i, int left, int width);
    void buildHotTexts(QGroupBox* fra, int i, int left, int width);
    void holdPastesToBytes(QLineEdit* box, int limit);
    // Cuts the box's text to the byte limit with the box's message.
    void limitBytes(QLineEdit* box, int limit, const QString& message);

    const SlotDialogMembers& m_members;
    bool m_loaded = false;
    int m_belowListTop = 0;
    SiteBase m_siteBase;
};
