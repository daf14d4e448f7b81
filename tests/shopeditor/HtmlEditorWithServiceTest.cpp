// The description editor and its sub-template picker on the offscreen platform
// with the headless view: the commands each control sends, in order, what OK
// hands back, the sub-template road with its failures, and the editor window's
// description and notes commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <optional>

#include "FailingReplace.h"
#include "HtmlEditorFixture.h"
#include "TemplateFixtures.h"
#include "localservice/DemoPictures.h"
#include "localservice/DemoTemplates.h"
#include "platform/http/Http.h"
#include "platform/text/CodePage.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/EditorTitles.h"
#include "shopeditor/EditButtonLayout.h"
#include "shopeditor/HtmlEditing.h"
#include "shopeditor/TemplateFiles.h"
#include "shopeditor/frm编辑网页.h"
#include "shopeditor/frm网店网页子模板.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

// The form names under which the Forms registry and the fixture's modal handlers find the editor
// and its picker, so they must match the names those forms are registered by.
const QString kEditor = QStringLiteral("frm编辑网页");
const QString kPicker = QStringLiteral("frm网店网页子模板");
// Two different answers of the picker: this one is for a gallery page on which no record was
// picked, while kFailed covers a page that cannot be read, a record that cannot be used and a
// store that cannot be written.
const QString kNothingChosen = QStringLiteral("您尚未选择要调用的模板，请您先选择模板再继续...");
const QString kFailed = QStringLiteral("调用失败！请您稍后再试...");

// Builds an expected command for comparing with what the headless view recorded. The defaults
// describe a plain command without user interface or value, so a case spells these out just where
// the editor must send them.
EditCommand cmd(const char* name, bool showUI = false, const QVariant& value = QVariant())
{
    return EditCommand::make(QString::fromUtf8(name), showUI, value);
}

// Counts the events that would put text into `target`: a paste key, a drop,
// an input method's commit.
class PutSpy : public QObject {
public:
    // The count belongs to the test, which sets it back to 0 between attempts; the int must
    // therefore outlive the spy.
    PutSpy(QObject* target, int* count) : m_count(count) { target->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Each event counts once at most. A key press counts when it matches the platform's paste
        // shortcut, not a fixed key code.
        const bool puts = (event->type() == QEvent::KeyPress &&
                           static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) ||
                          event->type() == QEvent::Drop || event->type() == QEvent::InputMethod;
        *m_count += puts ? 1 : 0;
        // Returning false passes the event on, so the spy observes without changing what the page
        // receives.
        return false;
    }

private:
    int* m_count;
};

// Decodes through the same CodePage the program uses, so Chinese text read from a page file
// compares as a QString instead of as raw bytes.
QString fileText(const QString& path) { return CodePage::decode(readFileBytes(path)); }

// A sub-template record whose page is `body` inside a bare page.
QString subRecord(const QString& body)
{
    // Each field ends with </F>, the record with <//R>, and the table name stands before <///T>.
    // Field 0 is 29001 and field 1 the whole page. The line feeds around body belong to the page,
    // so a body of <p>x</p> is read back as a line feed, <p>x</p> and another line feed.
    return QStringLiteral("29001</F><html>\n<head><title>t</title></head>\n<body>\n") + body +
           QStringLiteral("\n</body>\n</html>\n</F>标题</F>1</F><//R>Template<///T>");
}

// Runs the forms on the headless view, which records commands, loads and refreshes instead of
// rendering. The tests cast to HeadlessWebView and depend on this choice of backend.
class HtmlEditorTest : public HtmlEditorFixture {
protected:
    HtmlEditorTest() : HtmlEditorFixture(WebView::Backend::Headless) {}

