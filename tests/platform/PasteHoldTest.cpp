// Every editable box holds a paste to its bound: a paste that does not fit is
// cut before it reaches the box and the member is told how much of it the box
// holds; one that fits goes in whole and says nothing; typing at the bound
// says nothing.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>

#include "TestSupport.h"
#include "platform/forms/ByteLimit.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/text/CodePage.h"

namespace {

QString cutMessage(int limit, const QString& unit, int kept)
{
    return QStringLiteral("粘贴的文字太长：此处最多只能有%1%2，只粘贴了前%3个字，其余的没有粘贴。")
        .arg(limit)
        .arg(unit)
        .arg(kept);
}

// The widget that takes a box's mouse and drops: a multi-line box's view.
QWidget* viewOf(QWidget* box)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    return area ? area->viewport() : box;
}

QString textOf(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    return qobject_cast<const QTextEdit*>(box)->toPlainText();
}

// Sets the box's text with the caret at `caret`.
void setText(QWidget* box, const QString& text, int caret)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        line->setCursorPosition(caret);
        return;
    }
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    auto* rich = qobject_cast<QTextEdit*>(box);
    plain ? plain->setPlainText(text) : rich->setPlainText(text);
    QTextCursor c(plain ? plain->document() : rich->document());
    c.setPosition(caret);
    plain ? plain->setTextCursor(c) : rich->setTextCursor(c);
}

void ctrlV(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void shiftInsert(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

// The box's own context menu, its paste chosen.
void menuPaste(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QWidget* view = viewOf(box);
    const QPoint at = view->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    // The box's own menu, not a popup another window may have left open.
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QMenu* m : box->findChildren<QMenu*>())
            if (m->isVisible())
                menu = m;
        return menu != nullptr;
    }));
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        // In the words of whichever language Qt's texts are in now.
        for (const char* context : {"QLineEdit", "QWidgetTextControl"})
            if (a->text().startsWith(QCoreApplication::translate(context, "&Paste")))
                paste = a;
    ASSERT_NE(paste, nullptr);
    menu->close();
    paste->trigger();
}

