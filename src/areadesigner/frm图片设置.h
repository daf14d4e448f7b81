#pragma once
// The area designer: one of the site's 33 areas with its background and
// foreground pictures, its text layer and links, previewed at its real size
// as temp/setpic.html while the member works, and published by the update
// run when the member applies. The opener fills DialogParams 0 to 12 from
// version 0 of the area's fields and copies the area's page to setpic.html.
//
// The window wires its parts together; each part is a unit beside it:
// AreaDesignerControls (the controls and their places), AreaMarginEntry and
// AreaSizeEntry (what a typed margin or size means and whether anything is
// left to apply), AreaPictureChooser (the picture roads), AreaTextLayer (the
// text layer from the controls and the stored style), AreaPreviewPage (the
// preview written whole) and AreaSiteMoves (the exchange with the site).
#include <QStringList>

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaDesignerControls.h"
#include "areadesigner/AreaMarginEntry.h"
#include "areadesigner/AreaPictureChooser.h"
#include "areadesigner/AreaSizeEntry.h"
#include "areadesigner/AreaTextBlock.h"
#include "areadesigner/AreaTextLayer.h"
#include "platform/forms/Form.h"
#include "site/SiteVersion.h"

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm图片设置 : public Form, public AreaDesignerControls {
public:
    static inline const QString kTipText = QStringLiteral("提示：\r    您可以把此处的文字修改成其它文字。");
    static inline const QString kBackgroundFilter = AreaPictureChooser::kBackgroundFilter;
    static inline const QString kForegroundFilter = AreaPictureChooser::kForegroundFilter;
    static inline const QString kMarginMessage = kAreaMarginNotNumber;
    static inline const QString kApplyQuestion = QStringLiteral("是否要把刚才所做的修改应用到您的网站中?");
    static constexpr int kTipSetting = 65;
    // How long the advert waits for a preview that never reports itself loaded.
    static constexpr int kAdvertDelayMs = 3000;

    frm图片设置();

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode unloadMode) override;
    void Form_Unload() override;

    // Rewrites setpic.html from the dialog's values and makes webView reload
    // it; while the dialog is loaded it enables Apply and Reset.
    void CreateViewHtml();
    // The path of the preview page.
    static QString previewPagePath();

    // Text layer and style.
    void txtTxt_Change();
    void cheStrikethru_Click() { plainStyleChange(); }
    void cheUnderline_Click() { plainStyleChange(); }
    void cobFont_Click() { plainStyleChange(); }
    void cobFontSize_Click() { plainStyleChange(); }
    void cobFontType_Click() { plainStyleChange(); }
    void cobSpeed_Click() { plainStyleChange(); }
    void cobTxtCZ_Click() { plainStyleChange(); }
    void cobTxtSP_Click() { plainStyleChange(); }
    void cobTX1_Click();
    void cheBackStyle_Click();
    void cmdSetBackColor_Click();
    void cmdSetFontColor_Click();
    void cobTC_Click();
    void cobTX2_Click();
    void txtBJS_Change() { marginChanged(0); }
    void txtBJX_Change() { marginChanged(1); }
    void txtBJZ_Change() { marginChanged(2); }
    void txtBJY_Change() { marginChanged(3); }
    void chkShowViewLine_Click();
    void cmdDelTxt_Click();
    void txtTxtLink_Change();
    void txtQJLink_Change();
    void vscPic_Change();
    void hscPic_Change();
    // Pictures.
    void cmdSearchBJ_Click();
    void cmdSearchQJ_Click();
    void CmdBJSC_Click() { materialLibrary(false); }
    void cmdQJSC_Click() { materialLibrary(true); }
    void cmdBJXZ_Click() { writeText(false); }
    void cmdQJXZ_Click() { writeText(true); }
    void cmdDelBJ_Click();
    void cmdDelQJ_Click();
    void txtQJW_Change();
    void txtQJH_Change();
    void txtQJW_KeyDown(int keyCode);
    void txtQJH_KeyDown(int keyCode);
    void txtQJW_LostFocus() { sizeBoxLeft(); }
    void txtQJH_LostFocus() { sizeBoxLeft(); }
    void cobQJSP_Click() { foregroundChange(); }
    void cobQJCZ_Click() { foregroundChange(); }
    void cheFlash_Click();
    void cmdUploadAreaPic_Click(int index);

    // Tutorial and tip.
    void cmdOpenTeach_Click();
    void cmdCloseTeach_Click();
    void cmdClosOpeMsg_Click();
    void labANQ_Click();

    // Apply, reset and close.
    void cmdOK_Click();
    void cmdReSet_Click();
    void cmdQuit_Click();

    bool IsLoaded = false;
    bool SizeChanged = false;
    // The site the area was read from, for the update run: a run over a site
    // that changed since is refused, and the designer shows the area as the
    // site holds it then (as a reset does).
    const SiteBase& siteBase() const { return m_siteBase; }
    QStringList StyleFields;
    // Whether the last apply ended with the area committed (published, or
    // nothing differing from the accepted site).
    bool lastApplyCommitted = false;
    // How many times setpic.html was written (tests and the benchmark).
    int buildCount = 0;
    // The swatches' colours (red + 256 * green + 65536 * blue).
    int fontColor = 0;
    int fontBackColor = 0xFFFFFF;


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SiteBase m_siteBase;
    // Reads the base last in every filling of the controls from the tables.
    void readSiteBase();
    // Connects the controls to their handlers.
    void wireControls();
    void foregroundChange();
    void materialLibrary(bool foreground);
    void writeText(bool foreground);
    void sizeBoxChanged(QLineEdit* box, AreaSizeEntry::Side side);
    void sizeBoxLeft();
    void layoutPreview();
    void fillForeground();
    void fillTextAndStyle();
    void tellStoredTextCut(bool cut);
    void showAreaKind();
    void plainStyleChange();
    void marginChanged(int which);
    // The member left a margin box: an entry left unfinished is refused now.
    void marginLeft(int which);
    void refuseMargin(int which, const QString& message, bool refocus);
    // A margin box's text as the preview and Apply take it: an unfinished
    // entry stands for the margin in effect.
    QString marginText(int which) const;
    // The member left a size box holding an unfinished entry.
    void sizeBoxEntryLeft(QLineEdit* box);
    // Puts a size box back to the last size it held that was taken.
    void restoreSize(QLineEdit* box, int index, bool refocus);
    void paintSwatch(QLabel* swatch, int colour);
    // Asks for a colour starting from `colour`; a chosen one is kept and
    // painted on `swatch`. False when the box was cancelled.
    bool pickColour(int& colour, QLabel* swatch);
    QLineEdit* marginBox(int which) const;
    int area() const;
    QString goodsCategory() const;
    // An edit other than a margin or a size: the apply buttons light.
    void enableCommands();
    // The apply buttons lit while anything differs from what is in effect.
    void refreshCommands();
    // What the window shows now is in effect (opened, applied or reset).
    void settleCommands();
    // Rewrites setpic.html and makes the view reload it.
    void writePreview();
    // The text controls as plain values.
    AreaTextControls textControls() const;
    // The text layer's inputs from the controls, with the given link list.
    AreaTextInputs textInputs(const QString& links) const;

    AreaPictureChooser m_pictures{nullptr};
    AreaMarginEntry m_margins;
    AreaSizeEntry m_sizes;
    // An edit other than a margin or a size since the last settle.
    bool m_edited = false;
    bool m_toldTextCut = false;
    bool m_toldSizeReplaced = false;
};
