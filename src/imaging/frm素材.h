#pragma once
// The material library: one of the service's material pages in a web view;
// the member clicks a material on it and confirms, and the library hands the
// material's address to the picture editor that PicEditorId names. It hides
// instead of closing, so that the next opening shows the same page without a
// new request, and unloads itself after a page it could not read.
#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class WebView;
struct MaterialChoice;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm素材 : public Form {
public:
    static inline const QString kReadFailed = QStringLiteral("调用失败！请您稍后再试...");
    static inline const QString kNothingChosen =
        QStringLiteral("您尚未选择要调用的素材，请您先选择素材再按“确定”按钮。");

    frm素材();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool& cancel, UnloadMode unloadMode) override;

    void cmdRefresh_Click();
    void cmdOK_Click();
    void cmdCancel_Click() { Hide(); }

    // The editor's window that PicEditorId names, or "" for none.
    static QString editorForm();

    WebView* webSC;
    QGroupBox* fraMome;
    QLabel* Label1;
    QPushButton* cmdRefresh;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void handBack(const MaterialChoice& choice);
};