// A drop at the box's end: the box takes the drag first, then the drop.
void drop(QWidget* box, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    QWidget* view = viewOf(box);
    const QPoint at(view->width() - 2, view->height() - 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// An input method commits the text, as from its clipboard history.
void commit(QWidget* box, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

using Paste = std::function<void(QWidget*, const QString&)>;

// The number of characters the last message says went in; -1 for none.
int toldKept()
{
    static const QRegularExpression kept(QStringLiteral("只粘贴了前(\\d+)个字"));
    const QRegularExpressionMatch m = kept.match(MsgBox::last().text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(PasteHold, ABoundedBoxHoldsAPasteToItsBoundAndSaysSo)
{
    QWidget window;
    HoldEveryPaste();
    auto* chars = new QLineEdit(&window);  // Qt's own bound
    chars->setMaxLength(6);
    auto* typing = new QLineEdit(&window);
    LimitTyping(typing, 6);
    auto* bytes = new QLineEdit(&window);
    LimitBytes(bytes, 6);
    // A box of a window whose line boxes take fit text, bounded after.
    auto* fit = new QLineEdit(&window);
    KeepXmlFitText(&window);
    fit->setMaxLength(6);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->lineEdit()->setMaxLength(6);
    // Multi-line boxes, plain and rich, with a bound of their own.
    auto* lines = new XmlFitTextEdit(&window);
    lines->setBound(TextBound{.limit = 6});
    auto* rich = new QTextEdit(&window);
    rich->setAcceptRichText(false);
    HoldPastesToBound(rich, [] { return TextBound{.limit = 6}; });
    int y = 0;
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->setGeometry(0, y, 300, 60);
        y += 70;
    }
    window.resize(320, y);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct {
        const char* what;
        QWidget* box;    // what is typed into
        QWidget* holds;  // what holds the text
        QString kept;    // of a paste of 一二三四五六 into "ab"
        QString told;
    } boxes[] = {
        {"maxLength", chars, chars, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
        {"typing limit", typing, typing, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
        {"byte limit", bytes, bytes, QStringLiteral("一二"), cutMessage(6, QStringLiteral("字节"), 2)},
        {"fit window", fit, fit, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
        {"editable combo", combo, combo->lineEdit(), QStringLiteral("一二三四"),
         cutMessage(6, QStringLiteral("个字"), 4)},
        {"multi-line", lines, lines, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
        {"rich", rich, rich, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
    };
    const struct {
        const char* how;
        Paste paste;
        bool atCaret;  // otherwise at the end of the box
        bool byKey;
    } ways[] = {
        {"Ctrl+V", ctrlV, true, true},
        {"Shift+Insert", shiftInsert, true, true},
        {"the context menu", menuPaste, true, false},
        {"a drop", drop, false, false},
        {"an input method's commit", commit, true, true},
    };
    for (const auto& b : boxes)
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(b.what) + " / " + w.how);
            // The mouse and the drops of a combo go to its line.
            QWidget* target = w.byKey ? b.box : b.holds;
            b.box->setFocus();
            setText(b.holds, QStringLiteral("ab"), 1);
            MsgBox::clear();
            w.paste(target, QStringLiteral("一二三四五六"));
            EXPECT_EQ(textOf(b.holds), w.atCaret ? "a" + b.kept + "b" : "ab" + b.kept);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, b.told);
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));

            // A paste that fits goes in whole and says nothing.
            setText(b.holds, QStringLiteral("ab"), 1);
            MsgBox::clear();
            w.paste(target, QStringLiteral("一"));
            EXPECT_EQ(textOf(b.holds), w.atCaret ? QStringLiteral("a一b") : QStringLiteral("ab一"));
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        }

    // A paste over a selection counts what it replaces as gone.
    chars->setText(QStringLiteral("abcdef"));
    chars->setSelection(1, 4);
    MsgBox::clear();
    ctrlV(chars, QStringLiteral("0123456789"));
    EXPECT_EQ(chars->text(), QStringLiteral("a0123f"));
    EXPECT_EQ(MsgBox::last().text, cutMessage(6, QStringLiteral("个字"), 4));

    // Two megabytes on one line: held at once.
    bytes->clear();
    MsgBox::clear();
    ctrlV(bytes, QString(2 * 1024 * 1024, u'x'));
    EXPECT_EQ(bytes->text(), QString(6, u'x'));
    EXPECT_EQ(MsgBox::shown().size(), 1);

    // A box whose menu the window turned off shows none.
    chars->setContextMenuPolicy(Qt::PreventContextMenu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), chars->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(chars, &event);
    for (QMenu* m : chars->findChildren<QMenu*>())
        EXPECT_FALSE(m->isVisible());
    chars->setContextMenuPolicy(Qt::DefaultContextMenu);

    // Typing at the bound stops there without a word.
    for (QLineEdit* box : {chars, typing, bytes, fit}) {
        box->setText(QStringLiteral("abcde"));
        box->end(false);
        MsgBox::clear();
        QTest::keyClicks(box, QStringLiteral("xyz"));
        EXPECT_EQ(box->text(), QStringLiteral("abcdex"));
        EXPECT_TRUE(MsgBox::shown().isEmpty());
    }
}

// Boxes a window makes after it opened, with no bound of their own: two
// megabytes never reach them (a multi-line box would lay them out for
// minutes); each holds the program-wide bound and says so.
TEST(PasteHold, ABoxWithNoBoundOfItsOwnHoldsTheProgramWideOne)
{
    Form window(QStringLiteral("frmPasteTest"));
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* made[] = {new QPlainTextEdit(&window), new QTextEdit(&window), new QLineEdit(&window)};
    const QString twoMegabytes = QString(2 * 1024 * 1024, u'x');
    for (QWidget* box : made) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setGeometry(0, 0, 400, 300);
        box->show();
        box->setFocus();
        qsizetype reached = 0;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) {
            QTextDocument* doc = qobject_cast<QPlainTextEdit*>(area) ? qobject_cast<QPlainTextEdit*>(area)->document()
                                                                     : qobject_cast<QTextEdit*>(area)->document();
            QObject::connect(doc, &QTextDocument::contentsChange, box,
                             [&reached](int, int, int added) { reached = qMax<qsizetype>(reached, added); });
        }
        MsgBox::clear();
        {
            const StallGuard guard(std::string("a paste into a ") + box->metaObject()->className());
            ctrlV(box, twoMegabytes);
        }
        EXPECT_LE(reached, kProgramTextLimit);
        EXPECT_EQ(textOf(box), twoMegabytes.left(kProgramTextLimit));
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, cutMessage(kProgramTextLimit, QStringLiteral("个字"), kProgramTextLimit));

        // A window's own paste command is held the same way.
        setText(box, QString(), 0);
        MsgBox::clear();
        PasteInto(box, twoMegabytes);
        EXPECT_EQ(textOf(box).size(), kProgramTextLimit);
        EXPECT_EQ(MsgBox::shown().size(), 1);
        box->hide();
    }
}

// What a paste offers is counted as the box will keep it: a multi-line box
// keeps CR LF, CR and the Unicode line and paragraph separators as one line
// break; a box of XML-fit text leaves out what XML cannot carry.
TEST(PasteHold, APasteIsCountedAsTheBoxKeepsIt)
{
    QWidget window;
    KeepXmlFitText(&window);
    auto* line = new QLineEdit(&window);
    line->setMaxLength(16);
    auto* chars500 = new XmlFitTextEdit(&window);
    chars500->setBound(TextBound{.limit = 500});
    // A bound that counts a line break as the four bytes of "<br>".
    auto* breaks = new XmlFitTextEdit(&window);
    breaks->setBound(TextBound{.limit = 20,
                               .measure = [](const QString& t) { return t.size() + 3 * t.count(u'\n'); },
                               .unit = QStringLiteral("字节"),
                               .holdsTyping = false});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString esc(10, QChar(0x1B));
    const struct {
        const char* what;
        QWidget* box;
        QString pasted;
        QString held;
        QString told;  // empty: nothing
    } cases[] = {
        {"CR LF", chars500, QStringLiteral("a\r\n").repeated(200), QStringLiteral("a\n").repeated(200), {}},
        {"CR LF cut", chars500, QStringLiteral("a\r\n").repeated(300), QStringLiteral("a\n").repeated(250),
         cutMessage(500, QStringLiteral("个字"), 500)},
        {"lone CR", chars500, QStringLiteral("a\r").repeated(260), QStringLiteral("a\n").repeated(250),
         cutMessage(500, QStringLiteral("个字"), 500)},
        {"line separator", breaks, QStringLiteral("a\u2028").repeated(10), QStringLiteral("a\n").repeated(4),
         cutMessage(20, QStringLiteral("字节"), 8)},
        {"paragraph separator", breaks, QStringLiteral("a\u2029").repeated(10), QStringLiteral("a\n").repeated(4),
         cutMessage(20, QStringLiteral("字节"), 8)},
        {"escapes", line, esc + QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij"), {}},
        {"non-characters", line, QString(12, QChar(0xFFFE)) + QStringLiteral("abcdefghij"),
         QStringLiteral("abcdefghij"), {}},
        {"escapes cut", line, esc + QStringLiteral("abcdefghijklmnopqrs"), QStringLiteral("abcdefghijklmnop"),
         cutMessage(16, QStringLiteral("个字"), 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setText(c.box, QString(), 0);
        c.box->setFocus();
        MsgBox::clear();
        ctrlV(c.box, c.pasted);
        EXPECT_EQ(textOf(c.box), c.held);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        } else {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, c.told);
        }
    }
}

// A box may keep less of a paste than fits its bound (a number box takes no
// letters; a window takes back what it refuses): the member is told what the
// box holds, never what was offered.
TEST(PasteHold, TheMemberIsToldWhatTheBoxHolds)
{
    QWidget window;
    auto* digits = new QLineEdit(&window);
    digits->setMaxLength(10);
    QObject::connect(digits, &QLineEdit::textChanged, digits, [digits](const QString& text) {
        QString kept = text;
        kept.remove(QRegularExpression(QStringLiteral("\\D")));
        if (kept != text)
            digits->setText(kept);
    });
    auto* refusing = new QLineEdit(QStringLiteral("0"), &window);
    refusing->setMaxLength(10);
    refusing->setValidator(new QIntValidator(0, 999, refusing));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const struct {
        QLineEdit* box;
        QString before;
        QString after;
        int told;
    } cases[] = {
        {digits, QString(), QStringLiteral("123456"), 6},
        {refusing, QStringLiteral("0"), QStringLiteral("0"), 0},
    };
    for (const auto& c : cases) {
        c.box->setText(c.before);
        c.box->end(false);
        c.box->setFocus();
        MsgBox::clear();
        ctrlV(c.box, QStringLiteral("12ab34cd56ef78gh90").repeated(1000));
        EXPECT_EQ(c.box->text(), c.after);
        ASSERT_FALSE(MsgBox::shown().isEmpty());
        EXPECT_EQ(toldKept(), c.told);
    }
}

// A paste that puts back the very text it replaces is held all the same.
TEST(PasteHold, APasteEqualToWhatItReplacesIsToldAsHeld)
{
    HoldEveryPaste();
    QLineEdit box;
    box.setMaxLength(6);
    box.show();
    box.setFocus();
    for (const Paste& paste : {Paste(ctrlV), Paste(commit)}) {
        box.setText(QStringLiteral("abcdef"));
        box.setSelection(2, 2);  // "cd"
        MsgBox::clear();
        paste(&box, QStringLiteral("cdXYZ"));
        EXPECT_EQ(box.text(), QStringLiteral("abcdef"));
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, cutMessage(6, QStringLiteral("个字"), 2));
    }
}

// A number box takes a paste whole when the box then holds a number: a text
// that is none is refused with one message and the box keeps its value (a
// check that takes back a character at a time would say it once a character
// and empty the box), and a number that does not fit is not cut to another.
TEST(PasteHold, ANumberBoxTakesOnlyAWholeNumber)
{
    QWidget window;
    auto* number = new QLineEdit(QStringLiteral("950"), &window);
    number->setMaxLength(10);
    const QString notNumber = QStringLiteral("错误！宽度必须为数字。");
    // The box's own check of what is typed: the last character taken back.
    QObject::connect(number, &QLineEdit::textChanged, number, [number, notNumber](const QString& text) {
        bool ok = false;
        text.toLongLong(&ok);
        if (!ok && !text.isEmpty()) {
            MsgBox::show(notNumber, MsgBox::Icon::Critical, MsgBox::kTitle);
            number->setText(text.left(text.size() - 1));
        }
    });
    HoldNumberPastes(number, [notNumber](const QString& whole) {
        bool ok = false;
        whole.toLongLong(&ok);
        return ok || whole.isEmpty() ? QString() : notNumber;
    });
    auto* plain = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(HoldsNumberPastes(number));
    EXPECT_FALSE(HoldsNumberPastes(plain));

    const struct {
        const char* what;
        QString pasted;
        bool selectAll;
        QString held;
        QString told;  // empty: nothing
    } cases[] = {
        {"two megabytes", QStringLiteral("1234567890abcdefghij一二三").repeated(90000), false, QStringLiteral("950"),
         notNumber},
        {"letters after the value", QStringLiteral("px"), false, QStringLiteral("950"), notNumber},
        {"a number in place of the value", QStringLiteral("120"), true, QStringLiteral("120"), {}},
        {"a number after the value", QStringLiteral("12"), false, QStringLiteral("95012"), {}},
        {"a number too long", QStringLiteral("123456789012"), true, QStringLiteral("950"),
         cutMessage(10, QStringLiteral("个字"), 0)},
    };
    for (const Paste& paste : {Paste(ctrlV), Paste(commit), Paste(menuPaste)})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            number->setText(QStringLiteral("950"));
            number->setFocus();
            if (c.selectAll)
                number->selectAll();
            else
                number->end(false);
            MsgBox::clear();
            paste(number, c.pasted);
            EXPECT_EQ(number->text(), c.held);
            if (c.told.isEmpty()) {
                EXPECT_TRUE(MsgBox::shown().isEmpty());
            } else {
                ASSERT_EQ(MsgBox::shown().size(), 1);
                EXPECT_EQ(MsgBox::last().text, c.told);
            }
        }
}