    // The editor as its opener shows it, for mode "1" or "2", with the page
    // file written as the editor window writes it.
    frm编辑网页* openEditor(const QString& mode, const QString& html)
    {
        // The mode decides both the file name and the kind of page: "2" gives notes.html, anything
        // else bbinfo.html. The two choices must agree, or the editor would open a page of the
        // wrong kind.
        const QString page = memberTemp(mode == QLatin1String("2") ? QStringLiteral("notes.html")
                                                                    : QStringLiteral("bbinfo.html"));
        EXPECT_TRUE(WritePanelPage(page, PanelPageText(mode == QLatin1String("2") ? PanelPage::Notes
                                                                                  : PanelPage::Description,
                                                       html)));
        // The arguments have to be in place before Forms::load, since the form gets its mode, page
        // path and markup through these globals. Item 3 is left empty.
        ReDimArgs(DialogArgs, 4);
        DialogArgs[0] = mode;
        DialogArgs[1] = page;
        DialogArgs[2] = html;
        // Cleared before loading, so that a later 1 can be put down to the editor's OK and not to
        // an earlier dialog.
        DialogResult = 0;
        auto* f = dynamic_cast<frm编辑网页*>(Forms::load(kEditor));
        EXPECT_NE(f, nullptr);
        f->show();
        return f;
    }
    // Gives null if the page is not a headless view; callers use the result unchecked because the
    // constructor selects that backend.
    static HeadlessWebView* view(frm编辑网页* f) { return dynamic_cast<HeadlessWebView*>(f->webPage); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_F(HtmlEditorTest, OpensThePageInEditModeWithTheModesCaption)
{
    const struct {
        const char* mode;
        const char* caption;
    } cases[] = {{"1", "编辑宝贝描述信息"}, {"2", "编辑购买须知信息"}};
    for (const auto& c : cases) {
        frm编辑网页* f = openEditor(QString::fromUtf8(c.mode), QStringLiteral("<p>x</p>"));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        // Exactly one load is expected, of the page file as a local URL; a second navigation while
        // opening would fail here.
        EXPECT_EQ(view(f)->history(), QStringList{QUrl::fromLocalFile(DialogArgs[1]).toString()});
        EXPECT_TRUE(f->webPage->designMode());
        EXPECT_EQ(f->size(), QSize(707, 552));
        EXPECT_EQ(f->cmbFont->currentText(), QStringLiteral("字体"));
        EXPECT_EQ(f->cmbFontSize->currentText(), QStringLiteral("字号"));
        // Removes the form so the next mode starts from a new editor with its own caption and an
        // empty load history.
        Forms::unload(kEditor);
    }
}

TEST_F(HtmlEditorTest, ToolBarButtonsSendTheirCommands)
{
    frm编辑网页* f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
    const struct {
        const char* key;
        // Unset means the button is visible and can be clicked but must send no command, as with
        // delvideo and img.
        std::optional<EditCommand> sent;
    } cases[] = {
        {"copy", cmd("Copy")},
        {"cut", cmd("Cut")},
        {"paste", cmd("Paste")},
        {"delete", cmd("Delete")},
        {"bold", cmd("Bold")},
        {"italic", cmd("Italic")},
        {"underline", cmd("Underline")},
        {"strikethrough", cmd("Strikethrough")},
        {"justifyleft", cmd("JustifyLeft")},
        {"justifycenter", cmd("JustifyCenter")},
        {"justifyright", cmd("JustifyRight")},
        {"insertollist", cmd("InsertOrderedList")},
        {"insertullist", cmd("InsertUnorderedList")},
        {"sup", cmd("SuperScript")},
        {"sub", cmd("SubScript")},
        {"inserthr", cmd("InsertHorizontalRule", true, QStringLiteral("aa"))},
        {"delvideo", std::nullopt},
        {"img", std::nullopt},
        {"undo", cmd("Undo")},
        {"redo", cmd("Redo")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QToolButton* b = f->toolButton(QString::fromUtf8(c.key));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        EXPECT_FALSE(b->toolTip().isEmpty());
        // The view keeps every command since it was opened, so the count before the click marks
        // where this button's own commands begin.
        const qsizetype before = view(f)->commands().size();
        click(b);
        const QList<EditCommand> sent = view(f)->commands().mid(before);
        if (c.sent) {
            // Asserts instead of expecting, because first() on an empty list would be invalid.
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.first(), *c.sent);
        } else {
            EXPECT_TRUE(sent.isEmpty());
        }
    }
    // Hidden buttons are not offered.
    for (const char* key : {"NewRow", "video", "unlink", "webimg"}) {
        // The buttons must exist and yet be invisible: a missing key and a hidden button are
        // different failures.
        QToolButton* b = f->toolButton(QString::fromUtf8(key));
        ASSERT_NE(b, nullptr) << key;
        EXPECT_FALSE(b->isVisible()) << key;
    }
    EXPECT_EQ(f->toolButton(QStringLiteral("bold"))->toolTip(), QStringLiteral("粗体"));
}

TEST_F(HtmlEditorTest, FontListsSetTheSelectionAndReturnToTheirCaption)
{
    frm编辑网页* f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
    // Eight entries are the caption at index 0 and seven values; for the sizes, Down sends "1" and
    // End sends "7".
    EXPECT_EQ(f->cmbFont->count(), 8);
    EXPECT_EQ(f->cmbFontSize->count(), 8);
    f->cmbFont->setFocus();
    // Each choice returns the list to index 0. Down therefore picks entry 1 (宋体) and sends it, and
    // End then starts from the caption again and picks the last entry (幼圆).
    QTest::keyClick(f->cmbFont, Qt::Key_Down);
    QTest::keyClick(f->cmbFont, Qt::Key_End);
    QTest::keyClick(f->cmbFont, Qt::Key_Home);  // already on the caption: nothing
    EXPECT_EQ(f->cmbFont->currentIndex(), 0);
    f->cmbFontSize->setFocus();
    QTest::keyClick(f->cmbFontSize, Qt::Key_Down);
    QTest::keyClick(f->cmbFontSize, Qt::Key_End);
    EXPECT_EQ(f->cmbFontSize->currentIndex(), 0);
    // The caption entries themselves set nothing.
    f->cmbFont_Click();
    // Called directly while the list stands on index 0: the handler itself must ignore the
    // caption, whatever triggers it.
    f->cmbFontSize_Click();
    const QList<EditCommand> expected = {
        cmd("FontName", false, QStringLiteral("宋体")), cmd("FontName", false, QStringLiteral("幼圆")),
        cmd("FontSize", false, QStringLiteral("1")), cmd("FontSize", false, QStringLiteral("7"))};
    // Comparing the whole list also proves that the Home key, the return to the caption and the
    // direct calls added no command of their own.
    EXPECT_EQ(view(f)->commands(), expected);
}

TEST_F(HtmlEditorTest, ColoursAndLinksAskFirstAndACancelSendsNothing)
{
    frm编辑网页* f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
    // The dialog answers with red in the lowest byte, while the page wants red first. 0xA0B0C0
    // must therefore arrive as #C0B0A0, and 0x0000FF further down as #FF0000.
    ColorDialog::queueAnswer(0xA0B0C0);  // blue A0, green B0, red C0
    click(f->toolButton(QStringLiteral("forecolor")));
    // -1 is the answer of a cancelled dialog; it must not be turned into a colour.
    ColorDialog::queueAnswer(-1);
    click(f->toolButton(QStringLiteral("backcolor")));
    ColorDialog::queueAnswer(0x0000FF);
    click(f->toolButton(QStringLiteral("backcolor")));
    // The cancelled dialog is counted too, which shows that the missing command comes from the
    // cancel and not from a dialog that never opened.
    EXPECT_EQ(ColorDialog::requests().size(), 3);

    // The blanks on both sides must be gone from the command, while the query string with its
    // ampersand stays as typed.
    InputBox::queueAnswer(QStringLiteral("  http://item.example.com/8823?a=1&b=2 "));
    click(f->toolButton(QStringLiteral("create_link")));
    InputBox::queueCancel();
    click(f->toolButton(QStringLiteral("create_link")));
    // An answer of blanks is empty once trimmed and is treated like a cancel, so no link with an
    // empty address is created.
    InputBox::queueAnswer(QStringLiteral("   "));
    click(f->toolButton(QStringLiteral("create_link")));
    ASSERT_EQ(InputBox::asked().size(), 3);
    EXPECT_EQ(InputBox::asked().first().defaultText, QStringLiteral("http://"));

    const QList<EditCommand> expected = {
        cmd("ForeColor", true, QStringLiteral("#C0B0A0")), cmd("BackColor", true, QStringLiteral("#FF0000")),
        cmd("CreateLink", true, QStringLiteral("http://item.example.com/8823?a=1&b=2"))};
    EXPECT_EQ(view(f)->commands(), expected);
}

TEST_F(HtmlEditorTest, ALineBreakGoesInAtTheCaretOfTheFocusedPage)
{
    frm编辑网页* f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
    click(f->picNewRow);
    // The page has to take the focus before the line break, because the command works at the
    // caret; every accepted request adds one to this count.
    EXPECT_EQ(view(f)->focusCount(), 1);
    // Called by its key because the NewRow button itself is hidden and cannot be clicked.
    f->tooWebTools_ButtonClick(QStringLiteral("NewRow"));
    EXPECT_EQ(view(f)->focusCount(), 2);
    f->webPage->hide();  // the picture button tests that the page is shown
    click(f->picNewRow);
    // With the page hidden, neither the focus nor a command may follow, so both the count and the
    // list stay at two.
    EXPECT_EQ(view(f)->focusCount(), 2);
    EXPECT_EQ(view(f)->commands(), (QList<EditCommand>{cmd("InsertLineBreak"), cmd("InsertLineBreak")}));
}

TEST_F(HtmlEditorTest, APickedPictureGoesInWithItsSizeAndAClosedPickerAddsNothing)
{
    frm编辑网页* f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
    // The picker talks to its opener through these seven items. The test fills them so that the
    // handler can write by index and so that changes to items 0 and 5 can be seen.
    PickPictureArgs = QStringList{QStringLiteral("0"), {}, {}, {}, {}, QStringLiteral("0"), {}};
    int answer = 1;
    QStringList seen;
    // Stands in for the modal run of the picker. It captures answer by reference, so one handler
    // plays both the confirmed and the closed picker.
    modal[QStringLiteral("frmMyUploadFiles")] = [&](Form&) {
        // Records what the editor asked for on entry. Item 0 is set to "0" further down, so a
        // second "2" proves that the editor sets it anew for each opening.
        seen << PickPictureArgs.value(0);
        // The picker's own list command puts a picture in by itself, through
        // the editor's page found by name.
        WebView* page = Forms::find<WebView>(kEditor, QStringLiteral("webPage"));
        EXPECT_EQ(page, f->webPage);
        if (page)
            page->execCommand(QStringLiteral("InsertImage"), false, QStringLiteral("http://pic.example.com/list.jpg"));
        PickPictureArgs[0] = QStringLiteral("0");
        if (answer == 1) {
            PickPictureArgs[1] = QStringLiteral("http://pic.example.com/a/b.jpg");
            PickPictureArgs[2] = QStringLiteral("300");
            PickPictureArgs[3] = QStringLiteral("200");
            PickPictureArgs[4] = QStringLiteral("memo");
        }
        // A result of 1 means the picture in items 1 to 4 is confirmed; 0 means the picker was
        // closed and the items are not to be used.
        DialogResult = answer;
        return 0;
    };
    click(f->picInputPicture);
    EXPECT_FALSE(AlbumList.isEmpty());  // the album list was brought up to date first
    // The picker's 1 must not remain in the shared DialogResult, where the editor's opener would
    // read it as a confirmed change of the text.
    EXPECT_EQ(DialogResult, 0);
    answer = 0;
    // Empties the address left by the first pass, while the size items keep their old values.
    PickPictureArgs[1] = QString();
    click(f->picInputPicture);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(PickPictureArgs.value(5), QStringLiteral("0"));
    EXPECT_EQ(Forms::modalHistory(), (QStringList{QStringLiteral("frmMyUploadFiles"), QStringLiteral("frmMyUploadFiles")}));
    // The confirmed pass gives two commands, the picker's own InsertImage and then the editor's
    // InsertHTML, with item 2 as width and item 3 as height. The closed pass gives the picker's
    // own command alone.
    const QList<EditCommand> expected = {
        cmd("InsertImage", false, QStringLiteral("http://pic.example.com/list.jpg")),
        cmd("InsertHTML", false,
            QStringLiteral("<img src=\"http://pic.example.com/a/b.jpg\" width=\"300\" height=\"200\" border=\"0\">")),
        cmd("InsertImage", false, QStringLiteral("http://pic.example.com/list.jpg"))};
    EXPECT_EQ(view(f)->commands(), expected);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
}

TEST_F(HtmlEditorTest, OkHandsBackTheBodyOnlyWhenItDiffers)
{
    // The leading carriage return is part of the stored value, so the comparison on OK must be
    // exact down to line ends.
    const QString stored = QStringLiteral("\r<p>纯棉</p>");
    // Differences in letter case or line ends count as changes. The body runs from the end of its
    // opening tag, attributes or not, to the last </body>, so one inside a comment does not cut
    // the text short.
    const struct {
        const char* name;
        const char* document;
        int result;
        std::optional<const char*> item2;  // unset: item 2 stays as stored
    } cases[] = {
        {"changed", "<html><head></head><body><p>纯棉</p><p>新</p></body></html>", 1, "<p>纯棉</p><p>新</p>"},
        {"no change", "<html><head></head><body>\r<p>纯棉</p></body></html>", 0, std::nullopt},
        {"letter case only", "<html><head></head><body>\r<P>纯棉</P></body></html>", 1, "\r<P>纯棉</P>"},
        {"carriage return read as a line feed", "<html><head></head><body>\n<p>纯棉</p></body></html>", 1,
         "\n<p>纯棉</p>"},
        {"end tag in a comment", "<html><body>\r<p>纯棉</p><!-- </body> --></body></html>", 1,
         "\r<p>纯棉</p><!-- </body> -->"},
        {"body with attributes", "<html><body class=\"sub\">\r<p>纯棉</p></body></html>", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frm编辑网页* f = openEditor(QStringLiteral("1"), stored);
        view(f)->setDocumentHtml(QString::fromUtf8(c.document));
        // Taken after opening and before OK, to show that OK hands the text back through
        // DialogArgs and leaves the file alone.
        const QByteArray page = readFileBytes(DialogArgs[1]);
        click(f->cmdOK);
        EXPECT_FALSE(Forms::isLoaded(kEditor));
        EXPECT_EQ(DialogResult, c.result);
        // Without a change item 2 must still hold the stored text, since the opener may look at it
        // together with a result of 0.
        EXPECT_EQ(DialogArgs[2], c.item2 ? QString::fromUtf8(*c.item2) : stored);
        EXPECT_EQ(readFileBytes(DialogArgs[1]), page);  // the opener writes it
    }

    // Quit hands nothing back whatever the page holds.
    frm编辑网页* f = openEditor(QStringLiteral("2"), stored);
    view(f)->setDocumentHtml(QStringLiteral("<html><body><p>改了</p></body></html>"));
    click(f->cmdQuit);
    EXPECT_FALSE(Forms::isLoaded(kEditor));
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs[2], stored);
}

TEST_F(HtmlEditorTest, OkOnAPageThatDoesNotAnswerKeepsTheEditorOpen)
{
    frm编辑网页* f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
    // The page's markup can no longer be read. OK must then say so and stay open, because closing
    // would lose the user's text or hand back a wrong one.
    view(f)->setUnresponsive(true);
    click(f->cmdOK);
    EXPECT_TRUE(Forms::isLoaded(kEditor));
    EXPECT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs[2], QStringLiteral("<p>x</p>"));
}

// The part is held to its length by every road into the page: a paste (by
// key or by the tool bar), a drop and an input method's commit that would
// make it longer do not reach the page, and OK on a part that grew past it by another road keeps the
// editor open; both say the same, with the length it would have.
TEST_F(HtmlEditorTest, ThePartIsHeldToItsLengthAtAPasteAndAtOk)
{
    frm编辑网页* f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
    HeadlessWebView* page = view(f);
    // Sets the markup the length check starts from. These 8 characters are the base of every sum
    // below.
    page->setBodyMarkup(QStringLiteral("<p>x</p>"));
    page->setAcceptDrops(true);  // as the engine's page does
    int reached = 0;
    // Must watch the page itself: an event that is stopped before it gets to the page leaves the
    // count at 0.
    PutSpy spy(page, &reached);
    // Fills the clipboard first and then sends the shortcut, since the length has to be judged
    // from the clipboard when the key arrives.
    const auto ctrlV = [page](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    };
    const auto dropHtml = [page](const QString& text) {
        QMimeData mime;
        // The drop carries markup and plain text. The markup is what counts, and its <b> and </b>
        // add 7 characters to the text.
        mime.setHtml(QStringLiteral("<b>") + text + QStringLiteral("</b>"));
        mime.setText(text);
        // Qt passes a drop on to the widget that accepted the drag enter before it, so the drop
        // alone would not reach the page.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &drop);
    };
    const auto commit = [page](const QString& text) {
        QInputMethodEvent im;
        im.setCommitString(text);
        QApplication::sendEvent(page, &im);
    };
    // The tool bar's paste: the page is sent the command.
    const auto toolPaste = [f, page, &reached](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        const qsizetype before = page->commands().size();
        click(f->toolButton(QStringLiteral("paste")));
        // This road sends the page a command and no event, so the commands are added to the same
        // counter and all four roads can be checked alike.
        reached += int(page->commands().size() - before);
    };
    const qsizetype body = 8;  // <p>x</p>
    const struct {
        const char* road;
        std::function<void(const QString&)> put;
        qsizetype markup;  // what a text of n characters adds beyond n
    } roads[] = {{"Ctrl+V", ctrlV, 0},
                 {"a drop of markup", dropHtml, 7},
                 {"an input method", commit, 0},
                 {"the tool bar", toolPaste, 0}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        // The longest text that still fits. With the limit of 200000 named in the message, it is
        // 200000 - 8 - 0 = 199992 characters for a plain paste and 200000 - 8 - 7 = 199985 for the
        // drop.
        const qsizetype fits = kPagePartChars - body - r.markup;
        MsgBox::clear();
        reached = 0;
        // One character too many gives a part of kPagePartChars + 1, and the message must name
        // that resulting length, not the length of the inserted text.
        r.put(QString(fits + 1, u'x'));
        EXPECT_EQ(reached, 0);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, PagePartTooLong(kPagePartChars + 1));
        MsgBox::clear();
        reached = 0;
        // Exactly the limit is allowed. The view's markup must still be the 8 characters after
        // this, because the next road starts its sum from them.
        r.put(QString(fits, u'x'));
        EXPECT_EQ(reached, 1);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
    }
    EXPECT_EQ(PagePartTooLong(200001), QStringLiteral("网页的内容（含网页代码）最多只能有200000个字，这样将有200001个字，"
                                                      "请删减一些内容后再试。"));

