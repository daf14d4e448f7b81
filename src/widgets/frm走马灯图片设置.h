#pragma once
// The marquee dialog: the marquee block of up to ten pictures.
#include "widgets/PicWidgetDialog.h"

class frm走马灯图片设置 : public PicWidgetDialog {
public:
    frm走马灯图片设置() : PicWidgetDialog(PicWidgetKind::Marquee) {}
};