// A loaded text longer than a typing limit stays whole; a paste over part of
// it may fill what it replaces, as typing may.
TEST(PasteHold, ATypingLimitsLoadedTextLeavesRoomForWhatAPasteReplaces)
{
    QLineEdit box;
    LimitTyping(&box, 4);
    SetLoadedText(&box, QStringLiteral("abcdefgh"));
    box.show();
    box.setFocus();
    box.setSelection(2, 3);  // "cde"
    MsgBox::clear();
    ctrlV(&box, QStringLiteral("12345"));
    EXPECT_EQ(box.text(), QStringLiteral("ab123fgh"));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, cutMessage(8, QStringLiteral("个字"), 3));
}

// A bound given with the box's maxLength: whichever keeps less is told.
TEST(PasteHold, TheTighterOfTwoBoundsIsHeldAndTold)
{
    QLineEdit box;
    box.setMaxLength(8);
    HoldPastesToBound(&box, [] {
        return TextBound{.limit = 10,
                         .measure = [](const QString& t) { return CodePage::ansiByteLength(t); },
                         .unit = QStringLiteral("字节")};
    });
    box.show();
    box.setFocus();
    const struct {
        QString pasted, shown, told;
    } cases[] = {
        {QStringLiteral("abcdefghij"), QStringLiteral("abcdefgh"), cutMessage(8, QStringLiteral("个字"), 8)},
        {QStringLiteral("一二三四五六"), QStringLiteral("一二三四五"), cutMessage(10, QStringLiteral("字节"), 5)},
    };
    for (const auto& c : cases) {
        box.clear();
        MsgBox::clear();
        ctrlV(&box, c.pasted);
        EXPECT_EQ(box.text(), c.shown);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, c.told);
    }
    // Qt's own ceiling on a box with no bound set is a bound all the same.
    QLineEdit plain;
    plain.show();
    plain.setFocus();
    MsgBox::clear();
    ctrlV(&plain, QString(40000, u'x'));
    EXPECT_EQ(plain.text().size(), 32767);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, cutMessage(32767, QStringLiteral("个字"), 32767));
}