    // OK takes a part as long as it may be, and refuses one longer.
    for (const qsizetype length : {kPagePartChars + 1, kPagePartChars}) {
        SCOPED_TRACE(length);
        if (!Forms::isLoaded(kEditor))
            f = openEditor(QStringLiteral("1"), QStringLiteral("<p>x</p>"));
        view(f)->setBodyMarkup(QString(length, u'y'));
        MsgBox::clear();
        DialogResult = 0;
        click(f->cmdOK);
        const bool taken = length <= kPagePartChars;
        EXPECT_EQ(Forms::isLoaded(kEditor), !taken);
        EXPECT_EQ(DialogResult, taken ? 1 : 0);
        // After a refusal item 2 still holds the 8 characters of <p>x</p> the editor was opened
        // with.
        EXPECT_EQ(DialogArgs[2].size(), taken ? length : 8);
        if (!taken) {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, PagePartTooLong(length));
        }
    }
}

TEST_F(HtmlEditorTest, ASubTemplateReplacesThePageAndQuitPutsTheOpenersPageBack)
{
    const QString stored = QStringLiteral("<p>原来的描述</p>");
    frm编辑网页* f = openEditor(QStringLiteral("1"), stored);
    // The file as the opener wrote it, kept for the comparison after Quit.
    const QString opened = fileText(DialogArgs[1]);
    EditData = Table{MakeRecord({{8, QStringLiteral("1,1,0,1")}})};
    const QString record = subRecord(QStringLiteral("<!--BBText_Code_Star--><p>新的描述</p><!--BBText_Code_End-->"));
    // Puts an older record into the store, so that finding 29001 there later proves it was
    // replaced and not merely added behind the first.
    ASSERT_TRUE(SaveDataFile(QStringLiteral("10001</F>old</F><//R>Template<///T>"), shopmbPath()));

    int opened_pickers = 0;
    modal[kPicker] = [&](Form& form) {
        auto* picker = dynamic_cast<frm网店网页子模板*>(&form);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return 0;
        picker->show();
        ++opened_pickers;
        auto* gallery = dynamic_cast<HeadlessWebView*>(picker->webMB);
        // The handler runs for both openings, and each time the history must hold this single
        // load; reloading the gallery on the second opening would fail here.
        EXPECT_EQ(gallery->history(), QStringList{SubTemplateGalleryUrl(QStringLiteral("1"))});
        // The mode goes in as item 0, and the two result items must be empty again on each
        // opening, or an earlier choice could pass for a new one.
        EXPECT_EQ(SubTemplateResult, (QStringList{QStringLiteral("1"), QString(), QString()}));
        // The page text holds two bracketed parts, and the later one has to be taken. The record
        // travels in its wire form, which the picker must turn back before reading it.
        gallery->setPageText(QStringLiteral("宝贝描述模板\n{{{old}}}\n{{{") + ToWireText(record) + QStringLiteral("}}}\n"));
        click(picker->cmdOK);
        EXPECT_FALSE(picker->isVisible());
        return 0;
    };
    click(f->cmdTemplate);
    // Field 1 becomes the page file, without the two BBText_Code comments that surrounded the
    // paragraph in the record.
    EXPECT_EQ(fileText(DialogArgs[1]),
              QStringLiteral("<html>\n<head><title>t</title></head>\n<body>\n<p>新的描述</p>\n</body>\n</html>\n"));
    EXPECT_EQ(view(f)->refreshCount(), 1);
    EXPECT_EQ(DialogResult, 0);  // the picker's answer is not the editor's
    EXPECT_EQ(ReadTable(shopmbPath(), QStringLiteral("Template")).first().value(0), QStringLiteral("29001"));

    // Taken again: the picker was only hidden and keeps its gallery.
    click(f->cmdTemplate);
    EXPECT_EQ(opened_pickers, 2);
    EXPECT_TRUE(Forms::isLoaded(kPicker));

    // Quit must undo what the sub-template did to the file on disk, and also unload the picker,
    // which until now was merely hidden.
    click(f->cmdQuit);
    EXPECT_FALSE(Forms::isLoaded(kEditor));
    EXPECT_FALSE(Forms::isLoaded(kPicker));
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs[2], stored);
    EXPECT_EQ(fileText(DialogArgs[1]), opened);
}

