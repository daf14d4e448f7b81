#pragma once
// The one-time tip panel of a window: "picOpeMsg" with the message label
// "labOpeMsg", the check box "chkIKnowOpe" ("don't show this again"), the close
// button "cmdClosOpeMsg", an optional close picture "imgCloseOpe" in its corner
// that does what the button does, and the hidden label "labMsgSN" holding the
// number of the member setting that remembers the tip. One panel serves every
// tip of its window, one at a time; a window with several panels gives them
// one shared "labMsgSN", which then holds the tip shown last.
//
// The panel reads and writes the settings through the functions it is given
// (the shell binds them to the member settings).
#include <QFrame>
#include <QPixmap>
#include <QString>

#include <functional>

class ClickLabel;
class QCheckBox;
class QLabel;
class QPushButton;

class TipPanel : public QFrame {
    Q_OBJECT
public:
    using ReadSetting = std::function<QString(int number)>;
    using WriteSetting = std::function<bool(int number, const QString& value)>;

    // What differs from window to window.
    struct Look {
        QString boxCaption = QStringLiteral("我知道了，请不要再提示我了");
        QString closeCaption = QStringLiteral("&C.关闭");
        // The corner picture; none when null. CrossPicture() is the usual one.
        QPixmap closePicture;
        QString closeTip = QStringLiteral("关闭");
        // The window's own hidden number label when several panels share one;
        // the panel makes its own when null.
        QLabel* sharedMsgSN = nullptr;
    };

    TipPanel(QWidget* parent, ReadSetting read, WriteSetting write);
    TipPanel(QWidget* parent, ReadSetting read, WriteSetting write, const Look& look);

    // Shows the tip unless its setting holds "1"; true when it is shown.
    bool showTip(int settingNumber, const QString& message);
    // The close button and the close picture: remembers the tip when the box
    // is ticked, then hides.
    void cmdClosOpeMsg_Click();

    QLabel* labOpeMsg() const { return m_msg; }
    QCheckBox* chkIKnowOpe() const { return m_know; }
    QPushButton* cmdClosOpeMsg() const { return m_close; }
    ClickLabel* imgCloseOpe() const { return m_closePicture; }  // null without a picture
    QLabel* labMsgSN() const { return m_sn; }

    // Marks a widget the member clicks that is none of the standard
    // controls, such as a view whose page is a strip of links (an advert):
    // every tip keeps clear of it as of a button.
    static void markClickable(QWidget* w);

    // A small dark cross on a transparent ground, the corner picture the
    // windows' tip panels use.
    static QPixmap CrossPicture();

    // Puts the panel at `preferred` (its parent's coordinates) or, where it
    // would lie over a control the member can see there (a button, a box, a
    // list, a scroll bar, a clickable picture, whatever is marked clickable),
    // at the nearest place inside
    // the parent that covers none. A tip is read and closed; it must not
    // keep the member from a control. Where no such place exists it goes
    // where it covers the least of them. `alsoClearOf` are more places to keep clear of, such as
    // the track along which a control moves.
    // Every shown panel keeps to this rule by itself: wherever a window
    // moves it, or when it shows, it goes to the nearest clear place.
    void placeClear(QPoint preferred, const QList<QWidget*>& alsoClearOf = {});
    // The search itself: the nearest top left corner, on a grid of `step`
    // pixels around `preferred` or against the side of the area or of a
    // control, of a `size` box inside `area` that meets none of `controls`;
    // failing that, the one that covers the least of them.
    static QPoint nearestClear(const QRect& area, QSize size, QPoint preferred, const QList<QRect>& controls,
                               int step = 4);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeCornerPicture();
    void keepClear();

    ReadSetting m_read;
    WriteSetting m_write;
    QLabel* m_msg;
    QCheckBox* m_know;
    QPushButton* m_close;
    ClickLabel* m_closePicture = nullptr;
    QLabel* m_sn;
    bool m_placing = false;
};
