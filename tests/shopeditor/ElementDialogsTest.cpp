// The link, text, caption and music dialogs driven through their widgets:
// what they show for their items, what typing, OK and cancel hand back, and
// the refusals that keep them open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

#include <functional>

#include "TemplateFixtures.h"
#include "TestSupport.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "shopeditor/ShopeditorForms.h"
#include "shopeditor/frm图片描述信息.h"
#include "shopeditor/frm模板背景音乐.h"
#include "shopeditor/frm编辑文字.h"
#include "shopeditor/frm编辑链接.h"
#include "store/DialogExchange.h"

namespace {

// Plays the member in the four element dialogs with simulated clicks and keys, then checks what
// they leave behind. A test goes through run(), which fills DialogArgs, opens the form modally and
// hands it to a script from inside the modal hook. Results come back through the shared DialogArgs
// and DialogResult, and messages are read from what MsgBox recorded. Those are globals, so run()
// sets the first two afresh for each opening, while tests that count messages clear the record
// where an earlier message could disturb them.
QString elementEntries(int n) { return QStringLiteral("{,}").repeated(n); }

class ElementDialogsTest : public DataRootTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the forms are reset before registering so that nothing
        // from an earlier test is still loaded.
        DataRootTest::SetUp();
        Forms::resetForTests();
        RegisterShopeditorForms();
    }
    void TearDown() override
    {
        // Forms go before the exchange they read from and write to, and the base fixture is taken
        // down last, in reverse of the set-up.
        Forms::resetForTests();
        ResetDialogExchange();
        DataRootTest::TearDown();
    }

    // Opens the dialog as the editor does and lets the script play the member.
    template <class F>
    void run(const QString& name, const QStringList& args, const std::function<void(F&)>& script)
    {
        DialogArgs = args;
        // Starting from 0 makes a dialog that hands nothing back distinguishable from one that set
        // 1; otherwise the 1 of an earlier run would remain.
        DialogResult = 0;
        // Turns true only after the script has finished. Without this check, a dialog that never
        // reached the hook would skip all the script's expectations and the test would still pass.
        bool ran = false;
        // The hook holds references to this call's locals, so it is valid only until run()
        // returns. A test that opens a modal form by another route has to set its own hook first.
        Forms::setModalHook([&](Form& f) {
            // A wrong form type fails here instead of crashing in the script. With F as Form any
            // dialog is accepted, which the refusal test relies on.
            auto* d = dynamic_cast<F*>(&f);
            EXPECT_NE(d, nullptr);
            if (d) {
                d->show();
                script(*d);
                ran = true;
            }
            return 0;
        });
        Forms::showModal(name);
        EXPECT_TRUE(ran);
    }
    static void typeInto(QWidget* box, const QString& text)
    {
        // Typing goes in at the caret and leaves existing text in place; use retype() to replace
        // the content.
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    static void retype(QLineEdit* box, const QString& text)
    {
        box->clear();
        typeInto(box, text);
    }
};

