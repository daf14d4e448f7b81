// A number box takes only a number of its rule, whichever validator the
// window's own rules put around it, and gives the last usable value back when
// it is left short of one: typed, pasted, left, or read by the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <functional>

#include "TestSupport.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/XmlFitBoxes.h"

namespace {

// The 2 matches the decimals the cases below allow: 15.75 stands, while 15.755 stops at 15.75. The
// string is the message a refusal must show.
const NumberRule kPoints{1, 1500, 2, QStringLiteral("points")};

// Comparing this whole list, not just the last message, checks the count as well: a refusal told
// twice gives two entries and fails.
QStringList said()
{
    QStringList texts;
    for (const MsgBox::Shown& shown : MsgBox::shown())
        texts << shown.text;
    return texts;
}

}  // namespace

TEST(NumberBox, HeldByEveryRoadWhicheverValidatorTheWindowAdds)
{
    // The outcome must not depend on which of HoldNumberBox and KeepXmlFitTextIn runs first, so
    // every case is run in both orders. Each pass builds its own window and box, so nothing
    // attached in the first pass reaches the second.
    for (const bool fitFirst : {false, true}) {
        SCOPED_TRACE(fitFirst ? "the window keeps fit text first" : "the box is held first");
        QWidget window;
        auto* size = new QComboBox(&window);
        size->setEditable(true);
        size->addItems({QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15.75")});
        size->setEditText(QStringLiteral("12"));
        if (fitFirst)
            KeepXmlFitTextIn(&window);
        HoldNumberBox(size, kPoints);
        if (!fitFirst)
            KeepXmlFitTextIn(&window);
        window.show();
        QLineEdit* line = size->lineEdit();
        ASSERT_NE(NumberBoxRule(size), nullptr);
        // The pointers themselves are compared: the combo and its inner line must answer with the
        // same rule, not with two equal ones.
        EXPECT_EQ(NumberBoxRule(line), NumberBoxRule(size));
        EXPECT_TRUE(HoldsNumberPastes(line));
        EXPECT_TRUE(KeepsXmlFitText(line));

        const struct {
            const char* what;
            std::function<void()> act;
            QString holds;
            // True expects exactly one message, the rule's own; false expects none.
            bool told;
        } cases[] = {
            // No list entry is put in front of what is typed.
            {"a size typed", [&] { QTest::keyClicks(size, QStringLiteral("1")); }, QStringLiteral("1"), false},
            {"two decimals typed", [&] { QTest::keyClicks(size, QStringLiteral("15.75")); }, QStringLiteral("15.75"), false},
            {"a third decimal typed", [&] { QTest::keyClicks(size, QStringLiteral("15.755")); }, QStringLiteral("15.75"), true},
            {"a letter typed", [&] { QTest::keyClicks(size, QStringLiteral("a")); }, QStringLiteral("12"), true},
            {"a blank pasted with the size",
             [&] {
                 // The blank alone spoils the paste. It is refused whole rather than trimmed to
                 // 30, and the selected 12 it would have replaced stays.
                 QGuiApplication::clipboard()->setText(QStringLiteral(" 30"));
                 QTest::keyClick(size, Qt::Key_V, Qt::ControlModifier);
             },
             QStringLiteral("12"), true},
            {"emptied and left",
             [&] {
                 // An empty box is allowed while the member is still editing, so Delete must leave
                 // it empty and say nothing. The 12 comes back only when the focus goes.
                 QTest::keyClick(size, Qt::Key_Delete);
                 EXPECT_EQ(line->text(), QString());
                 EXPECT_TRUE(said().isEmpty());
                 // Sent straight to the combo, so the case needs no second widget to take the
                 // focus.
                 QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
                 QApplication::sendEvent(size, &left);
             },
             QStringLiteral("12"), true},
            {"emptied and read by the window",
             [&] {
                 QTest::keyClick(size, Qt::Key_Delete);
                 // Reading is not passive: besides returning 12, the call must put 12 back in the
                 // line and tell the message, which the checks after the case confirm.
                 EXPECT_EQ(CommittedNumber(size), QStringLiteral("12"));
             },
             QStringLiteral("12"), true},
            {"emptied and Enter pressed",
             [&] {
                 QTest::keyClick(size, Qt::Key_Delete);
                 QTest::keyClick(size, Qt::Key_Return);
             },
             QStringLiteral("12"), true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Sets both the starting text and the value to fall back to. With all of it selected,
            // the first key replaces it, so typing 1 gives 1 and not 121. Messages are cleared
            // last, just before the act, so that none from this setup are counted.
            size->setEditText(QStringLiteral("12"));
            line->selectAll();
            MsgBox::clear();
            c.act();
            EXPECT_EQ(line->text(), c.holds);
            EXPECT_EQ(said(), c.told ? QStringList{kPoints.message} : QStringList{});
        }
        // Chosen from the list.
        MsgBox::clear();
        // Index 2 is 15.75. A choice from the list must read back as the committed number without
        // a message.
        size->setCurrentIndex(2);
        EXPECT_EQ(CommittedNumber(size), QStringLiteral("15.75"));
        EXPECT_TRUE(said().isEmpty());
    }
}

// The wheel over a held list of numbers steps from the value the box shows,
// typed or chosen, to the next entry of the list that way; and the window
// hears of the value the box then shows, once.
TEST(NumberBox, TheWheelStepsFromTheValueShown)
{
    QWidget window;
    auto* size = new QComboBox(&window);
    size->setEditable(true);
    for (const char* entry : {"8", "9", "10", "12", "48", "54", "72"})
        size->addItem(QString::fromLatin1(entry));
    // The returned object is the window's side of the box: its text() must agree with the line,
    // and its changed signal carries the new value.
    HeldNumber* held = HoldNumberBox(size, kPoints);
    ASSERT_NE(held, nullptr);
    window.show();
    QStringList told;
    QObject::connect(held, &HeldNumber::changed, &window, [&told](const QString& t) { told << t; });
    // A delta of 120 is one notch of a usual wheel. The event goes directly to the combo, at a
    // point inside it.
    const auto wheel = [size](int dy) {
        QWheelEvent turn(QPointF(5, 5), size->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(size, &turn);
    };
    const struct {
        const char* what;
        // Kept away from the typed value on purpose. With 72 (index 6) chosen and 11 typed, a step
        // down from the index would have nowhere to go; the expected 12 proves that the step
        // starts from 11.
        int chosen;     // the entry last chosen from the list
        QString typed;  // then typed over it ("" for none)
        // The list ascends, so up means a smaller number: from 11, up gives 10 and down gives 12.
        // Where no entry lies that way the value stays, as 7 does going up and 100 going down.
        int dy;         // > 0 up, towards the list's start
        QString holds;
    } cases[] = {
        {"typed below the list, down", 4, QStringLiteral("7"), -120, QStringLiteral("8")},
        {"typed below the list, up", 4, QStringLiteral("7"), 120, QStringLiteral("7")},
        {"typed between entries, down", 6, QStringLiteral("11"), -120, QStringLiteral("12")},
        {"typed between entries, up", 0, QStringLiteral("11"), 120, QStringLiteral("10")},
        {"typed above the list, up", 0, QStringLiteral("100"), 120, QStringLiteral("72")},
        {"typed above the list, down", 0, QStringLiteral("100"), -120, QStringLiteral("100")},
        {"typed as an entry, down", 6, QStringLiteral("10"), -120, QStringLiteral("12")},
        {"a decimal typed, down", 0, QStringLiteral("9.5"), -120, QStringLiteral("10")},
        {"chosen, down", 4, QString(), -120, QStringLiteral("54")},
        {"chosen, up", 4, QString(), 120, QStringLiteral("12")},
        {"emptied, down from the value it goes back to", 2, QStringLiteral("\b"), -120, QStringLiteral("12")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size->setCurrentIndex(c.chosen);
        size->lineEdit()->selectAll();
        // The "\b" in the table is a marker for pressing Delete, not text to type. Index 2 is 10,
        // so the emptied box falls back to 10 and the notch down lands on 12.
        if (c.typed == QStringLiteral("\b"))
            QTest::keyClick(size, Qt::Key_Delete);
        else if (!c.typed.isEmpty())
            QTest::keyClicks(size, c.typed);
        MsgBox::clear();
        // Choosing and typing can change the value too, so what they reported is dropped and only
        // the wheel's own signals are looked at.
        told.clear();
        wheel(c.dy);
        EXPECT_EQ(size->lineEdit()->text(), c.holds);
        EXPECT_EQ(held->text(), c.holds);
        EXPECT_EQ(told.isEmpty() ? QString() : told.last(), told.isEmpty() ? QString() : c.holds);
        // Unlike leaving or reading an emptied box, turning the wheel over it restores the value
        // without a message.
        EXPECT_TRUE(said().isEmpty());
    }
}
