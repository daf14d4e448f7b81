#pragma once
// The item-picture upload of the shop-page editor: one item's picture chosen,
// cropped when wider than 600 pixels, uploaded into the goods album, and its
// address, size and caption handed back in DialogArgs items 1 to 3.
#include <QStringList>

#include "platform/forms/Form.h"

class ImageControl;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frm上传宝贝图片 : public Form {
public:
    static constexpr int kCaptionLimit = 60;

    frm上传宝贝图片();

    void Form_Load() override;
    void cmdSearchPic_Click();
    void cmdClearTxt_Click();
    void cmdOK_Click();
    void cmdQuit_Click();

    QLineEdit* txtPic;
    QPushButton* cmdSearchPic;
    QLabel* Label2;
    QPlainTextEdit* txtBBText;
    QLabel* labLimitWord;
    QPushButton* cmdClearTxt;
    QFrame* picPic;
    ImageControl* imgView;
    ImageControl* imgSize;
    QLabel* labUploadPath;
    QLabel* labPicW;
    QLabel* labPicH;
    QFrame* picNetToService;
    QLabel* labStatus;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;

private:
    void clearPending();

    // -1 when the opener's index names no item: nothing is written then.
    int ItemIndex = -1;
    QStringList ItemPictures;
    QStringList ItemSizes;
    QStringList ItemCaptions;
};
