#pragma once
// The goods editor of the current goods category: twelve goods slots, and
// under them the link of the "more goods" button. The builder hands the
// category's goods over in GoodsEditBuffer; an apply writes them back into
// AllGoods around the other categories' goods.
#include "site/GoodsCategories.h"
#include "site/SlotWindow.h"
#include "sitecontent/GoodsHtml.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frm商品设置 : public SlotWindow {
public:
    frm商品设置();

    void Form_Load() override;
    QString storedPicture(int slot) const override;
    // The goods of the window's category as the tables hold them now.
    void reloadFromSite() override;
    // Each slot known by its goods, the window by its category.
    TypedRows typedRows() override;
    void cmdOK_Click();
    void cmdClearMoreURL_Click();

    GoodsSlotTexts slotTexts(int slot) const;
    // The current category's name, as the builder's selector holds it (a
    // nameless category's is empty, whatever its entry shows).
    static QString categoryName();
    // The category whose goods the window shows, by its name.
    const QString& category() const { return m_category.name; }

    QLabel* labGoodsType;
    QLineEdit* txtMoreURL;
    QPushButton* cmdClearMoreURL;

private:
    CategoryKey m_category;  // the category whose goods the window shows, by its record
    bool m_reloading = false;
    QStringList m_goodsKeys;  // each slot's goods as read
    // Whether the slots and the link show what the window opened with and no
    // picture waits: an apply would only reorder and pad the stored goods.
    bool unchanged() const;

    QList<GoodsSlotTexts> m_opened;  // the slots as the window opened them
    QString m_openedMore;
};
