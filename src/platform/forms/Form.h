#pragma once
// The window runtime of the program: every window is a Form, a QDialog with
// one default instance per form name, created through a registry.
//
//   Forms::registerForm("frmLogin", [] { return new frmLogin; });
//   Forms::load("frmLogin");            // first use creates it and runs Form_Load
//   Forms::showModal("frmNetError");    // loads when needed, shows modally
//   Forms::find("frmLogin", "cobUser"); // a control of a loaded form by name
//   Forms::unload("frmLogin");          // destroys the default instance
//
// Each library registers its forms in one function (the shell's is
// RegisterShellForms() in shell/ShellForms.cpp); the program calls them all at
// start-up and tests call the ones they need. A registered form always wins
// over a placeholder of the same name, whatever the order of registration.
//
// Modal display goes through a hook: a test installs one with setModalHook(),
// which then runs instead of the modal loop (it may click buttons of the form,
// read its controls, close it) and returns the dialog code.
//
// Keys: no push button of a form is pressed by Enter on its own. Enter presses
// the form's default button and Esc its cancel button, when the form names
// them (setDefaultButton, setCancelButton); otherwise both keys stay with the
// control that has the focus and do nothing to the window.
//
// Closing: every way of closing a form asks Form_QueryUnload first, with the
// way it is closing: the close box, Unload from code, or the end of the program.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class QCloseEvent;
class QKeyEvent;
class QResizeEvent;
class QShowEvent;
class Form;

namespace Forms {
Form* load(const QString& name);
bool unload(const QString& name);
void unloadAll();
bool queryEndSession();
void resetForTests();
}

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(const QString& formName, QWidget* parent = nullptr);
    ~Form() override;

    QString formName() const { return objectName(); }

    // Why a form is closing, with the runtime's numbers.
    enum UnloadMode {
        ControlMenu = 0,  // the close box or the window menu (also close())
        Code = 1,         // Unload from code
        AppWindows = 2,   // the program is ending
    };

    // The runtime's events; each window overrides those it handles.
    // Form_Load runs once, when the registry creates the default instance.
    virtual void Form_Load() {}
    // Runs before every closing; setting `cancel` keeps the window open. When
    // the program itself ends (Program::end) it ends whatever the form says;
    // when the desktop session ends, a refusal keeps the program running.
    virtual void Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
    {
        Q_UNUSED(cancel);
        Q_UNUSED(unloadMode);
    }
    virtual void Form_Unload() {}
    virtual void Form_Resize() {}

    // Ends a modal display and keeps the form loaded ("Me.Hide").
    void Hide();
    // Ends a modal display and destroys the form ("Unload Me"), unless
    // Form_QueryUnload keeps it. Returns whether the form was unloaded.
    bool Unload();

    // The buttons that Enter and Esc press (the runtime's Default and Cancel
    // properties); nullptr for none, the default.
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);
    QPushButton* defaultButton() const { return m_defaultButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // Geometry in twips (15 to a pixel).
    static void placeTwips(QWidget* w, int left, int top, int width, int height);
    static void moveTwips(QWidget* w, int left, int top);
    static void resizeTwips(QWidget* w, int width, int height);
    static int leftTwips(const QWidget* w);
    static int topTwips(const QWidget* w);
    static int widthTwips(const QWidget* w);
    static int heightTwips(const QWidget* w);
    void setClientSizeTwips(int width, int height);
    // Outer size of the window in twips (the W and H of the layout rules).
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    // The smallest client area, in pixels, to which the member may size the
    // window: the size at which every command of its layout stays in sight.
    // On a screen with less free room the window may still shrink to that
    // room, where its controls scroll (FormScreens.h).
    void setSmallestClientSize(int width, int height);
    QSize smallestClientSize() const { return m_smallest; }
    void centerOnScreen();
    void centerHorizontallyOnScreen();
    void centerOnOwner(const QWidget* owner);
    // Maximises the window when it is shown (or at once when it is visible).
    void maximizeWindow();

    // A child control by its name, or nullptr.
    template <class T = QWidget>
    T* control(const QString& name) const { return findChild<T*>(name); }

    // Closes the form as its close box does.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    // Just before the window is first shown, with the client room it has on
    // its screen (the free area less the frame). A window taller than that
    // room whose list scrolls by itself shortens the list here, so that its
    // commands show whole without the window's content scrolling.
    virtual void fitToRoom(QSize room) { Q_UNUSED(room); }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend Form* Forms::load(const QString& name);
    friend bool Forms::unload(const QString& name);
    friend void Forms::unloadAll();
    friend bool Forms::queryEndSession();
    friend void Forms::resetForTests();
    // Asks Form_QueryUnload; true when the form may close.
    bool queryUnload(UnloadMode mode);
    // Runs Form_Unload and destroys the form, without asking.
    void destroyForm();

    // The smallest size held to the free room of the window's screen.
    void applySmallestSize();

    bool m_unloading = false;
    QSize m_smallest;
    // The size the window was first shown at: its layout's.
    QSize m_designSize;
    QPointer<QPushButton> m_defaultButton;
    QPointer<QPushButton> m_cancelButton;
};

