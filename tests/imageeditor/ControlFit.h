#pragma once
// Whether a window shows what the member reads and clicks whole: every text
// fits its control by the metrics of the control's own font, every control
// lies inside what holds it, and nothing stacked above it covers it.
#include "platform/forms/ImageControl.h"
#include "platform/web/WebView.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolButton>

namespace ControlFit {

// The part of a control that must show: a label's text where its alignment
// puts it, or the whole control.
inline QRect inkRect(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->wordWrap() || label->text().isEmpty())
        return w->rect();
    const QRect box = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    const QSize text(metrics.horizontalAdvance(label->text()), std::min(metrics.height(), box.height()));
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, box);
}

// Why a control's text does not show whole; empty when it does.
inline QString textCut(const QWidget* w)
{
    const QFontMetrics metrics = w->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        const QRect box = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(box.width()) > box.height())
                return QStringLiteral("needs %1 pixels of height, has %2")
                    .arg(label->heightForWidth(box.width()))
                    .arg(box.height());
        } else if (metrics.horizontalAdvance(label->text()) > box.width()) {
            return QStringLiteral("needs %1 pixels of width, has %2")
                .arg(metrics.horizontalAdvance(label->text()))
                .arg(box.width());
        }
        return {};
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
        // The room the style leaves for the caption beside the indicator.
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const int room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
        if (metrics.horizontalAdvance(check->text()) > room)
            return QStringLiteral("needs %1 pixels of width, has %2").arg(metrics.horizontalAdvance(check->text())).arg(room);
        return {};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (metrics.horizontalAdvance(text) > button->width() - 2 * frame)
            return QStringLiteral("needs %1 pixels of width, has %2")
                .arg(metrics.horizontalAdvance(text))
                .arg(button->width() - 2 * frame);
        return {};
    }
    if (const auto* box = qobject_cast<const QComboBox*>(w)) {
        // An editable box shows its text in its line edit, two pixels in from
        // either side; a list box draws it a pixel in from its text field.
        int field = 0;
        if (const QLineEdit* edit = box->lineEdit()) {
            const QMargins margins = edit->textMargins();
            field = edit->contentsRect().width() - margins.left() - margins.right() - 2 * 2;
        } else {
            QStyleOptionComboBox option;
            option.initFrom(box);
            field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
        }
        QStringList texts{box->currentText()};
        // A font list shows the fonts whole in its drop-down only.
        if (!box->objectName().startsWith(QLatin1String("cobFont(")) && box->objectName() != QLatin1String("cobFont"))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        for (const QString& t : texts)
            if (metrics.horizontalAdvance(t) > field)
                return QStringLiteral("\"%1\" needs %2 pixels, the box shows %3")
                    .arg(t)
                    .arg(metrics.horizontalAdvance(t))
                    .arg(field);
        return {};
    }
    return {};
}

// The controls of `root` the member reads or clicks and that show now: texts,
// buttons, boxes, lists and picture buttons; not what lies inside a list, a
// scroll bar, a web view or under `skip` (the canvas's overlays).
inline QList<QWidget*> memberControls(QWidget* root, const QList<QWidget*>& skip = {})
{
    QList<QWidget*> out;
    const auto inside = [&](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            if (skip.contains(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSlider*>(p) ||
                qobject_cast<WebView*>(p) || qobject_cast<QPlainTextEdit*>(p))
                return true;
        return false;
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(root) || skip.contains(w) || inside(w))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if ((label && !label->text().isEmpty()) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QLineEdit*>(w) || qobject_cast<ImageControl*>(w) || qobject_cast<QAbstractSlider*>(w))
            out << w;
    }
    return out;
}

// What hides part of `w` inside `root`: an ancestor's edge that cuts it, or a
// control stacked above it (or above one of its holders) over its ink.
inline QString hiddenPart(QWidget* w, QWidget* root)
{
    const QRect ink(w->mapTo(root, inkRect(w).topLeft()), inkRect(w).size());
    for (QWidget* p = w; p != root; p = p->parentWidget()) {
        QWidget* holder = p->parentWidget();
        const QRect holderRect(holder->mapTo(root, QPoint(0, 0)), holder->size());
        if (!holderRect.contains(ink))
            return QStringLiteral("cut by the edge of ") + holder->objectName();
        const QObjectList& order = holder->children();
        for (qsizetype i = order.indexOf(p) + 1; i < order.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(order[i]);
            // The window's size grip sits in the status bar's corner, as on any window.
            if (!above || above->isWindow() || !above->isVisibleTo(root) || qobject_cast<QSizeGrip*>(above))
                continue;
            const QRect aboveRect(holder->mapTo(root, above->geometry().topLeft()), above->size());
            if (aboveRect.intersects(ink))
                return QStringLiteral("under ") + above->objectName() + QLatin1Char(' ') + above->metaObject()->className();
        }
    }
    return {};
}

// Every fault of the controls that show in `root`, one line each.
inline QStringList faults(QWidget* root, const QList<QWidget*>& skip = {})
{
    QStringList out;
    for (QWidget* w : memberControls(root, skip)) {
        QString name = w->objectName();
        if (const auto* label = qobject_cast<QLabel*>(w))
            name += QStringLiteral(" \"") + label->text().left(12) + QLatin1Char('"');
        else if (const auto* button = qobject_cast<QAbstractButton*>(w))
            name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
        const QString cut = textCut(w);
        if (!cut.isEmpty())
            out << name + QStringLiteral(": ") + cut;
        const QString hidden = hiddenPart(w, root);
        if (!hidden.isEmpty())
            out << name + QStringLiteral(": ") + hidden;
    }
    return out;
}

}  // namespace ControlFit
