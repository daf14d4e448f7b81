/*
 * Lets the member reorder, delete and, where a name is missing or shared, rename the goods
 * categories, then applies the whole list at once. m_rows stands behind the boxes: showRow sets an
 * entry and its box together, and the arrows and the deletion only shift entries between rows.
 * Nothing reaches the site until cmdOK_Click has checked the names and passed the kept rows on,
 * together with the m_base taken at load. Rows are matched to categories by record key, not by
 * position or shown name.
 */
#include "sitecontent/frm商品分类管理.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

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

// Row i sits at 48 + 29 × i pixels within the frame. With 20 rows the last starts at 599, the
// frame is 48 + 580 + 10 = 638 high and the window 708.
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
        // textEdited comes only from the member's typing, not from setText, so showRow can fill a
        // box without this writing back. A blank row has no entry to take the name.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (i < m_rows.size() && m_rows[i])
                m_rows[i]->name = text;
        });

        ImageControl* up = imgMoveUp.load(i);
        up->setParent(frame);
        up->setPicture(MoveArrowPicture(true));
        up->move(262, y + 3);
        // The first row has nowhere to go up and the last nowhere to go down, so these arrows stay
        // hidden.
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

namespace {

// A category's key as a row's key text, and back.
QString CategoryRowKeyText(const CategoryKey& key) { return key.name + u'\n' + QString::number(key.occurrence); }
CategoryKey CategoryRowKeyOf(const QString& text)
{
    // Cut at the last line break, because the number after it cannot contain one while a name
    // might. "茶\n1" gives the name 茶 with occurrence 1; text without a break is taken as a name
    // with occurrence 0.
    const qsizetype cut = text.lastIndexOf(u'\n');
    if (cut < 0)
        return {text, 0};
    return {text.left(cut), text.mid(cut + 1).toInt()};
}

}  // namespace

void frm商品分类管理::Form_Load()
{
    // Every category record is a row, a nameless one included: a list that
    // stopped at the first empty name would drop the rest at the apply.
    const QList<KeptCategory> shown = ShownCategories(GoodsType);
    // Sized before the loop, since showRow assigns to m_rows[i] and needs the entry to exist.
    m_rows = QList<std::optional<KeptCategory>>(kShownCategories);
    for (int i = 0; i < kShownCategories; ++i)
        showRow(i, i < shown.size() ? std::optional<KeptCategory>(shown[i]) : std::nullopt);
    ResetTypeBoxColors();
    // A row is its category, by its record's key (a name may be empty or
    // repeated): the member's order, names and deletions go back over the
    // categories as they are now.
    TypedRows rows;
    rows.load = [this] { Form_Load(); };
    // A blank row's key is the empty string. It cannot be mistaken for a nameless category, whose
    // key text is still "\n0".
    rows.key = [this](int i) { return m_rows.value(i) ? CategoryRowKeyText(m_rows[i]->key) : QString(); };
    rows.keyShown = [this](int i, const QString& key) {
        // The key is looked up in GoodsType as it stands now; a category that has gone since gives
        // -1 and leaves the row blank.
        const qsizetype record = key.isEmpty() ? -1 : CategoryRecordOf(GoodsType, CategoryRowKeyOf(key));
        // The name is what the box shows now: the member's, where he gave one.
        showRow(i, record < 0 ? std::nullopt
                              : std::optional<KeptCategory>({CategoryKeyOf(GoodsType, record), txtType.at(i)->text()}));
    };
    rows.name = [](const ShownRow& typed) {
        return QStringLiteral("分类“") + CategoryShownName(CategoryRowKeyOf(typed.key).name) + QStringLiteral("”");
    };
    m_base = ReadKeepingTyping(this, rows);
}

void frm商品分类管理::showRow(int i, const std::optional<KeptCategory>& row)
{
    // The entry is stored here because the setText below does not trigger the textEdited handler.
    m_rows[i] = row;
    QLineEdit* box = txtType.at(i);
    // A box holds the whole name: one longer than its default bound would
    // be shown cut, and then applied cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setText(row ? row->name : QString());
    // Shows a long name from its beginning, as setText leaves the cursor at the end.
    box->setCursorPosition(0);
    // A nameless category, or one that shares its name, is given a name here.
    const bool toName = row
                        && (row->key.name.isEmpty() || row->key.occurrence > 0
                            || CategoryRecordOf(GoodsType, {row->key.name, 1}) >= 0);
    // Occurrences count from 0, so finding a record with occurrence 1 means the name is shared. Of
    // two categories named 茶, the first is opened by that lookup and the second by its own
    // occurrence. The stored key decides, not the typed text, so the box stays open once a new
    // name is in it.
    box->setReadOnly(!toName);
    box->setPlaceholderText(row && row->key.name.isEmpty() ? QStringLiteral("（无名称的分类，请输入名称）") : QString());
    box->setToolTip(box->isReadOnly() ? QString() : QStringLiteral("请为这个分类输入一个不重复的名称"));
}

