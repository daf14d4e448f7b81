#include "platform/forms/NameComboBox.h"

#include <QAbstractItemView>
#include <QScreen>

NameComboBox::NameComboBox(QWidget* parent) : QComboBox(parent)
{
    view()->setTextElideMode(Qt::ElideRight);
}

int NameComboBox::listWidthLimit() const { return qMax(width(), kListWidth); }

void NameComboBox::showPopup()
{
    const QFontMetrics fm = view()->fontMetrics();
    for (int i = 0; i < count(); ++i)
        if (fm.horizontalAdvance(itemText(i)) > listWidthLimit() && itemData(i, Qt::ToolTipRole).isNull())
            setItemData(i, itemText(i), Qt::ToolTipRole);
    QComboBox::showPopup();
    // Qt has placed the list under (or over) the box, but a list it made
    // wider than the screen it moved to the screen's left edge: narrowed,
    // it goes back to the box's left, as a short list opens, and stays on
    // the screen.
    QWidget* list = view()->window();
    if (list == window() || list->width() <= listWidthLimit())
        return;
    const int width = listWidthLimit();
    int left = mapToGlobal(QPoint(0, 0)).x();
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        left = qMax(area.left(), qMin(left, area.right() + 1 - width));
    }
    list->setGeometry(left, list->y(), width, list->height());
}
