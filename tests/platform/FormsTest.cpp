/*
 * Exercises the form registry and the windows, control arrays, unit conversion and dialog boxes
 * around it, on real Qt widgets. The fixture empties the registry and registers a probe window by
 * name; each test then loads that name, drives the window by clicks, keys or closing calls, and
 * reads back what the probe's hooks recorded. Message, input, file and colour boxes take their
 * answers from queues filled beforehand and keep a record of each request, so nobody has to be at
 * the screen. Registry, box records and probe counters are shared by the whole process, which is
 * why they are cleared between tests.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include <stdexcept>

#include "TestSupport.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"

namespace {

// A window with a button that hides it, a close guard and a control array.
class frmProbe : public Form {
    Q_OBJECT
public:
    frmProbe() : Form(QStringLiteral("frmProbe")), labItem(QStringLiteral("labItem"), this)
    {
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        connect(cmdOK, &QPushButton::clicked, this, [this] { Hide(); });
        // Set in the constructor, before Form_Load makes the first elements. The index is captured
        // by value, so each label reports its own number when clicked.
        labItem.onLoad([this](ClickLabel* w, int i) {
            connect(w, &ClickLabel::clicked, this, [this, i] { clicked << i; });
        });
    }
    void Form_Load() override
    {
        // Counted before the possible throw, so a failed load counts too, and a failing form never
        // gets as far as creating its labels.
        ++loads;
        if (failLoad)
            throw std::runtime_error("load failed");
        // Indices 0 and 2 leave a gap on purpose: a lookup of labItem(1) has to fail, and the
        // index list has to be {0, 2} rather than a plain range.
        labItem.load(0);
        labItem.load(2);
    }
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override
    {
        // Recorded before the answer is given, so a refused close shows up in the list just like a
        // granted one.
        queried << mode;
        cancel = !allowClose;
    }
    void Form_Unload() override { ++unloads; }

    // Static because the instance is gone after an unload while the tests still need its counts.
    // They carry over between tests unless SetUp resets them.
    static inline int loads = 0;
    static inline int unloads = 0;
    static inline bool failLoad = false;
    static inline QList<Form::UnloadMode> queried;
    bool allowClose = true;
    QPushButton* cmdOK;
    ControlArray<ClickLabel> labItem;
    QList<int> clicked;
};

// A registration made before any test runs, as a program's start-up makes them.
const bool g_builtInRegistered = [] {
    // Wrapped in an initialiser so that it runs during static initialisation, ahead of main. The
    // reset test replaces this factory and expects a plain Form back, so the name must stay
    // registered here with a class other than frmProbe.
    Forms::registerForm("frmBuiltIn", [] { return new Form("frmBuiltIn"); });
    return true;
}();

class FormsTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // Must come before registerForm: a reset drops registrations added by tests, and would
        // take frmProbe with it.
        Forms::resetForTests();
        Forms::registerForm("frmProbe", [] { return new frmProbe; });
        frmProbe::loads = 0;
        frmProbe::unloads = 0;
        frmProbe::queried.clear();
        frmProbe::failLoad = false;
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DataRootTest::TearDown();
    }
    // deleteLater only posts an event, and outside a running event loop nothing delivers it. This
    // sends the pending deletions of all objects at once.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(FormsTest, DefaultInstanceLoadsOnceAndUnloadDestroysIt)
{
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    auto* f = Forms::get<frmProbe>("frmProbe");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Forms::load("frmProbe"), f);
    EXPECT_EQ(frmProbe::loads, 1);
    EXPECT_EQ(f->formName(), "frmProbe");

    // QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching f, which dangles by then. The registry forgets the form at once; the object itself
    // dies only when the deferred deletions are flushed.
    QPointer<Form> guard(f);
    Forms::unload("frmProbe");
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    flushDeletes();
    EXPECT_TRUE(guard.isNull());

    // The next use makes a fresh instance and loads it again.
    EXPECT_NE(Forms::load("frmProbe"), nullptr);
    EXPECT_EQ(frmProbe::loads, 2);
    EXPECT_EQ(Forms::load("frmNoSuchWindow"), nullptr);
}

TEST_F(FormsTest, FailingLoadReachesCallerAndLeavesNothingLoaded)
{
    frmProbe::failLoad = true;
    EXPECT_THROW(Forms::load("frmProbe"), std::runtime_error);
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    // The failed attempt must not use up the registration: the same name loads normally once the
    // cause is gone.
    frmProbe::failLoad = false;
    EXPECT_NE(Forms::load("frmProbe"), nullptr);
}

TEST_F(FormsTest, PlaceholderNeverReplacesARealWindow)
{
    Forms::registerPlaceholder("frmLater", "以后的窗口");
    EXPECT_TRUE(Forms::isPlaceholder("frmLater"));
    Form* p = Forms::load("frmLater");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "以后的窗口");
    EXPECT_EQ(p->formName(), "frmLater");

    // Real before placeholder and placeholder before real end the same way.
    Forms::registerPlaceholder("frmProbe", "x");
    // The placeholder arrived second and is ignored, since frmProbe already has a real factory. In
    // the other order, below, the real factory takes the placeholder's place.
    EXPECT_FALSE(Forms::isPlaceholder("frmProbe"));
    Forms::registerForm("frmLater", [] { return new frmProbe; });
    EXPECT_FALSE(Forms::isPlaceholder("frmLater"));
}

TEST_F(FormsTest, ResetPutsBackTheRegistrationsATestChanged)
{
    ASSERT_TRUE(g_builtInRegistered);
    ASSERT_TRUE(Forms::isRegistered("frmBuiltIn"));
    // Three kinds of change for the reset to undo: a factory replaced, a name removed and a name
    // added. The cast tells which factory made the window, which works because frmProbe has its
    // own Q_OBJECT.
    Forms::registerForm("frmBuiltIn", [] { return new frmProbe; });
    Forms::unregisterForm("frmProbe");
    Forms::registerForm("frmExtra", [] { return new Form("frmExtra"); });
    EXPECT_FALSE(Forms::isRegistered("frmProbe"));
    EXPECT_EQ(Forms::load("frmProbe"), nullptr);
    EXPECT_NE(qobject_cast<frmProbe*>(Forms::load("frmBuiltIn")), nullptr);

    Forms::resetForTests();
    EXPECT_TRUE(Forms::loadedNames().isEmpty());
    Form* f = Forms::load("frmBuiltIn");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(qobject_cast<frmProbe*>(f), nullptr);
    EXPECT_FALSE(Forms::isRegistered("frmExtra"));
    Forms::unregisterForm("frmBuiltIn");
}

TEST_F(FormsTest, FindsControlsOfLoadedFormsOnly)
{
    // Looking for a control does not load the form: the button exists only in an instance, and the
    // result stays null until the explicit load below.
    EXPECT_EQ(Forms::find("frmProbe", "cmdOK"), nullptr);
    Forms::load("frmProbe");
    EXPECT_NE(Forms::find<QPushButton>("frmProbe", "cmdOK"), nullptr);
    EXPECT_NE(Forms::find("frmProbe", "labItem(2)"), nullptr);
    EXPECT_EQ(Forms::find("frmProbe", "labItem(1)"), nullptr);
    EXPECT_EQ(Forms::find("frmProbe", "cmdMissing"), nullptr);
}

TEST_F(FormsTest, ModalHookDrivesTheWindowAndHistoryRecordsIt)
{
    // The hook stands in for the modal loop. It gets the form already loaded, and its return value
    // becomes the result of showModal, here 7. The click runs the probe's Hide, so the form is
    // hidden but not unloaded.
    Forms::setModalHook([](Form& f) {
        EXPECT_TRUE(Forms::isLoaded(f.formName()));
        f.control<QPushButton>("cmdOK")->click();
        return 7;
    });
    EXPECT_EQ(Forms::showModal("frmProbe"), 7);
    EXPECT_EQ(Forms::modalHistory(), QStringList{"frmProbe"});
    // Hide keeps the form loaded.
    EXPECT_TRUE(Forms::isLoaded("frmProbe"));
}

TEST_F(FormsTest, RealModalLoopEndsOnHideAndOnUnload)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    // Queued before exec, because exec does not return until the window is hidden or unloaded. The
    // zero timer fires once the modal loop is running; clicking first would leave nothing to end
    // the loop.
    QTimer::singleShot(0, f, [f] { f->cmdOK->click(); });
    f->exec();
    EXPECT_TRUE(Forms::isLoaded("frmProbe"));

    QTimer::singleShot(0, f, [f] { f->Unload(); });
    Forms::showModal("frmProbe");
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
}

TEST_F(FormsTest, ClosingAsksQueryUnloadFirst)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    f->show();
    f->allowClose = false;
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(Forms::isLoaded("frmProbe"));
    f->allowClose = true;
    f->reject();  // what a dialog button box's cancel calls: as the title bar
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    // Two entries: the refused close and the granted reject. Both count as the user closing the
    // window, not as an unload from code.
    EXPECT_EQ(frmProbe::queried, (QList<Form::UnloadMode>{Form::ControlMenu, Form::ControlMenu}));
}

// Every way of closing asks the window with its own mode; all but the end of
// the program can be refused, and a refusal keeps the window whole.
TEST_F(FormsTest, EveryWayOfClosingAsksWithItsMode)
{
    const struct {
        const char* way;
        std::function<void(frmProbe*)> close;
        Form::UnloadMode mode;
        bool canRefuse;
    } ways[] = {
        {"close box", [](frmProbe* f) { f->close(); }, Form::ControlMenu, true},
        {"Unload from code", [](frmProbe* f) { f->Unload(); }, Form::Code, true},
        {"unload by name", [](frmProbe*) { Forms::unload("frmProbe"); }, Form::Code, true},
        {"end of the program", [](frmProbe*) { Forms::unloadAll(); }, Form::AppWindows, false},
    };
    for (const auto& w : ways) {
        for (const bool refuse : {true, false}) {
            // A refused round leaves its window loaded, so each round starts from an empty
            // registry and registers the probe again. The counters are cleared after the reset, so
            // nothing the reset does to a leftover window is counted.
            Forms::resetForTests();
            Forms::registerForm("frmProbe", [] { return new frmProbe; });
            frmProbe::queried.clear();
            frmProbe::unloads = 0;
            auto* f = Forms::get<frmProbe>("frmProbe");
            f->show();
            f->allowClose = !refuse;
            w.close(f);
            // For example, a refusing window closed by its close box stays, with 0 unloads. The
            // same window at the end of the program goes anyway, with 1 unload, though it was
            // still asked once with AppWindows.
            const bool stays = refuse && w.canRefuse;
            EXPECT_EQ(frmProbe::queried, QList<Form::UnloadMode>{w.mode}) << w.way;
            EXPECT_EQ(Forms::isLoaded("frmProbe"), stays) << w.way << " refuse=" << refuse;
            EXPECT_EQ(frmProbe::unloads, stays ? 0 : 1) << w.way << " refuse=" << refuse;
            // f may be used only in this branch; in the other case the window has been unloaded
            // and the pointer may dangle.
            if (stays) {
                EXPECT_TRUE(f->isVisible()) << w.way;
                EXPECT_EQ(Forms::find("frmProbe", "labItem(2)") != nullptr, true) << w.way;
            }
        }
    }
}

// The desktop session ending asks every window and closes none of them.
TEST_F(FormsTest, SessionEndAsksEveryWindowAndClosesNone)
{
    for (const bool refuse : {true, false}) {
        frmProbe::queried.clear();
        // The second round gets the same window back, because the first closed nothing. That is
        // why only the queries are cleared and the unload count must still be 0 after both rounds.
        auto* f = Forms::get<frmProbe>("frmProbe");
        f->show();
        f->allowClose = !refuse;
        EXPECT_EQ(Forms::queryEndSession(), !refuse);
        EXPECT_EQ(frmProbe::queried, QList<Form::UnloadMode>{Form::AppWindows});
        EXPECT_EQ(Forms::loaded("frmProbe"), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(frmProbe::unloads, 0);
    }
}

TEST_F(FormsTest, UnloadingWhatIsNotLoadedIsQuiet)
{
    // Both a registered name that is not loaded and an unknown name count as success. The zero
    // load count shows that no instance is created just to be asked.
    EXPECT_TRUE(Forms::unload("frmProbe"));
    EXPECT_TRUE(Forms::unload("frmNoSuchWindow"));
    EXPECT_EQ(frmProbe::loads, 0);
    EXPECT_TRUE(frmProbe::queried.isEmpty());
}

// A window with one control of each kind that takes the keyboard.
class frmKeys : public Form {
    Q_OBJECT
public:
    frmKeys() : Form(QStringLiteral("frmKeys"))
    {
        // Names each control for the lookup by string and stacks them 30 pixels apart at a height
        // of 24, so none overlap. It returns a plain QWidget, and the casts below are sound
        // because each argument's type is visible in the same call.
        auto add = [](QWidget* w, const char* name, int y) {
            w->setObjectName(QString::fromLatin1(name));
            w->setGeometry(10, y, 200, 24);
            return w;
        };
        txtName = static_cast<QLineEdit*>(add(new QLineEdit(this), "txtName", 10));
        txtMemo = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit(this), "txtMemo", 40));
        cobKind = static_cast<QComboBox*>(add(new QComboBox(this), "cobKind", 70));
        cobKind->addItems({"a", "b"});
        cmdOK = static_cast<QPushButton*>(add(new QPushButton("OK", this), "cmdOK", 100));
        cmdCancel = static_cast<QPushButton*>(add(new QPushButton("Cancel", this), "cmdCancel", 130));
        cmdOther = static_cast<QPushButton*>(add(new QPushButton("Other", this), "cmdOther", 160));
        chkFlag = static_cast<QCheckBox*>(add(new QCheckBox("flag", this), "chkFlag", 190));
        resize(240, 230);
        // The handler only notes the name and closes nothing, so the list tells exactly which
        // button a key reached.
        for (QPushButton* b : {cmdOK, cmdCancel, cmdOther})
            connect(b, &QPushButton::clicked, this, [this, b] { pressed << b->objectName(); });
    }
    QLineEdit* txtName;
    QPlainTextEdit* txtMemo;
    QComboBox* cobKind;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdOther;
    QCheckBox* chkFlag;
    QStringList pressed;
};

class FormKeysTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // After the base SetUp, whose reset would otherwise drop this registration.
        Forms::registerForm("frmKeys", [] { return new frmKeys; });
    }
    // Shows the window, puts the focus on the control and presses the key.
    static void press(frmKeys* f, const char* control, Qt::Key key)
    {
        f->show();
        f->activateWindow();
        // The name must be one given in the frmKeys constructor, as the result is used unchecked.
        // Focus is set after showing and activating the window, since a hidden window cannot hold
        // the keyboard focus.
        QWidget* w = f->findChild<QWidget*>(QString::fromLatin1(control));
        w->setFocus();
        QTest::keyClick(w, key);
    }
};

TEST_F(FormKeysTest, EnterAndEscDoNothingToAWindowWithoutDefaultOrCancel)
{
    for (const char* control : {"txtName", "txtMemo", "cobKind", "cmdOK", "cmdCancel", "cmdOther", "chkFlag"}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // One window serves all 21 combinations of control and key, so a press or a close in
            // any of them would show. A stock QDialog would close on Esc and could click an
            // auto-default button on Enter; a Form must do neither until buttons are named.
            auto* f = Forms::get<frmKeys>("frmKeys");
            press(f, control, key);
            EXPECT_TRUE(f->pressed.isEmpty()) << control << " key " << key;
            EXPECT_TRUE(Forms::isLoaded("frmKeys")) << control << " key " << key;
            EXPECT_TRUE(f->isVisible()) << control << " key " << key;
        }
    }
}

TEST_F(FormKeysTest, OnlyTheNamedButtonsAnswerEnterAndEsc)
{
    // The cmdOther rows matter most: Enter goes to the default button even while another button
    // has the focus.
    const struct {
        const char* control;
        Qt::Key key;
        QStringList pressed;
    } cases[] = {
        {"txtName", Qt::Key_Return, {"cmdOK"}},   {"txtName", Qt::Key_Enter, {"cmdOK"}},
        {"cobKind", Qt::Key_Return, {"cmdOK"}},   {"chkFlag", Qt::Key_Return, {"cmdOK"}},
        {"cmdOther", Qt::Key_Return, {"cmdOK"}},  {"txtName", Qt::Key_Escape, {"cmdCancel"}},
        {"cmdOther", Qt::Key_Escape, {"cmdCancel"}},
        {"txtMemo", Qt::Key_Return, {}},  // a new line in the box instead
    };
    for (const auto& c : cases) {
        // A fresh window per case starts with an empty pressed list. In the first round nothing is
        // loaded, and the call does nothing.
        Forms::unload("frmKeys");
        auto* f = Forms::get<frmKeys>("frmKeys");
        f->setDefaultButton(f->cmdOK);
        f->setCancelButton(f->cmdCancel);
        press(f, c.control, c.key);
        EXPECT_EQ(f->pressed, c.pressed) << c.control << " key " << c.key;
        EXPECT_TRUE(Forms::isLoaded("frmKeys"));
    }
    auto* f = Forms::get<frmKeys>("frmKeys");
    // This is the last case's window, its default button still set. The new text replaces the line
    // break that case typed, and the cursor has to be moved because setPlainText leaves it at the
    // start, where Return would give a break before the letter.
    f->txtMemo->setPlainText("a");
    f->txtMemo->moveCursor(QTextCursor::End);
    press(f, "txtMemo", Qt::Key_Return);
    EXPECT_EQ(f->txtMemo->toPlainText(), "a\n");

    // A disabled or hidden default button is not pressed.
    f->pressed.clear();
    f->cmdOK->setEnabled(false);
    press(f, "txtName", Qt::Key_Return);
    // press shows the window again, but a child hidden explicitly stays hidden when its parent is
    // shown.
    f->cmdCancel->hide();
    press(f, "txtName", Qt::Key_Escape);
    EXPECT_TRUE(f->pressed.isEmpty());
    EXPECT_TRUE(f->isVisible());
}

TEST_F(FormsTest, GuardReportsAFailingEntryWithTheGeneralMessage)
{
    frmProbe::failLoad = true;
    bool after = false;
    // guard catches the exception, shows one box and returns false. The rest of the entry is
    // skipped, so after stays false, and the box carries the general text instead of "load
    // failed".
    EXPECT_FALSE(Forms::guard([&] {
        Forms::show("frmProbe");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    EXPECT_EQ(MsgBox::last().text, "错误:抱歉！遇到意外错误，请您稍后再试...");
    EXPECT_EQ(MsgBox::last().title, "提示");
    EXPECT_EQ(MsgBox::shown().size(), 1);

    // Anything thrown, not only standard failures.
    EXPECT_FALSE(Forms::guard([] { throw 42; }));
    EXPECT_TRUE(Forms::guard([] {}));
    // One box for the failed show and one for the thrown int; the entry that succeeded added none.
    EXPECT_EQ(MsgBox::shown().size(), 2);
}

// A click as the window system delivers it, so that modality applies.
void clickThroughWindow(QWidget* w)
{
    // The click goes to the native window, so its position must be in window coordinates. Sending
    // it to the widget would bypass the modality check. windowHandle is null until the native
    // window exists, so w's window must have been shown before.
    const QPoint at = w->mapTo(w->window(), w->rect().center());
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, at);
}

// A window that a page opens while a form runs modally takes the member's input.
TEST_F(FormsTest, AWindowOpenedOverAModalFormTakesInput)
{
    QWidget opener;
    auto* openerButton = new QPushButton("opener", &opener);
    opener.resize(120, 60);
    opener.show();
    QSignalSpy openerClicks(openerButton, &QPushButton::clicked);

    auto* f = Forms::get<frmProbe>("frmProbe");
    // Modality takes effect only when a window is shown, so it is set first. Using show instead of
    // exec keeps the test running while the form is modal.
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
    ASSERT_EQ(QApplication::activeModalWidget(), f);

    QWidget popup;
    auto* button = new QPushButton("go", &popup);
    popup.resize(120, 60);
    QSignalSpy clicks(button, &QPushButton::clicked);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // The popup has no parent, and Qt's own rule would block it under an application-modal window.
    // It was shown after the modal form, the opener before it, and only the later one may receive
    // clicks.
    clickThroughWindow(button);
    EXPECT_EQ(clicks.count(), 1);
    // The modal form still blocks the window it was opened over.
    clickThroughWindow(openerButton);
    EXPECT_EQ(openerClicks.count(), 0);
    f->hide();
}

TEST_F(FormsTest, ControlArrayDispatchesByIndexAndUnloads)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    EXPECT_EQ(f->labItem.indices(), (QList<int>{0, 2}));
    // load returns the element, new or existing. After this the array holds 0, 2 and 5, so
    // removing 0 leaves the count of 2 checked below.
    f->labItem.load(5)->click();  // elements loaded later get the handlers too
    f->labItem[2]->click();
    EXPECT_EQ(f->clicked, (QList<int>{5, 2}));
    f->labItem.unload(0);
    EXPECT_FALSE(f->labItem.contains(0));
    EXPECT_EQ(f->labItem.count(), 2);
    EXPECT_EQ(f->labItem.load(2), f->labItem[2]);
}

TEST(TwipsTest, ConvertsAtFifteenToAPixel)
{
    // Rounds to the nearest pixel: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and gives 1, 22/15 is
    // 1.47 and gives 1, 23/15 is 1.53 and gives 2. The negative values are whole multiples of 15.
    const struct {
        int twips, pixels;
    } cases[] = {{15240, 1016}, {0, 0}, {-30, -2}, {-15, -1}, {7, 0}, {8, 1}, {22, 1}, {23, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Twips::toPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(Twips::fromPixels(1024), 15360);
}

TEST_F(FormsTest, TwipsGeometryRoundTrips)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    // Whole multiples of 15, so nothing is lost on the way back: 4230/15 = 282, 1965/15 = 131,
    // 6060/15 = 404 and 900/15 = 60.
    Form::placeTwips(f->cmdOK, 4230, 1965, 6060, 900);
    EXPECT_EQ(f->cmdOK->geometry(), QRect(282, 131, 404, 60));
    EXPECT_EQ(Form::leftTwips(f->cmdOK), 4230);
    EXPECT_EQ(Form::widthTwips(f->cmdOK), 6060);
}

TEST_F(FormsTest, TipPanelRemembersOnlyWhenTicked)
{
    QMap<int, QString> settings;
    QWidget host;
    // Declared after its parent so that it is destroyed first; in the other order the host would
    // delete an object living on the stack. The panel reads and stores by tip number through the
    // two callbacks, and a stored "1" keeps that tip from being shown.
    TipPanel tip(&host, [&](int n) { return settings.value(n); },
                 [&](int n, const QString& v) { settings[n] = v; return true; });
    EXPECT_TRUE(tip.showTip(6, "第一条提示"));
    EXPECT_EQ(tip.labMsgSN()->text(), "6");
    EXPECT_EQ(tip.labOpeMsg()->text(), "第一条提示");
    tip.cmdClosOpeMsg()->click();  // closed without the tick: shown again next time
    // The host is never shown, so isVisible would be false in any case; isVisibleTo tells whether
    // the panel itself was hidden.
    EXPECT_FALSE(tip.isVisibleTo(&host));
    EXPECT_FALSE(settings.contains(6));

    EXPECT_TRUE(tip.showTip(6, "第一条提示"));
    tip.chkIKnowOpe()->setChecked(true);
    tip.cmdClosOpeMsg()->click();
    EXPECT_EQ(settings.value(6), "1");
    EXPECT_FALSE(tip.showTip(6, "第一条提示"));

    // The same panel then serves another tip of the window, unticked again.
    EXPECT_TRUE(tip.showTip(14, "第二条提示"));
    EXPECT_FALSE(tip.chkIKnowOpe()->isChecked());
    tip.chkIKnowOpe()->setChecked(true);
    tip.cmdClosOpeMsg()->click();
    EXPECT_EQ(settings.value(14), "1");
}

TEST_F(FormsTest, TipPanelBreaksLinesAtEachKindOfLineEnd)
{
    QWidget host;
    TipPanel tip(&host, [](int) { return QString(); }, [](int, const QString&) { return true; });
    // A lone CR, a CR LF pair and a lone LF each become one line break; the pair must not turn
    // into two.
    tip.showTip(6, "提示：\r一\r\n二\n三");
    EXPECT_EQ(tip.labOpeMsg()->text(), "提示：\n一\n二\n三");
}

TEST_F(FormsTest, OnlyANameTheProgramMadeIsAskedAboutBeforeItIsReplaced)
{
    QTemporaryDir dir;
    // The first name already has its extension, so the chosen name and the final path are equal.
    // In the second the extension is added afterwards, so the save box never saw the name that
    // would be overwritten. A question is due only if the two differ and the file exists.
    const QString typed = dir.filePath("a.mb"), made = dir.filePath("b") + ".mb";
    writeFileBytes(typed, "old");
    writeFileBytes(made, "old");
    const struct {
        QString chosen, path;
        std::optional<MsgBox::Result> answer;  // none: no question expected
        bool mayGoOn;
    } cases[] = {
        {typed, typed, std::nullopt, true},                       // the box asked already
        {dir.filePath("c"), dir.filePath("c") + ".mb", std::nullopt, true},  // nothing there
        {dir.filePath("b"), made, MsgBox::Result::Yes, true},
        {dir.filePath("b"), made, MsgBox::Result::No, false},
    };
    for (const auto& c : cases) {
        // Drops boxes and answers of the previous case, so that the number of boxes shown belongs
        // to this case alone.
        MsgBox::clear();
        if (c.answer)
            MsgBox::queueAnswer(*c.answer);
        EXPECT_EQ(FileDialog::mayReplaceMadeName(c.chosen, c.path, FileDialog::replaceQuestion(c.path)), c.mayGoOn)
            << qPrintable(c.path);
        ASSERT_EQ(MsgBox::shown().size(), c.answer ? 1 : 0) << qPrintable(c.path);
        if (c.answer) {
            EXPECT_EQ(MsgBox::last().text, "b.mb 已存在。\n要替换它吗？");
        }
    }
}

TEST_F(FormsTest, BoxesAnswerFromTheQueueAndRecordWhatWasAsked)
{
    InputBox::clear();
    // Answers are used up in the order queued: the first ask gets the text, the second the cancel
    // and so an empty string, and the third finds the queue empty.
    InputBox::queueAnswer("新相册");
    InputBox::queueCancel();
    bool ok = false;
    EXPECT_EQ(InputBox::ask("相册名称：", "提示", "默认", &ok), "新相册");
    EXPECT_TRUE(ok);
    EXPECT_EQ(InputBox::ask("again"), "");
    EXPECT_EQ(InputBox::ask("third", "", "默认", &ok), "默认");  // nothing queued: the default is confirmed
    ASSERT_EQ(InputBox::asked().size(), 3);
    EXPECT_EQ(InputBox::asked()[0].defaultText, "默认");

    FileDialog::clear();
    FileDialog::queueAnswer("/tmp/a.mb");
    EXPECT_EQ(FileDialog::getOpenFileName({"打开", "模板|*.mb"}), "/tmp/a.mb");
    EXPECT_EQ(FileDialog::getSaveFileName({"保存"}), "");  // nothing queued: cancelled
    ASSERT_EQ(FileDialog::requests().size(), 2);
    EXPECT_EQ(FileDialog::requests()[1].kind, FileDialog::Request::Save);

    ColorDialog::clear();
    int color = 0x123456;
    ColorDialog::queueAnswer(255 + 256 * 128);
    // The variable goes in as the starting colour and comes out changed only when a colour was
    // picked. The second call finds no answer, returns false and leaves it alone, so the recorded
    // requests are the two starting colours.
    EXPECT_TRUE(ColorDialog::pick(&color));
    EXPECT_EQ(color, 255 + 256 * 128);
    EXPECT_FALSE(ColorDialog::pick(&color));
    EXPECT_EQ(color, 255 + 256 * 128);
    EXPECT_EQ(ColorDialog::requests(), (QList<int>{0x123456, 255 + 256 * 128}));
}

TEST_F(FormsTest, AMessageWithoutAWindowComesToTheFrontWithItsEmptyTitle)
{
    {
        // No form is visible yet, which is the condition for the stay-on-top flag. The inner scope
        // ends this box before the probe is shown for the opposite case.
        QMessageBox box;
        MsgBox::prepare(box, QString());
        EXPECT_EQ(box.windowTitle(), " ");  // never the program's name
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    }
    // Over a window of the program it stays an ordinary box with its title.
    auto* f = Forms::get<frmProbe>("frmProbe");
    f->show();
    QMessageBox box;
    MsgBox::prepare(box, "提示");
    EXPECT_EQ(box.windowTitle(), "提示");
    EXPECT_FALSE(box.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(FileDialogTest, FilterPairsBecomeQtFilters)
{
    // Label and pattern alternate between bars. Semicolons within a pattern become blanks, the
    // pattern goes in brackets after its label, and pairs are joined by two semicolons. A label's
    // own brackets are kept. A label with no pattern, as in "odd", yields nothing.
    EXPECT_EQ(FileDialog::qtFilter("图片文件|*.jpg;*.gif|所有文件(*.*)|*.*"),
              "图片文件 (*.jpg *.gif);;所有文件(*.*) (*.*)");
    EXPECT_EQ(FileDialog::qtFilter(""), "");
    EXPECT_EQ(FileDialog::qtFilter("odd"), "");
}

TEST(ProgramTest, EndIsOnlyRecordedInTestMode)
{
    // This test has no fixture, so it clears the process-wide end state itself, before and after;
    // otherwise a recorded end would reach other tests. end(3) returns here, keeping the code
    // without running the atEnd callback.
    Program::resetForTests();
    bool ran = false;
    Program::atEnd([&] { ran = true; });
    Program::end(3);
    EXPECT_TRUE(Program::endRequested());
    EXPECT_EQ(Program::exitCode(), 3);
    EXPECT_FALSE(ran);
    Program::resetForTests();
    EXPECT_FALSE(Program::endRequested());
}

}  // namespace

#include "FormsTest.moc"