QStringList frm商品分类管理::rowNames() const
{
    // Taken from the boxes with blank rows as empty strings, so the list has one entry for each
    // row, unlike keptRows, which leaves blank rows out.
    QStringList names;
    for (int i = 0; i < kShownCategories; ++i)
        names.append(txtType.at(i)->text());
    return names;
}

QList<KeptCategory> frm商品分类管理::keptRows() const
{
    QList<KeptCategory> kept;
    for (const std::optional<KeptCategory>& row : m_rows)
        if (row)
            kept.append(*row);
    return kept;
}

QString frm商品分类管理::namesProblem() const
{
    QStringList names;
    for (const std::optional<KeptCategory>& row : m_rows) {
        // Only a name that differs from its record's own is checked, so categories that were
        // already nameless or repeated do not block an apply that merely reorders.
        if (!row || row->name == row->key.name)
            continue;
        const QString name = row->name.trimmed();
        if (name.isEmpty())
            return QStringLiteral("商品分类名称不能为空，请您输入一个名称。");
        if (const QString problem = GoodsCategoryNameProblem(name); !problem.isEmpty())
            return problem;
        names << name;
    }
    // The count runs over every row and includes the row itself, so 1 is normal. Renaming a
    // category to 茶 while an untouched 茶 is in the list gives 2 and is refused.
    for (const QString& name : names) {
        int holders = 0;
        for (const std::optional<KeptCategory>& row : m_rows)
            holders += row && row->name.trimmed() == name;
        if (holders > 1)
            return QStringLiteral("商品分类“") + name + QStringLiteral("”已经存在，请您换一个名称。");
    }
    return {};
}

void frm商品分类管理::cmdDelType_Click(int index)
{
    if (index < 0 || index >= m_rows.size() || !m_rows[index])
        return;
    // The question names the category as stored, not as retyped in the box.
    const QString name = CategoryShownName(m_rows[index]->key.name);
    const MsgBox::Result answer =
        MsgBox::show(QStringLiteral("您真的确认要删除分类“") + name + QStringLiteral("”及该分类下的所有商品的信息吗？"),
                     MsgBox::Icon::Question, QStringLiteral("删除分类"), MsgBox::Buttons::OkCancel);
    if (answer != MsgBox::Result::Ok)
        return;
    // The rows below close the gap, so no blank row is left between categories, and the last row
    // is then blanked because nothing follows it. The category leaves the site only at the apply.
    for (int i = index; i < kShownCategories - 1; ++i)
        showRow(i, m_rows[i + 1]);
    showRow(kShownCategories - 1, std::nullopt);
}

void frm商品分类管理::ResetTypeBoxColors()
{
    for (int i = 0; i < kShownCategories; ++i)
        SetRowBoxColor(txtType.at(i), kRowResetColor);
}

void frm商品分类管理::exchangeRows(int a, int b, int moved)
{
    // A copy, not a reference: the next line overwrites m_rows[a].
    const std::optional<KeptCategory> first = m_rows[a];
    showRow(a, m_rows[b]);
    showRow(b, first);
    // Earlier marks are removed first, so only the row moved last is coloured.
    ResetTypeBoxColors();
    SetRowBoxColor(txtType.at(moved), kRowMovedColor);
}

void frm商品分类管理::imgMoveUp_Click(int index)
{
    // A blank row cannot be moved up among the categories.
    if (index <= 0 || index >= kShownCategories || !m_rows[index])
        return;
    exchangeRows(index - 1, index, index - 1);
}

void frm商品分类管理::imgMoveDown_Click(int index)
{
    // The row below is tested, not this one, so the last category cannot be moved down into the
    // blank rows.
    if (index < 0 || index + 1 >= kShownCategories || !m_rows[index + 1])
        return;
    exchangeRows(index, index + 1, index + 1);
}

void frm商品分类管理::cmdOK_Click()
{
    if (const QString problem = namesProblem(); !problem.isEmpty()) {
        MsgBox::info(problem);
        return;
    }
    // The names are tidied on a copy, so after a refusal the rows still hold what the member
    // typed. An unchanged name is passed on exactly as it was read, and the key continues to
    // identify the record.
    QList<KeptCategory> kept = keptRows();
    for (KeptCategory& k : kept)
        if (k.name != k.key.name)
            k.name = SiteText(k.name.trimmed());
    const QString answer = ApplyGoodsCategoryList(kept, picNetToService, m_base);
    if (IsPlainSuccess(answer))
        MsgBox::info(QStringLiteral("商品分类数据提交成功！"));
    else
        TellNotPublished(answer, QStringLiteral("遇到错误,请您稍后再试..."));
}
