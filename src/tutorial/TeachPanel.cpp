/*
 * Builds a panel that plays a movie page by page inside a host window and steers it with buttons,
 * a draggable knob and two timers. TeachInit sets up m_pages, after which m_pageNo, m_playState
 * and m_blinkNext tell handlers and timers where things stand. Back, Next and a drag into another
 * page end in TeachGotoPage, which starts the movie and teachTimer1. That timer moves the knob and
 * halts the movie at the page's end, where teachTimer2 takes over with the blinking. Open and
 * Close also rearrange the host's controls, and AutoShow decides from a stored counter whether to
 * open.
 */
#include "tutorial/TeachPanel.h"

#include <QFont>

#include <algorithm>
#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Twips.h"
#include "platform/system/Paths.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "tutorial/MoviePlayer.h"
#include "tutorial/TeachPictures.h"

namespace {

const QString kNextCaption = QStringLiteral("下一页");
const QString kBackCaption = QStringLiteral("上一页");
// Doubles as state: the pause button's mouse handlers compare the text of m_labP with this
// constant to choose between the BC and BP pictures, so the label must be set from it.
const QString kPauseCaption = QStringLiteral("暂 停");
const QString kPlayCaption = QStringLiteral("播 放");
// Dynamic property in which setPicture keeps the key of the picture on show, for pictureKey to
// read back.
const char* const kKeyProperty = "pictureKey";

void place(QWidget* w, const QRect& r)
{
    Form::placeTwips(w, r.x(), r.y(), r.width(), r.height());
}

// The overload is chosen by the pointer's declared type, so an image control held as a plain
// QWidget* would be placed by the other one.
void place(ImageControl* w, const QRect& r)
{
    w->Move(r.x(), r.y(), r.width(), r.height());
}

// The font size is set in pixels, not points, so it does not grow with the screen's resolution
// setting as the point size would.
ClickLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, bool centred = false)
{
    auto* label = named(new ClickLabel(caption, parent), name);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

ImageControl* makeImage(QWidget* parent, const char* name)
{
    auto* image = new ImageControl(parent, name);
    image->setStretch(true);
    return image;
}

}  // namespace