TEST_F(HtmlEditorTest, ConfirmingASubTemplateLeavesThePageForTheOpener)
{
    frm编辑网页* f = openEditor(QStringLiteral("2"), QStringLiteral("<p>旧须知</p>"));
    modal[kPicker] = [&](Form& form) {
        auto* picker = dynamic_cast<frm网店网页子模板*>(&form);
        auto* gallery = dynamic_cast<HeadlessWebView*>(picker->webMB);
        EXPECT_EQ(gallery->history(), QStringList{SubTemplateGalleryUrl(QStringLiteral("2"))});
        gallery->setPageText(QStringLiteral("{{{") + ToWireText(subRecord(QStringLiteral("<p>新须知</p>"))) +
                             QStringLiteral("}}}"));
        click(picker->cmdOK);
        return 0;
    };
    click(f->cmdTemplate);
    const QString page = fileText(DialogArgs[1]);
    // The headless view is given the document explicitly, as it would read after the new page was
    // loaded.
    view(f)->setDocumentHtml(QStringLiteral("<html><head></head><body>\n<p>新须知</p>\n</body></html>"));
    click(f->cmdOK);
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(DialogArgs[2], QStringLiteral("\n<p>新须知</p>\n"));
    // In contrast to Quit, OK keeps the file that the sub-template wrote; the opener gets the new
    // body in item 2.
    EXPECT_EQ(fileText(DialogArgs[1]), page);
}

