#pragma once
// The webmaster certificate of a newly registered sub-domain: the member, the
// site's addresses and the issue date over the certificate's picture, beside
// the congratulation page; saved as a JPEG picture of exactly that area.
#include <QColor>
#include <QImage>
#include <QRect>

#include "platform/forms/Form.h"

class QFrame;
class QLabel;
class QPushButton;
class WebView;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm站长证书 : public Form {
public:
    frm站长证书();

    void Form_Load() override;
    void cmdSave_Click();
    void cmdOK_Click() { Unload(); }

    // The certificate's own background, 647 x 451 pixels.
    static QImage BackgroundPicture();
    // What the page stands on, since the engine plays no movie under it.
    static QColor PageBackdrop();
    // Where the background's seal is drawn.
    static QRect SealRect();
    // The width, in pixels, left of the page frame for each address.
    static int AddressRoom();

    QFrame* picSave;
    QLabel* picPic;
    QLabel* labZZ;
    QLabel* labName1;
    QLabel* labName2;
    QLabel* Label5;
    QLabel* lab3GName;
    QLabel* labDate;
    QFrame* Picture2;
    WebView* webQZ;
    QPushButton* cmdSave;
    QPushButton* cmdOK;
};
