#pragma once
// The five recommended goods of the site's goods row.
#include <QStringList>

#include "site/SlotWindow.h"
#include "sitecontent/GoodsHtml.h"

class frm推荐商品设置 : public SlotWindow {
public:
    frm推荐商品设置();

    void Form_Load() override;
    QString storedPicture(int slot) const override { return m_pictures.value(slot); }
    void cmdOK_Click();

    // The slot's texts as the page takes them, with its picture address.
    GoodsSlotTexts slotTexts(int slot) const;

private:
    // The picture addresses: the stored ones, replaced by successful
    // uploads even when the publish that followed failed.
    QStringList m_pictures;
};