TEST_F(HtmlEditorTest, APickerThatCannotHandASubTemplateBackSaysSoAndChangesNothing)
{
    const QString good = QStringLiteral("{{{") + ToWireText(subRecord(QStringLiteral("<p>x</p>"))) + QStringLiteral("}}}");
    // The mark [[[]]] tells a gallery with nothing chosen from a page that is no gallery, which
    // gives the general failure. In the record without field 1, braces replace the angle brackets,
    // so the first of the four closing braces ends the table tag and the other three end the
    // record.
    const struct {
        const char* name;
        QString text;
        bool unresponsive;
        bool blockStore;
        QString message;
    } cases[] = {
        {"nothing chosen", QStringLiteral("标题\n[[[]]]\n"), false, false, kNothingChosen},
        {"page not loaded", QString(), false, false, kFailed},
        {"another page", QStringLiteral("找不到网页"), false, false, kFailed},
        {"page does not answer", good, true, false, kFailed},
        {"record without a Template table",
         QStringLiteral("{{{") + ToWireText(QStringLiteral("1</F>x</F><//R>Sample<///T>")) + QStringLiteral("}}}"),
         false, false, kFailed},
        {"record without field 1", QStringLiteral("{{{1{/F}{//R}Template{///T}}}}"), false, false, kFailed},
        {"storing fails", good, false, true, kFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveDataFile(QStringLiteral("10001</F>library</F><//R>Template<///T>"), shopmbPath()));
        // Every case must leave the store byte for byte as it was, including the one where the
        // replacement itself fails.
        const QByteArray before = readFileBytes(shopmbPath());
        // Lives for one pass, so a blocked store is released before the next pass writes its
        // starting record.
        std::optional<FailingReplace> full;
        if (c.blockStore)
            full.emplace(shopmbPath());
        ReDimArgs(SubTemplateResult, 3);
        SubTemplateResult[0] = QStringLiteral("1");
        DialogResult = 0;
        MsgBox::clear();
        auto* picker = dynamic_cast<frm网店网页子模板*>(Forms::load(kPicker));
        ASSERT_NE(picker, nullptr);
        picker->show();
        auto* gallery = dynamic_cast<HeadlessWebView*>(picker->webMB);
        gallery->setPageText(c.text);
        gallery->setUnresponsive(c.unresponsive);
        click(picker->cmdOK);
        ASSERT_FALSE(MsgBox::shown().isEmpty());
        EXPECT_EQ(MsgBox::last().text, c.message);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        // The picker stays open with its gallery, so the user can choose again or retry, and
        // nothing is reported to the opener.
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(SubTemplateResult.value(1), QString());
        EXPECT_EQ(readFileBytes(shopmbPath()), before);
        // Closing would just hide the form; unloading gives the next case a picker without the
        // previous page text or state.
        Forms::unload(kPicker);
    }
}

