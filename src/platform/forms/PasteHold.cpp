#include "platform/forms/PasteHold.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <optional>

#include "platform/forms/MsgBox.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/soap/XmlText.h"

namespace {

// A box's own rules for what a paste offers, kept with the box.
class OwnHold : public QObject {
public:
    using QObject::QObject;
    std::function<TextBound()> bound;
    // A number box's: why the text the box would hold is no number ("" when it is).
    std::function<QString(const QString&)> numberRefusal;
    MsgBox::Icon refusalIcon = MsgBox::Icon::Information;
};

// A page's hold: what a paste offers a widget that edits a document of its
// own (a page in design mode) is asked about first.
class PageHold : public QObject {
public:
    using QObject::QObject;
    std::function<bool(const QMimeData&)> takes;
    // Set while `takes` is asked: whatever comes meanwhile (an input method
    // sending its text again while the member reads the message) is the
    // same offer and is refused without a second word.
    bool asking = false;
    // A composition was refused: its further updates and the commit that
    // ends it, when the input method sends them all the same, go without a
    // word. A new composition or a short commit ends it.
    bool compositionRefused = false;
};

// A composition this long is asked about before the page sees it: no one
// composes so much by hand, and the page would lay out all of it at every
// update. A shorter one is left to the page's own door.
constexpr qsizetype kLongComposition = 1000;

template <typename Hold>
Hold* holdOf(const QObject* owner)
{
    for (QObject* child : owner->children())
        if (auto* hold = dynamic_cast<Hold*>(child))
            return hold;
    return nullptr;
}

template <typename Hold>
Hold* holdMade(QObject* owner)
{
    Hold* hold = holdOf<Hold>(owner);
    return hold ? hold : new Hold(owner);
}

// The hold of the page `watched` is or lies in (the engine's own widgets
// inside the view take the keys and drops).
PageHold* pageHoldOf(QObject* watched)
{
    if (!watched->isWidgetType())
        return nullptr;
    for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
        if (auto* hold = holdOf<PageHold>(w))
            return hold;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// An editable box, on one line or on many, as a paste sees it.
class Box {
public:
    // `w` itself when it is an editable box; an editable combo box's line.
    static Box of(QWidget* w)
    {
        Box b;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->isEditable() ? combo->lineEdit() : nullptr;
        if (!w)
            return b;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (!line->isReadOnly() && line->inputMask().isEmpty())
                b.m_line = line;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (!plain->isReadOnly())
                b.m_plain = plain;
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            if (!rich->isReadOnly())
                b.m_rich = rich;
        }
        return b;
    }

    // The box an event sent to `watched` pastes into: the box itself, or the
    // one whose view it is (a multi-line box takes the mouse and drops
    // there).
    static Box receiving(QObject* watched)
    {
        if (!watched->isWidgetType())
            return {};
        auto* w = static_cast<QWidget*>(watched);
        if (Box b = of(w))
            return b;
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w) {
            Box b = of(area);
            if (b.m_plain || b.m_rich)
                return b;
        }
        return {};
    }

    explicit operator bool() const { return widget() != nullptr; }
    QWidget* widget() const
    {
        return m_line ? static_cast<QWidget*>(m_line) : m_plain ? static_cast<QWidget*>(m_plain) : m_rich;
    }
    QLineEdit* line() const { return m_line; }
    bool multiLine() const { return m_plain || m_rich; }

    QString text() const { return m_line ? m_line->text() : m_plain ? m_plain->toPlainText() : m_rich->toPlainText(); }

    // What the paste replaces: the selection, or the caret.
    std::pair<int, int> selection() const
    {
        if (m_line) {
            if (!m_line->hasSelectedText())
                return {m_line->cursorPosition(), m_line->cursorPosition()};
            return {m_line->selectionStart(), m_line->selectionEnd()};
        }
        const QTextCursor c = textCursor();
        return {c.selectionStart(), c.selectionEnd()};
    }

    int caret() const { return m_line ? m_line->cursorPosition() : textCursor().position(); }

    // The place in the text at `at` (in the coordinates of the widget the
    // mouse or the drop came to).
    int positionAt(QPoint at) const
    {
        if (m_line)
            return m_line->cursorPositionAt(at);
        return (m_plain ? m_plain->cursorForPosition(at) : m_rich->cursorForPosition(at)).position();
    }

