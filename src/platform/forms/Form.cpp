#include "platform/forms/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>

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

Forms::ModalHook g_modalHook;
QStringList g_modalHistory;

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
}

Form::~Form()
{
    auto& inst = instances();
    auto it = inst.find(formName());
    if (it != inst.end() && it.value() == this)
        inst.erase(it);
}

void Form::Hide() { hide(); }

void Form::Unload()
{
    if (Forms::loaded(formName()) == this) {
        Forms::unload(formName());
    } else {
        m_unloading = true;
        Form_Unload();
        hide();
        deleteLater();
    }
}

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

void Form::reject()
{
    // Esc closes the window the same way as its title bar.
    close();
}

void Form::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Unload();
}

void Form::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

namespace Forms {

void registerForm(const QString& name, Factory factory) { registry().insert(name, {std::move(factory), false}); }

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
            unload(name);
        throw;
    }
    // The window may have unloaded itself while loading.
    return guard && loaded(name) == f ? f : nullptr;
}

void unload(const QString& name)
{
    QPointer<Form> f = instances().take(name);
    if (!f)
        return;
    f->m_unloading = true;
    f->Form_Unload();
    if (f) {
        f->hide();
        f->deleteLater();
    }
}

void unloadAll()
{
    const QStringList names = instances().keys();
    for (const QString& n : names)
        unload(n);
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

void setModalHook(ModalHook hook) { g_modalHook = std::move(hook); }
QStringList modalHistory() { return g_modalHistory; }
void clearModalHistory() { g_modalHistory.clear(); }

void resetForTests()
{
    unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_modalHook = nullptr;
    g_modalHistory.clear();
}

}  // namespace Forms
