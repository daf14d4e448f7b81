#include "platform/forms/NameComboBox.h"

#include <QAbstractItemView>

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
    // Qt has placed the list under (or over) the box; only its width changes.
    QWidget* list = view()->window();
    if (list != window() && list->width() > listWidthLimit())
        list->resize(listWidthLimit(), list->height());
}
