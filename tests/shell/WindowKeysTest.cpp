// Enter and Esc in every window of the shell, pressed in each kind of control,
// and the ways the shell's windows close and fail.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>

#include "ShellFixture.h"
#include "shell/LoginRules.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "store/DialogExchange.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

namespace {

class WindowKeysTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AppVersion = "2.0";
        CurrentUser = "bob";
        CreateAppFolders();
        UserDataPath = Paths::data("\\UserData\\bob");
        LoginInfo = QStringList(17, QString());
        LoginInfo[6] = "wwwbob";
        LoginInfo[11] = "key11";
        LoginInfo[12] = "bobshop";
        DialogArgs = QStringList{"about:blank", ""};
        WebPageURL = "about:blank";
        // No modal display blocks: every window a key might open is recorded.
    }

    // The window shown as the member meets it, ready for input.
    Form* open(const QString& name)
    {
        Form* f = Forms::show(name);
        if (auto* login = qobject_cast<frmLogin*>(f))
            while (login->Timer1->isActive())
                login->Timer1_Timer();
        return f;
    }

    // The controls of a window that take the keyboard, and the window itself.
    static QList<QWidget*> keyboardControls(Form* f)
    {
        QList<QWidget*> out{f};
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || !w->isVisibleTo(f) || !w->isEnabled())
                continue;
            if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
                continue;  // the text field of a combo box: the combo box itself is pressed
            if (w->focusPolicy() != Qt::NoFocus || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                qobject_cast<QAbstractButton*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
                out << w;
        }
        return out;
    }

    static void press(Form* f, QWidget* w, Qt::Key key)
    {
        f->activateWindow();
        w->setFocus();
        QTest::keyClick(w, key);
    }
};

// Nothing happens but what the login window's keys are for: the window stays,
// no button is pressed, no message, no other window, the program goes on.
TEST_F(WindowKeysTest, EnterAndEscDoNothingToAnyWindow)
{
    const char* windows[] = {"frmLogin",     "frmMain", "frmRegister", "frm修改密码",    "frmIE",
                             "frmWebFrame",  "frmIE2",  "frmGetBackPsw", "frmSysInfo", "frmNetError",
                             "frmRefreashInfo"};
    for (const char* name : windows) {
        const QString form = QString::fromUtf8(name);
        const QStringList controls = [&] {
            QStringList names;
            for (QWidget* w : keyboardControls(open(form)))
                names << w->objectName();
            return names;
        }();
        for (const QString& control : controls) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                const bool loginKey = form == "frmLogin" && key != Qt::Key_Escape &&
                                      (control == "cobUser" || control == "txtPassword");
                if (loginKey)
                    continue;  // the login window's own keys: below
                Form* f = open(form);
                QWidget* w = control == form ? f : f->findChild<QWidget*>(control);
                ASSERT_NE(w, nullptr);
                const auto* edit = qobject_cast<QLineEdit*>(w);
                const QString before = edit ? edit->text() : QString();
                MsgBox::clear();
                modalSeen.clear();
                press(f, w, key);
                const std::string where = std::string(name) + "." + control.toStdString() + " key " + std::to_string(key);
                EXPECT_EQ(Forms::loaded(form), f) << where;
                EXPECT_TRUE(f->isVisible()) << where;
                EXPECT_TRUE(MsgBox::shown().isEmpty()) << where << ": " << MsgBox::last().text.toStdString();
                EXPECT_TRUE(modalSeen.isEmpty()) << where;
                EXPECT_FALSE(Program::endRequested()) << where;
                if (edit) {
                    EXPECT_EQ(edit->text(), before) << where;
                }
            }
        }
        restartWindows();
    }
}

