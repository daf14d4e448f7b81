#pragma once
// The branch-shop panel of the site and the branch dialog's change test,
// without widgets.
#include <QList>
#include <QString>

#include "store/Table.h"

// One branch as the dialog's controls hold it, with its banner address.
struct BranchTexts {
    QString banner;   // ShopInfo field 1 after the picture step
    QString name;     // cobShop text
    QString link;     // txtShopURL text
    QString kind;     // cobIMType text
    QString contact;  // txtIMName text
    QString code;     // txtIMCode text
    // Slot state of the picture.
    QString material, deleteFlag, pathBox;
};

// The panel of four branches, 498 pixels high. Names, kinds and contacts go
// in as text, addresses as attribute values (one that would run script as
// none given); the messenger code is the member's own markup with what would
// run in a visitor's browser taken out (FilterImCode), in a box that clips it
// (MessengerCodeBox). The rows a box takes beyond its own come from the
// panel's empty ones, so the panel keeps its height.
QString BranchPanelHtml(const QList<BranchTexts>& branches);

// The content of a messenger code's cell for the filtered code: a box of
// kImCodeBoxWidth x kImCodeBoxHeight pixels that shows a code as tall as the
// code's row (25 pixels) at that row's bottom, centred, a taller one down from
// there, and clips whatever reaches past it, so that no code, however wide or
// tall, changes the size of the panel or moves the page around it. "" for no
// code.
QString MessengerCodeBox(const QString& filteredCode);

// Whether the dialog holds anything to apply against the stored ShopInfo
// records 0 to 3: a picture chosen, deleted or taken from the library, or a
// text that differs from its field.
bool BranchesChanged(const QList<BranchTexts>& branches, const Table& shopInfo);
