#pragma once
// The editor of an item description or purchase notes: the part shown as a
// page that the member edits in the browser itself, with the formatting
// commands of a tool bar, font and size lists, colours, links, line breaks,
// pictures from the picture space and ready-made sub-templates. OK hands the
// body's markup back to the opener through DialogArgs item 2.
#include "platform/forms/Form.h"

class QComboBox;
class QMimeData;
class QPushButton;
class QToolBar;
class QToolButton;
class WebView;

// No Q_OBJECT: the meta-object compiler does not take this name; handlers are
// connected with member-function pointers (find the window with dynamic_cast).
class frm编辑网页 : public Form {
public:
    frm编辑网页();

    void Form_Load() override;
    void Form_Unload() override;

    void cmdOK_Click();
    void cmdQuit_Click();
    void cmdTemplate_Click();
    void cmbFont_Click();
    void cmbFontSize_Click();
    void picNewRow_Click();
    void picInputPicture_Click();
    void tooWebTools_ButtonClick(const QString& key);

    // The tool-bar button of `key`, or nullptr.
    QToolButton* toolButton(const QString& key) const;

    QToolButton* cmdTemplate;
    QComboBox* cmbFont;
    QComboBox* cmbFontSize;
    QToolButton* picInputPicture;
    QToolButton* picNewRow;
    QToolBar* tooWebTools;
    WebView* webPage;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;

private:
    void lineBreak();
    void applyColour(const QString& command);
    void createLink();
    QString mode() const;
    // Whether the part may take what a paste offers; says why not.
    bool pageTakes(const QMimeData& offered);

    // A sub-template replaced the page file during this opening.
    bool m_pageReplaced = false;
    // OK handed a changed part back.
    bool m_confirmed = false;
};