// The row is copied into m_row, so the caller's need not outlive the constructor. The controls
// belong to their Qt parents and go with the panel. The timers are members as well as children;
// members are destroyed before the QWidget base and leave its child list then, so nothing is
// deleted twice.
teachpicTeach::teachpicTeach(QWidget* host, const TeachHost& row)
    : QWidget(host), m_row(row), m_host(host), m_counter(row.counter), m_timer1(this), m_timer2(this)
{
    setObjectName(QStringLiteral("teachpicTeach"));
    setAutoFillBackground(true);

    m_sf1 = named(new MoviePlayer(this), "teachSF1");
    m_bar = named(new QWidget(this), "teachPicture3");
    m_slider = named(new QWidget(m_bar), "teachfSlider");
    m_track = makeImage(m_slider, "teachimgP1");
    m_labelBack = makeImage(m_slider, "imgP2");
    m_labPofPS = makeLabel(m_slider, "teachlabPofPS", QStringLiteral("0/0"), true);
    m_labPe = makeLabel(m_slider, "teachlabPe", QStringLiteral("1/100"));
    m_labPe->hide();
    // Over the track, so that the knob takes the mouse.
    m_knob = makeImage(m_slider, "teachimgP0");
    m_knob->setCursor(Qt::PointingHandCursor);
    m_back = makeImage(m_bar, "teachcmdBack");
    m_labU = makeLabel(m_bar, "teachlabU", kBackCaption);
    m_labU->hide();
    m_pause = makeImage(m_bar, "teachcmdPause");
    m_labP = makeLabel(m_bar, "teachlabP", kPauseCaption);
    m_next = makeImage(m_bar, "teachcmdNext");
    m_labN = makeLabel(m_bar, "teachlabN", kNextCaption);
    for (ImageControl* b : {m_back, m_pause, m_next})
        b->setCursor(Qt::PointingHandCursor);
    m_playFlag = makeLabel(this, "teachlabPlayFlag", QStringLiteral("0"));
    m_playFlag->hide();

    // Has to be filled before the first setPicture below, which looks its pictures up here.
    m_buttons = new ImageList(this, "teachimgButton", TeachPictures::kButtonSize);
    for (const QString& key : TeachPictures::buttonKeys())
        m_buttons->Add(key, QPixmap::fromImage(TeachPictures::button(key)));

    m_timer1.setObjectName(QStringLiteral("teachTimer1"));
    // Five looks at the movie per second, so a page's end may be noticed up to about 200 ms late;
    // teachTimer1_Timer puts the frame back for that.
    m_timer1.setInterval(200);
    m_timer2.setObjectName(QStringLiteral("teachTimer2"));
    // One phase of the blink; on and off together take a second.
    m_timer2.setInterval(500);
    connect(&m_timer1, &QTimer::timeout, this, &teachpicTeach::teachTimer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &teachpicTeach::teachTimer2_Timer);

    placeControls();
    // The movie starts on the first page, which has nothing before it.
    m_back->setEnabled(false);
    setPicture(m_back, QStringLiteral("BL0"));
    setPicture(m_pause, QStringLiteral("BC1"));
    setPicture(m_next, QStringLiteral("BR1"));

    connect(m_back, &ImageControl::Click, this, &teachpicTeach::teachcmdBack_Click);
    connect(m_next, &ImageControl::Click, this, &teachpicTeach::teachcmdNext_Click);
    connect(m_pause, &ImageControl::Click, this, &teachpicTeach::teachcmdPause_Click);
    connect(m_labU, &ClickLabel::clicked, this, &teachpicTeach::teachlabU_Click);
    connect(m_labN, &ClickLabel::clicked, this, &teachpicTeach::teachlabN_Click);
    connect(m_labP, &ClickLabel::clicked, this, &teachpicTeach::teachlabP_Click);
    connect(m_back, &ImageControl::MouseDown, this, &teachpicTeach::teachcmdBack_MouseDown);
    connect(m_back, &ImageControl::MouseUp, this, &teachpicTeach::teachcmdBack_MouseUp);
    connect(m_next, &ImageControl::MouseDown, this, &teachpicTeach::teachcmdNext_MouseDown);
    connect(m_next, &ImageControl::MouseUp, this, &teachpicTeach::teachcmdNext_MouseUp);
    connect(m_pause, &ImageControl::MouseDown, this, &teachpicTeach::teachcmdPause_MouseDown);
    connect(m_pause, &ImageControl::MouseUp, this, &teachpicTeach::teachcmdPause_MouseUp);
    connect(m_knob, &ImageControl::MouseDown, this, &teachpicTeach::teachimgP0_MouseDown);
    // The signal carries four numbers, but the knob only travels sideways, so x alone is passed
    // on.
    connect(m_knob, &ImageControl::MouseMove, this, [this](int, int, int x, int) { teachimgP0_MouseMove(x); });
    connect(m_knob, &ImageControl::MouseUp, this, &teachpicTeach::teachimgP0_MouseUp);

    hide();
}

teachpicTeach::~teachpicTeach() = default;

// Needs every control to exist already, since it places them all and then draws pictures to fit.
void teachpicTeach::placeControls()
{
    const TeachGeometry& g = *m_row.geometry;
    Form::resizeTwips(this, g.panelWidth, g.panelHeight);
    place(m_sf1, g.teachSF1);
    place(m_bar, g.teachPicture3);
    place(m_slider, g.teachfSlider);
    place(m_track, g.teachimgP1);
    place(m_knob, g.teachimgP0);
    place(m_labelBack, g.imgP2);
    place(m_labPofPS, g.teachlabPofPS);
    place(m_labPe, g.teachlabPe);
    place(m_back, g.teachcmdBack);
    place(m_labU, g.teachlabU);
    place(m_pause, g.teachcmdPause);
    place(m_labP, g.teachlabP);
    place(m_next, g.teachcmdNext);
    place(m_labN, g.teachlabN);
    // The slider's pictures are drawn at the pixel size of their controls, so a geometry with
    // another track width gets its own drawing.
    const auto pixels = [](const QRect& r) { return QSize(Twips::toPixels(r.width()), Twips::toPixels(r.height())); };
    m_track->setPicture(TeachPictures::track(pixels(g.teachimgP1)));
    m_knob->setPicture(TeachPictures::knob(pixels(g.teachimgP0)));
    m_labelBack->setPicture(TeachPictures::pageLabelBackground(pixels(g.imgP2)));
    // The page label lies over its background.
    m_labelBack->lower();
    m_labPofPS->raise();
}