TEST_F(HtmlEditorTest, TheCloseBoxHidesThePickerAndItsCloseButtonToo)
{
    // The picker needs the mode in item 0 when it loads, because the gallery address depends on
    // it.
    ReDimArgs(SubTemplateResult, 3);
    SubTemplateResult[0] = QStringLiteral("2");
    auto* picker = dynamic_cast<frm网店网页子模板*>(Forms::load(kPicker));
    ASSERT_NE(picker, nullptr);
    picker->show();
    picker->close();
    // Hidden but still loaded is the intended end of both ways out, so a later opening finds the
    // same form again.
    EXPECT_TRUE(Forms::isLoaded(kPicker));
    EXPECT_FALSE(picker->isVisible());
    picker->show();
    click(picker->cmdCancel);
    EXPECT_TRUE(Forms::isLoaded(kPicker));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("网页模板"));
}

TEST_F(HtmlEditorTest, TheGalleriesOfferEachModesSubTemplatesAsWholeRecords)
{
    const QString staticHost = ServiceHost(FixedHost::Static);
    for (const QString& mode : {QStringLiteral("1"), QStringLiteral("2")}) {
        SCOPED_TRACE(mode.toStdString());
        const Http::Response r = Http::get(SubTemplateGalleryUrl(mode));
        ASSERT_TRUE(r.succeeded());
        const QString page = QString::fromUtf8(r.body);
        EXPECT_TRUE(page.contains(QStringLiteral("[[[]]]")));
        int offered = 0;
        for (const localservice::DemoSubTemplate& t : localservice::DemoSubTemplates()) {
            // Repeats the steps by which a record gets into the page: picture addresses moved to
            // the static host, then the wire form, then HTML escaping. In another order the text
            // would not be found in the page.
            const QString id = ToWireText(localservice::RewriteDemoPictures(t.recordText, staticHost)).toHtmlEscaped();
            // Checks both directions: a record of this mode must be offered and one of the other
            // mode must not.
            EXPECT_EQ(page.contains(id), t.mode == mode) << t.id.toStdString();
            // The comparison adds 1 for a match and 0 otherwise.
            offered += t.mode == mode;
            // Field 1 is a whole page with a bare body tag.
            const QString html = ParseTable(QStringLiteral("Template"), t.recordText).first().value(1);
            EXPECT_TRUE(html.contains(QStringLiteral("<body>\n"))) << t.id.toStdString();
            EXPECT_FALSE(t.recordText.contains(QLatin1Char('\r'))) << t.id.toStdString();
        }
        EXPECT_GE(offered, 2);
    }
}

