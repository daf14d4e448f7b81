#pragma once
// The five recommended goods of the site's goods row.
#include "site/SlotWindow.h"

class frm推荐商品设置 : public SlotWindow {
public:
    frm推荐商品设置() : SlotWindow(SlotDialogKind::RecommendedGoods) {}
};
