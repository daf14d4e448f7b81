#pragma once
// The menu of the current goods category: up to fifteen entries, each a name
// and a link, shown in area 25 of the hosted site.
#include <QList>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "site/GoodsCategories.h"
#include "site/SiteVersion.h"

class ImageControl;
class QLabel;
class QLineEdit;
class QPushButton;
class WaitPanel;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm商品分类设置 : public Form {
public:
    frm商品分类设置();

    void Form_Load() override;
    void cmdClearURL_Click(int index);
    void imgMoveUp_Click(int index);
    void imgMoveDown_Click(int index);
    void ResetMenuRowColors();
    void cmdOK_Click();
    void cmdQuit_Click() { Unload(); }

    QList<MenuRow> menuRows() const;

    ControlArray<QLabel> labSN{QStringLiteral("labSN"), this};
    ControlArray<QLineEdit> txtType{QStringLiteral("txtType"), this};
    ControlArray<QLineEdit> txtURL{QStringLiteral("txtURL"), this};
    ControlArray<QPushButton> cmdClearURL{QStringLiteral("cmdClearURL"), this};
    ControlArray<ImageControl> imgMoveUp{QStringLiteral("imgMoveUp"), this};
    ControlArray<ImageControl> imgMoveDown{QStringLiteral("imgMoveDown"), this};
    QLabel* labNote;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;
    WaitPanel* picNetToService;

private:
    void exchangeMenuRows(int a, int b, int moved);
    // The rows of the window's category as the tables hold them now.
    void loadRows();

    CategoryKey m_category;  // the category whose menu this is, by its record
    QStringList m_rowKeys;   // each row's entry as read, moved with the row
    SiteBase m_base;     // the tables the rows were read from
};
