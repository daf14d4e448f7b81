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
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCloseEvent;
class QResizeEvent;
class Form;

namespace Forms {
void unload(const QString& name);
}

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(const QString& formName, QWidget* parent = nullptr);
    ~Form() override;

    QString formName() const { return objectName(); }

    // The runtime's events; each window overrides those it handles.
    // Form_Load runs once, when the registry creates the default instance.
    virtual void Form_Load() {}
    // Closing by the title bar, Esc or close(): return false to keep the window open.
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}
    virtual void Form_Resize() {}

    // Ends a modal display and keeps the form loaded ("Me.Hide").
    void Hide();
    // Ends a modal display and destroys the default instance ("Unload Me").
    void Unload();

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
    void centerOnScreen();
    void centerHorizontallyOnScreen();
    void centerOnOwner(const QWidget* owner);
    // Maximises the window when it is shown (or at once when it is visible).
    void maximizeWindow();

    // A child control by its name, or nullptr.
    template <class T = QWidget>
    T* control(const QString& name) const { return findChild<T*>(name); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend void Forms::unload(const QString& name);
    bool m_unloading = false;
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
// the caller and the half-made form is unloaded.
Form* load(const QString& name);
template <class T>
T* get(const QString& name) { return qobject_cast<T*>(load(name)); }

// The loaded default instance, or nullptr; never loads.
Form* loaded(const QString& name);
bool isLoaded(const QString& name);
void unload(const QString& name);
void unloadAll();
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

// Tests: the hook runs instead of the modal loop and returns the dialog code.
// Every modal display is recorded by form name, with or without a hook.
using ModalHook = std::function<int(Form& form)>;
void setModalHook(ModalHook hook);
QStringList modalHistory();
void clearModalHistory();

// Back to no loaded forms, no hook and an empty history (registrations stay).
void resetForTests();

}  // namespace Forms
