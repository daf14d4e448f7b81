// Every number box of every window of the program, found as the windows make
// them: a value the member types that no list entry holds is the value the
// window then uses, when a command is pressed with the mouse on a button
// that takes no focus (the box is never left); a text short of a value gives
// the value the box goes back to, with the rule's one message. What the
// window uses is what the box's door hands it: a window that reads the box
// another way (the list's signals, the raw text) is met taking no value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "EveryFormFixture.h"
#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/system/Desktop.h"
#include "platform/web/WebView.h"

namespace shown_value {

// A box whose value is a number: what the keys go to, and its line.
struct NumberBox {
    QPointer<QWidget> keys;
    QPointer<QLineEdit> line;
    QString name;
};

bool listOfNumbers(const QComboBox* combo)
{
    if (!combo->isEditable() || combo->count() == 0)
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        bool ok = false;
        combo->itemText(i).toDouble(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// A line box that takes only numbers, by its validator or its paste rule.
bool numberLine(const QLineEdit* line)
{
    const QValidator* v = BoxValidator(line) ? BoxValidator(line) : line->validator();
    return HeldNumberOf(line) || HoldsNumberPastes(line) || qobject_cast<const QIntValidator*>(v) ||
           qobject_cast<const QDoubleValidator*>(v);
}

QList<NumberBox> numberBoxes(const QWidget* window)
{
    QList<NumberBox> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() && combo->lineEdit() && (HeldNumberOf(combo) || listOfNumbers(combo)))
                found << NumberBox{combo, combo->lineEdit(), combo->objectName()};
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (!line->isReadOnly() && !qobject_cast<QComboBox*>(line->parentWidget()) && numberLine(line))
                found << NumberBox{line, line, line->objectName()};
        }
    }
    return found;
}

// The window's commands: buttons and pictures that act as buttons, but no
// check box (a setting, not a command) and no button that opens a menu.
QList<QPointer<QWidget>> commands(const QWidget* window)
{
    QList<QPointer<QWidget>> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto* push = qobject_cast<QPushButton*>(w);
        const auto* tool = qobject_cast<QToolButton*>(w);
        if ((push && push->menu()) || (tool && tool->menu()))
            continue;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<ImageControl*>(w))
            out << w;
    }
    return out;
}

// A value of the rule that the box's list does not hold and the box does not
// show: near the rule's low end, so that a size drawn stays small.
QString unlisted(const NumberRule& rule, const QComboBox* list, const QString& now)
{
    for (const double share : {0.03, 0.05, 0.11, 0.3, 0.5}) {
        const double v = rule.least + (rule.most - rule.least) * share;
        const QString t = QString::number(v, 'f', rule.decimals > 0 ? 1 : 0);
        if (rule.usable(t) && t != now && (!list || list->findText(t) < 0))
            return t;
    }
    return {};
}

// A text on its way to a value that is none yet ("0" below the rule's least,
// else nothing at all).
QString shortOfAValue(const NumberRule& rule)
{
    return rule.fit(QStringLiteral("0")) == NumberRule::Fit::Partial ? QStringLiteral("0") : QString();
}

void bringIntoUse(QWidget* w, const QWidget* window)
{
    for (; w && w != window; w = w->parentWidget()) {
        if (w->isHidden())
            w->show();
        if (w->testAttribute(Qt::WA_ForceDisabled))
            w->setEnabled(true);
    }
}

// The mouse pressed and released on the command, which takes no focus: the
// box the member typed in is not left.
void pressWithoutFocus(QWidget* command)
{
    const Qt::FocusPolicy before = command->focusPolicy();
    command->setFocusPolicy(Qt::NoFocus);
    QPointer<QWidget> c = command;
    QTest::mouseClick(command, Qt::LeftButton, {}, command->rect().center());
    QCoreApplication::processEvents();
    if (c)
        c->setFocusPolicy(before);
}

struct Handed {
    QPointer<const QWidget> box;
    QString text;
    bool asked = false;  // by a command, not told as the box changed
};

}  // namespace shown_value

