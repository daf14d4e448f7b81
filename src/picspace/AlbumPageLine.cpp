/*
 * Builds the paging controls and links them to the pager. A command only asks m_pager for the
 * first row of the wanted page and passes it to m_turn; it does not touch the labels. The shown
 * page and page count change in show(), which also moves the pager on, so the pager's answers
 * follow from the last show().
 */
#include "picspace/AlbumPageLine.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/NumberBox.h"

ClickLabel* CommandLabel(QWidget* w, const QString& text, const QString& tip)
{
    // The cast is unchecked: w must really be a ClickLabel.
    auto* l = static_cast<ClickLabel*>(w);
    l->setText(text);
    l->setToolTip(tip);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("color: #0033CC; text-decoration: underline;"));
    return l;
}

AlbumPageLine::AlbumPageLine(QWidget* parent, std::function<int()> listRows, std::function<void(int)> turn)
    : m_listRows(std::move(listRows)), m_turn(std::move(turn))
{
    auto pageLabel = [&](const char* name, const QString& text) { return named(new QLabel(text, parent), name); };
    labP1 = pageLabel("labP1", QStringLiteral("第"));
    labPS = pageLabel("labPS", QStringLiteral("1"));
    labP2 = pageLabel("labP2", QStringLiteral("页/共"));
    labAllPS = pageLabel("labAllPS", QStringLiteral("0"));
    labP3 = pageLabel("labP3", QStringLiteral("页"));
    for (QLabel* l : {labP1, labPS, labP2, labAllPS, labP3})
        l->adjustSize();
    // Placed before layLabels(), which takes the row's left edge and height from labP1.
    Form::moveTwips(labP1, 120, 120);
    layLabels();
    auto nav = [&](const char* name, const QString& text, int left, std::function<void()> command) {
        auto* l = CommandLabel(named(new ClickLabel(parent), name), text);
        Form::placeTwips(l, left, 120, 600, 270);
        // The commands capture this while the labels belong to parent, so this object must stay in
        // place and outlive any click on them.
        QObject::connect(l, &ClickLabel::clicked, l, std::move(command));
        l->hide();
        return l;
    };
    labGoTop = nav("labGoTop", QStringLiteral("首页"), 1500, [this] { goTop(); });
    labPageUp = nav("labPageUp", QStringLiteral("上一页"), 2040, [this] { pageUp(); });
    labPageDown = nav("labPageDown", QStringLiteral("下一页"), 2700, [this] { pageDown(); });
    labGoEnd = nav("labGoEnd", QStringLiteral("末页"), 3360, [this] { goEnd(); });
    labGoto = named(new QLabel(QStringLiteral("转到第      页"), parent), "labGoto");
    Form::placeTwips(labGoto, 3960, 120, 1300, 270);
    labGoto->hide();
    cobPage = named(new QComboBox(parent), "cobPage");
    cobPage->setEditable(true);
    Form::placeTwips(cobPage, 4560, 75, 600, 330);
    cobPage->hide();
    cmdGotoPage = named(new QPushButton(QStringLiteral("确定"), parent), "cmdGotoPage");
    Form::placeTwips(cmdGotoPage, 5280, 60, 600, 360);
    cmdGotoPage->hide();
    QObject::connect(cmdGotoPage, &QPushButton::clicked, cmdGotoPage, [this] { gotoEntered(); });
}

void AlbumPageLine::layLabels()
{
    // Only these two change their text; the other three keep the size the constructor gave them.
    for (QLabel* l : {labPS, labAllPS})
        l->adjustSize();
    const PageLineLefts lefts =
        LayPageLine(labP1->x(), labP1->width(), labPS->width(), labP2->width(), labAllPS->width());
    const int top = labP1->y();
    labPS->move(lefts.page, top);
    labP2->move(lefts.between, top);
    labAllPS->move(lefts.pages, top);
    labP3->move(lefts.end, top);
}

PageRows AlbumPageLine::show(int firstRow, int files)
{
    // Must come first: the navigation flags and page numbers below are read from the pager after
    // this turn.
    const PageRows rows = m_pager.turnTo(firstRow, files);
    labPS->setText(QString::number(rows.page));
    labAllPS->setText(QString::number(rows.pages));
    layLabels();
    const PageNavigation nav = m_pager.navigation();
    labGoTop->setVisible(nav.top);
    labPageUp->setVisible(nav.up);
    labPageDown->setVisible(nav.down);
    labGoEnd->setVisible(nav.end);
    for (QWidget* w : std::initializer_list<QWidget*>{labGoto, cobPage, cmdGotoPage})
        w->setVisible(nav.others);
    // The list already holds 1 to the page count when only the page changed.
    if (!m_pager.listHolds(cobPage->count(), cobPage->itemText(cobPage->count() - 1))) {
        cobPage->clear();
        cobPage->addItems(m_pager.pageNumbers());
    }
    // The box takes only a page of the list.
    const int pages = qMax(1, cobPage->count());
    // Set again at each show because the upper limit follows the list: twelve entries allow 1 to
    // 12, and an empty list still gives 1 to 1.
    HoldNumberBox(cobPage, {1, double(pages), 0, QStringLiteral("请输入1到%1之间的页码。").arg(pages)});
    // Comes after the refill, since clearing and filling an editable combo box changes its text.
    cobPage->setEditText(labPS->text());
    return rows;
}

void AlbumPageLine::goTop() { m_turn(m_pager.firstRowOfTop()); }
void AlbumPageLine::pageUp() { m_turn(m_pager.firstRowOfPrevious()); }
void AlbumPageLine::pageDown() { m_turn(m_pager.firstRowOfNext()); }
// Asks for the row count at the moment of the click, so the last page is worked out from the list
// as it is then, not from the count given to show().
void AlbumPageLine::goEnd() { m_turn(AlbumPager::firstRowOfEnd(m_listRows())); }

void AlbumPageLine::gotoEntered()
{
    // A page the box could not take is put back, with a word, and no turn.
    const QString typed = cobPage->currentText();
    // The typed text was saved before this call, which may alter the box; read afterwards, it
    // could no longer show that an entry had been replaced.
    const QString page = CommittedNumber(cobPage);
    if (page != typed)
        return;
    // An entry for which the pager has no first row causes no turn.
    if (const std::optional<int> first = m_pager.firstRowOfEntered(page))
        m_turn(*first);
}