    // What the box makes of `text` when it takes it: that is what counts.
    QString held(QString text) const
    {
        const bool fit = m_line ? KeepsXmlFitText(m_line) : dynamic_cast<const XmlFitTextEdit*>(m_plain) != nullptr;
        if (fit && !Soap::isXmlFitText(text))
            text = Soap::xmlFitText(text, u"\n");
        if (multiLine()) {
            // A multi-line box keeps every kind of line break as one "\n".
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            for (const QChar c : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
                text.replace(c, QChar(u'\n'));
        }
        return text;
    }

    void replace(int from, int to, const QString& text) const
    {
        if (m_line) {
            if (from == to)
                m_line->setCursorPosition(from);
            else
                m_line->setSelection(from, to - from);
            m_line->insert(text);
            return;
        }
        QTextCursor c = textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        if (m_plain) {
            m_plain->setTextCursor(c);
            m_plain->insertPlainText(text);
            m_plain->ensureCursorVisible();
        } else {
            m_rich->setTextCursor(c);
            m_rich->insertPlainText(text);
            m_rich->ensureCursorVisible();
        }
    }

    QMenu* standardMenu() const
    {
        return m_line ? m_line->createStandardContextMenu()
                      : m_plain ? m_plain->createStandardContextMenu() : m_rich->createStandardContextMenu();
    }

private:
    QTextCursor textCursor() const { return m_plain ? m_plain->textCursor() : m_rich->textCursor(); }

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QTextEdit* m_rich = nullptr;
};

// A paste worked out before anything goes in: the text as the box takes it
// and how much of it fits.
struct Offer {
    QString text;
    qsizetype kept = 0;
    std::optional<TextBound> told;  // the bound that cut it
    bool changed = false;           // the box would take other text than offered
    // A number box's: its refusal, and the box left as it stands.
    std::optional<QString> refused;
    MsgBox::Icon refusalIcon = MsgBox::Icon::Information;
    bool wholeOrNothing = false;

