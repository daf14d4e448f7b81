#include "platform/forms/LinePaste.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <vector>

#include "platform/forms/MsgBox.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/soap/XmlText.h"

namespace {

class PasteHold : public QObject {
public:
    explicit PasteHold(QLineEdit* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

    void setBound(std::function<TextBound()> bound) { m_bound = std::move(bound); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box)
            return false;
        // The box is asked about itself only for the events that paste: the
        // filter also sees the hide and close events sent while the box is
        // being destroyed, when it is no longer a line box.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        if (m_box->isReadOnly() || !m_box->inputMask().isEmpty())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->matches(QKeySequence::Paste))
                return false;
            // Ctrl+Shift+Insert pastes the X11 selection, as Qt's own box does.
            const bool selection = key->key() == Qt::Key_Insert &&
                                   key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                   QGuiApplication::clipboard()->supportsSelection();
            return offerAtSelection(clipboardText(selection ? QClipboard::Selection : QClipboard::Clipboard));
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            m_box->deselect();
            const int at = m_box->cursorPosition();
            return offer(clipboardText(QClipboard::Selection), at, at);
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // A move within the box does not make it longer.
            if (!drop->mimeData() || !drop->mimeData()->hasText() || drop->source() == m_box)
                return false;
            const int at = m_box->cursorPositionAt(drop->position().toPoint());
            if (!offer(drop->mimeData()->text(), at, at))
                return false;
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::ContextMenu:
            // A box whose window chose its own menu, or none, keeps that.
            if (m_box->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            return showMenu(static_cast<QContextMenuEvent*>(event));
        default:
            return false;
        }
    }

private:
    static QString clipboardText(QClipboard::Mode mode) { return QGuiApplication::clipboard()->text(mode); }

    bool offerAtSelection(const QString& text)
    {
        if (!m_box->hasSelectedText()) {
            const int at = m_box->cursorPosition();
            return offer(text, at, at);
        }
        return offer(text, m_box->selectionStart(), m_box->selectionEnd());
    }

    // Puts in what fits of `text` in place of [from, to) and says what was
    // left out. False when the whole text fits: Qt then puts it in as usual.
    bool offer(QString text, int from, int to)
    {
        if (text.isEmpty())
            return false;
        // What the box will hold is the fit text: that is what counts.
        if (KeepsXmlFitText(m_box) && !Soap::isXmlFitText(text))
            text = Soap::xmlFitText(text, u"\n");
        // Qt's own ceiling on a box with no maxLength set cuts as silently.
        std::vector<TextBound> bounds{TextBound{.limit = m_box->maxLength()}};
        if (m_bound)
            if (TextBound bound = m_bound(); bound.bounded())
                bounds.push_back(std::move(bound));
        const QString whole = m_box->text();
        const QString before = whole.left(from);
        const QString after = whole.mid(to);
        qsizetype kept = text.size();
        const TextBound* told = nullptr;
        for (const TextBound& bound : bounds)
            if (const qsizetype k = FittingLength(bound, before, text, after); k < kept) {
                kept = k;
                told = &bound;
            }
        if (!told)
            return false;
        if (from == to)
            m_box->setCursorPosition(from);
        else
            m_box->setSelection(from, to - from);
        m_box->insert(text.left(kept));
        MsgBox::show(PasteCutMessage(*told, kept), MsgBox::Icon::Information, MsgBox::kTitle);
        return true;
    }

    // The box's own menu, its paste held like a key's.
    bool showMenu(QContextMenuEvent* event)
    {
        QMenu* menu = m_box->createStandardContextMenu();
        if (!menu)
            return false;
        const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste") && !action->text().startsWith(pasteText))
                continue;
            action->disconnect(m_box);
            connect(action, &QAction::triggered, m_box, [this] {
                if (!offerAtSelection(clipboardText(QClipboard::Clipboard)))
                    m_box->paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        event->accept();
        return true;
    }

    QLineEdit* m_box;
    std::function<TextBound()> m_bound;
};

}  // namespace

void HoldPastesToBound(QLineEdit* box, std::function<TextBound()> bound)
{
    if (!box)
        return;
    PasteHold* hold = nullptr;
    for (QObject* child : box->children())
        if ((hold = dynamic_cast<PasteHold*>(child)))
            break;
    if (!hold)
        hold = new PasteHold(box);
    if (bound)
        hold->setBound(std::move(bound));
}