namespace Forms {

using Factory = std::function<Form*()>;

void registerForm(const QString& name, Factory factory);
// An empty window of the given name and caption, for a window that a later
// part of the program provides; a real registration replaces it.
void registerPlaceholder(const QString& name, const QString& caption);
bool isRegistered(const QString& name);
bool isPlaceholder(const QString& name);

// The default instance, created (and its Form_Load run) on first use.
// Returns nullptr for an unknown name. A failure thrown by Form_Load reaches
// the caller and the half-made form is destroyed.
Form* load(const QString& name);
template <class T>
T* get(const QString& name) { return qobject_cast<T*>(load(name)); }

// The loaded default instance, or nullptr; never loads.
Form* loaded(const QString& name);
bool isLoaded(const QString& name);
// "Unload frmX": asks the form's Form_QueryUnload (from code) and destroys the
// default instance unless it refuses. True when the form is gone (or was
// never loaded).
bool unload(const QString& name);
// The end of the program: every loaded form is asked (AppWindows), then
// destroyed whatever it answers.
void unloadAll();
// The desktop session is ending: every loaded form is asked (AppWindows)
// before anything closes. False when one refuses; the session can then go on
// with every window as it was.
bool queryEndSession();
QStringList loadedNames();

// A control of a loaded form by its name; nullptr when the form is not loaded
// or has no such control. Elements of control arrays are named "name(index)".
QWidget* find(const QString& formName, const QString& controlName);
template <class T>
T* find(const QString& formName, const QString& controlName) { return qobject_cast<T*>(find(formName, controlName)); }

// Loads the form when needed and shows it modally; returns the dialog code.
int showModal(const QString& name);
// Loads the form when needed and shows it without waiting.
Form* show(const QString& name);

// Runs an entry point that opens or works with windows. A failure it throws
// (a window failing to load, say) is reported with the general message and
// goes no further, so it never reaches the event loop. Returns whether the
// entry point ran to its end.
bool guard(const std::function<void()>& entry);
inline const QString kUnexpectedError = QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试...");

// Runs for each form just before its window is first made on the screen. The
// program prepares there what must be in place before that, such as the kind
// of surface a window holding a web page draws on.
using BeforeFirstShow = std::function<void(Form& form)>;
void setBeforeFirstShow(BeforeFirstShow hook);

// Removes a registration (tests; the next load of the name gives nullptr).
void unregisterForm(const QString& name);

// Tests: the hook runs instead of the modal loop and returns the dialog code.
// Every modal display is recorded by form name, with or without a hook.
using ModalHook = std::function<int(Form& form)>;
void setModalHook(ModalHook hook);
QStringList modalHistory();
void clearModalHistory();

// Back to no loaded forms, no hook and an empty history, without asking any
// form. The registrations go back to those in place at the first reset, so a
// registration that a test replaced or removed does not reach the next test.
void resetForTests();

}  // namespace Forms
