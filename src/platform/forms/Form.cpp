#include "platform/forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <optional>

#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"

namespace {

struct Entry {
    Forms::Factory factory;
    bool placeholder = false;
};

QHash<QString, Entry>& registry()
{
    static QHash<QString, Entry> r;
    return r;
}

QHash<QString, QPointer<Form>>& instances()
{
    static QHash<QString, QPointer<Form>> i;
    return i;
}

// The registrations as they stood at the first reset of a test program.
std::optional<QHash<QString, Entry>>& registrySnapshot()
{
    static std::optional<QHash<QString, Entry>> s;
    return s;
}

Forms::ModalHook g_modalHook;
QStringList g_modalHistory;
Forms::BeforeFirstShow g_beforeFirstShow;

Form* owningForm(const QObject* o)
{
    const auto* w = qobject_cast<const QWidget*>(o);
    return w ? qobject_cast<Form*>(w->window()) : nullptr;
}

// Watches every widget of the application for two things that concern forms:
// - a push button of a form is never pressed by Enter on its own (Qt makes the
//   buttons of a dialog "auto-default"); only the form's default button is.
// - a window that is not a form, opened while a form runs modally (a page
//   asking for a window of its own), belongs to that form: otherwise the
//   modal form would block it and the member could not use it.
class RuntimeFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish) {
            if (auto* b = qobject_cast<QPushButton*>(o); b && owningForm(b))
                b->setAutoDefault(false);
        } else if (e->type() == QEvent::Show && o->isWidgetType()) {
            adoptIntoModalForm(static_cast<QWidget*>(o));
        }
        return false;
    }

private:
    static void adoptIntoModalForm(QWidget* w)
    {
        if (!w->isWindow() || w->parentWidget() || qobject_cast<Form*>(w))
            return;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            return;
        auto* modal = qobject_cast<Form*>(QApplication::activeModalWidget());
        QWindow* handle = w->windowHandle();
        if (!modal || modal == w || !handle || handle->transientParent() || !modal->windowHandle())
            return;
        // The Show event comes before the window is mapped, so Qt works out
        // whether it is blocked with the owner already in place.
        handle->setTransientParent(modal->windowHandle());
    }
};

void installRuntimeFilter()
{
    static QPointer<RuntimeFilter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new RuntimeFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

QRect screenArea(const QWidget* w)
{
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1280, 1024);
}

}  // namespace

Form::Form(const QString& formName, QWidget* parent) : QDialog(parent)
{
    setObjectName(formName);
    // The runtime's windows have no context-help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    installRuntimeFilter();
}

Form::~Form()
{
    auto& inst = instances();
    auto it = inst.find(formName());
    if (it != inst.end() && it.value() == this)
        inst.erase(it);
}

void Form::Hide() { hide(); }

bool Form::Unload()
{
    if (m_unloading)
        return true;
    if (!queryUnload(Code))
        return false;
    destroyForm();
    return true;
}

bool Form::queryUnload(UnloadMode mode)
{
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    return !cancel || mode == AppWindows;
}

void Form::destroyForm()
{
    if (m_unloading)
        return;
    m_unloading = true;
    auto& inst = instances();
    auto it = inst.find(formName());
    if (it != inst.end() && it.value() == this)
        inst.erase(it);
    QPointer<Form> self(this);
    Form_Unload();
    if (self) {
        hide();
        deleteLater();
    }
}

void Form::setDefaultButton(QPushButton* button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (button) {
        button->setAutoDefault(false);
        button->setDefault(true);
    }
}

void Form::setCancelButton(QPushButton* button) { m_cancelButton = button; }

void Form::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

void Form::moveTwips(QWidget* w, int left, int top) { w->move(Twips::toPixels(left), Twips::toPixels(top)); }

void Form::resizeTwips(QWidget* w, int width, int height)
{
    w->resize(Twips::toPixels(width), Twips::toPixels(height));
}

int Form::leftTwips(const QWidget* w) { return Twips::fromPixels(w->x()); }
int Form::topTwips(const QWidget* w) { return Twips::fromPixels(w->y()); }
int Form::widthTwips(const QWidget* w) { return Twips::fromPixels(w->width()); }
int Form::heightTwips(const QWidget* w) { return Twips::fromPixels(w->height()); }

void Form::setClientSizeTwips(int width, int height) { resize(Twips::toPixels(width), Twips::toPixels(height)); }

namespace {
// Where no window manager draws a frame (offscreen, a bare X server) the
// layouts still count one: borders of 60 twips and a caption of 345.
bool hasFrame(const QWidget* w) { return w->frameGeometry().size() != w->geometry().size(); }
}  // namespace

int Form::outerWidthTwips() const
{
    return Twips::fromPixels(frameGeometry().width()) + (hasFrame(this) ? 0 : 120);
}

int Form::outerHeightTwips() const
{
    return Twips::fromPixels(frameGeometry().height()) + (hasFrame(this) ? 0 : 465);
}

