#pragma once
// The tutorial panel, "teachpicTeach": a movie area over a bar with back,
// pause/play and next buttons (each with a label), a slider whose knob
// follows the movie and can be dragged, and a page label. The host's movie
// is cut into pages at its page marks; the movie stops at the end of every
// page and the next button blinks until the member goes on.
//
// A host window creates it directly with its row of TeachHost.h, lets it
// auto-show with its counter number in Form_Load and wires its open and
// close buttons (found by name in the host) to Open() and Close(). Hosts
// that lay themselves out around the panel hand in their Form_Resize as the
// layout callback.
//
// The timers call teachTimer1_Timer and teachTimer2_Timer; tests call them
// directly.
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

#include "tutorial/TeachHosts.h"

class ClickLabel;
class ImageControl;
class ImageList;
class MoviePlayer;

class teachpicTeach : public QWidget {
    Q_OBJECT
public:
    // Made inside `host` (hidden, as designed) with the host's row.
    teachpicTeach(QWidget* host, const TeachHost& row);
    ~teachpicTeach() override;

    const TeachHost& hostRow() const { return m_row; }

    // --- The host's operations ---
    // The host's own layout step (its Form_Resize), run after the panel
    // opens or closes in hosts that move their tool bar and page frame.
    void setLayoutCallback(std::function<void()> callback) { m_layout = std::move(callback); }
    // The auto-show step of the host's Form_Load: with the member's counter
    // `counter` at "", "0", "1" or "2" the panel opens and the counter counts
    // up; any other value leaves the panel closed and the counter alone.
    // The number is also the one Close() sets to "3". Returns whether it opened.
    bool AutoShow(int counter);
    // The open button: initialises the panel on its first opening in this
    // window, then opens it where it was left.
    void Open();
    // The close button: stops the timers, hides the panel (the movie plays
    // on) and sets the counter to "3".
    void Close();
    int counter() const { return m_counter; }

    // --- The panel's operations ---
    // Loads the host's movie from `folder` (the install root when empty) and
    // plays it from its first page; neither shows the panel nor starts a timer.
    void TeachInit(const QString& folder = QString());
    void TeachGotoPage();
    void TeachSetButtons();

    void teachcmdBack_Click();
    void teachcmdNext_Click();
    void teachcmdPause_Click();
    void teachlabU_Click();
    void teachlabN_Click();
    void teachlabP_Click();
    void teachcmdBack_MouseDown();
    void teachcmdBack_MouseUp();
    void teachcmdNext_MouseDown();
    void teachcmdNext_MouseUp();
    void teachcmdPause_MouseDown();
    void teachcmdPause_MouseUp();
    void teachimgP0_MouseDown();
    // X in twips from the knob's left edge.
    void teachimgP0_MouseMove(int x);
    void teachimgP0_MouseUp();

    void teachTimer1_Timer();
    void teachTimer2_Timer();

    // --- State, for the host and for tests ---
    MoviePlayer* movie() const { return m_sf1; }
    ImageControl* knob() const { return m_knob; }
    QTimer* timer1() { return &m_timer1; }
    QTimer* timer2() { return &m_timer2; }
    int TeachPageNo() const { return m_pageNo; }
    // N, the number of pages; 0 before TeachInit.
    int pageCount() const { return m_pages.isEmpty() ? 0 : int(m_pages.size()) - 1; }
    int TeachPlayState() const { return m_playState; }
    bool TeachBlinkNext() const { return m_blinkNext; }
    bool TeachDragging() const { return m_dragging; }
    int TeachDragPage() const { return m_dragPage; }
    int TeachSliderX0() const { return m_x0; }
    int TeachSliderX1() const { return m_x1; }
    // The key of the picture a button shows ("BL0", "BR2", ...).
    static QString pictureKey(const ImageControl* button);

private:
    void setPicture(ImageControl* button, const QString& key);
    void placeControls();
    bool twoLayoutHost() const { return m_row.toolsOpenTop != 0; }
    void moveHostTop(const char* name, int top);
    QWidget* hostControl(const char* name) const;

    TeachHost m_row;
    QPointer<QWidget> m_host;
    std::function<void()> m_layout;
    int m_counter;

    MoviePlayer* m_sf1;
    QWidget* m_bar;
    QWidget* m_slider;
    ImageControl* m_track;
    ImageControl* m_knob;
    ImageControl* m_labelBack;
    ClickLabel* m_labPofPS;
    ClickLabel* m_labPe;
    ImageControl* m_back;
    ClickLabel* m_labU;
    ImageControl* m_pause;
    ClickLabel* m_labP;
    ImageControl* m_next;
    ClickLabel* m_labN;
    ClickLabel* m_playFlag;
    ImageList* m_buttons;
    QTimer m_timer1;
    QTimer m_timer2;

    QVector<int> m_pages;
    int m_pageNo = 0;
    int m_playState = 0;
    bool m_blinkNext = false;
    bool m_dragging = false;
    int m_dragPage = 0;
    int m_x0 = 0;
    int m_x1 = 0;
};
