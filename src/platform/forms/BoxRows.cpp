/*
 * Turns the named widgets of a window into rows of text values and puts such rows back. RowBoxes
 * lists the named widgets and splits each name into a field and an array index; RowBoxValue and
 * SetRowBoxValue then convert between a widget's state and text. ReadBoxRows groups the values by
 * index, and ShowBoxRows uses the index list from that read to find the row for each box. The two
 * directions must agree on the text form of each widget kind.
 */
#include "platform/forms/BoxRows.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

namespace {

// A box's value as text; false for a widget that holds nothing the member chose.
bool RowBoxValue(const QWidget* w, QString& value)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
        // The line inside a list box belongs to the list.
        if (qobject_cast<const QComboBox*>(w->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
            return false;
        value = box->text();
        return true;
    }
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(w)) {
        value = box->toPlainText();
        return true;
    }
    if (const auto* box = qobject_cast<const QTextEdit*>(w)) {
        value = box->toPlainText();
        return true;
    }
    if (const auto* box = qobject_cast<const QComboBox*>(w)) {
        value = box->currentText();
        return true;
    }
    if (const auto* box = qobject_cast<const QSpinBox*>(w)) {
        // The plain number, without the box's prefix or suffix, so that toInt() can read it back.
        value = QString::number(box->value());
        return true;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (!button->isCheckable())
            return false;
        value = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    // A hidden label is where a window keeps a choice the member made.
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // isHidden() is the label's own state: an ordinary caption on a hidden panel does not
        // count as hidden and stays out.
        if (!label->isHidden())
            return false;
        value = label->text();
        return true;
    }
    return false;
}

// Takes the text forms RowBoxValue gives. A checked option button in an exclusive group ignores
// "0"; it goes off when the button whose value is "1" is set.
void SetRowBoxValue(QWidget* w, const QString& value)
{
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setText(value);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setPlainText(value);
    else if (auto* box = qobject_cast<QTextEdit*>(w))
        box->setPlainText(value);
    else if (auto* box = qobject_cast<QComboBox*>(w)) {
        const int at = box->findText(value, Qt::MatchExactly);
        // A fixed list without the wanted text keeps its present choice.
        if (at >= 0)
            box->setCurrentIndex(at);
        else if (box->isEditable())
            box->setEditText(value);
    } else if (auto* box = qobject_cast<QSpinBox*>(w))
        box->setValue(value.toInt());
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setChecked(value == QLatin1String("1"));
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(value);
}

struct RowBox {
    QWidget* widget;
    QString field;
    // -1 when the name carries no index.
    int index;
};

QList<RowBox> RowBoxes(const QWidget* window)
{
    // "txtName(3)" gives field "txtName" and index 3; "txtName" alone matches nothing and gets -1.
    static const QRegularExpression element(QStringLiteral(R"(^(.*)\((\d+)\)$)"));
    QList<RowBox> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Names with "qt_" belong to the inner parts of Qt's own widgets.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        const QRegularExpressionMatch m = element.match(name);
        if (m.hasMatch())
            out.append({w, m.captured(1), m.captured(2).toInt()});
        else
            out.append({w, name, -1});
    }
    return out;
}

}  // namespace

BoxRows ReadBoxRows(const QWidget* window, const std::function<QString(int index)>& key)
{
    // Ordered by index, so -1 puts the window's own row first and gaps in an array do no harm.
    QMap<int, ShownRow> byIndex;
    for (const RowBox& b : RowBoxes(window)) {
        QString value;
        if (!RowBoxValue(b.widget, value))
            continue;
        byIndex[b.index].fields.insert(b.field, value);
    }
    BoxRows out;
    for (auto it = byIndex.begin(); it != byIndex.end(); ++it) {
        ShownRow row = it.value();
        if (it.key() < 0)
            row.key = kWindowRowKey;
        else
            row.key = key ? key(it.key()) : QLatin1Char('#') + QString::number(it.key());
        out.rows << row;
        // Appended together with the row: ShowBoxRows relies on both lists having the same
        // positions.
        out.index << it.key();
    }
    return out;
}

void ShowBoxRows(QWidget* window, const BoxRows& at, const ShownRows& rows)
{
    const QList<RowBox> boxes = RowBoxes(window);
    // Twice: a box whose change sets others (a list that fills the boxes of
    // its choice) is set first, and the others then take the member's values.
    for (int pass = 0; pass < 2; ++pass)
        for (const RowBox& b : boxes) {
            // From array index to row position: with index {-1, 0, 2}, a box of element 2 takes
            // rows[2], and one of element 1 has no row and is left alone.
            const qsizetype row = at.index.indexOf(b.index);
            if (row < 0 || row >= rows.size() || !rows[row].fields.contains(b.field))
                continue;
            QString value;
            // Read afresh in each pass, since setting an earlier box may have changed this one.
            if (!RowBoxValue(b.widget, value))
                continue;
            const QString wanted = rows[row].fields.value(b.field);
            if (value != wanted)
                SetRowBoxValue(b.widget, wanted);
        }
}
