#pragma once
// The sub-template picker of the description editor: the service's gallery of
// ready-made item descriptions or purchase notes. The gallery page carries the
// chosen sub-template's whole record, so OK stores it in the scratch file and
// hands its page text back in SubTemplateResult item 1. It hides instead of
// closing; the description editor unloads it.
#include "shopeditor/GalleryDialog.h"

// No Q_OBJECT: the meta-object compiler does not take this name (find the
// window with dynamic_cast).
class frm网店网页子模板 : public GalleryDialog {
public:
    frm网店网页子模板();

    void cmdOK_Click() override;

protected:
    QString galleryUrl() const override;
};
