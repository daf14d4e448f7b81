#include "platform/forms/Form.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <optional>

#include "platform/forms/FormScreens.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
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

const QString kFormScroller = QStringLiteral("formScroller");

QScrollArea* scrollerOf(const QWidget* form)
{
    return form->findChild<QScrollArea*>(kFormScroller, Qt::FindDirectChildrenOnly);
}

// A widget hidden on purpose stays hidden when it moves to another parent.
bool hiddenOnPurpose(const QWidget* w)
{
    return w->testAttribute(Qt::WA_WState_Hidden) && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// Moves a control to another parent where it keeps its place and shows as it
// would have: before the window is shown, with the window unless it was
// hidden on purpose; afterwards, when it was shown.
void moveControl(QWidget* w, QWidget* parent, bool windowShown)
{
    const bool shows = windowShown ? w->isVisible() : !hiddenOnPurpose(w);
    const QRect geometry = w->geometry();
    w->setParent(parent);
    w->setGeometry(geometry);
    if (shows)
        w->show();
}

// A control made after the window began to scroll its controls joins them
// once it is whole (windows of their own stay where they are).
void adoptIntoScroller(QWidget* form, QWidget* child)
{
    QScrollArea* scroller = scrollerOf(form);
    if (scroller && child && child->parentWidget() == form && child != scroller && !child->isWindow())
        moveControl(child, scroller->widget(), form->isVisible());
}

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
        } else if (e->type() == QEvent::ChildAdded) {
            auto* form = qobject_cast<Form*>(o);
            QObject* child = static_cast<QChildEvent*>(e)->child();
            if (form && child->isWidgetType() && child->objectName() != kFormScroller && scrollerOf(form)) {
                QPointer<QWidget> added(static_cast<QWidget*>(child));
                QMetaObject::invokeMethod(
                    form, [form, added] { adoptIntoScroller(form, added); }, Qt::QueuedConnection);
            }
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

// The screen a window is about to open on: where it was placed, else where
// Qt centres it (over its owner, or on the screen under the mouse).
QScreen* openingScreen(const QWidget* w)
{
    if (w->testAttribute(Qt::WA_Moved)) {
        if (QScreen* s = QGuiApplication::screenAt(w->geometry().center()))
            return s;
    } else if (const QWidget* owner = w->parentWidget()) {
        return owner->window()->screen();
    } else if (QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->virtualSiblings().size() > 1) {
        if (QScreen* s = QGuiApplication::screenAt(QCursor::pos()))
            return s;
    }
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

// The frame around a window: the one the window system drew, or, before the
// window is on the screen, the one the layouts count (borders of 4 pixels and
// a caption of 23); none for a frameless window.
QMargins frameOf(const QWidget* w)
{
    // A window without a frame (the crop dialog) has none to count.
    if (w->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    if (outer.size() != inner.size())
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    return {4, 27, 4, 4};
}

// The controls of a window: its child widgets that are no windows of their own.
QList<QWidget*> controlsOf(const QWidget* form)
{
    QList<QWidget*> controls;
    for (QObject* o : form->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            controls << w;
    }
    return controls;
}

// Where the controls that show with the window reach inside `bounds`, in the
// window's coordinates (what a layout leaves beyond its window never showed).
QRect controlsExtent(const QWidget* form, const QRect& bounds)
{
    QRect extent;
    for (QWidget* w : controlsOf(form))
        if (w->isVisibleTo(form))
            extent |= w->geometry() & bounds;
    return extent;
}

// The scrolled content is as large as the controls' layout, and never smaller
// than the window, so that a window that lays its controls out to its size
// still has them all in the content.
void sizeContent(QScrollArea* scroller)
{
    QWidget* content = scroller->widget();
    if (!content)
        return;
    // The view without the scroll bars the layout needs.
    const QSize layout = content->property("layoutSize").toSize();
    const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    QSize view = scroller->maximumViewportSize();
    const bool tall = layout.height() > view.height();
    if (tall)
        view.rwidth() -= bar;
    if (layout.width() > view.width()) {
        view.rheight() -= bar;
        if (!tall && layout.height() > view.height())
            view.rwidth() -= bar;
    }
    content->resize(layout.expandedTo(view));
}

// A window placed partly beyond the free area comes inside it (its position
// is that of its frame); one not placed yet is centred by Qt.
void keepInside(QWidget* w, const QRect& area, const QMargins& frame)
{
    if (!w->testAttribute(Qt::WA_Moved) || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize outer = w->size().grownBy(frame);
    int x = w->pos().x(), y = w->pos().y();
    if (x < area.left() || x + outer.width() > area.left() + area.width())
        x = area.left() + qMax(0, (area.width() - outer.width()) / 2);
    if (y < area.top() || y + outer.height() > area.top() + area.height())
        y = area.top() + qMax(0, (area.height() - outer.height()) / 2);
    if (QPoint(x, y) != w->pos())
        w->move(x, y);
}

bool g_fitToScreen = true;

// Moves the controls of a window, in their places, into a scroll area that
// fills the window; its content is `layoutSize` large or as large as the view.
void scrollControls(QWidget* form, QSize layoutSize)
{
    // Tab visits the controls in the order it did.
    QList<QPointer<QWidget>> tabOrder;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        tabOrder << w;

    auto* scroller = new QScrollArea(form);
    scroller->setObjectName(kFormScroller);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    content->setProperty("layoutSize", layoutSize);
    content->resize(layoutSize);
    // In stacking order, so that what lay on top still does.
    for (QWidget* w : controlsOf(form))
        if (w != scroller)
            moveControl(w, content, form->isVisible());
    scroller->setWidget(content);
    // The window's own background shows through, as it did behind the controls.
    scroller->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroller->setGeometry(form->rect());
    sizeContent(scroller);
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        if (tabOrder[i - 1] && tabOrder[i])
            QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    if (form->isVisible())
        scroller->show();
}

// Just before a window is shown: a window larger than the free area of its
// screen is made to fit it, and when some of its controls would then lie
// beyond the window (or beyond a maximised window), they scroll. Nothing
// changes while the window fits, but for a window placed partly beyond that
// area, which comes inside it.
void fitOnScreen(QWidget* form)
{
    if (!g_fitToScreen || form->isMinimized() || (form->windowState() & Qt::WindowFullScreen))
        return;
    if (scrollerOf(form) || form->layout()) {
        if (QScreen* screen = openingScreen(form))
            keepInside(form, screen->availableGeometry(), frameOf(form));
        return;
    }
    QScreen* screen = openingScreen(form);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(form);
    const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    const QSize design = form->size();
    // A maximised window gets the whole free area, or should: a desktop
    // without a window manager leaves it at its own size.
    const QSize client = (form->windowState() & Qt::WindowMaximized) ? room : design.boundedTo(room);
    QRect designRect(QPoint(0, 0), design);
    const auto cut = [form, client, &designRect] {
        const QRect extent = controlsExtent(form, designRect);
        return extent.right() >= client.width() || extent.bottom() >= client.height();
    };
    // A window larger than the free area may still lay its controls out to
    // its size when it is first shown; it is given the size it can have.
    const bool tooLarge = design.width() > room.width() || design.height() > room.height();
    if (!tooLarge && !cut()) {
        keepInside(form, area, frame);
        return;
    }
    if (design != client) {
        // At the size it will have, a window that lays its controls out to
        // its size fits them itself.
        const Qt::WindowStates state = form->windowState();
        form->resize(client);
        // Resizing leaves the maximised state on some platforms.
        if (form->windowState() != state)
            form->setWindowState(state);
        QResizeEvent resized(client, design);
        QCoreApplication::sendEvent(form, &resized);
        designRect = QRect(QPoint(0, 0), design.expandedTo(client));
        if (!cut()) {
            keepInside(form, area, frame);
            return;
        }
    }
    const QRect extent = controlsExtent(form, designRect);
    const QSize layoutSize(qMax(extent.right() + 1, design.width()), qMax(extent.bottom() + 1, design.height()));
    // Room for the one scroll bar the window needs, where the screen has it,
    // so that the other direction does not scroll too.
    if (!(form->windowState() & Qt::WindowMaximized)) {
        const int bar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form);
        QSize fitted = client;
        if (layoutSize.height() > client.height() && layoutSize.width() <= client.width())
            fitted.setWidth(qMin(room.width(), layoutSize.width() + bar));
        else if (layoutSize.width() > client.width() && layoutSize.height() <= client.height())
            fitted.setHeight(qMin(room.height(), layoutSize.height() + bar));
        if (fitted != form->size())
            form->resize(fitted);
    }

    scrollControls(form, layoutSize);
    keepInside(form, area, frame);
}

// A shown window the member makes smaller than its layout: its controls
// scroll, as on a screen too small for them, so that every command can
// still be brought into view. `design` is the size it was first shown at;
// a window that lays its controls out to its size has done so already.
void scrollWhenCut(QWidget* form, QSize design)
{
    if (!g_fitToScreen || !form->isVisible() || scrollerOf(form) || form->layout() || design.isEmpty())
        return;
    const QRect extent = controlsExtent(form, QRect(QPoint(0, 0), design.expandedTo(form->size())));
    if (extent.right() < form->width() && extent.bottom() < form->height())
        return;
    scrollControls(form, QSize(extent.right() + 1, extent.bottom() + 1));
}

}  // namespace

Form::Form(const QString& formName, QWidget* parent) : QDialog(parent)
{
    setObjectName(formName);
    // The runtime's windows have no context-help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    installRuntimeFilter();
    // Every box of every window, whenever it is made, holds a paste to its bound.
    HoldEveryPaste();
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

void Form::setSmallestClientSize(int width, int height)
{
    m_smallest = QSize(width, height);
    applySmallestSize();
}

void Form::applySmallestSize()
{
    if (m_smallest.isEmpty())
        return;
    QSize smallest = m_smallest;
    if (g_fitToScreen)
        if (QScreen* screen = openingScreen(this))
            smallest = smallest.boundedTo(screen->availableGeometry().size().shrunkBy(frameOf(this)));
    setMinimumSize(smallest);
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (m_designSize.isEmpty())
            m_designSize = size();
        // The screen the window opens on is known now.
        applySmallestSize();
        if (g_fitToScreen && !isMinimized() && !(windowState() & Qt::WindowFullScreen))
            if (QScreen* screen = openingScreen(this))
                fitToRoom(screen->availableGeometry().size().shrunkBy(frameOf(this)));
        fitOnScreen(this);
    }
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
    if (QScrollArea* scroller = scrollerOf(this)) {
        scroller->setGeometry(rect());
        sizeContent(scroller);
    }
    Form_Resize();
    scrollWhenCut(this, m_designSize);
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

QStringList registeredNames()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QScrollArea* contentScroller(const Form* form) { return form ? scrollerOf(form) : nullptr; }

void setFitToScreen(bool on) { g_fitToScreen = on; }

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
