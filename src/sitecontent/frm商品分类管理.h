#pragma once
// The goods categories of the hosted site: their order and their deletion,
// applied to the site as a whole.
#include <QStringList>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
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

    SiteBase m_base;  // the tables the rows were read from
};
