#include "sitecontent/frm商品分类管理.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "site/GoodsCategories.h"
#include "site/KeptTyping.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "sitecontent/CategoryRows.h"
#include "store/ServiceCall.h"

namespace {

constexpr int kManagerRowTop = 48;
constexpr int kManagerRowPitch = 29;

}  // namespace

frm商品分类管理::frm商品分类管理() : Form(QStringLiteral("frm商品分类管理"))
{
    setWindowTitle(QStringLiteral("商品分类管理"));
    const int frameHeight = kManagerRowTop + kShownCategories * kManagerRowPitch + 10;
    setFixedSize(470, frameHeight + 70);

    auto* frame = named(new QGroupBox(QStringLiteral("商品分类设置"), this), "Frame1");
    frame->setGeometry(10, 8, 450, frameHeight);
    const QString heads[] = {QStringLiteral("商品分类"), QStringLiteral("上移"), QStringLiteral("下移")};
    const int headX[] = {120, 262, 300};
    for (int h = 0; h < 3; ++h) {
        auto* head = new QLabel(heads[h], frame);
        head->move(headX[h], 26);
    }

    for (int i = 0; i < kShownCategories; ++i) {
        const int y = kManagerRowTop + i * kManagerRowPitch;
        QLabel* sn = labSN.load(i);
        sn->setParent(frame);
        sn->setText(QString::number(i + 1) + QStringLiteral("、"));
        sn->setGeometry(12, y + 3, 40, 20);

        QLineEdit* box = txtType.load(i);
        box->setParent(frame);
        box->setReadOnly(true);
        box->setGeometry(56, y, 196, 23);

        ImageControl* up = imgMoveUp.load(i);
        up->setParent(frame);
        up->setPicture(MoveArrowPicture(true));
        up->move(262, y + 3);
        up->setVisible(i != 0);
        connect(up, &ImageControl::Click, this, [this, i] { imgMoveUp_Click(i); });

        ImageControl* down = imgMoveDown.load(i);
        down->setParent(frame);
        down->setPicture(MoveArrowPicture(false));
        down->move(300, y + 3);
        down->setVisible(i != kShownCategories - 1);
        connect(down, &ImageControl::Click, this, [this, i] { imgMoveDown_Click(i); });

        QPushButton* del = cmdDelType.load(i);
        del->setParent(frame);
        del->setText(QStringLiteral("删除分类"));
        del->setToolTip(QStringLiteral("清空链接"));
        del->setGeometry(340, y, 96, 24);
        connect(del, &QPushButton::clicked, this, [this, i] { cmdDelType_Click(i); });
    }

    cmdOK = named(new QPushButton(QStringLiteral("&U.应用到网站中"), this), "cmdOK");
    cmdOK->setGeometry(190, frameHeight + 22, 140, 32);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    cmdQuit = named(new QPushButton(QStringLiteral("&B.返 回"), this), "cmdQuit");
    cmdQuit->setGeometry(340, frameHeight + 22, 110, 32);
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });

    picNetToService = new WaitPanel(this, "picNetToService");
    picNetToService->setGeometry(100, 260, 270, 60);
    picNetToService->hide();
}

void frm商品分类管理::Form_Load()
{
    const qsizetype categories = IsNullTable(GoodsType) ? 0 : GoodsType.size() - 1;
    for (int i = 0; i < kShownCategories; ++i)
        txtType.at(i)->setText(i < categories ? GoodsType[i].value(0) : QString());
    ResetTypeBoxColors();
    // A row is its category, by name: the member's order and deletions go
    // back over the categories as they are now.
    TypedRows rows;
    rows.load = [this] { Form_Load(); };
    rows.key = [this](int i) { return txtType.at(i)->text(); };
    rows.name = [](const ShownRow& typed) { return QStringLiteral("分类“") + typed.key + QStringLiteral("”"); };
    m_base = ReadKeepingTyping(this, rows);
}

QStringList frm商品分类管理::rowNames() const
{
    QStringList names;
    for (int i = 0; i < kShownCategories; ++i)
        names.append(txtType.at(i)->text());
    return names;
}

void frm商品分类管理::cmdDelType_Click(int index)
{
    const QString name = txtType.at(index)->text();
    if (name.isEmpty())
        return;
    const MsgBox::Result answer =
        MsgBox::show(QStringLiteral("您真的确认要删除分类“") + name + QStringLiteral("”及该分类下的所有商品的信息吗？"),
                     MsgBox::Icon::Question, QStringLiteral("删除分类"), MsgBox::Buttons::OkCancel);
    if (answer != MsgBox::Result::Ok)
        return;
    for (int i = index; i < kShownCategories - 1; ++i)
        txtType.at(i)->setText(txtType.at(i + 1)->text());
    txtType.at(kShownCategories - 1)->clear();
}

void frm商品分类管理::ResetTypeBoxColors()
{
    for (int i = 0; i < kShownCategories; ++i)
        SetRowBoxColor(txtType.at(i), kRowResetColor);
}

void frm商品分类管理::exchangeRows(int a, int b, int moved)
{
    const QString first = txtType.at(a)->text();
    txtType.at(a)->setText(txtType.at(b)->text());
    txtType.at(b)->setText(first);
    ResetTypeBoxColors();
    SetRowBoxColor(txtType.at(moved), kRowMovedColor);
}

void frm商品分类管理::imgMoveUp_Click(int index)
{
    if (index <= 0 || index >= kShownCategories || txtType.at(index)->text().isEmpty())
        return;
    exchangeRows(index - 1, index, index - 1);
}

void frm商品分类管理::imgMoveDown_Click(int index)
{
    if (index < 0 || index + 1 >= kShownCategories || txtType.at(index + 1)->text().isEmpty())
        return;
    exchangeRows(index, index + 1, index + 1);
}

void frm商品分类管理::cmdOK_Click()
{
    const QString answer = ApplyGoodsCategoryList(rowNames(), picNetToService, m_base);
    if (IsPlainSuccess(answer))
        MsgBox::info(QStringLiteral("商品分类数据提交成功！"));
    else
        TellNotPublished(answer, QStringLiteral("遇到错误,请您稍后再试..."));
}
