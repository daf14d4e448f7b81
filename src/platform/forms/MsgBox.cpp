#include "platform/forms/MsgBox.h"

#include "platform/forms/LineBreaks.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTextDocument>

namespace {
bool g_testMode = false;
QList<MsgBox::Result> g_answers;
QList<MsgBox::Shown> g_shown;

MsgBox::Result firstButton(MsgBox::Buttons b)
{
    switch (b) {
    case MsgBox::Buttons::Ok:
    case MsgBox::Buttons::OkCancel: return MsgBox::Result::Ok;
    case MsgBox::Buttons::YesNo:
    case MsgBox::Buttons::YesNoCancel: return MsgBox::Result::Yes;
    case MsgBox::Buttons::RetryCancel: return MsgBox::Result::Retry;
    }
    return MsgBox::Result::Ok;
}
bool programHasVisibleWindow(const QWidget* except)
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup)
            return true;
    return false;
}
// The widest that Qt lets a message box grow on `screen` (all of a small
// screen; here a little less, so that the box keeps a border of the desktop
// around it).
int widestBox(const QScreen* screen)
{
    const int available = screen ? screen->availableGeometry().width() : 1024;
    return available <= 1024 ? available * 9 / 10 : qMin(available - 480, 1000);
}

// Qt wraps a message at half the screen (500 pixels at most) wherever the
// width runs out, which leaves the last character or two of a sentence on a
// line of their own; a name without blanks it does not wrap at all. The text
// is laid out here instead, in lines that fit the widest box, and the box
// keeps its widest line whole.
void fitText(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QLayout* layout = box.layout();
    if (!label || !layout)
        return;
    const bool rich = box.textFormat() == Qt::RichText ||
                      (box.textFormat() == Qt::AutoText && Qt::mightBeRichText(box.text()));
    if (rich)
        return;
    box.ensurePolished();
    // What stands beside the text: the icon, the spacing and the margins.
    constexpr int kProbe = 4000;
    label->setMinimumWidth(kProbe);
    layout->invalidate();
    const int beside = qMax(0, layout->totalMinimumSize().width() - kProbe);
    const MessageLines laid = LayOutMessage(box.text(), label->font(), widestBox(box.screen()) - beside);
    box.setText(laid.lines.join(QChar(u'\n')));
    label->setMinimumWidth(laid.width);
    layout->invalidate();
}
}  // namespace

namespace MsgBox {

int widthForTitle(const QString& title)
{
    if (title.trimmed().isEmpty())
        return 0;
    // The caption's own font where the style names one, and room beside the
    // text for the window's icon and its buttons.
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    return fm.horizontalAdvance(title) + kTitleBarAllowance;
}

void prepare(QMessageBox& box, const QString& title)
{
    // Qt shows the program's name for an empty title; a blank shows nothing.
    box.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    if (!programHasVisibleWindow(&box))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The box sizes itself to its text and buttons; a short text under a
    // longer title would leave the title cut to "...". A row across the
    // whole box keeps it wide enough.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    fitText(box);
}

Result show(const QString& text, Icon icon, const QString& title, Buttons buttons)
{
    g_shown.append({text, icon, title, buttons});
    if (g_testMode || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (!g_answers.isEmpty())
            return g_answers.takeFirst();
        return firstButton(buttons);
    }
    QMessageBox box;
    // The system's messages are plain text; a name or a service's answer
    // with '<' in it is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ShownLines(text));
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QList<QPair<QAbstractButton*, Result>> map;
    auto add = [&](const QString& caption, QMessageBox::ButtonRole role, Result r) {
        map.append({box.addButton(caption, role), r});
    };
    switch (buttons) {
    case Buttons::Ok: add(QStringLiteral("确定"), QMessageBox::AcceptRole, Result::Ok); break;
    case Buttons::OkCancel:
        add(QStringLiteral("确定"), QMessageBox::AcceptRole, Result::Ok);
        add(QStringLiteral("取消"), QMessageBox::RejectRole, Result::Cancel);
        break;
    case Buttons::YesNo:
        add(QStringLiteral("是(&Y)"), QMessageBox::YesRole, Result::Yes);
        add(QStringLiteral("否(&N)"), QMessageBox::NoRole, Result::No);
        break;
    case Buttons::YesNoCancel:
        add(QStringLiteral("是(&Y)"), QMessageBox::YesRole, Result::Yes);
        add(QStringLiteral("否(&N)"), QMessageBox::NoRole, Result::No);
        add(QStringLiteral("取消"), QMessageBox::RejectRole, Result::Cancel);
        break;
    case Buttons::RetryCancel:
        add(QStringLiteral("重试(&R)"), QMessageBox::AcceptRole, Result::Retry);
        add(QStringLiteral("取消"), QMessageBox::RejectRole, Result::Cancel);
        break;
    }
    // Last: the box lays itself out again when its icon or texts change.
    prepare(box, title);
    if (box.windowFlags() & Qt::WindowStaysOnTopHint) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
    for (const auto& [button, result] : map)
        if (box.clickedButton() == button)
            return result;
    // Closed with the window's close box: the cancelling answer where there is one.
    return buttons == Buttons::Ok ? Result::Ok
           : buttons == Buttons::YesNo ? Result::No
                                       : Result::Cancel;
}

void setTestMode(bool on) { g_testMode = on; }
bool testMode() { return g_testMode; }
void queueAnswer(Result r) { g_answers.append(r); }
QList<Shown> shown() { return g_shown; }
Shown last() { return g_shown.isEmpty() ? Shown{} : g_shown.last(); }
void clear()
{
    g_shown.clear();
    g_answers.clear();
}

}  // namespace MsgBox
