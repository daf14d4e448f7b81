#pragma once
// The template library: the service's gallery of ready-made templates of the
// editor's kind; OK downloads the chosen one and makes it the open template
// (EditData). It hides instead of closing, so the gallery stays as the member
// left it until the editor unloads it.
#include "shopeditor/GalleryDialog.h"

// No Q_OBJECT: the meta-object compiler does not take this name, and the
// window declares no signals or slots of its own (find it with dynamic_cast).
class frm网店网页模板 : public GalleryDialog {
public:
    frm网店网页模板();

    void cmdOK_Click() override;

protected:
    QString galleryUrl() const override;
};