TEST_F(WindowKeysTest, EnterInTheLoginBoxesMovesOnAndLogsIn)
{
    auto* login = static_cast<frmLogin*>(open("frmLogin"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        login->cobUser->setEditText("");
        press(login, login->cobUser, key);
        EXPECT_EQ(login->focusWidget(), login->txtPassword);
        // An empty password: the login command answers with its message.
        MsgBox::clear();
        press(login, login->txtPassword, key);
        EXPECT_EQ(MsgBox::last().text, kNameOrPasswordEmpty);
        EXPECT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(Forms::isLoaded("frmLogin"));
    }
}

TEST_F(WindowKeysTest, AfterTheOpeningProgressTheNameOrPasswordHasTheFocus)
{
    auto* login = static_cast<frmLogin*>(open("frmLogin"));
    EXPECT_EQ(login->focusWidget(), login->cobUser);
    Forms::unload("frmLogin");
    flushDeletes();

    // A remembered member is chosen: the password is next.
    WriteTable({{machineCode(), "amy", "digest", "wwwamy", ""}, {"", "", "", "", ""}}, Paths::data("\\data\\g1.dat"),
               "LoginList");
    login = static_cast<frmLogin*>(open("frmLogin"));
    EXPECT_EQ(login->cobUser->currentText(), "amy");
    EXPECT_EQ(login->focusWidget(), login->txtPassword);
}

TEST_F(WindowKeysTest, LoginWindowShowsTheProgressBelowTheButtons)
{
    auto* login = static_cast<frmLogin*>(open("frmLogin"));
    const QRect bar = login->picLoadInfo->geometry();
    for (QWidget* w : {static_cast<QWidget*>(login->cmdLogin), static_cast<QWidget*>(login->cmdEnd),
                       static_cast<QWidget*>(login->cobUser), static_cast<QWidget*>(login->txtPassword)}) {
        const QRect r(w->mapTo(login, QPoint(0, 0)), w->size());
        EXPECT_FALSE(bar.intersects(r)) << w->objectName().toStdString();
    }
    EXPECT_TRUE(login->rect().contains(bar));
}

// The close box and the session's end ask; once the program is ending it
// does not ask again.
TEST_F(WindowKeysTest, MainWindowAsksUnlessTheProgramIsEndingAlready)
{
    Forms::load("frmLogin");
    auto* main = qobject_cast<frmMain*>(open("frmMain"));
    ASSERT_NE(main, nullptr);
    MsgBox::queueAnswer(MsgBox::Result::No);
    main->close();
    EXPECT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(Forms::isLoaded("frmMain"));

    MsgBox::clear();
    MsgBox::queueAnswer(MsgBox::Result::No);
    EXPECT_FALSE(Forms::queryEndSession());
    EXPECT_EQ(MsgBox::last().text, "您真的要退出Velmora软件系统吗？");
    EXPECT_FALSE(Program::endRequested());
    EXPECT_TRUE(Forms::isLoaded("frmMain"));

    MsgBox::clear();
    Program::end();
    Forms::unloadAll();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_FALSE(Forms::isLoaded("frmMain"));
}

// A window behind an entry point that fails while it loads gives the general
// message, and the window the member came from stays usable.
TEST_F(WindowKeysTest, AFailingWindowBehindAnEntryIsReported)
{
    struct Failing : Form {
        explicit Failing(const QString& name) : Form(name) {}
        void Form_Load() override { throw std::runtime_error("broken"); }
    };
    const char* failing[] = {"frmMyUploadFiles", "frm图像编辑", "frm修改密码", "frm网店官网",
                             "frmGetBackPsw",    "frmRegister"};
    for (const char* name : failing) {
        const QString n = QString::fromUtf8(name);
        Forms::registerForm(n, [n] { return new Failing(n); });
    }
    Forms::load("frmLogin");
    auto* main = qobject_cast<frmMain*>(open("frmMain"));
    ASSERT_NE(main, nullptr);
    const std::function<void()> entries[] = {
        [&] { main->imgPicInfo_Click(2); }, [&] { main->imgPicInfo_Click(0); }, [&] { main->labMyKova_Click(0); }};
    // The website entry downloads the site before its window; its failures
    // are SiteEntryWithServiceTest's.
    for (const auto& entry : entries) {
        MsgBox::clear();
        entry();
        EXPECT_EQ(MsgBox::last().text, Forms::kUnexpectedError);
        EXPECT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(Forms::isLoaded("frmMain"));
        EXPECT_TRUE(main->picNetToService->isHidden());
    }
    auto* login = static_cast<frmLogin*>(open("frmLogin"));
    for (const auto& entry : {&frmLogin::labForgetPsw_Click, &frmLogin::labRegister_Click}) {
        MsgBox::clear();
        (login->*entry)();
        EXPECT_EQ(MsgBox::last().text, Forms::kUnexpectedError);
        EXPECT_TRUE(Forms::isLoaded("frmLogin"));
    }
}

TEST_F(WindowKeysTest, AFailingLoginWindowEndsTheStartQuietly)
{
    Forms::registerForm("frmLogin", []() -> Form* {
        struct Failing : Form {
            Failing() : Form("frmLogin") {}
            void Form_Load() override { throw std::runtime_error("broken"); }
        };
        return new Failing;
    });
    SetGlobalSetting(0, "1{" + serialText() + "}");
    EXPECT_EQ(Main(), StartOutcome::Ended);
    EXPECT_EQ(MsgBox::last().text, Forms::kUnexpectedError);
}

// A page in the page window opens a window of its own (as the engine does:
// a window without a parent) while the page window runs modally.
TEST_F(WindowKeysTest, ANewWindowFromAPageWindowTakesAClick)
{
    std::unique_ptr<QWidget> popup;
    int clicks = 0;
    bool openerBlocked = false;
    onModal = [&](Form& f) {
        f.setWindowModality(Qt::ApplicationModal);
        f.show();
        HeadlessWebView* view = web("frmIE", "webIE");
        QObject::connect(view, &WebView::newWindowRequested, &f, [&](const QString&, bool opened) {
            if (!opened)
                return;
            popup = std::make_unique<QWidget>();
            auto* button = new QPushButton("link", popup.get());
            QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
            popup->resize(200, 100);
            popup->show();
        });
        EXPECT_TRUE(view->simulateNewWindow("http://home" + ServiceDomain + "/popup.html"));
        EXPECT_NE(popup, nullptr);
        if (popup) {
            auto* button = popup->findChild<QPushButton*>();
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        }
        // The window behind the page window stays blocked.
        if (auto* login = qobject_cast<frmLogin*>(Forms::loaded("frmLogin"))) {
            const QPoint at = login->cmdEnd->mapTo(login, login->cmdEnd->rect().center());
            QTest::mouseClick(login->windowHandle(), Qt::LeftButton, {}, at);
            openerBlocked = !Program::endRequested();
        }
        f.hide();
        return 0;
    };
    open("frmLogin");
    Forms::showModal("frmIE");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(openerBlocked);
}

}  // namespace
