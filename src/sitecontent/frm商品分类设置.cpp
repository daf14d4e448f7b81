/*
 * Edits the menu of one goods category as rows of a name and a link. Loading looks the category's
 * record up by key and spreads its name and link pairs over the boxes; clearing and moving touch
 * only the boxes and the row keys, and an apply reads the boxes back and hands them on with the
 * base taken at loading. The load has to come before an apply, since it sets both the category and
 * the base.
 */
#include "sitecontent/frm商品分类设置.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "site/KeptTyping.h"
#include "site/SiteModel.h"
#include "sitecontent/CategoryRows.h"

namespace {

constexpr int kMenuRowTop = 48;
constexpr int kMenuRowPitch = 29;

}  // namespace

frm商品分类设置::frm商品分类设置() : Form(QStringLiteral("frm商品分类设置"))
{
    setWindowTitle(QStringLiteral("商品小分类设置"));
    // The height follows the row count: with fifteen rows it is 48 + 15 * 29 + 10 = 493, and the
    // window adds 100 below the frame for the note and the buttons.
    const int frameHeight = kMenuRowTop + kMenuRows * kMenuRowPitch + 10;
    setFixedSize(740, frameHeight + 100);

    auto* frame = named(new QGroupBox(this), "Frame1");
    frame->setGeometry(10, 8, 720, frameHeight);
    const QString heads[] = {QStringLiteral("分类"), QStringLiteral("分类链接(如链接到淘宝、拍拍、有啊等分店)"),
                             QStringLiteral("上移"), QStringLiteral("下移")};
    const int headX[] = {110, 260, 614, 652};
    for (int h = 0; h < 4; ++h)
        (new QLabel(heads[h], frame))->move(headX[h], 24);

    for (int j = 0; j < kMenuRows; ++j) {
        const int y = kMenuRowTop + j * kMenuRowPitch;
        // The control arrays are built on the window, so each control is handed to the frame
        // before it is placed: its position then counts from the frame's corner.
        QLabel* sn = labSN.load(j);
        sn->setParent(frame);
        sn->setText(QString::number(j + 1) + QStringLiteral("、"));
        sn->setGeometry(10, y + 3, 40, 20);

        QLineEdit* name = txtType.load(j);
        name->setParent(frame);
        name->setGeometry(50, y, 160, 23);
        QLineEdit* link = txtURL.load(j);
        link->setParent(frame);
        link->setGeometry(216, y, 320, 23);

        QPushButton* clear = cmdClearURL.load(j);
        clear->setParent(frame);
        clear->setText(QStringLiteral("清空"));
        clear->setToolTip(QStringLiteral("清空链接"));
        clear->setGeometry(542, y, 60, 24);
        // The row number is captured by value, so each button keeps its own row after the loop has
        // moved on.
        connect(clear, &QPushButton::clicked, this, [this, j] { cmdClearURL_Click(j); });

        ImageControl* up = imgMoveUp.load(j);
        up->setParent(frame);
        up->setPicture(MoveArrowPicture(true));
        up->move(614, y + 3);
        // The first row has nothing above it and the last nothing below, so those two arrows are
        // hidden.
        up->setVisible(j != 0);
        connect(up, &ImageControl::Click, this, [this, j] { imgMoveUp_Click(j); });

        ImageControl* down = imgMoveDown.load(j);
        down->setParent(frame);
        down->setPicture(MoveArrowPicture(false));
        down->move(652, y + 3);
        down->setVisible(j != kMenuRows - 1);
        connect(down, &ImageControl::Click, this, [this, j] { imgMoveDown_Click(j); });
    }

    labNote = named(new QLabel(QStringLiteral("[注：每个大类商品最多可有15个小类]"), this), "labNote");
    labNote->setGeometry(14, frameHeight + 14, 400, 20);
    cmdOK = named(new QPushButton(QStringLiteral("&U.应用到网站中"), this), "cmdOK");
    cmdOK->setGeometry(460, frameHeight + 50, 140, 32);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    cmdQuit = named(new QPushButton(QStringLiteral("&B.返 回"), this), "cmdQuit");
    cmdQuit->setGeometry(610, frameHeight + 50, 110, 32);
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });

    picNetToService = new WaitPanel(this, "picNetToService");
    picNetToService->setGeometry(235, 220, 270, 60);
    picNetToService->hide();
}

void frm商品分类设置::Form_Load()
{
    // Taken once per opening: later reads go by this key, so the window keeps its category even if
    // CurrentGoodsType changes meanwhile.
    m_category = CategoryKeyOf(GoodsArea, CurrentGoodsType);
    loadRows();
}

