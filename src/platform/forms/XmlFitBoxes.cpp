#include "platform/forms/XmlFitBoxes.h"

#include <QChildEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QValidator>

#include "platform/forms/PasteHold.h"
#include "platform/soap/XmlText.h"

namespace {

// The line break of Qt's boxes.
constexpr QStringView kBoxLineBreak = u"\n";

// Makes the text fit and keeps the caret after what stood before it.
void fitInPlace(QString& text, int& pos)
{
    if (Soap::isXmlFitText(text))
        return;
    pos = int(Soap::xmlFitText(text.left(qBound(0, pos, int(text.size()))), kBoxLineBreak).size());
    text = Soap::xmlFitText(text, kBoxLineBreak);
}

// A line box's validator: the text made fit first, then the box's own
// validator, when it has one, given the fit text.
class XmlFitValidator : public QValidator {
public:
    explicit XmlFitValidator(QObject* parent) : QValidator(parent) {}

    void setInner(QValidator* inner) { m_inner = inner; }
    const QValidator* inner() const { return m_inner.data(); }

    State validate(QString& input, int& pos) const override
    {
        fitInPlace(input, pos);
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QPointer<QValidator> m_inner;
};

void keepLineBoxFit(QLineEdit* box)
{
    if (dynamic_cast<const XmlFitValidator*>(box->validator()))
        return;
    auto* fit = new XmlFitValidator(box);
    fit->setInner(const_cast<QValidator*>(box->validator()));
    box->setValidator(fit);
    // A text the box already holds is made fit as well.
    if (!Soap::isXmlFitText(box->text()))
        box->setText(Soap::xmlFitText(box->text(), kBoxLineBreak));
}

// Watches a window and every widget in it: a line box is kept fit when it
// is added whole (a control array's element moved into a frame) or polished
// (before it is first shown), whichever comes first.
class FitWatcher : public QObject {
public:
    explicit FitWatcher(QWidget* window) : QObject(window) { watch(window); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child && child->isWidgetType())
                watch(static_cast<QWidget*>(child));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget* w)
    {
        w->installEventFilter(this);  // once per widget, however often it is met
        if (auto* box = qobject_cast<QLineEdit*>(w))
            keepLineBoxFit(box);
        for (QObject* child : w->children())
            if (child->isWidgetType())
                watch(static_cast<QWidget*>(child));
    }
};

}  // namespace

QWidget* KeepXmlFitTextIn(QWidget* window)
{
    if (!window)
        return window;
    for (QObject* child : window->children())
        if (dynamic_cast<FitWatcher*>(child))
            return window;
    new FitWatcher(window);
    return window;
}

void SetBoxValidator(QLineEdit* box, QValidator* validator)
{
    if (auto* fit = dynamic_cast<XmlFitValidator*>(const_cast<QValidator*>(box->validator()))) {
        fit->setInner(validator);
        return;
    }
    box->setValidator(validator);
}

bool KeepsXmlFitText(const QLineEdit* box) { return dynamic_cast<const XmlFitValidator*>(box->validator()); }

const QValidator* BoxValidator(const QLineEdit* box)
{
    if (const auto* fit = dynamic_cast<const XmlFitValidator*>(box->validator()))
        return fit->inner();
    return box->validator();
}

XmlFitTextEdit::XmlFitTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { holdToBound(); });
    HoldPastesToBound(this, [this] { return m_bound; });
}

void XmlFitTextEdit::setBound(TextBound bound)
{
    m_bound = std::move(bound);
    holdToBound();
}

bool XmlFitTextEdit::setHeldText(const QString& text)
{
    m_cut = false;
    setPlainText(text);
    return m_cut;
}

void XmlFitTextEdit::holdToBound()
{
    if (m_holding || !m_bound.bounded() || !m_bound.holdsTyping)
        return;
    const QString text = toPlainText();
    if (m_bound.length(text) <= m_bound.limit)
        return;
    // What went past the bound is what was just typed, before the caret;
    // a text set whole is cut at its end. The cut itself signals nothing:
    // the window's own handlers, after this one, see the text held.
    const QSignalBlocker quiet(this);
    m_holding = true;
    m_cut = true;
    QTextCursor c = textCursor();
    c.clearSelection();
    const int caret = c.position();
    const QString after = text.mid(caret);
    const qsizetype head = FittingLength(m_bound, QString(), text.left(caret), after);
    c.setPosition(int(head));
    c.setPosition(caret, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    if (m_bound.length(toPlainText()) > m_bound.limit) {
        const QString rest = toPlainText();
        c.setPosition(int(FittingLength(m_bound, QString(), rest, QString())));
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    m_holding = false;
}

void XmlFitTextEdit::insertFromMimeData(const QMimeData* source)
{
    // A paste the box's own code asks for (paste()) is held as the member's are.
    if (source && source->hasText())
        PasteInto(this, source->text());
    else
        QPlainTextEdit::insertFromMimeData(source);
}
