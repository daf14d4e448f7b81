/*
 * Edits a text and the address it links to, passed in and out as DialogArgs items 0 and 1.
 * Form_Load keeps both stored values, and cmdOK_Click gives them to ConfirmText beside the current
 * input to learn whether anything changed. Changed values are written back with DialogResult 1;
 * otherwise the caller's data stays untouched. An event filter on the two boxes preselects their
 * content when they gain focus.
 */
#include "shopeditor/frm编辑文字.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "shopeditor/ElementDialogRules.h"
#include "store/DialogExchange.h"

namespace {
const QString kNoteOutside =
    QStringLiteral("注：1、淘宝限制链接到淘宝之外的网址，因此请设置成淘宝网内的网址(如宝贝的链接)[拍拍、有啊等同理]。");
}  // namespace

frm编辑文字::frm编辑文字() : Form(QStringLiteral("frm编辑文字"))
{
    setWindowTitle(QStringLiteral("编辑文字信息"));
    setClientSizeTwips(9150, 4200);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    labInfo = named(new QLabel(this), "labInfo");
    placeTwips(labInfo, 240, 150, 7800, 300);
    cmdClearTxt = named(new QPushButton(QStringLiteral("清空"), this), "cmdClearTxt");
    placeTwips(cmdClearTxt, 8130, 105, 780, 330);
    txtTxt = named(new QPlainTextEdit(this), "txtTxt");
    // Tab moves on to the next control instead of inserting a tab character into the text.
    txtTxt->setTabChangesFocus(true);
    placeTwips(txtTxt, 240, 480, 8670, 1080);
    TwipsCaption(this, QStringLiteral("注：1、请根据所编辑区域的大小限制字数，字数过多会使模板变形。"), 240, 1605, 8670);
    TwipsCaption(this, QStringLiteral("2、按回车可换行，请根据所编辑区域的大小限制行数，很多区域都是只能输入一行的哦。"), 540,
            1860, 8370);

    TwipsCaption(this, QStringLiteral("鼠标点击上面的文字后链接到的网址（可空，请根据需求设置）："), 240, 2250, 7800);
    TwipsCaption(this, QStringLiteral("链接"), 240, 2625, 480);
    txtURL = named(new QLineEdit(this), "txtURL");
    placeTwips(txtURL, 720, 2595, 7290, 330);
    cmdClearURL = named(new QPushButton(QStringLiteral("清空"), this), "cmdClearURL");
    placeTwips(cmdClearURL, 8130, 2595, 780, 330);
    TwipsCaption(this, kNoteOutside, 240, 2985, 8670);
    TwipsCaption(this, QStringLiteral("2、链接网址是以“http://”开头的。"), 540, 3240, 8370);

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确 认"), this), "cmdOK");
    placeTwips(cmdOK, 5880, 3645, 1440, 420);
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuit");
    placeTwips(cmdQuit, 7470, 3645, 1440, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frm编辑文字::cmdOK_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm编辑文字::cmdQuit_Click);
    connect(cmdClearTxt, &QPushButton::clicked, this, &frm编辑文字::cmdClearTxt_Click);
    connect(cmdClearURL, &QPushButton::clicked, this, &frm编辑文字::cmdClearURL_Click);
    // Routes the events of both boxes through eventFilter before the boxes handle them.
    txtTxt->installEventFilter(this);
    txtURL->installEventFilter(this);
    setDefaultButton(cmdOK);
    setCancelButton(cmdQuit);
    setFixedSize(size());
    centerOnScreen();
}

void frm编辑文字::Form_Load()
{
    m_text = DialogArgs.value(0);
    m_address = DialogArgs.value(1);
    labInfo->setText(TextDialogCaption(m_text));
    // The box holds the converted form of the text, so eventFilter must compare against
    // TextForBox(m_text), not m_text.
    txtTxt->setPlainText(TextForBox(m_text));
    txtURL->setText(m_address);
}

// Selection waits for a zero timer because a mouse click first gives focus and then places the
// caret, which would clear a selection made at once. The box is the timer's context object, so
// nothing runs if it is destroyed before then.
bool frm编辑文字::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Preselects only while the text is still as loaded; after an edit, coming back to the box
        // leaves the caret alone, so typing does not replace the user's work.
        if (watched == txtTxt && txtTxt->toPlainText() == TextForBox(m_text))
            QTimer::singleShot(0, txtTxt, [box = txtTxt] {
                // From the start to the end of the caret's line.
                QTextCursor c = box->textCursor();
                // A block is one paragraph: with "ab" and "cd" on separate lines and the caret in
                // "cd", only "cd" is selected.
                c.movePosition(QTextCursor::StartOfBlock);
                c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                box->setTextCursor(c);
            });
        else if (watched == txtURL)
            QTimer::singleShot(0, txtURL, [box = txtURL] { box->selectAll(); });
    }
    // The event is passed on, so the box still performs its normal focus handling.
    return Form::eventFilter(watched, event);
}

void frm编辑文字::cmdOK_Click()
{
    const TextConfirm c = ConfirmText(m_text, m_address, txtTxt->toPlainText(), txtURL->text());
    if (c.refusal) {
        MsgBox::show(*c.refusal, MsgBox::Icon::Warning);
        return;
    }
    // Puts the address as ConfirmText returned it into the box before the warning appears, so the
    // user sees the value that will be stored.
    txtURL->setText(c.address);
    if (c.warning)
        MsgBox::info(*c.warning);
    if (c.changed) {
        // Both items are written even if one alone changed, so the list needs at least two.
        while (DialogArgs.size() < 2)
            DialogArgs << QString();
        DialogArgs[0] = c.text;
        DialogArgs[1] = c.address;
        DialogResult = 1;
    }
    Unload();
}

// Leaves DialogArgs and DialogResult alone, which discards the edits.
void frm编辑文字::cmdQuit_Click() { Unload(); }

void frm编辑文字::cmdClearTxt_Click()
{
    txtTxt->clear();
    // Returns focus from the button so a new text can be typed straight away.
    txtTxt->setFocus();
}

void frm编辑文字::cmdClearURL_Click()
{
    txtURL->clear();
    txtURL->setFocus();
}