void frm商品分类设置::loadRows()
{
    // Found by its key, a nameless or a repeated name included: a site taken
    // in since the window opened may hold the categories in another order.
    const qsizetype found = CategoryRecordOf(GoodsArea, m_category);
    // With no record the list is empty, and value() past the end of a list gives an empty string,
    // so a missing or short record shows as blank rows.
    const QStringList record = found >= 0 ? GoodsArea[found] : QStringList();
    for (int j = 0; j < kMenuRows; ++j) {
        // Names and links alternate from kMenuFirstField on: row index 2 has its name at offset 4
        // and its link at offset 5.
        txtType.at(j)->setText(record.value(kMenuFirstField + 2 * j));
        txtURL.at(j)->setText(record.value(kMenuFirstField + 2 * j + 1));
    }
    ResetMenuRowColors();
    QStringList keys;
    for (int j = 0; j < kMenuRows; ++j)
        keys << record.value(kMenuFirstField + 2 * j);
    // The keys are made from the stored names, not from the boxes, so a row whose name is being
    // retyped still belongs to its entry.
    m_rowKeys = UniqueRowKeys(keys);
    // A row is its entry, by the name it was read with; the window is its category.
    TypedRows rows;
    // Reading again goes through this same function, which renews the keys and the base together
    // with the boxes.
    rows.load = [this] { loadRows(); };
    rows.key = [this](int j) { return m_rowKeys.value(j); };
    rows.keyShown = [this](int j, const QString& key) {
        if (j >= 0 && j < m_rowKeys.size())
            m_rowKeys[j] = key;
    };
    rows.name = [this](const ShownRow& typed) {
        return QStringLiteral("分类“") + CategoryShownName(m_category.name) + QStringLiteral("”的小类“") + typed.key + QStringLiteral("”");
    };
    // An empty answer means the category still has its record; otherwise the text names the
    // category that is gone.
    rows.subjectGone = [this]() -> QString {
        if (CategoryRecordOf(GoodsArea, m_category) >= 0)
            return {};
        return QStringLiteral("分类“") + CategoryShownName(m_category.name) + QStringLiteral("”");
    };
    m_base = ReadKeepingTyping(this, rows);
}

// Gives one entry per row in window order, blank rows included, so a position in the list is the
// row's index.
QList<MenuRow> frm商品分类设置::menuRows() const
{
    QList<MenuRow> rows;
    for (int j = 0; j < kMenuRows; ++j)
        rows.append({txtType.at(j)->text(), txtURL.at(j)->text()});
    return rows;
}

void frm商品分类设置::cmdClearURL_Click(int index) { txtURL.at(index)->clear(); }

void frm商品分类设置::ResetMenuRowColors()
{
    for (int j = 0; j < kMenuRows; ++j) {
        SetRowBoxColor(txtType.at(j), kRowResetColor);
        SetRowBoxColor(txtURL.at(j), kRowResetColor);
    }
}

// Swaps the texts and leaves the controls in place, so the arrows and their connections stay with
// the positions. Moving index 3 up arrives as (2, 3, 2): moved is where the row lands, and that
// row gets the colour.
void frm商品分类设置::exchangeMenuRows(int a, int b, int moved)
{
    for (ControlArray<QLineEdit>* boxes : {&txtType, &txtURL}) {
        const QString first = boxes->at(a)->text();
        boxes->at(a)->setText(boxes->at(b)->text());
        boxes->at(b)->setText(first);
    }
    // The keys move with the texts; the test keeps swapItemsAt within the list.
    if (a < m_rowKeys.size() && b < m_rowKeys.size())
        m_rowKeys.swapItemsAt(a, b);
    ResetMenuRowColors();
    SetRowBoxColor(txtType.at(moved), kRowMovedColor);
    SetRowBoxColor(txtURL.at(moved), kRowMovedColor);
    cmdOK->setEnabled(true);
}

void frm商品分类设置::imgMoveUp_Click(int index)
{
    // Index 0 would reach for row -1, so the range is tested here too and not left to the hidden
    // arrow.
    if (index >= 1 && index < kMenuRows)
        exchangeMenuRows(index - 1, index, index - 1);
}

void frm商品分类设置::imgMoveDown_Click(int index)
{
    if (index >= 0 && index + 1 < kMenuRows)
        exchangeMenuRows(index, index + 1, index + 1);
}

// The rows are collected once, so the list that passed the link check is the one applied. A
// negative result from the check means no row was refused.
void frm商品分类设置::cmdOK_Click()
{
    const QList<MenuRow> rows = menuRows();
    const int unsafe = UnsafeMenuLinkRow(rows);
    if (unsafe >= 0) {
        MsgBox::info(UnsafeMenuLinkMessage(unsafe));
        return;
    }
    const MenuApply result = ApplyCategoryMenu(rows, picNetToService, m_base, m_category);
    // Told ends here without a further message; NotAccepted gets the error text and any other
    // result the success text.
    if (result == MenuApply::Told)
        return;
    MsgBox::info(result == MenuApply::NotAccepted ? QStringLiteral("遇到错误,请您稍后再试...")
                                                  : QStringLiteral("分类数据提交成功！"));
}
