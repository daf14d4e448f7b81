/*
 * Shows the watermark text as a label whose look comes from stored fields. applyFields turns the
 * fields into calls on the setters, which change the font, the palette or the frame; where the
 * text's or frame's size may change, they go on to refit, which resizes the label while auto-size
 * is on. paintTo draws the same look through a painter the caller supplies. Mouse events leave as
 * signals carrying what RuntimeMouse made of them.
 */
#include "imaging/WaterMarkLabel.h"

#include "imaging/SystemColor.h"
#include "imaging/WaterMark.h"
#include "platform/core/Numbers.h"
#include "platform/forms/MouseArgs.h"

#include <QStyle>

#include <cmath>

WaterMarkLabel::WaterMarkLabel(QWidget* parent, const char* name) : QLabel(parent)
{
    setObjectName(QString::fromUtf8(name));
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    QFont f(QStringLiteral("Arial Black"));
    f.setItalic(true);
    setFont(f);
    setPoints(15);
    // Both colours go through their setters so that the palette agrees with the members from the
    // start.
    setTextColorValue(m_textColor);
    setBackColorValue(m_backColor);
    setTransparent(true);
}

void WaterMarkLabel::paintTo(QPainter& painter)
{
    // A transparent label has this switched off, so whatever the painter already holds shows
    // behind the text.
    if (autoFillBackground())
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    painter.setFont(font());
    // A plain-text label's own road: the frame, then the text in the contents
    // less the margin, indented by half an "x" where a frame and no indent
    // are set.
    drawFrame(&painter);
    // The alignment is resolved to real sides first: for right-to-left text AlignLeft becomes
    // AlignRight, and the inset below then comes off the side the text touches.
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = int(QStyle::visualAlignment(direction, alignment())) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    // A negative indent means none was set. The margin is taken off because the area has already
    // lost it: an "x" 12 pixels wide and a margin of 2 give 4.
    if (inset < 0 && frameWidth())
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (inset > 0) {
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + inset);
        if (align & Qt::AlignRight)
            area.setRight(area.right() - inset);
        if (align & Qt::AlignTop)
            area.setTop(area.top() + inset);
        if (align & Qt::AlignBottom)
            area.setBottom(area.bottom() - inset);
    }
    // Forces the direction found from the text, so that the painter's own layout direction does
    // not decide it.
    const int flags =
        align | (direction == Qt::LeftToRight ? int(Qt::TextForceLeftToRight) : int(Qt::TextForceRightToLeft));
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), text(), foregroundRole());
}

void WaterMarkLabel::refit()
{
    if (m_autoSize)
        adjustSize();
}

void WaterMarkLabel::setAutoSize(bool on)
{
    // With auto-size the text stays on one line and the label follows it; without, the label keeps
    // its size and the text wraps from the top left.
    m_autoSize = on;
    setWordWrap(!on);
    setAlignment(on ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop);
    refit();
}

void WaterMarkLabel::mousePressEvent(QMouseEvent* event)
{
    const MouseArgs a = RuntimeMouse(event);
    Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
}

void WaterMarkLabel::mouseMoveEvent(QMouseEvent* event)
{
    const MouseArgs a = RuntimeMouse(event);
    Q_EMIT MouseMove(a.button, a.shift, a.x, a.y);
}

void WaterMarkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const MouseArgs a = RuntimeMouse(event);
    Q_EMIT MouseUp(a.button, a.shift, a.x, a.y);
}

void WaterMarkLabel::setText(const QString& text)
{
    // QLabel::setText is not virtual, so a call through a QLabel pointer would miss the refit.
    QLabel::setText(text);
    refit();
}

void WaterMarkLabel::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name.trimmed());
    setFont(f);
    refit();
}

bool WaterMarkLabel::setPoints(double points)
{
    // 20 pixels to 15 points, however many dots the screen has to an inch.
    const double pixels = points * 20.0 / 15.0;
    // Points outside 0.75 to 1500 are refused, with the font and m_points left as they were. NaN
    // would pass both comparisons, hence the test for a finite number.
    if (!std::isfinite(pixels) || pixels < 1 || pixels > 2000)
        return false;
    m_points = points;
    QFont f = font();
    // Whole pixels only: 10 points are 13.33 pixels and become 13, while m_points keeps the 10.
    f.setPixelSize(int(std::lround(pixels)));
    setFont(f);
    refit();
    return true;
}

void WaterMarkLabel::setBold(bool on)
{
    QFont f = font();
    f.setWeight(on ? QFont::Bold : QFont::Normal);
    setFont(f);
    refit();
}

void WaterMarkLabel::setItalic(bool on)
{
    QFont f = font();
    f.setItalic(on);
    setFont(f);
    refit();
}

void WaterMarkLabel::setUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void WaterMarkLabel::setStrikeOut(bool on)
{
    QFont f = font();
    f.setStrikeOut(on);
    setFont(f);
}

void WaterMarkLabel::setTextColorValue(uint32_t value)
{
    // The member keeps the value as stored, perhaps a system colour's index; the palette gets the
    // colour it stands for at this moment.
    m_textColor = value;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(ColorFromValue(value)));
    setPalette(p);
}

void WaterMarkLabel::setBackColorValue(uint32_t value)
{
    m_backColor = value;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(ColorFromValue(value)));
    setPalette(p);
}

void WaterMarkLabel::setTransparent(bool on) { setAutoFillBackground(!on); update(); }

void WaterMarkLabel::setBorder(bool on)
{
    m_border = on;
    applyFrame();
}

void WaterMarkLabel::set3D(bool on)
{
    m_3d = on;
    applyFrame();
}

void WaterMarkLabel::applyFrame()
{
    // The 3D look shows only with a border. Both setters come through here, so they may be called
    // in either order.
    if (!m_border)
        setFrameStyle(QFrame::NoFrame);
    else if (m_3d)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(m_border && m_3d ? 2 : 1);
    refit();
}

void WaterMarkLabel::applyFields(const QStringList& fields)
{
    using namespace WaterMark;
    // A short list reads as empty text for the missing fields, which leaves the switches compared
    // with "1" off.
    auto field = [&](int i) { return i < fields.size() ? fields.at(i) : QString(); };
    setText(field(Text));
    setFontName(field(FontName));
    if (Numbers::isNumeric(field(FontSize)))
        setPoints(double(Numbers::roundHalfEven(Numbers::val(field(FontSize)))));
    bool bold = false, italic = false;
    // An unknown style name keeps the present weight and slant.
    if (StyleFlags(field(FontStyle), &bold, &italic)) {
        setBold(bold);
        setItalic(italic);
    }
    set3D(field(Text3D).trimmed() == QLatin1String("1"));
    if (const auto back = ColorValue(field(BackColor)))
        setBackColorValue(*back);
    setTransparent(field(Transparent).trimmed() == QLatin1String("1"));
    setBorder(field(TextBorder).trimmed() == QLatin1String("1"));
    // Any number but 0 switches this on, as it does for the strike-out, while the border and 3D
    // fields need exactly "1".
    setUnderline(Numbers::val(field(Underline)) != 0);
    if (const auto text = ColorValue(field(TextColor)))
        setTextColorValue(*text);
    setStrikeOut(Numbers::val(field(Strikethru)) != 0);
}