QString teachpicTeach::pictureKey(const ImageControl* button)
{
    return button ? button->property(kKeyProperty).toString() : QString();
}

// Sets key and picture together; a picture set directly on the button would leave pictureKey
// reporting the old one.
void teachpicTeach::setPicture(ImageControl* button, const QString& key)
{
    button->setProperty(kKeyProperty, key);
    button->setPicture(m_buttons->ListImages(key).toImage());
}

// ---------------------------------------------------------------- host rules

QWidget* teachpicTeach::hostControl(const char* name) const
{
    // Searches all descendants of the host by object name. The result is null when the host is
    // gone or has no such control, so each caller tests it.
    return m_host ? m_host->findChild<QWidget*>(QString::fromUtf8(name)) : nullptr;
}

// Changes only the top and keeps the left edge. An ImageControl is moved through its own setTop,
// any other widget through Form; a missing control is passed over.
void teachpicTeach::moveHostTop(const char* name, int top)
{
    QWidget* w = hostControl(name);
    if (!w)
        return;
    if (auto* image = qobject_cast<ImageControl*>(w))
        image->setTop(top);
    else
        Form::moveTwips(w, Form::leftTwips(w), top);
}

// The stored value runs from empty or "0" through "1" and "2" to "3", so without a Close the panel
// shows itself three times at most. Close writes "3" and ends this at once.
bool teachpicTeach::AutoShow(int counter)
{
    // Kept before the setting is read, so that Close knows its counter even when the read fails.
    m_counter = counter;
    QString value;
    try {
        value = GetUserSetting(counter);
    } catch (const FileError&) {
        // The tutorial is no reason to keep the window from opening; without
        // its counter it waits to be asked for.
        return false;
    }
    if (value.isEmpty())
        value = QStringLiteral("0");
    if (value != QLatin1String("0") && value != QLatin1String("1") && value != QLatin1String("2"))
        return false;
    TeachInit();
    // Marks the panel as initialised; otherwise Open would call TeachInit a second time.
    m_playFlag->setText(QStringLiteral("1"));
    Open();
    try {
        SetUserSetting(counter, QString::number(value.toInt() + 1));
    } catch (const FileError&) {
        // Shown all the same; the count is taken up at the next load.
    }
    return true;
}

void teachpicTeach::Open()
{
    // The hidden label's text is the flag: "0" until the first initialisation, "1" from then on.
    // Reopening therefore keeps the page and the movie's position.
    if (m_playFlag->text() == QLatin1String("0")) {
        TeachInit();
        m_playFlag->setText(QStringLiteral("1"));
    }
    // Close stopped both timers, but only this one is restarted. If the movie stands at a page's
    // end, the first tick finds the mark reached and sets the next button blinking again.
    m_timer1.start();
    QWidget* open = hostControl("cmdOpenTeach");
    QWidget* close = hostControl("cmdCloseTeach");
    if (close)
        close->show();
    if (open)
        open->hide();
    if (twoLayoutHost()) {
        if (QWidget* ad = hostControl("picAD"))
            ad->hide();
    }
    show();
    raise();
    if (twoLayoutHost()) {
        // Both tops are set before the callback runs, so the host's layout step starts from the
        // new positions.
        moveHostTop("picTools", m_row.toolsOpenTop);
        moveHostTop("picFrame", m_row.frameOpenTop);
        if (m_layout)
            m_layout();
    }
}

