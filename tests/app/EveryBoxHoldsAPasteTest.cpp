// Every editable box of every window of the program, sent a real Ctrl+V of
// two megabytes on one line and the same text as an input method's commit:
// the paste comes back at once (a multi-line box never receives more than it
// can lay out), the box holds no more than its bound, and the member is told
// that the paste was cut and how much of it the box holds; a number box
// refuses the text, which is no number, with one message and keeps its
// value. The windows and their boxes come from the form registry: a line
// box, the line of an editable combo box, a multi-line box, whether the window
// shows it at once or when a button is pressed.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include <cmath>
#include <functional>

#include "app/EveryForm.h"
#include "TestSupport.h"
#include "EveryFormFixture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormScreens.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/Program.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

// A paste comes back in about a third of a second on a quiet machine, a few
// times that in the sanitizer build or on a busy one; a paste that stalls
// takes seconds.
constexpr qint64 kPasteStallMs = 2500;

// An editable box found in a window: what the keys go to and what holds the
// text (an editable combo box and its line).
struct FoundBox {
    QPointer<QWidget> keys;
    QPointer<QWidget> holder;
    QString name;
};

QList<FoundBox> editableBoxes(const QWidget* window)
{
    QList<FoundBox> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        FoundBox b{w, w, w->objectName()};
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (!combo->isEditable() || !combo->lineEdit())
                continue;
            b.holder = combo->lineEdit();
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // A combo box's line is met with its combo box.
            if (line->isReadOnly() || !line->inputMask().isEmpty() || qobject_cast<QComboBox*>(line->parentWidget()))
                continue;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (plain->isReadOnly())
                continue;
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            if (rich->isReadOnly())
                continue;
        } else {
            continue;
        }
        found << b;
    }
    return found;
}

QString textOf(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    return qobject_cast<const QTextEdit*>(box)->toPlainText();
}

void clearBox(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->clear();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->clear();
    else
        qobject_cast<QTextEdit*>(box)->clear();
}

// How much of the box's text is selected: a paste replaces it.
qsizetype selectedLength(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->selectedText().size();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->textCursor().selectedText().size();
    return qobject_cast<const QTextEdit*>(box)->textCursor().selectedText().size();
}

QTextDocument* documentOf(QWidget* box)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->document();
    return nullptr;
}

// Shows the box and opens it for typing as the window would when the member
// gets to it (a panel a button shows, a part shut until the window has
// loaded what it needs).
void bringIntoUse(QWidget* box, const QWidget* window)
{
    for (QWidget* w = box; w && w != window; w = w->parentWidget()) {
        if (w->isHidden())
            w->show();
        if (w->testAttribute(Qt::WA_ForceDisabled))
            w->setEnabled(true);
    }
}

// What the member was told of a cut paste: how many characters went in, -1
// when no such message was shown, -2 when more than one was.
int toldKept()
{
    static const QRegularExpression cut(QStringLiteral("^粘贴的文字太长：.*只粘贴了前(\\d+)个字"));
    int kept = -1;
    for (const MsgBox::Shown& shown : MsgBox::shown())
        if (const QRegularExpressionMatch m = cut.match(shown.text); m.hasMatch())
            kept = kept == -1 ? m.captured(1).toInt() : -2;
    return kept;
}

}  // namespace

class EveryBoxHoldsAPasteTest : public EveryFormTest {
protected:
    void SetUp() override
    {
        WebView::setBackend(WebView::Backend::Headless);
        EveryFormTest::SetUp();
    }
};

