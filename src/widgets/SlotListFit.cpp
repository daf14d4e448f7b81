/*
 * Makes a dialog fit its room by one cut, taken alike from the view, its bar and the dialog, while
 * the controls below move up by it.
 */
#include "widgets/SlotListFit.h"

#include <QWidget>

#include <algorithm>

#include "platform/forms/ScrollBar.h"
#include "platform/forms/Twips.h"

void FitSlotList(QWidget& dialog, QWidget* view, ScrollBar* bar, QSize room, int smallestView)
{
    // With a dialog of 800, room for 740, a view of 400 and a smallest view of 370, the cut is
    // min(60, 30) = 30.
    const int cut = std::min(dialog.height() - room.height(), view->height() - smallestView);
    if (cut <= 0)
        return;
    const int viewBottom = view->geometry().bottom();
    for (QObject* o : dialog.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w->y() > viewBottom)
            w->move(w->x(), w->y() - cut);
    }
    view->resize(view->width(), view->height() - cut);
    bar->resize(bar->width(), bar->height() - cut);
    bar->setMax(bar->Max() + Twips::fromPixels(cut));
    dialog.resize(dialog.width(), dialog.height() - cut);
}
