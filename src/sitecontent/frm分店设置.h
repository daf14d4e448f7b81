#pragma once
// The four branch shops of the site's branch panel, each with its banner.
#include "site/SlotWindow.h"

class frm分店设置 : public SlotWindow {
public:
    frm分店设置() : SlotWindow(SlotDialogKind::BranchShops) {}
};
