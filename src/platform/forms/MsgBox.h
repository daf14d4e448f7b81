#pragma once
// Every message box of the program goes through here. In test mode nothing is
// shown: a test queues the answers ahead of time and reads back what was shown.
#include <QList>
#include <QString>

class QMessageBox;

namespace MsgBox {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// The legacy result codes, so that callers compare with the documented values.
enum class Result { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline const QString kTitle = QStringLiteral("提示");

Result show(const QString& text, Icon icon = Icon::Information, const QString& title = kTitle,
            Buttons buttons = Buttons::Ok);

// The usual information message titled "提示".
inline void info(const QString& text) { show(text, Icon::Information); }

struct Shown {
    QString text;
    Icon icon = Icon::None;
    QString title;
    Buttons buttons = Buttons::Ok;
};

// How a box is put on the screen: the title as the system shows it (an empty
// title stays empty instead of becoming the program's name), and a box that no
// window of the program owns (the second instance's warning, say) comes to
// the front and stays above other programs' windows, or it could open unseen
// behind them.
// The box is also made at least as wide as its title needs (widthForTitle),
// and its plain text is laid out in lines as Chinese text is set, in a box
// wide enough for a usual message on one line (LayOutMessage); prepared last,
// once its icon, text and buttons are in place.
void prepare(QMessageBox& box, const QString& title);
// The width in pixels that a window needs for its title to show whole: the
// text in the caption font and room for the window's icon and buttons.
int widthForTitle(const QString& title);
inline constexpr int kTitleBarAllowance = 160;

// Test hooks. In test mode show() answers with the next queued result, or with
// the first button of the box when none is queued.
void setTestMode(bool on);
bool testMode();
void queueAnswer(Result r);
QList<Shown> shown();
Shown last();
void clear();

}  // namespace MsgBox