    // Whether Qt's own paste would put in something else than this.
    bool needed() const { return told || changed || refused; }
    bool untouched() const { return refused || (told && kept == 0 && wholeOrNothing); }
};

Offer plan(const Box& box, const QString& offered, int from, int to)
{
    Offer o;
    o.text = box.held(offered);
    o.changed = o.text != offered;
    o.kept = o.text.size();
    const QString whole = box.text();
    const QString before = whole.left(from);
    const QString after = whole.mid(to);
    if (const auto* own = holdOf<OwnHold>(box.widget()); own && own->numberRefusal) {
        // A number is taken whole or not at all: its head is another number,
        // and a run of refusals a character at a time would empty the box.
        o.wholeOrNothing = true;
        if (QString why = own->numberRefusal(before + o.text + after); !why.isEmpty()) {
            o.refused = std::move(why);
            o.refusalIcon = own->refusalIcon;
            o.kept = 0;
            return o;
        }
    }
    for (const TextBound& bound : PasteBounds(box.widget()))
        if (const qsizetype k = FittingLength(bound, before, o.text, after); k < o.kept) {
            o.kept = k;
            o.told = bound;
        }
    if (o.told && o.wholeOrNothing)
        o.kept = 0;
    return o;
}

// Puts the offer in and, when it was cut, tells the member how much of it the
// box holds: a box may take less than it is given (a number box that takes
// no letters), or none of it (a window that puts back what stood there).
void apply(const Box& box, const Offer& o, int from, int to)
{
    if (o.refused) {
        MsgBox::show(*o.refused, o.refusalIcon, MsgBox::kTitle);
        return;
    }
    const QString was = box.text();
    const QString put = o.text.left(o.kept);
    const QPointer<QWidget> alive(box.widget());
    if (!o.untouched())
        box.replace(from, to, put);
    if (!o.told)
        return;
    const QString now = alive ? box.text() : was;
    // A paste equal to what it replaced leaves the text as it was, and is held all the same.
    qsizetype held = o.kept;
    if (o.untouched())
        held = 0;
    else if (now != was.left(from) + put + was.mid(to))
        held = now == was ? 0 : qBound(qsizetype(0), now.size() - (was.size() - (to - from)), o.kept);
    MsgBox::show(PasteCutMessage(*o.told, held), MsgBox::Icon::Information, MsgBox::kTitle);
}

// Puts in what fits of `text` in place of [from, to). False when Qt's own
// paste would put in the same: it then does so.
bool offer(const Box& box, const QString& text, int from, int to)
{
    if (text.isEmpty())
        return false;
    const Offer o = plan(box, text, from, to);
    if (!o.needed())
        return false;
    apply(box, o, from, to);
    return true;
}

QString clipboardText(QClipboard::Mode mode) { return QGuiApplication::clipboard()->text(mode); }

bool offerAtSelection(const Box& box, const QString& text)
{
    const auto [from, to] = box.selection();
    return offer(box, text, from, to);
}

bool isPasteAction(const QAction* action)
{
    if (action->objectName() == QLatin1String("edit-paste"))
        return true;
    for (const char* context : {"QLineEdit", "QWidgetTextControl"})
        if (action->text().startsWith(QCoreApplication::translate(context, "&Paste")))
            return true;
    return false;
}

class PasteFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The box is asked about only for the events that paste, told from
        // the event alone: the filter sees every event of the application,
        // those sent to widgets being destroyed too (a web view going away
        // moves the focus with a key event), and asking such a widget what
        // it is reads its half-torn-down type.
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The engine keeps a paste key's edit command from here until
            // the next key press, whatever key that is: a paste refused at
            // its press would go in at the next key typed. A page's paste
            // key comes as a plain key press instead, which the page's own
            // key binding pastes once it is let through.
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && pageHoldOf(watched)) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
                return false;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            break;
        case QEvent::InputMethod: {
            // An input method commits what it was given whole (a phrase, a
            // clip from its history), as a paste does; a page is asked about
            // a long composition as well.
            const auto* im = static_cast<QInputMethodEvent*>(event);
            if (im->commitString().isEmpty() && im->preeditString().size() < kLongComposition) {
                if (PageHold* hold = im->preeditString().isEmpty() ? nullptr : pageHoldOf(watched))
                    hold->compositionRefused = false;
                return false;
            }
            if (im->commitString().isEmpty() && !pageHoldOf(watched))
                return false;
            break;
        }
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        const Box box = Box::receiving(watched);
        if (!box)
            return event->type() != QEvent::ContextMenu && pageRefuses(watched, event);
        if (!box.widget()->isEnabled())
            return false;
        if (event->type() == QEvent::InputMethod && static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
            return false;  // a box's composition is its own

        switch (event->type()) {
        case QEvent::InputMethod:
            return committed(box, static_cast<QInputMethodEvent*>(event));
        case QEvent::KeyPress:
            return keyPressed(box, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int at = box.positionAt(mouse->position().toPoint());
            if (QLineEdit* line = box.line())
                line->deselect();
            return offer(box, clipboardText(QClipboard::Selection), at, at);
        }
        case QEvent::Drop:
            return dropped(box, static_cast<QWidget*>(watched), static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu: {
            // A box whose window chose its own menu, or none, keeps that. A
            // combo box's line has none: the combo shows the line's own.
            auto* receiver = static_cast<QWidget*>(watched);
            if (receiver != box.widget() && !qobject_cast<QComboBox*>(receiver))
                receiver = receiver->parentWidget();  // a multi-line box's view
            if (receiver->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            return showMenu(box, static_cast<QContextMenuEvent*>(event));
        }
        default:
            return false;
        }
    }

private:
    // What a paste, a drop or a commit offers a page that holds its pastes;
    // true when the page refuses it (it has said why).
    static bool pageRefuses(QObject* watched, QEvent* event)
    {
        PageHold* hold = pageHoldOf(watched);
        if (!hold || !hold->takes)
            return false;
        QMimeData commit;
        const QMimeData* offered = nullptr;
        bool composing = false;
        switch (event->type()) {
        case QEvent::KeyPress:
            offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
            break;
        case QEvent::MouseButtonRelease:
            offered = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
            break;
        case QEvent::Drop:
            offered = static_cast<QDropEvent*>(event)->mimeData();
            break;
        case QEvent::InputMethod: {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            composing = im->commitString().isEmpty();
            const QString text = composing ? im->preeditString() : im->commitString();
            if (hold->compositionRefused) {
                hold->compositionRefused = composing;
                if (composing || text.size() >= kLongComposition) {
                    event->accept();
                    return true;
                }
            }
            commit.setText(text);
            offered = &commit;
            break;
        }
        default:
            return false;
        }
        if (!offered)
            return false;
        if (hold->asking) {
            event->accept();
            return true;
        }
        QPointer<PageHold> asked(hold);
        hold->asking = true;
        const bool takes = hold->takes(*offered);
        if (!asked)
            return true;  // the page went while the member was told
        hold->asking = false;
        if (takes)
            return false;
        if (composing) {
            // The input method drops the composition, and the page ends
            // any it began: the editor answers at once.
            hold->compositionRefused = true;
            QGuiApplication::inputMethod()->reset();
            QInputMethodEvent end;
            QCoreApplication::sendEvent(watched, &end);
        }
        if (event->type() == QEvent::Drop) {
            static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
            event->ignore();
        } else {
            event->accept();
        }
        return true;
    }

    static bool committed(const Box& box, QInputMethodEvent* im)
    {
        auto [from, to] = box.selection();
        if (im->replacementStart() != 0 || im->replacementLength() != 0) {
            const int caret = box.caret();
            const int length = int(box.text().size());
            from = qBound(0, caret + im->replacementStart(), length);
            to = qBound(from, from + im->replacementLength(), length);
        }
        const Offer o = plan(box, im->commitString(), from, to);
        if (!o.needed())
            return false;
        QPointer<QWidget> w = box.widget();
        apply(box, o, from, to);
        // What the input method is still composing stays on show.
        if (w && (!im->preeditString().isEmpty() || !im->attributes().isEmpty())) {
            QInputMethodEvent rest(im->preeditString(), im->attributes());
            QCoreApplication::sendEvent(w, &rest);
        }
        im->accept();
        return true;
    }

    static bool keyPressed(const Box& box, QKeyEvent* key)
    {
        // Ctrl+Shift+Insert pastes the X11 selection into a line box, as Qt's own does.
        const bool selection = box.line() && key->key() == Qt::Key_Insert &&
                               key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        if (!offerAtSelection(box, clipboardText(selection ? QClipboard::Selection : QClipboard::Clipboard)))
            return false;
        key->accept();
        return true;
    }

    static bool dropped(const Box& box, QWidget* target, QDropEvent* drop)
    {
        const QMimeData* mime = drop->mimeData();
        // A move within the box does not make it longer.
        const auto* source = qobject_cast<const QWidget*>(drop->source());
        if (!mime || !mime->hasText() || (source && (source == box.widget() || box.widget()->isAncestorOf(source))))
            return false;
        const int at = box.positionAt(drop->position().toPoint());
        const Offer o = plan(box, mime->text(), at, at);
        if (!o.needed())
            return false;
        if (box.multiLine()) {
            // The box's drop mark goes, as after a drop it takes itself.
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(target, &leave);
        }
        apply(box, o, at, at);
        drop->acceptProposedAction();
        return true;
    }

    // The box's own menu, its paste held like a key's.
    static bool showMenu(const Box& box, QContextMenuEvent* event)
    {
        QMenu* menu = box.standardMenu();
        if (!menu)
            return false;
        QWidget* w = box.widget();
        for (QAction* action : menu->actions()) {
            if (!isPasteAction(action))
                continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, w, [w = QPointer<QWidget>(w)] {
                if (w)
                    PasteInto(w, clipboardText(QClipboard::Clipboard));
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }
};

}  // namespace

void HoldEveryPaste()
{
    static QPointer<PasteFilter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new PasteFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void HoldPastesToBound(QWidget* box, std::function<TextBound()> bound)
{
    if (!box)
        return;
    HoldEveryPaste();
    holdMade<OwnHold>(box)->bound = std::move(bound);
}

void HoldNumberPastes(QWidget* box, std::function<QString(const QString&)> refusal, MsgBox::Icon icon)
{
    if (!box)
        return;
    HoldEveryPaste();
    auto* own = holdMade<OwnHold>(box);
    own->numberRefusal = std::move(refusal);
    own->refusalIcon = icon;
}

bool HoldsNumberPastes(const QWidget* box)
{
    const auto* own = box ? holdOf<OwnHold>(box) : nullptr;
    return own && own->numberRefusal;
}

void HoldPagePastes(QWidget* page, std::function<bool(const QMimeData&)> takes)
{
    if (!page)
        return;
    HoldEveryPaste();
    holdMade<PageHold>(page)->takes = std::move(takes);
}

std::vector<TextBound> PasteBounds(const QWidget* w)
{
    const Box box = Box::of(const_cast<QWidget*>(w));
    if (!box)
        return {};
    std::vector<TextBound> bounds;
    // Qt's own ceiling on a line box with no maxLength set cuts as silently.
    if (const QLineEdit* line = box.line())
        bounds.push_back(TextBound{.limit = line->maxLength()});
    if (const auto* own = holdOf<OwnHold>(box.widget()); own && own->bound)
        if (TextBound bound = own->bound(); bound.bounded())
            bounds.push_back(std::move(bound));
    // Whatever bound of its own, a multi-line box never lays out more at once.
    if (box.multiLine())
        bounds.push_back(TextBound{.limit = kProgramTextLimit});
    return bounds;
}

void PasteInto(QWidget* w, const QString& text)
{
    const Box box = Box::of(w);
    if (!box)
        return;
    const auto [from, to] = box.selection();
    apply(box, plan(box, text, from, to), from, to);
}