void teachpicTeach::Close()
{
    m_timer1.stop();
    m_timer2.stop();
    // In variant A the blink empties the caption of the next label, so closing in a dark phase
    // would otherwise leave it blank.
    if (m_row.variant == TeachVariant::A) {
        m_labN->setText(kNextCaption);
        m_labP->setText(kPauseCaption);
    }
    if (QWidget* close = hostControl("cmdCloseTeach"))
        close->hide();
    if (QWidget* open = hostControl("cmdOpenTeach"))
        open->show();
    if (twoLayoutHost()) {
        if (QWidget* ad = hostControl("picAD"))
            ad->show();
    }
    hide();
    if (twoLayoutHost()) {
        moveHostTop("picTools", m_row.toolsClosedTop);
        moveHostTop("picFrame", m_row.frameClosedTop);
        if (m_layout)
            m_layout();
    }
    // The editor's counter is known only once its Form_Load has named it;
    // never write a setting that is no tutorial counter.
    if (m_counter <= 0)
        return;
    try {
        SetUserSetting(m_counter, QStringLiteral("3"));
    } catch (const FileError&) {
        // The panel is closed all the same; it may show itself at a later load.
    }
}

// ------------------------------------------------------------------ the panel

void teachpicTeach::TeachInit(const QString& folder)
{
    // Resets position, slider range, pages and play state before the movie is handed over at the
    // end. A host without a movie gets an empty path and no pages, and then Back, Next and
    // TeachSetButtons return at once.
    m_sf1->move(0, 0);
    Form::moveTwips(this, m_row.panelLeft, m_row.panelTop);
    const TeachGeometry& g = *m_row.geometry;
    // Limits of the knob's left edge, in twips. In the full geometry they are 225 / 4 + 15 =
    // 71.25, rounded to 71, and 10710 + 15 - 168.75 = 10556.25, rounded to 10556.
    m_x0 = int(Numbers::roundHalfEven(g.teachimgP0.width() / 4.0 + g.teachimgP1.x()));
    m_x1 = int(Numbers::roundHalfEven(g.teachimgP1.width() + g.teachimgP1.x() - g.teachimgP0.width() / 4.0 * 3));
    m_sf1->setLoop(false);
    const MovieFile* file = MovieFileForForm(QString::fromUtf8(m_row.form));
    // Page p runs from m_pages[p] to m_pages[p + 1], so the list is one longer than the number of
    // pages. Marks 120 and 300 give {0, 120, 300}: two pages, 0 to 120 and 120 to 300.
    m_pages = {0};
    if (file) {
        for (int mark : file->pageMarks)
            m_pages.push_back(mark);
    }
    m_pageNo = 0;
    m_playState = 1;
    // The constructor hid this label. Variant A leaves it hidden until Next has left the first
    // page.
    if (m_row.variant != TeachVariant::A)
        m_labU->show();
    const QString root = folder.isEmpty() ? Paths::installRoot() : folder;
    m_sf1->setMovie(file ? Paths::resolve(root, QString::fromLatin1(file->name)) : QString());
}

void teachpicTeach::TeachGotoPage()
{
    // Before TeachInit the list is empty, and the test keeps the index inside it.
    if (m_pageNo >= 0 && m_pageNo < m_pages.size())
        m_sf1->setFrameNum(m_pages[m_pageNo]);
    m_timer1.start();
    m_sf1->Play();
}

