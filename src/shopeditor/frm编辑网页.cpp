/*
 * Edits one HTML part of a template in a browser view and hands the body's markup back through
 * DialogArgs. The opener passes the mode, a page file and the current markup as items 0, 1 and 2.
 * Form_Load opens the page file and turns editing on, and the tool bar, lists and pickers then
 * work by sending commands to that view. Pastes and the final body are both measured against
 * kPagePartChars. OK rewrites item 2 and sets DialogResult when the body differs, and Form_Unload
 * puts the page file back if a sub-template was written to it without being confirmed.
 */
#include "shopeditor/frm编辑网页.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/web/PasteDoor.h"
#include "platform/web/WebView.h"
#include "shopeditor/EditButtonLayout.h"
#include "shopeditor/HtmlEditing.h"
#include "shopeditor/HtmlEditorFaces.h"
#include "store/DialogExchange.h"
#include "store/Pages.h"
#include "store/PictureSpace.h"

namespace {

const QString kPicker = QStringLiteral("frmMyUploadFiles");
const QString kSubTemplates = QStringLiteral("frm网店网页子模板");
const QString kNotReady = QStringLiteral("网页尚未加载完成，请您稍后再试...");
const QString kWriteFailed = QStringLiteral("调用失败！请您稍后再试...");

// Reads the shared list afresh on each call, and an index past its end gives an empty string. A
// dialog opened from here must leave DialogArgs alone, or this form would lose its mode, page path
// and original markup while still open.
QString argItem(int i) { return DialogArgs.value(i); }

QToolButton* pictureButton(QWidget* parent, const char* name, const QIcon& face, const QString& text,
                           const QString& tip)
{
    auto* b = named(new QToolButton(parent), name);
    b->setIcon(face);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

}  // namespace

frm编辑网页::frm编辑网页() : Form(QStringLiteral("frm编辑网页"))
{
    setWindowTitle(QStringLiteral("编辑网页"));
    setClientSizeTwips(10605, 8280);
    // Freezes the size just set, so this has to follow setClientSizeTwips.
    setFixedSize(size());

    cmdTemplate = named(new QToolButton(this), "cmdTemplate");
    cmdTemplate->setIcon(CaptionPicture(QStringLiteral("模板库"), QColor(0xC0, 0x50, 0x1B), QSize(92, 24), 5, 14));
    cmdTemplate->setIconSize(QSize(92, 24));
    cmdTemplate->setAutoRaise(true);
    cmdTemplate->setCursor(Qt::PointingHandCursor);
    cmdTemplate->setToolTip(QStringLiteral("打开模板库，调用现成的模板"));
    placeTwips(cmdTemplate, 60, 45, 1500, 420);

    cmbFont = named(new QComboBox(this), "cmbFont");
    cmbFont->addItems(EditorFontNames());
    placeTwips(cmbFont, 1680, 75, 1800, 360);
    cmbFontSize = named(new QComboBox(this), "cmbFontSize");
    cmbFontSize->addItems(EditorFontSizes());
    placeTwips(cmbFontSize, 3600, 75, 1200, 360);

    picInputPicture = pictureButton(this, "picInputPicture", WebToolFace(QStringLiteral("img")),
                                    QStringLiteral("插入图片"), QStringLiteral("把上传到网络服务器中的图片插入到模板中。"));
    placeTwips(picInputPicture, 4980, 60, 1500, 390);
    picNewRow = pictureButton(this, "picNewRow", WebToolFace(QStringLiteral("NewRow")), QStringLiteral("切行"),
                              QStringLiteral("另起一行（切行）"));
    placeTwips(picNewRow, 6600, 60, 1200, 390);

    tooWebTools = named(new QToolBar(this), "tooWebTools");
    tooWebTools->setIconSize(QSize(18, 18));
    placeTwips(tooWebTools, 60, 510, 10485, 450);
    // Separators take their place and visibility from the same table, but get no object name and
    // no click handler.
    for (const WebToolButton& row : WebToolButtons()) {
        QAction* a = row.isSeparator() ? tooWebTools->addSeparator()
                                       : tooWebTools->addAction(WebToolFace(row.key, 18), row.tip);
        a->setVisible(row.shown);
        if (row.isSeparator())
            continue;
        // toolButton() finds a button by this name, so it must stay equal to the table key.
        a->setObjectName(row.key);
        a->setToolTip(row.tip);
        const QString key = row.key;
        connect(a, &QAction::triggered, this, [this, key] { tooWebTools_ButtonClick(key); });
        if (QWidget* w = tooWebTools->widgetForAction(a))
            w->setObjectName(row.key);
    }

    webPage = WebView::create(this, QStringLiteral("webPage"));
    webPage->setSilent(true);
    webPage->setLocalPageMayLoadRemote(true);
    placeTwips(webPage, 60, 1020, 10485, 6630);
    HoldPagePastes(webPage, [this](const QMimeData& offered) { return pageTakes(offered); });
    // Whatever way the engine itself takes a paste in, the page holds it.
    webPage->holdPastesToLength(kPagePartChars, [](qsizetype length) { MsgBox::info(PagePartTooLong(length)); });

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确 定"), this), "cmdOK");
    placeTwips(cmdOK, 7020, 7770, 1650, 420);
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuit");
    placeTwips(cmdQuit, 8820, 7770, 1650, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frm编辑网页::cmdOK_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm编辑网页::cmdQuit_Click);
    connect(cmdTemplate, &QToolButton::clicked, this, &frm编辑网页::cmdTemplate_Click);
    connect(picNewRow, &QToolButton::clicked, this, &frm编辑网页::picNewRow_Click);
    connect(picInputPicture, &QToolButton::clicked, this, &frm编辑网页::picInputPicture_Click);
    // Setting the list back to its caption fires again and does nothing.
    connect(cmbFont, &QComboBox::currentIndexChanged, this, &frm编辑网页::cmbFont_Click);
    // By this point both lists are filled and webPage exists, so the index change caused by
    // filling them cannot reach a handler.
    connect(cmbFontSize, &QComboBox::currentIndexChanged, this, &frm编辑网页::cmbFontSize_Click);
    // This form has not been shown yet, so the active window is still one that was there before
    // it.
    centerOnOwner(QApplication::activeWindow());
}

// "2" stands for the purchase notes; Form_Unload treats any other value as the item description.
QString frm编辑网页::mode() const { return argItem(0); }

QToolButton* frm编辑网页::toolButton(const QString& key) const
{
    // Separators carry no object name, so an empty key could match one; its widget is no
    // QToolButton and the cast then still gives nullptr.
    for (QAction* a : tooWebTools->actions())
        if (a->objectName() == key)
            return qobject_cast<QToolButton*>(tooWebTools->widgetForAction(a));
    return nullptr;
}

void frm编辑网页::Form_Load()
{
    setWindowTitle(HtmlEditorCaption(mode()));
    const QString page = argItem(1);
    if (!page.isEmpty())
        webPage->navigate(page);
    // Sent after the navigation, and also when item 1 is empty and nothing was opened.
    webPage->execCommand(QStringLiteral("editMode"));
}

void frm编辑网页::Form_Unload()
{
    // The picker hides itself on OK, so it is still loaded here and has to be removed with its
    // editor.
    Forms::unload(kSubTemplates);
    // The page file belongs to the opener, which rewrites it only from a
    // confirmed change: a sub-template that was taken but not confirmed would
    // otherwise show again at the next opening.
    if (m_pageReplaced && !m_confirmed) {
        const PanelPage kind = mode() == QLatin1String("2") ? PanelPage::Notes : PanelPage::Description;
        // Item 2 still holds the markup as handed in, because cmdOK_Click overwrites it only
        // together with setting m_confirmed. OK on a body equal to item 2 leaves m_confirmed false
        // too, so the file is rebuilt then as well.
        WritePanelPage(argItem(1), PanelPageText(kind, argItem(2)));
    }
}

void frm编辑网页::cmdOK_Click()
{
    const std::optional<QString> document = webPage->documentHtml();
    // A missing document and a document without a readable body both end as nullopt and get the
    // same message.
    const std::optional<QString> body = document ? BodyInnerHtml(*document) : std::nullopt;
    // Closing on a page that did not answer would drop the member's edits.
    if (!body) {
        MsgBox::info(kNotReady);
        return;
    }
    // A part too long for the record stays here to be shortened, not cut.
    if (body->size() > kPagePartChars) {
        MsgBox::info(PagePartTooLong(body->size()));
        return;
    }
    // An unchanged body closes the form without touching DialogResult. The opener set it to 0
    // before showing the form, so it then takes nothing back.
    if (*body != argItem(2)) {
        if (DialogArgs.size() < 4)
            DialogArgs.resize(4);
        DialogArgs[2] = *body;
        DialogResult = 1;
        m_confirmed = true;
    }
    Unload();
}

// Adds the length of the paste to the current body and compares the sum with the limit. With a
// limit of L, a body of L - 10 characters takes a paste of 10 and refuses one of 11. A page that
// does not answer refuses the paste too.
bool frm编辑网页::pageTakes(const QMimeData& offered)
{
    const qsizetype added = PastedPageLength(offered.hasHtml() ? offered.html() : QString(), offered.text());
    // Too long on its own: told without asking a page that may be busy.
    if (added > kPagePartChars) {
        MsgBox::info(PagePartTooLong(added));
        return false;
    }
    // From here until the page has laid the paste out and says so.
    if (added > PasteDoor::kBusyOffer)
        webPage->pasteBusy(true);
    const std::optional<QString> body = webPage->bodyHtml();
    // The 0 for an unread body is no measurement; the test of body below keeps it from passing as
    // a short page.
    const qsizetype length = body ? body->size() + added : 0;
    if (body && length <= kPagePartChars)
        return true;
    // A refused paste is never laid out, so the page would not report its end. The wait is ended
    // before the message box opens.
    webPage->pasteAnswered();
    MsgBox::info(body ? PagePartTooLong(length) : kNotReady);
    return false;
}

void frm编辑网页::cmdQuit_Click() { Unload(); }

// Item 0 of SubTemplateResult tells the picker the mode and item 1 brings the page text back. The
// text goes into the page file, not straight into the view, and the view then reloads that file.
// DialogResult is cleared first so that a 1 left by an earlier dialog does not count as a choice.
void frm编辑网页::cmdTemplate_Click()
{
    ReDimArgs(SubTemplateResult, 3);
    SubTemplateResult[0] = mode();
    DialogResult = 0;
    Forms::showModal(kSubTemplates);
    const bool chosen = DialogResult == 1;
    // The picker's answer is not this editor's: only OK with a change is.
    DialogResult = 0;
    if (!chosen)
        return;
    const QString counts = EditData.isEmpty() ? QString() : EditData.first().value(8);
    const QString text = RemoveCodeMarks(SubTemplateResult.value(1), counts);
    if (!WritePanelPage(argItem(1), text)) {
        MsgBox::info(kWriteFailed);
        return;
    }
    // Set only after the write succeeded, so Form_Unload restores a file that was really replaced.
    m_pageReplaced = true;
    webPage->execCommand(QStringLiteral("Refresh"));
}

// Entry 0 is the list's caption. A real choice is sent to the page and the list goes back to 0, so
// the same font can be chosen twice in a row.
void frm编辑网页::cmbFont_Click()
{
    const int i = cmbFont->currentIndex();
    if (i <= 0)
        return;
    webPage->execCommand(QStringLiteral("FontName"), false, cmbFont->itemText(i).trimmed());
    cmbFont->setCurrentIndex(0);
}

void frm编辑网页::cmbFontSize_Click()
{
    const int i = cmbFontSize->currentIndex();
    if (i <= 0)
        return;
    // The command takes the position in the list, not the entry's text: the entry at index 3 sends
    // "3".
    webPage->execCommand(QStringLiteral("FontSize"), false, QString::number(i));
    cmbFontSize->setCurrentIndex(0);
}

void frm编辑网页::lineBreak()
{
    // A click on a button or a dialog may have taken the focus, so the page gets it back before
    // the insertion.
    webPage->focusPage();
    webPage->execCommand(QStringLiteral("InsertLineBreak"));
}

void frm编辑网页::picNewRow_Click()
{
    if (webPage->isVisible())
        lineBreak();
}

void frm编辑网页::picInputPicture_Click()
{
    RefreshAlbumInfo();
    if (PickPictureArgs.isEmpty())
        PickPictureArgs.append(QString());
    // Item 0 is the request to the picker; items 1 to 3 are its answer, the address first.
    PickPictureArgs[0] = QStringLiteral("2");
    DialogResult = 0;
    Forms::showModal(kPicker);
    const bool picked = DialogResult == 1;
    // Cleared so that quitting the editor later does not hand the picker's 1 to the opener as a
    // confirmed change.
    DialogResult = 0;
    const QString url = PickPictureArgs.value(1);
    if (!picked || url.isEmpty())
        return;
    webPage->focusPage();
    webPage->execCommand(QStringLiteral("InsertHTML"), false,
                         PictureTagHtml(url, PickPictureArgs.value(2), PickPictureArgs.value(3)));
}

void frm编辑网页::applyColour(const QString& command)
{
    // A cancelled colour dialog sends no command and the page keeps its colours.
    int colour = 0;
    if (!ColorDialog::pick(&colour))
        return;
    webPage->execCommand(command, true, colour);
}

void frm编辑网页::createLink()
{
    bool ok = false;
    const QString address =
        InputBox::ask(QStringLiteral("请输入链接的网址："), QStringLiteral("创建链接"), QStringLiteral("http://"), &ok)
            .trimmed();
    // The answer is trimmed, so blanks alone count as no address.
    if (!ok || address.isEmpty())
        return;
    webPage->execCommand(QStringLiteral("CreateLink"), true, address);
}

void frm编辑网页::tooWebTools_ButtonClick(const QString& key)
{
    const WebToolButton* row = FindWebToolButton(key);
    if (!row)
        return;
    // There is no default label, so a compiler can warn when a new WebToolAction has no case.
    switch (row->action) {
    case WebToolAction::None:
        return;
    case WebToolAction::Command:
        // The tool bar's paste is held as a key's is.
        if (row->command.compare(QLatin1String("Paste"), Qt::CaseInsensitive) == 0) {
            // Without clipboard data there is nothing to measure, and the command goes on to the
            // page as it is.
            const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
            if (offered && !pageTakes(*offered))
                return;
        }
        webPage->execCommand(row->command, row->showUI, row->value);
        return;
    case WebToolAction::Colour:
        applyColour(row->command);
        return;
    case WebToolAction::Link:
        createLink();
        return;
    case WebToolAction::LineBreak:
        lineBreak();
        return;
    }
}
