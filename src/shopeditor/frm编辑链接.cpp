/*
 * Edits the address and the tip of one link, both kept in a single list string passed as
 * DialogArgs item 0. Form_Load splits the list into the two boxes, and OK gives the original list
 * and both texts to ConfirmLink, which refuses, warns or returns a new list. Only a changed list
 * is written back with DialogResult 1, so quitting or an unchanged OK leaves the opener's data
 * alone. An event filter selects the text of a box when it gets the focus.
 */
#include "shopeditor/frm编辑链接.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "shopeditor/ElementDialogRules.h"
#include "platform/forms/TypingLimit.h"
#include "store/DialogExchange.h"

namespace {
}  // namespace

frm编辑链接::frm编辑链接() : Form(QStringLiteral("frm编辑链接"))
{
    setWindowTitle(QStringLiteral("编辑链接信息"));
    setClientSizeTwips(9150, 2880);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    TwipsCaption(this, QStringLiteral("请输入链接到的网址(注:链接网址是以“http://”开头的)："), 240, 150, 7800);
    cmdClearLink = named(new QPushButton(QStringLiteral("清空"), this), "cmdClearLink");
    placeTwips(cmdClearLink, 8130, 105, 780, 330);
    TwipsCaption(this, QStringLiteral("链接"), 240, 525, 480);
    txtLink = named(new QLineEdit(this), "txtLink");
    placeTwips(txtLink, 720, 495, 8190, 330);
    TwipsCaption(this,
            QStringLiteral("注：1、淘宝限制链接到淘宝之外的网址，因此请设置成淘宝网内的网址(如宝贝的链接)[拍拍、有啊等同理]。"),
            240, 870, 8670);
    TwipsCaption(this, QStringLiteral("2、链接网址是以“http://”开头的。"), 540, 1125, 8370);

    TwipsCaption(this, QStringLiteral("鼠标在此图片上暂停时显示的文字："), 240, 1515, 3600);
    labLimitWord = named(new QLabel(QStringLiteral("[可空，请根据需求设置（限定在60个字符内）]"), this), "labLimitWord");
    placeTwips(labLimitWord, 3840, 1515, 4200, 300);
    cmdClearTipText = named(new QPushButton(QStringLiteral("清空"), this), "cmdClearTipText");
    placeTwips(cmdClearTipText, 8130, 1470, 780, 330);
    txtTipText = named(new QLineEdit(this), "txtTipText");
    placeTwips(txtTipText, 240, 1860, 8670, 330);
    // Keep the 60 in step with the limit named in the label above.
    LimitTyping(txtTipText, 60);

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确 认"), this), "cmdOK");
    placeTwips(cmdOK, 5880, 2340, 1440, 420);
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuit");
    placeTwips(cmdQuit, 7470, 2340, 1440, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frm编辑链接::cmdOK_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm编辑链接::cmdQuit_Click);
    connect(cmdClearLink, &QPushButton::clicked, this, &frm编辑链接::cmdClearLink_Click);
    connect(cmdClearTipText, &QPushButton::clicked, this, &frm编辑链接::cmdClearTipText_Click);
    txtLink->installEventFilter(this);
    txtTipText->installEventFilter(this);
    setDefaultButton(cmdOK);
    setCancelButton(cmdQuit);
    setFixedSize(size());
    centerOnScreen();
}

void frm编辑链接::Form_Load()
{
    // Kept unsplit because ConfirmLink needs the original list next to the new texts.
    m_list = DialogArgs.value(0);
    const LinkShown shown = LinkDialogShows(m_list);
    m_shownAddress = shown.address;
    txtLink->setText(shown.address);
    SetLoadedText(txtTipText, shown.tip);
}

bool frm编辑链接::eventFilter(QObject* watched, QEvent* event)
{
    // The address is selected only while it is still the loaded one, so coming back to an edited
    // address keeps the caret. The tip is selected each time. The box is the timer's context
    // object, so the call is dropped if the box is destroyed first.
    if (event->type() == QEvent::FocusIn) {
        // Selected after the click that brought the focus has placed the caret.
        if (watched == txtLink && txtLink->text() == m_shownAddress)
            QTimer::singleShot(0, txtLink, [box = txtLink] { box->selectAll(); });
        else if (watched == txtTipText)
            QTimer::singleShot(0, txtTipText, [box = txtTipText] { box->selectAll(); });
    }
    // The event is passed on; swallowing it would keep the box from handling its own focus change.
    return Form::eventFilter(watched, event);
}

void frm编辑链接::cmdOK_Click()
{
    const LinkConfirm c = ConfirmLink(m_list, txtLink->text(), txtTipText->text());
    if (c.refusal) {
        MsgBox::show(*c.refusal, MsgBox::Icon::Warning);
        return;
    }
    // Shown before the warning, so the member sees the resulting address behind the message.
    txtLink->setText(c.address);
    if (c.warning)
        MsgBox::info(*c.warning);
    if (c.changed) {
        // Item 0 must exist before it can be assigned.
        if (DialogArgs.isEmpty())
            DialogArgs << QString();
        DialogArgs[0] = c.list;
        DialogResult = 1;
    }
    Unload();
}

void frm编辑链接::cmdQuit_Click() { Unload(); }

void frm编辑链接::cmdClearLink_Click()
{
    txtLink->clear();
    txtLink->setFocus();
}

void frm编辑链接::cmdClearTipText_Click()
{
    txtTipText->clear();
    txtTipText->setFocus();
}