using shown_value::NumberBox;
using shown_value::Handed;
namespace sv = shown_value;

class EveryNumberBoxUsesWhatItShowsTest : public EveryFormTest {
protected:
    void SetUp() override
    {
        WebView::setBackend(WebView::Backend::Headless);
        EveryFormTest::SetUp();
        // No service answers and no browser starts: a command that would
        // reach one is told at once.
        ServiceDomain = QStringLiteral(".velmora.localhost:1");
        Desktop::setOpenUrlHook([](const QUrl&) { return true; });
        HeldNumber::setWatch(
            [this](const QWidget* box, const QString& text, bool asked) { handed.push_back({box, text, asked}); });
    }
    void TearDown() override
    {
        HeldNumber::setWatch({});
        EveryFormTest::TearDown();
    }

    // What the door handed the window for `box` since `from` (only what
    // the window asked for, with `asked`).
    QStringList handedFor(const QWidget* box, qsizetype from, bool asked = false) const
    {
        QStringList out;
        for (qsizetype i = from; i < handed.size(); ++i)
            if (handed.at(i).box == box && (handed.at(i).asked || !asked))
                out << handed.at(i).text;
        return out;
    }

    QList<Handed> handed;
};

TEST_F(EveryNumberBoxUsesWhatItShowsTest, ACommandUsesTheValueTheBoxShows)
{
    QStringList met;
    QStringList unused;
    for (const QString& name : Forms::registeredNames()) {
        SCOPED_TRACE(name.toStdString());
        QPointer<Form> f = open(name);
        if (!f)
            continue;
        const QList<NumberBox> boxes = sv::numberBoxes(f);
        const qsizetype commandCount = sv::commands(f).size();
        // No window listens to a held box's list: an entry chosen is a value
        // the box shows, and a typed one is too.
        for (const NumberBox& b : boxes) {
            auto* combo = qobject_cast<QComboBox*>(b.keys.data());
            if (!combo || !HeldNumberOf(combo))
                continue;
            const struct {
                const char* signal;
                bool listened;
            } lists[] = {
                {"activated", QObject::disconnect(combo, &QComboBox::activated, nullptr, nullptr)},
                {"textActivated", QObject::disconnect(combo, &QComboBox::textActivated, nullptr, nullptr)},
                {"currentIndexChanged", QObject::disconnect(combo, &QComboBox::currentIndexChanged, nullptr, nullptr)},
                {"currentTextChanged", QObject::disconnect(combo, &QComboBox::currentTextChanged, nullptr, nullptr)},
                {"editTextChanged", QObject::disconnect(combo, &QComboBox::editTextChanged, nullptr, nullptr)},
            };
            for (const auto& l : lists)
                EXPECT_FALSE(l.listened) << (name + QLatin1Char('.') + b.name).toStdString() << " " << l.signal;
        }
        QList<bool> taken(boxes.size(), false);
        for (qsizetype b = 0; b < boxes.size(); ++b) {
            met << name + QLatin1Char('.') + boxes.at(b).name;
            const HeldNumber* held = HeldNumberOf(boxes.at(b).keys);
            EXPECT_NE(held, nullptr) << (name + QLatin1Char('.') + boxes.at(b).name).toStdString()
                                     << ": a number box held to no rule";
            taken[b] = !held;
        }
        const auto closeAll = [] {
            Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        closeAll();
        f = nullptr;
        // Each command pressed after a value typed into each box in turn, in
        // the window as it opened or as the last command left it open.
        for (qsizetype c = 0; c < commandCount; ++c) {
            for (qsizetype b = 0; b < boxes.size(); ++b) {
                if (!f || !f->isVisible()) {
                    closeAll();
                    FileDialog::clear();
                    ColorDialog::clear();
                    f = open(name);
                    if (!f)
                        break;
                }
                const QList<NumberBox> now = sv::numberBoxes(f);
                const QList<QPointer<QWidget>> all = sv::commands(f);
                ASSERT_EQ(now.size(), boxes.size());
                ASSERT_EQ(all.size(), commandCount);
                const NumberBox box = now.at(b);
                HeldNumber* held = HeldNumberOf(box.keys);
                if (!held)
                    continue;
                QPointer<QWidget> command = all.at(c);
                const std::string pressed = (name + QLatin1Char('.') + box.name).toStdString() + " then " +
                                            command->objectName().toStdString();
                SCOPED_TRACE(pressed);
                sv::bringIntoUse(box.keys, f);
                sv::bringIntoUse(command, f);
                if (!command->isVisible() || !command->isEnabled() || !box.keys->isVisible())
                    continue;
                const QString value = sv::unlisted(held->rule(), qobject_cast<QComboBox*>(box.keys), box.line->text());
                if (value.isEmpty() || !held->usable(value)) {
                    // A rule of one value, which the list holds, or a box
                    // the window opened for no value (a size of no area).
                    taken[b] = true;
                    continue;
                }
                // Typed as the member types it, the box keeping the focus.
                box.keys->setFocus();
                box.line->selectAll();
                const qsizetype typing = handed.size();
                QTest::keyClicks(box.keys, value);
                ASSERT_EQ(box.line->text(), value) << "the box did not take a value of its rule";
                MsgBox::clear();
                const qsizetype pressing = handed.size();
                {
                    const StallGuard guard("pressing " + pressed);
                    sv::pressWithoutFocus(command);
                }
                // Whatever the window took of the box, typing or pressing,
                // ends with what the box shows: the value typed, or the one
                // the command itself put there (a reset).
                const QStringList took = handedFor(box.keys, typing);
                if (!took.isEmpty()) {
                    taken[b] = true;
                    EXPECT_TRUE(took.contains(value)) << took.join(u'|').toStdString();
                    if (f && f->isVisible() && box.line)
                        EXPECT_EQ(took.last(), box.line->text()) << took.join(u'|').toStdString();
                }
                if (handedFor(box.keys, pressing, true).isEmpty() || !f || !f->isVisible() || !box.line ||
                    !command || !command->isVisible() || !command->isEnabled())
                    continue;
                // The command reads the box: a text short of a value gives
                // back the value the box shows then, and the member is told
                // once.
                const QString kept = box.line->text();
                const QString shortText = sv::shortOfAValue(held->rule());
                box.line->selectAll();
                QTest::keyClick(box.keys, Qt::Key_Delete);
                QTest::keyClicks(box.keys, shortText);
                // A window that takes the text as it is, or puts a value in
                // its place at once, leaves nothing short for the command.
                if (!box.line || box.line->text() != shortText || held->usable(shortText) || !command ||
                    !command->isVisible() || !command->isEnabled())
                    continue;
                MsgBox::clear();
                const qsizetype shortPress = handed.size();
                sv::pressWithoutFocus(command);
                if (box.line) {
                    EXPECT_TRUE(held->usable(box.line->text())) << box.line->text().toStdString();
                    const QStringList tookShort = handedFor(box.keys, shortPress);
                    EXPECT_EQ(tookShort.value(0), kept);
                    QStringList said;
                    for (const MsgBox::Shown& shown : MsgBox::shown())
                        said << shown.text;
                    EXPECT_EQ(said.count(held->rule().message), 1) << said.join(u'|').toStdString();
                }
            }
        }
        for (qsizetype b = 0; b < boxes.size(); ++b)
            if (!taken.at(b))
                unused << name + QLatin1Char('.') + boxes.at(b).name;
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Every number box's value reaches the window through its door, by a
    // command or as the member types.
    EXPECT_TRUE(unused.isEmpty()) << "no use takes these boxes' values from them: " << unused.join(u' ').toStdString();
    // The search reaches the size and step boxes of the pictures and the
    // area designer's size.
    for (const char* box : {"frm在图片上写字.cobFontSize", "frm图像剪裁.cobStep", "frm图像剪裁.cobMoveStep",
                            "frm图像编辑.cobStep", "frm图片设置.cobFontSize"})
        EXPECT_TRUE(met.contains(QString::fromUtf8(box))) << box << " " << met.join(u' ').toStdString();
}
