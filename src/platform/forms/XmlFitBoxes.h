#pragma once
// Text boxes whose text can travel in XML as it stands. What the member pastes
// or drops into a box (a word processor's text carries its line breaks as
// U+000B) is made fit (Soap::xmlFitText) before the box's own handlers see it:
// a word processor's line or page break becomes the box's line break ("\n"),
// every other character XML cannot carry is left out. A value that holds
// such a character would otherwise be shown, counted and checked with it and
// sent without it.
//
//   Forms::registerForm("frm商品设置", [] { return KeepXmlFitText(new frm商品设置); });
//   txtLyrics = new XmlFitTextEdit(this);  // a multi-line box
#include <QPlainTextEdit>

#include "platform/text/TextBound.h"

class QLineEdit;
class QValidator;

// Every line box of the window (QLineEdit, the line of an editable combo box),
// those it has now and those it gets later (control arrays), takes only fit
// text, typed, pasted, dropped or set by the program. A box keeps its own
// validator, which sees the fit text. Returns the window.
QWidget* KeepXmlFitTextIn(QWidget* window);
template <class W>
W* KeepXmlFitText(W* window)
{
    KeepXmlFitTextIn(window);
    return window;
}

// Sets the validator of a line box that may take only fit text, keeping that
// rule: the validator then sees the fit text. And the validator set so.
void SetBoxValidator(QLineEdit* box, QValidator* validator);
const QValidator* BoxValidator(const QLineEdit* box);
// Whether the box takes only fit text.
bool KeepsXmlFitText(const QLineEdit* box);

// A multi-line box into which pasted or dropped text comes fit. A paste or
// drop is held to its bound as every box's is (PasteHold.h); typing is held
// to the bound when the bound says so (a longer text the program sets is cut
// too).
class XmlFitTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit XmlFitTextEdit(QWidget* parent = nullptr);

    void setBound(TextBound bound);
    const TextBound& bound() const { return m_bound; }
    // Sets a text the program read (a stored value); true when the bound
    // cut it. The window then tells the member, in words that say what
    // applying the cut text will do.
    bool setHeldText(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    void holdToBound();

    TextBound m_bound;
    bool m_holding = false;
    bool m_cut = false;
};