TEST_F(ElementDialogsTest, DialogsHaveTheirCaptionsAndSizes)
{
    const struct Case {
        QString name, caption;
        QSize size;
    } cases[] = {
        {"frm编辑链接", "编辑链接信息", {610, 192}},
        {"frm编辑文字", "编辑文字信息", {610, 280}},
        {"frm图片描述信息", "图片描述信息", {475, 127}},
        {"frm模板背景音乐", "背景音乐设置", {550, 183}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // These forms are loaded without run(), so the arguments they read while loading have to
        // be given room here.
        ReDimArgs(DialogArgs, 3);
        Form* f = Forms::load(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(Forms::isPlaceholder(c.name));
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(f->size(), c.size);
        // Equal minimum and maximum sizes mean that the member cannot resize the dialog.
        EXPECT_EQ(f->minimumSize(), f->maximumSize());
        Forms::unload(c.name);
    }
}

TEST_F(ElementDialogsTest, LinkDialogHandsBackTheRebuiltListOnlyWhenChanged)
{
    const QString list = Entries({"p.jpg", "http://old", "old tip", "1", "5", "6", "", "", ""});
    run<frm编辑链接>("frm编辑链接", {list, ""}, [&](frm编辑链接& d) {
        EXPECT_EQ(d.txtLink->text(), "http://old");
        EXPECT_EQ(d.txtTipText->text(), "old tip");
        QTest::mouseClick(d.cmdClearLink, Qt::LeftButton);
        EXPECT_TRUE(d.txtLink->text().isEmpty());
        typeInto(d.txtLink, "  www.example.com/item ");
        retype(d.txtTipText, "new tip");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(DialogArgs[0], Entries({"p.jpg", "www.example.com/item", "new tip", "1", "5", "6", "", "", ""}));
    // The warning only informs: the result is already 1, the address is stored as typed, and the
    // dialog has closed.
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("提示：您设置的链接网址不是以")));
    EXPECT_FALSE(Forms::isLoaded("frm编辑链接"));

    // Cancel after typing, and OK without a change, hand nothing back.
    for (const bool ok : {false, true}) {
        MsgBox::clear();
        // Cancel is tried after a real change. OK is tried after adding only blanks to the
        // address, which trimming removes again, so neither may touch the arguments, including the
        // second one.
        run<frm编辑链接>("frm编辑链接", {list, "x"}, [&](frm编辑链接& d) {
            if (!ok)
                retype(d.txtLink, "http://typed");
            else
                typeInto(d.txtLink, "  ");
            QTest::mouseClick(ok ? d.cmdOK : d.cmdQuit, Qt::LeftButton);
        });
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(DialogArgs, QStringList({list, "x"}));
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_FALSE(Forms::isLoaded("frm编辑链接"));
    }
}

TEST_F(ElementDialogsTest, TipsAndCaptionsLimitTypingNotLoading)
{
    // Ten characters more than the box accepts by typing, to show that the limit does not cut a
    // tip that is already stored.
    const QString longText = QString(70, QChar(u'x'));
    const QString list = Entries({"p", "http://a", longText, "1", "", "", "", "", ""});
    run<frm编辑链接>("frm编辑链接", {list, ""}, [&](frm编辑链接& d) {
        EXPECT_EQ(d.txtTipText->text(), longText);
        d.txtTipText->setFocus();
        // Moves the caret to the end without selecting. If the text were selected, the typed
        // characters would replace it instead of being turned away by the full box.
        d.txtTipText->end(false);
        QTest::keyClicks(d.txtTipText, "yy");
        EXPECT_EQ(d.txtTipText->text(), longText);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // The overlong tip went through the box unaltered, so OK sees no change.
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs[0], list);

    run<frm编辑链接>("frm编辑链接", {elementEntries(10), ""}, [&](frm编辑链接& d) {
        // One character over the limit: 61 are typed and 60 stay.
        typeInto(d.txtTipText, QString(61, QChar(u'z')));
        EXPECT_EQ(d.txtTipText->text().size(), 60);
        QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
    });

    const QString captions = Entries({"", longText}, 8);
    run<frm图片描述信息>("frm图片描述信息", {"1", captions, ""}, [&](frm图片描述信息& d) {
        EXPECT_EQ(d.txtBBText->text(), longText);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // The caption dialog rewrites its list on OK, so a cut caption would show here.
    EXPECT_EQ(DialogArgs[1], captions);
    run<frm图片描述信息>("frm图片描述信息", {"0", "", ""}, [&](frm图片描述信息& d) {
        typeInto(d.txtBBText, QString(61, QChar(u'c')));
        EXPECT_EQ(d.txtBBText->text().size(), 60);
        QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
    });
}

// A tip pasted longer than its 60 characters keeps the first 60, says so, and
// is stored as the box shows it.
TEST_F(ElementDialogsTest, ATipPastedTooLongIsHeldAndTold)
{
    const QString list = Entries({"p", "http://a", "", "1", "", "", "", "", ""});
    run<frm编辑链接>("frm编辑链接", {list, ""}, [&](frm编辑链接& d) {
        d.txtTipText->setFocus();
        MsgBox::clear();
        // Ten characters fit and must paste without a message. They also leave room for exactly 50
        // of the next 600, which is the number the message has to name, beside the limit of 60.
        QGuiApplication::clipboard()->setText(QString(10, u'a'));
        QTest::keyClick(d.txtTipText, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        QGuiApplication::clipboard()->setText(QString(600, u'b'));
        QTest::keyClick(d.txtTipText, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.txtTipText->text(), QString(10, u'a') + QString(50, u'b'));
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, "粘贴的文字太长：此处最多只能有60个字，只粘贴了前50个字，其余的没有粘贴。");
        // Cleared so that the check after OK sees only messages raised by confirming.
        MsgBox::clear();
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
    });
    EXPECT_EQ(DialogResult, 1);
    const QString tip = QString(10, u'a') + QString(50, u'b');
    EXPECT_EQ(DialogArgs[0], Entries({"p", "http://a", tip, "1", "", "", "", "", ""}));
}

TEST_F(ElementDialogsTest, TextDialogKeepsLineBreaksAndTellsWhatToDo)
{
    run<frm编辑文字>("frm编辑文字", {"", ""}, [&](frm编辑文字& d) {
        EXPECT_EQ(d.labInfo->text(), QStringLiteral("请输入您的文字信息（注意限制字数和行数）："));
        typeInto(d.txtTxt, "first");
        // Enter puts a line feed in the box, and the text is handed back with CR LF.
        QTest::keyClick(d.txtTxt, Qt::Key_Return);
        QTest::keyClicks(d.txtTxt, "second");
        typeInto(d.txtURL, "http://shop.example/x");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(DialogArgs, QStringList({"first\r\nsecond", "http://shop.example/x"}));
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    // Several lines confirmed unchanged come back exactly; cancel after typing too.
    for (QPushButton* frm编辑文字::*button : {&frm编辑文字::cmdOK, &frm编辑文字::cmdQuit}) {
        // The loop variable is a pointer to a member, so the same script presses OK in one round
        // and cancel in the other. Only the cancel round types something; in the OK round the box
        // still shows LF breaks for a stored CR LF, and that must not count as a change.
        run<frm编辑文字>("frm编辑文字", {"one\r\ntwo", "http://a"}, [&](frm编辑文字& d) {
            EXPECT_EQ(d.labInfo->text(), QStringLiteral("请使用您的文字更换下面的文字（注意字数和行数限制）："));
            EXPECT_EQ(d.txtTxt->toPlainText(), "one\ntwo");
            if (button == &frm编辑文字::cmdQuit)
                typeInto(d.txtTxt, "typed");
            QTest::mouseClick(d.*button, Qt::LeftButton);
        });
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(DialogArgs, QStringList({"one\r\ntwo", "http://a"}));
    }
}

TEST_F(ElementDialogsTest, CaptionDialogAlwaysLeavesItsList)
{
    run<frm图片描述信息>("frm图片描述信息", {"3", "", ""}, [&](frm图片描述信息& d) {
        EXPECT_TRUE(d.txtBBText->text().isEmpty());
        typeInto(d.txtBBText, "side view");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // The result stays 0 even after OK, unlike in the other three dialogs. Whoever opens this one
    // has to read the list in DialogArgs[1] and cannot use DialogResult to tell OK from cancel.
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs[1], Entries({"", "", "", "side view"}, 8));

    const QString list = Entries({"a", "b"}, 8);
    run<frm图片描述信息>("frm图片描述信息", {"1", list, ""}, [&](frm图片描述信息& d) {
        EXPECT_EQ(d.txtBBText->text(), "b");
        // Clearing empties only the box. The list is written on OK, so leaving by cancel keeps
        // "b".
        QTest::mouseClick(d.cmdClearTxt, Qt::LeftButton);
        EXPECT_TRUE(d.txtBBText->text().isEmpty());
        QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
    });
    EXPECT_EQ(DialogArgs[1], list);
    EXPECT_FALSE(Forms::isLoaded("frm图片描述信息"));
}

TEST_F(ElementDialogsTest, MusicDialogWritesTheThreeSettings)
{
    run<frm模板背景音乐>("frm模板背景音乐", {"1{,}0{,}" + elementEntries(8), ""}, [&](frm模板背景音乐& d) {
        EXPECT_FALSE(d.chkNull->isChecked());
        EXPECT_TRUE(d.optMusic[0]->isChecked());
        // A looping setting has no count, so none of the 20 choices is selected. optMusic[0] is
        // the loop and optMusic[1] the counted plays.
        EXPECT_EQ(d.cobMusicTimes->currentIndex(), -1);
        EXPECT_EQ(d.cobMusicTimes->count(), 20);
        EXPECT_TRUE(d.txtMusicURL->text().isEmpty());
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // Nothing was touched, yet the result is 1, because the ten stored entries are rewritten as
    // three.
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(DialogArgs[0], "1{,}0{,}{,}");

    // Plays chosen with no count selected play once; the pasted address goes
    // in at the caret.
    Clipboard::setText("music/b.wma");
    run<frm模板背景音乐>("frm模板背景音乐", {"1{,}0{,}http://old/a.wma{,}", ""}, [&](frm模板背景音乐& d) {
        QTest::mouseClick(d.cmdClear, Qt::LeftButton);
        EXPECT_TRUE(d.txtMusicURL->text().isEmpty());
        typeInto(d.txtMusicURL, "http://m.example/");
        QTest::mouseClick(d.cmdPastMusic, Qt::LeftButton);
        EXPECT_EQ(d.txtMusicURL->text(), "http://m.example/music/b.wma");
        QTest::mouseClick(d.optMusic[1], Qt::LeftButton);
        // Choosing counted plays selects 1 at once, so the member sees the count that OK will
        // store.
        EXPECT_EQ(d.cobMusicTimes->currentText(), "1");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(DialogArgs[0], "1{,}1{,}http://m.example/music/b.wma{,}");

    // Here result is the expected DialogResult and after the expected list. Ticking the no-music
    // box turns only entry 0 from 1 to 0; the count of 3 and the address stay for when music is
    // switched on again.
    const struct Case {
        const char* name;
        QString list;
        QString shownCount;
        bool tickNull;
        int result;
        QString after;
    } cases[] = {
        {"twenty plays unchanged", "1{,}20{,}http://m/a{,}", "20", false, 0, "1{,}20{,}http://m/a{,}"},
        {"a count outside the list kept", "1{,}25{,}http://m/a{,}", "25", false, 0, "1{,}25{,}http://m/a{,}"},
        {"no music keeps the rest", "1{,}3{,}http://m/a{,}", "3", true, 1, "0{,}3{,}http://m/a{,}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run<frm模板背景音乐>("frm模板背景音乐", {c.list, ""}, [&](frm模板背景音乐& d) {
            EXPECT_TRUE(d.optMusic[1]->isChecked());
            // 25 is not among the 20 choices but must still be shown, or confirming would replace
            // it with another count.
            EXPECT_EQ(d.cobMusicTimes->currentText(), c.shownCount);
            if (c.tickNull)
                QTest::mouseClick(d.chkNull, Qt::LeftButton);
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        EXPECT_EQ(DialogResult, c.result);
        EXPECT_EQ(DialogArgs[0], c.after);
    }
}

TEST_F(ElementDialogsTest, TypedTextThatWouldBreakTheTemplateKeepsTheDialogOpen)
{
    // Each row casts the form to its own class, so the dialog name and the casts in a row must
    // belong together.
    const struct Case {
        QString dialog;
        std::function<void(Form&)> type;
        std::function<void(Form&)> quit;
    } cases[] = {
        {"frm编辑链接", [](Form& f) { retype(static_cast<frm编辑链接&>(f).txtLink, "http://a{,}b"); },
         [](Form& f) { QTest::mouseClick(static_cast<frm编辑链接&>(f).cmdQuit, Qt::LeftButton); }},
        {"frm编辑文字", [](Form& f) { typeInto(static_cast<frm编辑文字&>(f).txtTxt, "x</F>y"); },
         [](Form& f) { QTest::mouseClick(static_cast<frm编辑文字&>(f).cmdQuit, Qt::LeftButton); }},
        {"frm图片描述信息", [](Form& f) { typeInto(static_cast<frm图片描述信息&>(f).txtBBText, "a<//R>"); },
         [](Form& f) { QTest::mouseClick(static_cast<frm图片描述信息&>(f).cmdQuit, Qt::LeftButton); }},
        {"frm模板背景音乐", [](Form& f) { typeInto(static_cast<frm模板背景音乐&>(f).txtMusicURL, "http://m/{,}"); },
         [](Form& f) { QTest::mouseClick(static_cast<frm模板背景音乐&>(f).cmdQuit, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog.toStdString());
        MsgBox::clear();
        // One set of arguments serves all four dialogs: "0" is the slot for the caption dialog and
        // simply the first stored value for the others.
        const QStringList args{"0", "", ""};
        run<Form>(c.dialog, args, [&](Form& f) {
            c.type(f);
            // The button is looked up by its object name because the form is known here only as a
            // Form.
            QTest::mouseClick(f.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            EXPECT_TRUE(Forms::isLoaded(c.dialog));
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("抱歉！您输入的内容中不能含有")));
            EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Warning);
            // The refusal has left the dialog open, so it is closed by cancel, after which result
            // and arguments must be as they were before opening.
            c.quit(f);
        });
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(DialogArgs, args);
    }
}

TEST_F(ElementDialogsTest, EnterConfirmsAndEscapeLeaves)
{
    run<frm编辑链接>("frm编辑链接", {elementEntries(10), ""}, [&](frm编辑链接& d) {
        typeInto(d.txtLink, "http://enter");
        // Enter in a one-line box acts as OK.
        QTest::keyClick(d.txtLink, Qt::Key_Return);
    });
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(DialogArgs[0], Entries({"", "http://enter"}, 10));

    run<frm图片描述信息>("frm图片描述信息", {"0", "", ""}, [&](frm图片描述信息& d) {
        typeInto(d.txtBBText, "typed");
        QTest::keyClick(d.txtBBText, Qt::Key_Escape);
    });
    // Leaving by Escape keeps the empty string as it is; OK would have written eight entries.
    EXPECT_EQ(DialogArgs[1], "");
    EXPECT_FALSE(Forms::isLoaded("frm图片描述信息"));

    // In the text box Enter starts a new line; the dialog stays open.
    run<frm编辑文字>("frm编辑文字", {"a", ""}, [&](frm编辑文字& d) {
        d.txtTxt->setFocus();
        // The caret has to be behind "a" for the new line to follow it; from the start of the box
        // the result would be "\na".
        d.txtTxt->moveCursor(QTextCursor::End);
        QTest::keyClick(d.txtTxt, Qt::Key_Return);
        EXPECT_EQ(d.txtTxt->toPlainText(), "a\n");
        EXPECT_TRUE(Forms::isLoaded("frm编辑文字"));
        // Escape is sent to the address box, and the line added to the text is dropped with it.
        QTest::keyClick(d.txtURL, Qt::Key_Escape);
    });
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(DialogArgs, QStringList({"a", ""}));
    EXPECT_FALSE(Forms::isLoaded("frm编辑文字"));
}

TEST_F(ElementDialogsTest, EachOpeningReadsItsItemsAnew)
{
    for (const QString& address : {QStringLiteral("http://first"), QStringLiteral("http://second")})
        run<frm编辑链接>("frm编辑链接", {Entries({"", address}, 10), ""}, [&](frm编辑链接& d) {
            EXPECT_EQ(d.txtLink->text(), address);
            QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
        });
}

}  // namespace