void Form::centerOnScreen()
{
    const QRect area = screenArea(this);
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void Form::centerHorizontallyOnScreen()
{
    const QRect area = screenArea(this);
    move(area.x() + (area.width() - frameGeometry().width()) / 2, y());
}

void Form::centerOnOwner(const QWidget* owner)
{
    if (!owner) {
        centerOnScreen();
        return;
    }
    const QRect o = owner->frameGeometry();
    const QSize outer = frameGeometry().size();
    move(o.x() + (o.width() - outer.width()) / 2, o.y() + (o.height() - outer.height()) / 2);
}

void Form::maximizeWindow() { setWindowState(windowState() | Qt::WindowMaximized); }

void Form::reject() { close(); }

void Form::setVisible(bool visible)
{
    if (visible && !testAttribute(Qt::WA_WState_Created) && g_beforeFirstShow)
        g_beforeFirstShow(*this);
    QDialog::setVisible(visible);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    if (!queryUnload(ControlMenu)) {
        event->ignore();
        return;
    }
    event->accept();
    destroyForm();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QPushButton* target = nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: target = m_defaultButton; break;
    case Qt::Key_Escape: target = m_cancelButton; break;
    default: QDialog::keyPressEvent(event); return;
    }
    // Without such a button the key does nothing to the window (Qt's dialog
    // would close it on Esc and press some button on Enter).
    if (mods == Qt::NoModifier && target && target->isVisible() && target->isEnabled())
        target->click();
    event->accept();
}

void Form::showEvent(QShowEvent* event)
{
    // Buttons made after the form was first polished are caught here too.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != m_defaultButton)
            b->setAutoDefault(false);
    QDialog::showEvent(event);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

namespace Forms {

void registerForm(const QString& name, Factory factory) { registry().insert(name, {std::move(factory), false}); }

void unregisterForm(const QString& name) { registry().remove(name); }

void registerPlaceholder(const QString& name, const QString& caption)
{
    auto& r = registry();
    if (r.contains(name) && !r.value(name).placeholder)
        return;
    r.insert(name, {[name, caption] {
                        auto* f = new Form(name);
                        f->setWindowTitle(caption);
                        f->resize(480, 320);
                        return f;
                    },
                    true});
}

bool isRegistered(const QString& name) { return registry().contains(name); }
bool isPlaceholder(const QString& name) { return registry().value(name).placeholder; }

Form* loaded(const QString& name) { return instances().value(name).data(); }
bool isLoaded(const QString& name) { return loaded(name) != nullptr; }

Form* load(const QString& name)
{
    if (Form* f = loaded(name))
        return f;
    const auto it = registry().constFind(name);
    if (it == registry().constEnd() || !it->factory)
        return nullptr;
    Form* f = it->factory();
    if (!f)
        return nullptr;
    if (f->objectName().isEmpty())
        f->setObjectName(name);
    instances().insert(name, f);
    QPointer<Form> guard(f);
    try {
        f->Form_Load();
    } catch (...) {
        if (guard)
            guard->destroyForm();
        throw;
    }
    // The window may have unloaded itself while loading.
    return guard && loaded(name) == f ? f : nullptr;
}

bool unload(const QString& name)
{
    Form* f = loaded(name);
    return f ? f->Unload() : true;
}

void unloadAll()
{
    const QStringList names = instances().keys();
    for (const QString& n : names) {
        QPointer<Form> f = loaded(n);
        if (f)
            f->queryUnload(Form::AppWindows);
        if (f)
            f->destroyForm();
    }
}

bool queryEndSession()
{
    for (const QString& n : instances().keys()) {
        QPointer<Form> f = loaded(n);
        if (!f)
            continue;
        bool cancel = false;
        f->Form_QueryUnload(cancel, Form::AppWindows);
        if (cancel)
            return false;
    }
    return true;
}

QStringList loadedNames()
{
    QStringList names;
    for (auto it = instances().cbegin(); it != instances().cend(); ++it)
        if (it.value())
            names << it.key();
    return names;
}

QWidget* find(const QString& formName, const QString& controlName)
{
    Form* f = loaded(formName);
    return f ? f->findChild<QWidget*>(controlName) : nullptr;
}

int showModal(const QString& name)
{
    Form* f = load(name);
    if (!f)
        return QDialog::Rejected;
    g_modalHistory << name;
    if (g_modalHook)
        return g_modalHook(*f);
    return f->exec();
}

Form* show(const QString& name)
{
    Form* f = load(name);
    if (f) {
        f->show();
        f->raise();
        f->activateWindow();
    }
    return f;
}

bool guard(const std::function<void()>& entry)
{
    try {
        entry();
        return true;
    } catch (...) {
        MsgBox::info(kUnexpectedError);
        return false;
    }
}

void setBeforeFirstShow(BeforeFirstShow hook) { g_beforeFirstShow = std::move(hook); }

void setModalHook(ModalHook hook) { g_modalHook = std::move(hook); }
QStringList modalHistory() { return g_modalHistory; }
void clearModalHistory() { g_modalHistory.clear(); }

void resetForTests()
{
    const QStringList names = instances().keys();
    for (const QString& n : names)
        if (QPointer<Form> f = loaded(n))
            f->destroyForm();
    instances().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_modalHook = nullptr;
    g_modalHistory.clear();
    auto& snapshot = registrySnapshot();
    if (snapshot)
        registry() = *snapshot;
    else
        snapshot = registry();
}

}  // namespace Forms