TEST_F(EveryBoxHoldsAPasteTest, EveryEditableBoxHoldsATwoMegabytePaste)
{
    // Two megabytes on one line, of digits, letters and Chinese, so that a
    // box that takes only some of them shows it.
    const QString unit = QStringLiteral("1234567890abcdefghij一二三四五六七八九十");
    const QString pasted = unit.repeated(2 * 1024 * 1024 / unit.size());
    const struct {
        const char* road;
        std::function<void(QWidget*)> paste;
    } roads[] = {
        {"Ctrl+V", [](QWidget* box) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"an input method's commit",
         [&pasted](QWidget* box) {
             QInputMethodEvent commit;
             commit.setCommitString(pasted);
             QApplication::sendEvent(box, &commit);
         }},
    };
    QStringList met;
    QStringList numbers;
    for (const QString& name : Forms::registeredNames()) {
        SCOPED_TRACE(name.toStdString());
        QPointer<Form> f = open(name);
        if (!f)
            continue;
        for (const FoundBox& b : editableBoxes(f)) {
            for (const auto& road : roads) {
                if (!f || !b.keys || !b.holder)
                    break;
                const std::string what = (name + QLatin1Char('.') + b.name).toStdString() + " by " + road.road;
                SCOPED_TRACE(what);
                // A number box keeps the value it has; any other is emptied.
                const bool number = HoldsNumberPastes(b.holder);
                bringIntoUse(b.keys, f);
                b.keys->setFocus();
                if (!number)
                    clearBox(b.holder);
                QCoreApplication::processEvents();
                if (!b.holder)
                    continue;
                met << name + QLatin1Char('.') + b.name;
                if (number)
                    numbers << name + QLatin1Char('.') + b.name;
                const QString before = textOf(b.holder);
                const qsizetype replaced = selectedLength(b.holder);
                // What reached the box: the longest text it was handed at once.
                qsizetype reached = 0;
                QObject watching;
                if (QTextDocument* doc = documentOf(b.holder))
                    QObject::connect(doc, &QTextDocument::contentsChange, &watching,
                                     [&reached](int, int, int added) { reached = qMax<qsizetype>(reached, added); });
                else
                    QObject::connect(qobject_cast<QLineEdit*>(b.holder), &QLineEdit::textChanged, &watching,
                                     [&reached](const QString& t) { reached = qMax<qsizetype>(reached, t.size()); });
                QGuiApplication::clipboard()->setText(pasted);
                MsgBox::clear();
                QElapsedTimer took;
                {
                    const StallGuard guard("a paste into " + what);
                    took.start();
                    road.paste(b.keys);
                }
                // A paste held at once, not one that only comes back in the end.
                EXPECT_LT(took.elapsed(), kPasteStallMs);
                if (!b.holder)
                    continue;
                const QString after = textOf(b.holder);
                EXPECT_LE(reached, kProgramTextLimit);
                // Held to every bound it has, and it has one.
                const std::vector<TextBound> bounds = PasteBounds(b.holder);
                EXPECT_FALSE(bounds.empty());
                for (const TextBound& bound : bounds)
                    EXPECT_LE(bound.length(after), bound.limit) << bound.limit << " " << bound.unit.toStdString();
                // Said once, whatever the box's own checks make of it.
                QStringList said;
                for (const MsgBox::Shown& shown : MsgBox::shown())
                    said << shown.text;
                EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
                if (number) {
                    // Refused whole, and the value kept.
                    EXPECT_EQ(after, before);
                    EXPECT_LE(toldKept(), 0);
                    continue;
                }
                // Told, once, and told what the box holds of the paste (none
                // when the window put back what stood there).
                const qsizetype held = after == before ? 0 : qMax<qsizetype>(0, after.size() - (before.size() - replaced));
                EXPECT_EQ(toldKept(), held) << "holds " << after.size() << " characters, had " << before.size();
            }
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The search reaches boxes that a button shows, and number boxes.
    EXPECT_TRUE(met.contains(QStringLiteral("frm图像编辑.txtWaterMark(2)"))) << met.join(u' ').toStdString();
    EXPECT_TRUE(met.contains(QStringLiteral("frm编辑文字.txtTxt")));
    EXPECT_TRUE(numbers.contains(QStringLiteral("frm图片设置.txtQJW"))) << numbers.join(u' ').toStdString();
}

// Every box whose value is a number takes only a number it can use, by paste,
// by typing and when the member leaves it: what it refuses leaves the value
// it had, with one word. The boxes come from the running program: every box
// held to a number rule, and every editable list of numbers (a size box),
// which must be held to one.
TEST_F(EveryBoxHoldsAPasteTest, EveryNumberBoxTakesOnlyANumberItCanUse)
{
    const auto numberList = [](const QWidget* w) {
        const auto* combo = qobject_cast<const QComboBox*>(w);
        if (!combo || !combo->isEditable() || combo->count() == 0)
            return false;
        for (int i = 0; i < combo->count(); ++i) {
            bool ok = false;
            combo->itemText(i).toDouble(&ok);
            if (!ok)
                return false;
        }
        return true;
    };
    QStringList met;
    for (const QString& name : Forms::registeredNames()) {
        SCOPED_TRACE(name.toStdString());
        QPointer<Form> f = open(name);
        if (!f)
            continue;
        for (const FoundBox& b : editableBoxes(f)) {
            if (!f || !b.keys || !b.holder)
                break;
            const std::string box = (name + QLatin1Char('.') + b.name).toStdString();
            SCOPED_TRACE(box);
            const NumberRule* rule = NumberBoxRule(b.holder);
            if (numberList(b.keys))
                EXPECT_NE(rule, nullptr) << "a list of numbers that takes any text";
            if (!rule)
                continue;
            auto* line = qobject_cast<QLineEdit*>(b.holder.data());
            ASSERT_NE(line, nullptr);
            met << name + QLatin1Char('.') + b.name;
            bringIntoUse(b.keys, f);
            const QString least = QString::number(std::ceil(rule->least));
            const QString most = QString::number(std::floor(rule->most));
            ASSERT_TRUE(rule->usable(least) && rule->usable(most)) << least.toStdString() << " " << most.toStdString();
            const QString beyond = QString::number(std::floor(rule->most) * 10 + 1);
            const auto paste = [&](const QString& text) {
                QGuiApplication::clipboard()->setText(text);
                line->selectAll();
                QTest::keyClick(b.keys, Qt::Key_V, Qt::ControlModifier);
            };
            const auto type = [&](const QString& keys) {
                line->selectAll();
                QTest::keyClicks(b.keys, keys);
            };
            const struct {
                const char* road;
                std::function<void()> act;
                // What the box then holds ("" for the value it had), and
                // whether the member is told.
                QString holds;
                bool told;
            } cases[] = {
                {"2 MB pasted", [&] { paste(QStringLiteral("1a").repeated(1024 * 1024)); }, {}, true},
                {"letters pasted", [&] { paste(QStringLiteral("abc")); }, {}, true},
                {"a number beyond the range pasted", [&] { paste(beyond); }, {}, true},
                {"a good number pasted", [&] { paste(most); }, most, false},
                {"a letter typed", [&] { type(QStringLiteral("x")); }, {}, true},
                {"a good number typed", [&] { type(least); }, least, false},
                // The keys up to the largest number go in; the one past it is refused.
                {"a number beyond the range typed", [&] { type(most + QLatin1Char('0')); }, most, true},
                {"emptied and left",
                 [&] {
                     line->selectAll();
                     QTest::keyClick(b.keys, Qt::Key_Delete);
                     EXPECT_EQ(line->text(), QString());
                     QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
                     QApplication::sendEvent(b.keys, &left);
                 },
                 {}, true},
            };
            for (const auto& c : cases) {
                if (!f || !b.keys || !b.holder)
                    break;
                SCOPED_TRACE(c.road);
                b.keys->setFocus();
                line->setText(least == most ? least : c.holds == least ? most : least);
                QCoreApplication::processEvents();
                const QString before = line->text();
                MsgBox::clear();
                {
                    const StallGuard guard(box + " " + c.road);
                    c.act();
                }
                if (!b.holder)
                    break;
                EXPECT_EQ(line->text(), c.holds.isEmpty() ? before : c.holds);
                QStringList said;
                for (const MsgBox::Shown& shown : MsgBox::shown())
                    said << shown.text;
                EXPECT_EQ(said, c.told ? QStringList{rule->message} : QStringList{}) << said.join(u'|').toStdString();
            }
        }
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The search reaches the size boxes of the sign and the area designers and
    // of the text laid on pictures, whichever window made them.
    for (const char* box : {"frm店招图片设置.cobFontSize", "frm图片设置.cobFontSize", "frm水印设置.cobFontSize",
                            "frm在图片上写字.cobFontSize"})
        EXPECT_TRUE(met.contains(QString::fromUtf8(box))) << box << " " << met.join(u' ').toStdString();
}
