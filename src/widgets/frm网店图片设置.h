#pragma once
// The shop-picture dialog: a picture block of up to five pictures.
#include "widgets/PicWidgetDialog.h"

class frm网店图片设置 : public PicWidgetDialog {
public:
    frm网店图片设置() : PicWidgetDialog(PicWidgetKind::ShopPictures) {}
};
