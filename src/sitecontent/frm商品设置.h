#pragma once
// The goods editor of the current goods category: twelve goods slots, and
// under them the link of the "more goods" button.
#include "site/SlotWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frm商品设置 : public SlotWindow {
public:
    frm商品设置();

    void cmdClearMoreURL_Click();

    QLabel* labGoodsType;
    QLineEdit* txtMoreURL;
    QPushButton* cmdClearMoreURL;
};
