/*
 * Makes and styles the editor's controls, and measures type against the room it has. The two
 * fitting functions work by trial: they set a smaller pixel size on the control, measure again and
 * stop at the first size that fits or at their lower limit. Positions come in as twips, while
 * fonts and the room for a caption are in pixels.
 */
#include "imageeditor/EditorControls.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Twips.h"

namespace EditorControls {

namespace {

// Whether every entry of a box shows whole in its text field at the box's
// present font and size.
bool ComboEntriesFit(const QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    // initFrom() copies only what widgets have in common, so the editable state, which can change
    // the field's rectangle, is set by hand.
    option.editable = box.isEditable();
    const int field =
        box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
    // A list box draws its label a pixel in from each side of the field; an
    // editable box's line edit keeps two pixels free on either side.
    const int inset = box.isEditable() ? 4 : 2;
    const QFontMetrics metrics(box.font());
    for (int i = 0; i < box.count(); ++i)
        if (metrics.horizontalAdvance(box.itemText(i)) > field - inset)
            return false;
    return true;
}

}  // namespace

void FitCaptionType(QWidget* control, int room)
{
    QFont f = control->font();
    // A font set in points reports a pixel size of -1; QFontInfo then gives the size really used.
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    while (control->sizeHint().width() > room && px > 9) {
        f.setPixelSize(--px);
        control->setFont(f);
    }
}

void FitEntriesType(QComboBox* box)
{
    if (ComboEntriesFit(*box))
        return;
    QFont f = box->font();
    // If even 8 pixels is too wide, the box stays at 8.
    for (int px = 11; px >= 8; --px) {
        f.setPixelSize(px);
        box->setFont(f);
        if (ComboEntriesFit(*box))
            break;
    }
}

QLabel* CaptionAbove(QWidget* parent, const QString& caption, int left, int boxTop, int width)
{
    QLabel* label = TwipsCaption(parent, caption, left, 0, width);
    const int height = label->fontMetrics().height();
    // The label was made at top 0 because its height is known only from its own font; now its
    // lower edge is put at the top of the control below.
    label->setGeometry(label->x(), Twips::toPixels(boxTop) - height, label->width(), height);
    return label;
}

QWidget* Panel(QWidget* parent, const char* name, const QColor& color)
{
    auto* w = named(new QWidget(parent), name);
    // Without this a plain child widget does not paint its palette's Window colour.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    return w;
}

QLabel* Text(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(caption, parent);
    Form::placeTwips(label, left, top, width, height);
    return label;
}

QImage Face(const QString& caption, const QColor& color, QSize size)
{
    return CaptionPicture(caption, color, size, 4, 12).pixmap(size).toImage();
}

ImageControl* PictureButton(QWidget* parent, const char* name, const QImage& picture, const QString& tip)
{
    auto* button = new ImageControl(parent, name);
    button->setPicture(picture);
    button->setCursor(Qt::PointingHandCursor);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

}  // namespace EditorControls
