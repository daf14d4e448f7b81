/*
 * Edits one caption of a list that arrives and leaves through the shared DialogArgs. Form_Load
 * takes the slot from item 0 and the list from item 1, and must run before cmdOK_Click, which
 * passes both to ConfirmCaption with the typed text. Only an accepted confirmation writes item 1;
 * quitting leaves DialogArgs as it was.
 */
#include "shopeditor/frm图片描述信息.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "shopeditor/ElementDialogRules.h"
#include "platform/forms/TypingLimit.h"
#include "store/DialogExchange.h"

frm图片描述信息::frm图片描述信息() : Form(QStringLiteral("frm图片描述信息"))
{
    setWindowTitle(QStringLiteral("图片描述信息"));
    setClientSizeTwips(7125, 1905);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    auto* caption = new QLabel(QStringLiteral("图片描述(在图片下方增加文字说明)："), this);
    placeTwips(caption, 240, 150, 6600, 300);
    txtBBText = named(new QLineEdit(this), "txtBBText");
    placeTwips(txtBBText, 240, 480, 5640, 330);
    // The same 60 is stated in labLimitWord, so the two must change together.
    LimitTyping(txtBBText, 60);
    cmdClearTxt = named(new QPushButton(QStringLiteral("清 空"), this), "cmdClearTxt");
    placeTwips(cmdClearTxt, 6000, 480, 885, 330);
    labLimitWord = named(new QLabel(QStringLiteral("[可空，请根据需求设置（限定在60个字符内）]"), this), "labLimitWord");
    placeTwips(labLimitWord, 240, 885, 6600, 300);
    cmdOK = named(new QPushButton(QStringLiteral("&Y.确定"), this), "cmdOK");
    placeTwips(cmdOK, 3900, 1320, 1400, 420);
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退出"), this), "cmdQuit");
    placeTwips(cmdQuit, 5485, 1320, 1400, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frm图片描述信息::cmdOK_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm图片描述信息::cmdQuit_Click);
    connect(cmdClearTxt, &QPushButton::clicked, this, &frm图片描述信息::cmdClearTxt_Click);
    setDefaultButton(cmdOK);
    setCancelButton(cmdQuit);
    setFixedSize(size());
    centerOnScreen();
}

void frm图片描述信息::Form_Load()
{
    m_slot = DialogArgs.value(0);
    m_list = DialogArgs.value(1);
    const CaptionShown shown = CaptionDialogShows(m_slot, m_list);
    SetLoadedText(txtBBText, shown.caption);
    // An invalid slot disables just the box; cmdOK still goes through ConfirmCaption.
    txtBBText->setEnabled(shown.slotValid);
}

void frm图片描述信息::cmdOK_Click()
{
    const CaptionConfirm c = ConfirmCaption(m_slot, m_list, txtBBText->text());
    // A refusal keeps the dialog open with the typed text in place.
    if (c.refusal) {
        MsgBox::show(*c.refusal, MsgBox::Icon::Warning);
        return;
    }
    // Item 1 must exist before it is assigned by index.
    while (DialogArgs.size() < 2)
        DialogArgs << QString();
    DialogArgs[1] = c.list;
    Unload();
}

void frm图片描述信息::cmdQuit_Click() { Unload(); }

// Empties the box alone; the list changes when cmdOK is accepted.
void frm图片描述信息::cmdClearTxt_Click() { txtBBText->clear(); }
