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

#include <functional>

#include "TestSupport.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/XmlFitBoxes.h"

namespace {

const NumberRule kPoints{1, 1500, 2, QStringLiteral("points")};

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
        EXPECT_EQ(NumberBoxRule(line), NumberBoxRule(size));
        EXPECT_TRUE(HoldsNumberPastes(line));
        EXPECT_TRUE(KeepsXmlFitText(line));

        const struct {
            const char* what;
            std::function<void()> act;
            QString holds;
            bool told;
        } cases[] = {
            // No list entry is put in front of what is typed.
            {"a size typed", [&] { QTest::keyClicks(size, QStringLiteral("1")); }, QStringLiteral("1"), false},
            {"two decimals typed", [&] { QTest::keyClicks(size, QStringLiteral("15.75")); }, QStringLiteral("15.75"), false},
            {"a third decimal typed", [&] { QTest::keyClicks(size, QStringLiteral("15.755")); }, QStringLiteral("15.75"), true},
            {"a letter typed", [&] { QTest::keyClicks(size, QStringLiteral("a")); }, QStringLiteral("12"), true},
            {"a blank pasted with the size",
             [&] {
                 QGuiApplication::clipboard()->setText(QStringLiteral(" 30"));
                 QTest::keyClick(size, Qt::Key_V, Qt::ControlModifier);
             },
             QStringLiteral("12"), true},
            {"emptied and left",
             [&] {
                 QTest::keyClick(size, Qt::Key_Delete);
                 EXPECT_EQ(line->text(), QString());
                 EXPECT_TRUE(said().isEmpty());
                 QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
                 QApplication::sendEvent(size, &left);
             },
             QStringLiteral("12"), true},
            {"emptied and read by the window",
             [&] {
                 QTest::keyClick(size, Qt::Key_Delete);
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
            size->setEditText(QStringLiteral("12"));
            line->selectAll();
            MsgBox::clear();
            c.act();
            EXPECT_EQ(line->text(), c.holds);
            EXPECT_EQ(said(), c.told ? QStringList{kPoints.message} : QStringList{});
        }
        // Chosen from the list.
        MsgBox::clear();
        size->setCurrentIndex(2);
        EXPECT_EQ(CommittedNumber(size), QStringLiteral("15.75"));
        EXPECT_TRUE(said().isEmpty());
    }
}