void teachpicTeach::teachcmdBack_Click()
{
    // A label beside a disabled button, or a drag that left the button
    // enabled on the first page, must not take the page below the first.
    if (m_pageNo <= 0)
        return;
    // The blink may have left a caption empty or a label hidden, so with the timer stopped the
    // captions are restored here and the labels shown further down.
    m_timer2.stop();
    m_labN->setText(kNextCaption);
    m_labP->setText(kPauseCaption);
    m_playState = 1;
    --m_pageNo;
    const TeachVariant v = m_row.variant;
    if (m_pageNo == 0) {
        m_back->setEnabled(false);
        // On the first page the label goes in A, is greyed in B and stays as it is in C.
        if (v == TeachVariant::A)
            m_labU->hide();
        else if (v == TeachVariant::B)
            m_labU->setEnabled(false);
        setPicture(m_back, QStringLiteral("BL0"));
    } else {
        m_back->setEnabled(true);
        if (v == TeachVariant::B)
            m_labU->setEnabled(true);
        setPicture(m_back, QStringLiteral("BL1"));
    }
    // A page reached by going back has a page after it, so Next is available whatever it was
    // before.
    m_next->setEnabled(true);
    if (v == TeachVariant::B)
        m_labN->setEnabled(true);
    m_labN->show();
    setPicture(m_next, QStringLiteral("BR1"));
    setPicture(m_pause, QStringLiteral("BC1"));
    m_labP->setText(kPauseCaption);
    m_labP->show();
    TeachGotoPage();
}

void teachpicTeach::teachcmdNext_Click()
{
    const int n = pageCount();
    // Also covers a movie without pages, where n is 0 and the limit is -1. TeachSetButtons may
    // come in with m_pageNo at -1, which passes.
    if (m_pageNo >= n - 1)
        return;
    m_timer2.stop();
    m_labN->setText(kNextCaption);
    m_labP->setText(kPauseCaption);
    const TeachVariant v = m_row.variant;
    m_back->setEnabled(true);
    setPicture(m_back, QStringLiteral("BL1"));
    if (v == TeachVariant::A)
        m_labU->show();
    else
        m_labN->show();
    // Tested before the page number goes up: with four pages, leaving page 2 leads to page 3, the
    // last, so Next is switched off now.
    if (m_pageNo == n - 2) {
        m_next->setEnabled(false);
        if (v == TeachVariant::A)
            m_labN->hide();
        else if (v == TeachVariant::B)
            m_labN->setEnabled(false);
        setPicture(m_next, QStringLiteral("BR0"));
    }
    setPicture(m_pause, QStringLiteral("BC1"));
    m_labP->show();
    ++m_pageNo;
    m_playState = 1;
    TeachGotoPage();
}

void teachpicTeach::teachcmdPause_Click()
{
    // The state swaps between 1, playing, and -1, paused.
    m_playState = -m_playState;
    // A blink cut short may have left either label hidden.
    m_labP->show();
    m_labN->show();
    if (m_playState == 1) {
        setPicture(m_pause, QStringLiteral("BC1"));
        m_sf1->Play();
        m_blinkNext = true;
        m_timer2.stop();
        m_labN->setText(kNextCaption);
        m_labP->setText(kPauseCaption);
        m_timer1.start();
    } else {
        setPicture(m_pause, QStringLiteral("BP1"));
        m_labP->setText(kPlayCaption);
        m_sf1->StopPlay();
        // Tells teachTimer2 to blink the pause button and its label instead of the next button.
        m_blinkNext = false;
        m_timer1.stop();
        m_timer2.start();
    }
}

// A label acts as its button, but only while that button takes clicks.
void teachpicTeach::teachlabU_Click()
{
    if (m_back->isEnabled())
        teachcmdBack_Click();
}

void teachpicTeach::teachlabN_Click()
{
    if (m_next->isEnabled())
        teachcmdNext_Click();
}

void teachpicTeach::teachlabP_Click()
{
    if (m_pause->isEnabled())
        teachcmdPause_Click();
}

void teachpicTeach::teachcmdBack_MouseDown()
{
    if (!m_back->isEnabled())
        return;
    m_back->setBorderStyle(ImageControl::Border::FixedSingle);
    setPicture(m_back, QStringLiteral("BL2"));
}

void teachpicTeach::teachcmdBack_MouseUp()
{
    // A button disabled in the meantime keeps its BL0 picture; without the test it would look
    // enabled again.
    if (!m_back->isEnabled())
        return;
    m_back->setBorderStyle(ImageControl::Border::None);
    setPicture(m_back, QStringLiteral("BL1"));
}

void teachpicTeach::teachcmdNext_MouseDown()
{
    if (!m_next->isEnabled())
        return;
    m_next->setBorderStyle(ImageControl::Border::FixedSingle);
    setPicture(m_next, QStringLiteral("BR2"));
}

