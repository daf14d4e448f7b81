#pragma once
// The hot-attention panel of page area 6: fifteen picture slots with link
// and tip, and the panel's title.
#include <QList>

#include "areadesigner/HotPanel.h"
#include "site/SlotWindow.h"
#include "store/Table.h"

class frm热点关注设置 : public SlotWindow {
public:
    frm热点关注设置();

    void Form_Load() override;
    QString storedPicture(int slot) const override { return HotField(HotInfoCopy, slot + 1, 0); }
    void cmdOK_Click();

    // The working copy of the panel: the stored one with the member's
    // edits; it keeps them after a refused publish.
    Table HotInfoCopy;

private:
    QList<HotSlotState> slotStates() const;
};
