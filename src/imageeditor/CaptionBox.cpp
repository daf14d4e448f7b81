/*
 * Builds the caption's entry box, number boxes and sliders, and carries each change between them
 * and the model. A typed text or a moved slider goes into the model first; sync() then writes the
 * resulting texts, slider values and line size back to the widgets. While it does so, m_syncing
 * keeps those writes from coming back as input. Turning the caption on takes the same path and
 * also places the line, which typing and sliding only resize.
 */
#include "imageeditor/CaptionBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "imageeditor/EditorControls.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/Slider.h"
#include "platform/forms/Twips.h"

using EditorControls::Text;

CaptionBox::CaptionBox(QWidget* panel, WaterMarkLabel* line) : m_line(line)
{
    Text(panel, QStringLiteral("请输入文字说明的内容："), 90, 45, 3000);
    txtCaptionText = named(new QPlainTextEdit(panel), "txtWaterMark(2)");
    txtCaptionText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Form::placeTwips(txtCaptionText, 45, 270, 9660, 915);
    Text(panel, QStringLiteral("宽度"), 45, 1320, 375);
    txtWidth = named(new QLineEdit(QStringLiteral("0"), panel), "txtWidth");
    Form::placeTwips(txtWidth, 420, 1245, 600, 270);
    Text(panel, QStringLiteral("毫米"), 1035, 1290, 375);
    sliWidth = new Slider(panel, "sliWidth", Qt::Horizontal);
    Form::placeTwips(sliWidth, 1410, 1245, 1815, 255);
    Text(panel, QStringLiteral("高度"), 45, 1620, 375);
    txtHeight = named(new QLineEdit(QStringLiteral("0"), panel), "txtHeight");
    Form::placeTwips(txtHeight, 420, 1560, 600, 270);
    Text(panel, QStringLiteral("毫米"), 1035, 1605, 375);
    sliHeight = new Slider(panel, "sliHeight", Qt::Horizontal);
    Form::placeTwips(sliHeight, 1410, 1560, 1815, 255);
    // SetText() cuts at this same length, so a box never holds more than the model keeps.
    for (QLineEdit* box : {txtWidth, txtHeight})
        box->setMaxLength(CaptionNumbers::kMaxBoxChars);
    for (Slider* slider : {sliWidth, sliHeight}) {
        slider->setMin(0);
        // The model clamps to the same maximum; at 8996 twips the number box reads 158.
        slider->setMax(CaptionNumbers::kSliderMax);
        slider->setSmallChange(1);
        slider->setLargeChange(5);
        slider->setValue(0);
    }
    m_numbers.onMessage = [](const QString& message) {
        MsgBox::show(message, MsgBox::Icon::Information, MsgBox::kTitle);
    };
    using Box = CaptionNumbers::Box;
    // A paste is checked whole: taking it back a character at a time would
    // say why once a character.
    for (const auto& pair : {std::pair{txtWidth, Box::Width}, std::pair{txtHeight, Box::Height}})
        HoldNumberPastes(pair.first, [which = pair.second](const QString& whole) {
            // A paste of "200" yields the too-large message for its box; "20" or an empty paste
            // yields an empty string.
            const CaptionNumbers::Verdict v = CaptionNumbers::checkText(whole).verdict;
            return v == CaptionNumbers::Verdict::NotNumber || v == CaptionNumbers::Verdict::TooLarge
                       ? CaptionNumbers::messageFor(which, v)
                       : QString();
        });
    // Judged at each key by the caption's numbers; a picture taken reads
    // them as shown.
    for (const auto& pair : {std::pair{txtWidth, Box::Width}, std::pair{txtHeight, Box::Height}})
        HoldJudgedNumber(pair.first,
                         {0, double(CaptionNumbers::kLargestMillimetres), 0,
                          CaptionNumbers::messageFor(pair.second, CaptionNumbers::Verdict::NotNumber)},
                         [](const QString& t) {
                             // Empty text is not accepted here, although typed() takes it without
                             // a message.
                             return CaptionNumbers::checkText(t).verdict == CaptionNumbers::Verdict::Accepted;
                         });
    // textChanged also fires when sync() sets the text, which is why typed() has to test
    // m_syncing.
    QObject::connect(txtWidth, &QLineEdit::textChanged, txtWidth, [this] { typed(Box::Width); });
    QObject::connect(txtHeight, &QLineEdit::textChanged, txtHeight, [this] { typed(Box::Height); });
    // Only the member's moves of the sliders count; a value set by code does not.
    for (const auto& pair : {std::pair{sliWidth, Box::Width}, std::pair{sliHeight, Box::Height}}) {
        Slider* slider = pair.first;
        const Box box = pair.second;
        QObject::connect(slider, &Slider::Scroll, slider, [this, slider, box] { slid(box, slider->Value()); });
        // Qt emits this signal before value() has followed the move, so the handler reads
        // sliderPosition(), which already holds the new place.
        QObject::connect(slider, &QAbstractSlider::actionTriggered, slider,
                         [this, slider, box](int) { slid(box, slider->sliderPosition()); });
    }
}

void CaptionBox::sync()
{
    // The model holds the truth; the widgets follow it without running the
    // member's handlers again.
    m_syncing = true;
    const struct {
        QLineEdit* box;
        Slider* slider;
        CaptionNumbers::Box which;
    } pairs[] = {{txtWidth, sliWidth, CaptionNumbers::Box::Width}, {txtHeight, sliHeight, CaptionNumbers::Box::Height}};
    for (const auto& p : pairs) {
        const QString t = m_numbers.text(p.which);
        // An unchanged box is left alone, because setText() would move the cursor away from where
        // the member is typing.
        if (p.box->text() != t) {
            p.box->setText(t);
            p.box->end(false);
        }
        // Holds back the slider's signals until the end of this pass of the loop.
        const QSignalBlocker quiet(p.slider);
        p.slider->setValue(m_numbers.slider(p.which));
    }
    m_line->resize(Twips::toPixels(m_numbers.lineWidth()), Twips::toPixels(m_numbers.lineHeight()));
    m_syncing = false;
}

void CaptionBox::typed(CaptionNumbers::Box box)
{
    if (m_syncing)
        return;
    // The model may keep less than was typed: "200" is too large and is cut to "20", which sets
    // the slider to 1134, and sync() then shows both.
    m_numbers.SetText(box, (box == CaptionNumbers::Box::Width ? txtWidth : txtHeight)->text());
    sync();
}

void CaptionBox::slid(CaptionNumbers::Box box, int value)
{
    if (m_syncing)
        return;
    // The model may also change the value it is given, so sync() sets the slider again from the
    // model.
    m_numbers.SliderScrolled(box, value);
    sync();
    // The text box is as wide as the caption it writes.
    if (box == CaptionNumbers::Box::Width)
        txtCaptionText->resize(Twips::toPixels(m_numbers.entryWidth()), txtCaptionText->height());
}

void CaptionBox::turnOn(const TwipsRect& frame)
{
    m_numbers.TurnOn({frame.left, frame.top, frame.width, frame.height});
    sync();
    txtCaptionText->resize(Twips::toPixels(m_numbers.entryWidth()), txtCaptionText->height());
    // The line's place is worked out only by TurnOn(), so this is the one spot that moves it.
    m_line->move(Twips::toPixels(m_numbers.lineLeft()), Twips::toPixels(m_numbers.lineTop()));
}