void teachpicTeach::teachcmdNext_MouseUp()
{
    if (!m_next->isEnabled())
        return;
    m_next->setBorderStyle(ImageControl::Border::None);
    setPicture(m_next, QStringLiteral("BR1"));
}

void teachpicTeach::teachcmdPause_MouseDown()
{
    m_pause->setBorderStyle(ImageControl::Border::FixedSingle);
    // The caption tells which symbol is on show: "BC2" while the label offers to pause, "BP2"
    // while it offers to play.
    setPicture(m_pause, m_labP->text() == kPauseCaption ? QStringLiteral("BC2") : QStringLiteral("BP2"));
}

void teachpicTeach::teachcmdPause_MouseUp()
{
    m_pause->setBorderStyle(ImageControl::Border::None);
    setPicture(m_pause, m_labP->text() == kPauseCaption ? QStringLiteral("BC1") : QStringLiteral("BP1"));
}

void teachpicTeach::teachimgP0_MouseDown()
{
    m_dragging = true;
    // Taking hold of the knob counts as a click on pause, so pressing and releasing without a move
    // toggles between playing and paused.
    teachcmdPause_Click();
}

void teachpicTeach::teachimgP0_MouseMove(int x)
{
    if (!m_dragging)
        return;
    // Restarting begins the 200 ms anew, so during a steady drag the timer does not fire and pull
    // the knob about.
    m_timer1.start();
    const double left = m_knob->Left();
    if (left < m_x0 || left > m_x1)
        return;
    const double width = m_knob->Width();
    // Centres the knob under the mouse: at left 1000 and width 225, x = 200 gives 1000 + 200 -
    // 112.5 = 1087.5. The result is then held between the two limits.
    double moved = left + x - width / 2;
    if (moved < m_x0)
        moved = m_x0;
    if (moved > m_x1)
        moved = m_x1;
    m_knob->setLeft(moved);
    if (m_sf1->FrameNum() >= 0) {
        const double span = m_x1 - m_x0;
        const double at = span > 0 ? (moved + x - width / 4 - m_x0) / span : 0.0;
        const double frame = at * (m_sf1->TotalFrames() - 1);
        // The mouse may lie past the track's end; the frame stays within the movie.
        const qint64 total = m_sf1->TotalFrames();
        m_sf1->GotoFrame(int(std::clamp<qint64>(Numbers::roundHalfEven(frame), 0, total - 1)));
        TeachSetButtons();
    } else {
        m_knob->setLeft(m_x0);
    }
    // Must come after TeachSetButtons, whose call to Next sets the state to 1. With -1 the release
    // of the mouse leaves the movie paused.
    m_playState = -1;
}

void teachpicTeach::teachimgP0_MouseUp()
{
    m_dragging = false;
    if (m_playState == 1) {
        setPicture(m_pause, QStringLiteral("BC1"));
        m_labP->setText(kPauseCaption);
        m_sf1->Play();
        m_timer1.start();
        m_timer2.stop();
    } else {
        setPicture(m_pause, QStringLiteral("BP1"));
        m_labP->setText(kPlayCaption);
        m_sf1->StopPlay();
        m_timer1.stop();
        m_blinkNext = false;
        m_timer2.start();
    }
}

