// Text boxes of the windows that feed the service: what the member pastes
// from a word processor reaches the box, and the box's own handlers, made
// fit for XML, whichever way the box came into the window.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

#include "platform/forms/ByteLimit.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/text/CodePage.h"

namespace {

// The pasted text holds a line break as a word processor writes it, a
// control character and a non-character.
const QString kPasted = QStringLiteral("一\x0B二\x01三") + QChar(0xFFFE) + QStringLiteral("四");
const QString kFit = QStringLiteral("一\n二三四");

void paste(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

TEST(XmlFitBoxes, EveryLineBoxOfTheWindowTakesPastedTextFit)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* limited = new QLineEdit(&window);
    LimitTyping(limited, 3);
    KeepXmlFitText(&window);
    window.show();
    // Boxes the window gets later: one moved into a frame, as a control
    // array's element is; one made in the frame; an editable list.
    auto* frame = new QGroupBox(&window);
    auto* moved = new QLineEdit(&window);
    moved->setParent(frame);
    auto* made = new QLineEdit(frame);
    auto* list = new QComboBox(frame);
    list->setEditable(true);
    auto* limitedLater = new QLineEdit(frame);
    LimitBytes(limitedLater, 4);
    frame->show();

    const struct {
        const char* what;
        QLineEdit* box;
        QString fit;
    } cases[] = {
        {"there before", before, kFit},
        {"limited before", limited, QStringLiteral("一\n二")},
        {"moved into a frame", moved, kFit},
        {"made later", made, kFit},
        {"an editable list", list->lineEdit(), kFit},
        {"limited later", limitedLater, QStringLiteral("一\n")},  // 4 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList seen;
        QObject::connect(c.box, &QLineEdit::textChanged, c.box, [&seen](const QString& t) { seen << t; });
        paste(c.box, kPasted);
        EXPECT_EQ(c.box->text(), c.fit);
        EXPECT_EQ(c.box->cursorPosition(), c.fit.size());
        EXPECT_EQ(seen, QStringList{c.fit});  // the handlers never see the text unfit
        QObject::disconnect(c.box, &QLineEdit::textChanged, c.box, nullptr);
    }
    // Pasted in the middle, the caret stays after what was pasted.
    made->setText(QStringLiteral("ab"));
    made->setCursorPosition(1);
    made->insert(kPasted);
    EXPECT_EQ(made->text(), "a" + kFit + "b");
    EXPECT_EQ(made->cursorPosition(), 1 + kFit.size());
    // A text the program sets is made fit too.
    made->setText(kPasted);
    EXPECT_EQ(made->text(), kFit);
    // The limit set before the rule still reads a loaded text whole.
    SetLoadedText(limited, QStringLiteral("四个字的"));
    EXPECT_EQ(limited->text(), QStringLiteral("四个字的"));
}

TEST(XmlFitBoxes, AMultiLineBoxTakesPastedTextFitInOneStep)
{
    XmlFitTextEdit box;
    box.setPlainText(QStringLiteral("前"));
    box.show();
    box.moveCursor(QTextCursor::End);
    QStringList seen;
    QObject::connect(&box, &QPlainTextEdit::textChanged, &box, [&] { seen << box.toPlainText(); });
    paste(&box, kPasted);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("前") + kFit);
    EXPECT_EQ(box.document()->blockCount(), 2);  // the line break is a line of the box
    EXPECT_EQ(seen, QStringList{QStringLiteral("前") + kFit});
    box.undo();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("前"));
    // Text that is fit already comes as it is.
    paste(&box, QStringLiteral("a\tb\nc"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("前a\tb\nc"));
}

// A bounded box: a paste is cut where it is made, before the box lays it
// out, around what the box holds and what it replaces, and the member is
// told how much was kept; typing stops at the bound.
TEST(XmlFitBoxes, ABoundedBoxHoldsAPasteToItsBoundAndSaysSo)
{
    XmlFitTextEdit box;
    box.setBound(TextBound{.limit = 10});
    box.show();
    const struct {
        const char* what;
        QString before;
        int selectFrom, selectTo;
        QString pasted;
        QString shown;
        int told;  // characters said to be kept; -1: nothing said
    } cases[] = {
        {"fits whole", QStringLiteral("ab"), 2, 2, QStringLiteral("cdef"), QStringLiteral("abcdef"), -1},
        {"cut at the caret", QStringLiteral("ab"), 1, 1, QStringLiteral("0123456789"), QStringLiteral("a01234567b"), 8},
        {"the selection is replaced", QStringLiteral("abcdef"), 1, 5, QStringLiteral("0123456789"),
         QStringLiteral("a01234567f"), 8},
        {"a full box takes nothing", QStringLiteral("0123456789"), 10, 10, QStringLiteral("x"),
         QStringLiteral("0123456789"), 0},
        {"a pair of halves stays whole", QStringLiteral("12345678"), 8, 8, QStringLiteral("a😀b"),
         QStringLiteral("12345678a"), 1},
        {"made fit, then cut", QString(), 0, 0, QString(QChar(1)) + QStringLiteral("a") + QChar(0x0B) + QString(20, u'b'),
         QStringLiteral("a\n") + QString(8, u'b'), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MsgBox::clear();
        box.setPlainText(c.before);
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(c.selectFrom);
        cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
        paste(&box, c.pasted);
        EXPECT_EQ(box.toPlainText(), c.shown);
        if (c.told < 0) {
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        } else {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, PasteCutMessage(box.bound(), c.told));
        }
    }
    EXPECT_EQ(PasteCutMessage(box.bound(), 8),
              QStringLiteral("粘贴的文字太长：此处最多只能有10个字，只粘贴了前8个字，其余的没有粘贴。"));

    // Two megabytes on one line: cut before the box lays it out.
    MsgBox::clear();
    box.clear();
    paste(&box, QString(2 * 1024 * 1024, u'x'));
    EXPECT_EQ(box.toPlainText(), QString(10, u'x'));
    EXPECT_EQ(MsgBox::shown().size(), 1);

    // Typing past the bound does nothing, wherever the caret is.
    MsgBox::clear();
    box.setPlainText(QStringLiteral("012345678"));
    box.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&box, QStringLiteral("ab"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("a012345678"));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

// A bound that counts bytes of the code page: a Chinese character takes two,
// and a paste stops before the character that would not fit. Typing may go
// past a bound that does not hold it (the window refuses it later).
TEST(XmlFitBoxes, ABoundInBytesCutsAPasteAtAWholeCharacter)
{
    XmlFitTextEdit box;
    box.setBound(TextBound{.limit = 7,
                           .measure = [](const QString& t) { return CodePage::ansiByteLength(t); },
                           .unit = QStringLiteral("字节"),
                           .holdsTyping = false});
    box.show();
    MsgBox::clear();
    paste(&box, QStringLiteral("一二三四"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("一二三"));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text,
              QStringLiteral("粘贴的文字太长：此处最多只能有7字节，只粘贴了前3个字，其余的没有粘贴。"));
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("ab"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("一二三ab"));
}
