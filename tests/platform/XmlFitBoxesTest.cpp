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
#include "platform/forms/TypingLimit.h"
#include "platform/forms/XmlFitBoxes.h"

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
