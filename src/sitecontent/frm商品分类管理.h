#pragma once
// The goods categories of the hosted site: their order and their deletion,
// applied to the site as a whole.
#include <QList>
#include <QStringList>

#include <optional>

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
class frm商品分类管理 : public Form {
public:
    frm商品分类管理();

    void Form_Load() override;
    void cmdDelType_Click(int index);
    void imgMoveUp_Click(int index);
    void imgMoveDown_Click(int index);
    void ResetTypeBoxColors();
    void cmdOK_Click();
    void cmdQuit_Click() { Unload(); }

    // The names of the 20 rows as they stand.
    QStringList rowNames() const;
    // The categories the rows hold, in their order, each with the name it is
    // to have: what the apply hands on.
    QList<KeptCategory> keptRows() const;

    ControlArray<QLabel> labSN{QStringLiteral("labSN"), this};
    ControlArray<QLineEdit> txtType{QStringLiteral("txtType"), this};
    ControlArray<ImageControl> imgMoveUp{QStringLiteral("imgMoveUp"), this};
    ControlArray<ImageControl> imgMoveDown{QStringLiteral("imgMoveDown"), this};
    ControlArray<QPushButton> cmdDelType{QStringLiteral("cmdDelType"), this};
    QPushButton* cmdOK;
    QPushButton* cmdQuit;
    WaitPanel* picNetToService;

private:
    void exchangeRows(int a, int b, int moved);
    // Row i shows `row` (none: a blank row): its name, and a box the member
    // may type a name into when the category has none or shares its name.
    void showRow(int i, const std::optional<KeptCategory>& row);
    // Why the names typed cannot be applied, for the member; "" when they can.
    QString namesProblem() const;

    // Each row's category by its record, and the name it is to have: a row
    // is the record it was read from, whatever its name shows.
    QList<std::optional<KeptCategory>> m_rows;

    SiteBase m_base;  // the tables the rows were read from
};