// The editor window's two panels open the editor and take a confirmed change.
class EditorPanelsTest : public HtmlEditorTest {};

TEST_F(EditorPanelsTest, DescriptionAndNotesGoThroughTheEditorIntoTheTemplate)
{
    // These are the arguments of the editor window; when a panel's button is clicked, the window
    // fills the same global with the four items for the description editor.
    ReDimArgs(DialogArgs, 3);
    DialogArgs[0] = QStringLiteral("2");
    DialogArgs[1] = EditorTitlePrefix(QStringLiteral("2"));
    auto* w = dynamic_cast<frm网店网页装修*>(Forms::load(QStringLiteral("frm网店网页装修")));
    ASSERT_NE(w, nullptr);
    w->show();
    const QString file = QDir(root()).filePath(QStringLiteral("item.mb"));
    ASSERT_EQ(SaveTemplateFile(LoadDemoTemplate(QStringLiteral("item-description-simple.txt")), file), SaveOutcome::Saved);
    // The answer is queued before the click, as the file dialog takes it while the click is still
    // being handled.
    FileDialog::queueAnswer(file);
    QTest::mouseClick(w->cmdOpen, Qt::LeftButton);
    ASSERT_TRUE(w->picBBInfo->isVisibleTo(w));
    ASSERT_TRUE(w->picNotes->isVisibleTo(w));

    const struct {
        const char* name;
        // Pointers to members let one loop drive both panels on the same window.
        QPushButton* frm网店网页装修::*button;
        const char* mode;
        const char* page;
        int field;
        PanelPage kind;
        WebView* frm网店网页装修::*panel;
    } cases[] = {
        {"description", &frm网店网页装修::cmdEditBBInfo, "1", "bbinfo.html", 21, PanelPage::Description,
         &frm网店网页装修::webBBInfo},
        {"notes", &frm网店网页装修::cmdEditNotes, "2", "notes.html", 23, PanelPage::Notes, &frm网店网页装修::webNotes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = EditData[0].value(c.field);
        const QByteArray pageBefore = readFileBytes(memberTemp(QString::fromUtf8(c.page)));
        auto* panel = dynamic_cast<HeadlessWebView*>(w->*c.panel);
        const qsizetype loads = panel->history().size();
        int answer = 0;
        QStringList seen;
        // Replaces the editor with a handler that notes its arguments and, when answer is 1, acts
        // like a confirmed OK. It refers to locals of this pass, so each pass installs its own.
        modal[kEditor] = [&](Form&) {
            seen = DialogArgs;
            // The window must clear the result before opening the editor, or a 1 left by an
            // earlier dialog would be taken for a change.
            EXPECT_EQ(DialogResult, 0);
            if (answer == 1) {
                DialogArgs[2] = QStringLiteral("<p>新的</p>");
                DialogResult = 1;
            }
            return 0;
        };
        // Closed without a change: nothing moves.
        QTest::mouseClick(w->*c.button, Qt::LeftButton);
        // Item 2 has to be the field's current text, since the editor decides by it whether
        // anything changed.
        EXPECT_EQ(seen, (QStringList{QString::fromUtf8(c.mode), memberTemp(QString::fromUtf8(c.page)), before, QString()}));
        EXPECT_EQ(EditData[0].value(c.field), before);
        EXPECT_EQ(readFileBytes(memberTemp(QString::fromUtf8(c.page))), pageBefore);
        EXPECT_EQ(panel->history().size(), loads);

        answer = 1;
        QTest::mouseClick(w->*c.button, Qt::LeftButton);
        // A confirmed change has to reach three places: the record's field, the page file and the
        // panel, which must load the file once more.
        EXPECT_EQ(EditData[0].value(c.field), QStringLiteral("<p>新的</p>"));
        EXPECT_EQ(fileText(memberTemp(QString::fromUtf8(c.page))), PanelPageText(c.kind, QStringLiteral("<p>新的</p>")));
        // The page writer puts a carriage return after the body tag, though the field itself does
        // not contain it.
        EXPECT_TRUE(fileText(memberTemp(QString::fromUtf8(c.page))).contains(QStringLiteral("<body>\r<p>新的</p></body>")));
        ASSERT_EQ(panel->history().size(), loads + 1);
        EXPECT_EQ(panel->history().last(), QUrl::fromLocalFile(memberTemp(QString::fromUtf8(c.page))).toString());
    }
    Forms::unload(QStringLiteral("frm网店网页装修"));
}

}  // namespace
