// One-line boxes with a length bound: a paste that does not fit is held to
// the bound where it is made and the member is told how much went in; one
// that fits goes in whole and says nothing; typing at the bound says nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <functional>

#include "platform/forms/ByteLimit.h"
#include "platform/forms/LinePaste.h"
#include "platform/forms/MsgBox.h"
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

void ctrlV(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void shiftInsert(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

// The box's own context menu, its paste chosen.
void menuPaste(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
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
        if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            paste = a;
    ASSERT_NE(paste, nullptr);
    menu->close();
    paste->trigger();
}

// A drop at the box's end: the box takes the drag first, then the drop.
void drop(QLineEdit* box, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at(box->width() - 2, box->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
}

using Paste = std::function<void(QLineEdit*, const QString&)>;

}  // namespace

TEST(LinePaste, ABoundedLineBoxHoldsAPasteToItsBoundAndSaysSo)
{
    QWidget window;
    auto* chars = new QLineEdit(&window);  // Qt's own bound
    chars->setMaxLength(6);
    HoldPastesToBound(chars);
    auto* typing = new QLineEdit(&window);
    LimitTyping(typing, 6);
    auto* bytes = new QLineEdit(&window);
    LimitBytes(bytes, 6);
    // A box of a window whose line boxes take fit text, bounded after.
    auto* fit = new QLineEdit(&window);
    KeepXmlFitText(&window);
    fit->setMaxLength(6);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct {
        const char* what;
        QLineEdit* box;
        QString kept;  // of a paste of 一二三四五六 into "ab"
        QString told;
    } boxes[] = {
        {"maxLength", chars, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
        {"typing limit", typing, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
        {"byte limit", bytes, QStringLiteral("一二"), cutMessage(6, QStringLiteral("字节"), 2)},
        {"fit window", fit, QStringLiteral("一二三四"), cutMessage(6, QStringLiteral("个字"), 4)},
    };
    const struct {
        const char* how;
        Paste paste;
        bool atCaret;  // otherwise at the end of the box
    } ways[] = {
        {"Ctrl+V", ctrlV, true},
        {"Shift+Insert", shiftInsert, true},
        {"the context menu", menuPaste, true},
        {"a drop", drop, false},
    };
    for (const auto& b : boxes)
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(b.what) + " / " + w.how);
            b.box->setFocus();
            b.box->setText(QStringLiteral("ab"));
            b.box->setCursorPosition(1);
            MsgBox::clear();
            w.paste(b.box, QStringLiteral("一二三四五六"));
            EXPECT_EQ(b.box->text(), w.atCaret ? "a" + b.kept + "b" : "ab" + b.kept);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, b.told);
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));

            // A paste that fits goes in whole and says nothing.
            b.box->setText(QStringLiteral("ab"));
            b.box->setCursorPosition(1);
            MsgBox::clear();
            w.paste(b.box, QStringLiteral("一"));
            EXPECT_EQ(b.box->text(), w.atCaret ? QStringLiteral("a一b") : QStringLiteral("ab一"));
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

// A loaded text longer than a typing limit stays whole; a paste over part of
// it may fill what it replaces, as typing may.
TEST(LinePaste, ATypingLimitsLoadedTextLeavesRoomForWhatAPasteReplaces)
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
TEST(LinePaste, TheTighterOfTwoBoundsIsHeldAndTold)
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
    HoldPastesToBound(&plain);
    plain.show();
    plain.setFocus();
    MsgBox::clear();
    ctrlV(&plain, QString(40000, u'x'));
    EXPECT_EQ(plain.text().size(), 32767);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, cutMessage(32767, QStringLiteral("个字"), 32767));
}