void teachpicTeach::TeachSetButtons()
{
    const int n = pageCount();
    if (n < 1)
        return;
    for (int i = 1; i <= n; ++i) {
        const int f = m_sf1->FrameNum();
        // A frame exactly on a mark still belongs to the page that ends there. With marks 120 and
        // 300, frame 200 gives i = 2; m_pageNo becomes 0, and Next moves to page 1 and back to its
        // start at 120.
        if (m_pages[i - 1] < f && f <= m_pages[i]) {
            // Acts once per page entered; otherwise each small move within a page would throw the
            // movie back to its start.
            if (i != m_dragPage) {
                m_dragPage = i;
                // Next moves on to page i - 1 and plays it from its start.
                m_pageNo = i - 2;
                teachcmdNext_Click();
            }
            break;
        }
    }
    const bool nextLabelFollows = m_row.variant == TeachVariant::B;
    // Read afresh, because the call to Next above may have moved the movie.
    const int f = m_sf1->FrameNum();
    // Index 1 exists because n is at least 1 here.
    if (f <= m_pages[1]) {
        m_back->setEnabled(false);
        setPicture(m_back, QStringLiteral("BL0"));
    } else if (n >= 2 && f >= m_pages[n - 1]) {
        m_next->setEnabled(false);
        if (nextLabelFollows)
            m_labN->setEnabled(false);
        setPicture(m_next, QStringLiteral("BR0"));
    } else {
        m_back->setEnabled(true);
        setPicture(m_back, QStringLiteral("BL1"));
        m_next->setEnabled(true);
        if (nextLabelFollows)
            m_labN->setEnabled(true);
        setPicture(m_next, QStringLiteral("BR1"));
    }
}

void teachpicTeach::teachTimer1_Timer()
{
    const int total = m_sf1->TotalFrames();
    // A movie that cannot report its frames counts as ended.
    if (m_sf1->FrameNum() >= total - 3) {
        // The end is taken three frames early: with 1000 frames the movie stops from frame 997 on,
        // and the knob stays where the previous tick put it.
        m_timer1.stop();
        m_sf1->StopPlay();
        return;
    }
    const int n = pageCount();
    if (m_pageNo + 1 <= n && m_sf1->FrameNum() >= m_pages[m_pageNo + 1]) {
        // The tick may find the movie a little past the mark, say at 123 for a mark at 120, so it
        // is set back to the exact end of the page before stopping.
        m_sf1->setFrameNum(m_pages[m_pageNo + 1]);
        m_sf1->StopPlay();
        m_timer1.stop();
        m_blinkNext = true;
        m_timer2.start();
    }
    const int frame = m_sf1->FrameNum();
    // With one frame or none there is nothing to divide by, and the knob stays at the left limit.
    // Otherwise the frame's share of the range is taken: frame 500 of 1001 in the full geometry
    // gives floor(0.5 * 10485) + 71 = 5313.
    double left = m_x0;
    if (total > 1)
        left = std::floor(double(frame) / double(total - 1) * double(m_x1 - m_x0)) + m_x0;
    m_knob->setLeft(left);
    // Pages count from 0 inside and from 1 on the label.
    m_labPofPS->setText(QStringLiteral("%1/%2(页)").arg(m_pageNo + 1).arg(n));
    m_labPe->setText(QStringLiteral("%1/%2").arg(frame).arg(total));
    m_knob->setToolTip(m_labPe->text());
}

void teachpicTeach::teachTimer2_Timer()
{
    if (m_blinkNext) {
        // On the last page there is nothing to go on to, so the blinking ends at its first tick.
        if (!m_next->isEnabled()) {
            m_timer2.stop();
            return;
        }
        if (m_row.variant == TeachVariant::A) {
            // The caption itself records the phase: empty is the dark one with "BR1", filled the
            // bright one with "BR2".
            if (!m_labN->text().isEmpty()) {
                m_labN->setText(QString());
                setPicture(m_next, QStringLiteral("BR1"));
            } else {
                m_labN->setText(kNextCaption);
                setPicture(m_next, QStringLiteral("BR2"));
            }
        } else {
            // The label blinks by hiding; its caption stays.
            if (!m_labN->isHidden()) {
                m_labN->hide();
                setPicture(m_next, QStringLiteral("BR1"));
            } else {
                m_labN->show();
                setPicture(m_next, QStringLiteral("BR2"));
            }
        }
    } else {
        // isHidden looks at the label's own state, whereas isVisible would also be false whenever
        // the panel is hidden, and the phases would stop alternating.
        if (!m_labP->isHidden()) {
            m_labP->hide();
            setPicture(m_pause, QStringLiteral("BP1"));
        } else {
            m_labP->show();
            setPicture(m_pause, QStringLiteral("BP2"));
        }
    }
}
