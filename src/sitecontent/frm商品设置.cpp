#include "sitecontent/frm商品设置.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"

frm商品设置::frm商品设置() : SlotWindow(SlotDialogKind::Goods)
{
    labGoodsType = named(new QLabel(this), "labGoodsType");
    placeTwips(labGoodsType, 120, 165, 6000, 300);
    const int top = belowListTop();
    TwipsCaption(this, QStringLiteral("更多商品 链接"), 120, top + 45, 1440, 240);
    txtMoreURL = named(new QLineEdit(this), "txtMoreURL");
    placeTwips(txtMoreURL, 1560, top, 7200, 330);
    cmdClearMoreURL = named(new QPushButton(QStringLiteral("清 空"), this), "cmdClearMoreURL");
    placeTwips(cmdClearMoreURL, 8820, top, 600, 330);
    connect(cmdClearMoreURL, &QPushButton::clicked, this, &frm商品设置::cmdClearMoreURL_Click);
    reserveBelowList(450);
}

void frm商品设置::cmdClearMoreURL_Click() { txtMoreURL->clear(); }
