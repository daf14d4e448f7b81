#pragma once
// The hot-picture dialog: the hot block of up to fifteen pictures.
#include "widgets/PicWidgetDialog.h"

class frmHot图片设置 : public PicWidgetDialog {
public:
    frmHot图片设置() : PicWidgetDialog(PicWidgetKind::Hot) {}
};
