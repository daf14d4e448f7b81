#pragma once
// Renders a local HTML page into a picture of a given pixel size. The request
// travels in DialogArgs: item 0 the page's full path, items 1 and 2 the width
// and height in pixels (whole numbers from 1 to 2184), item 3 the JPEG to write,
// or empty to be handed the path of the BMP capture (`webpic.tmp` in the
// member's temp folder). The modal display returns Accepted only when the
// picture was written; any failure leaves item 3 and the file it names as
// they were.
//
// The page is captured only once it has been painted: the view first shows a
// blank page in a colour no page uses, and the capture is taken once the
// page's pictures are in and drawn, at the first tick whose grab differs from
// that blank and agrees with the next ticks'.
#include <QColor>
#include <QImage>
#include <QTimer>

#include "platform/forms/Form.h"

class QLabel;
class WebView;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm网络截图 : public Form {
public:
    // The colour of the blank page shown before the page to render.
    static inline const QColor kBlankColour = QColor(254, 255, 253);
    static constexpr int kLargestSide = 2184;
    static constexpr int kTickMs = 100;
    // A page counts as drawn once this many ticks in a row grab the same
    // picture: a background picture can be painted a few ticks after the
    // text on a busy machine, and two equal grabs alone took the page
    // without it.
    static constexpr int kSteadyGrabs = 3;
    // A page not captured by then is given up.
    static constexpr int kGiveUpMs = 30000;

    frm网络截图();

    void Form_Load() override;
    void Form_Unload() override;

    // The browser's navigation-complete event, for the page or any frame in it.
    void webPic_NavigateComplete2(const QString& url);
    void Timer1_Timer();
    // The give-up timer's end.
    void Timeout_Timer();

    int tickCount() const { return m_ticks; }
    bool timerRunning() const { return Timer1.isActive(); }
    // Whether the picture has been written.
    bool written() const { return m_written; }

    // The blank page's file ("about:blank" when it cannot be written).
    static QString blankPagePath();
    // A size item as pixels, or 0 when it is not a whole number from 1 to 2184.
    static int sideFromText(const QString& text);

    QWidget* picBox;
    QWidget* picPic;
    WebView* webPic;
    QLabel* labLoading;
    QTimer Timer1;
    QTimer Timeout;

    // Asked of the page at every tick before its grab: whether every
    // picture of the page (its images and background pictures) has come in,
    // or failed, and a frame has been drawn since.
    static const QString kPicturesDrawnScript;

protected:
    // The pixels that `area` of `widget` shows (tests stand in for the engine's painting).
    virtual QImage grabArea(QWidget* widget, const QRect& area);

private:
    enum class Stage { Loading, Blank, Page, Done };
    // Captures and writes; closes the window either way.
    void capture(const QImage& picture);
    void finish(bool written);
    bool isBlank(const QImage& grab) const;
    // The page's answer to kPicturesDrawnScript; true when the view runs no
    // scripts or does not answer, as nothing better can be known then.
    bool picturesDrawn();

    Stage m_stage = Stage::Loading;
    int m_ticks = 0;
    int m_width = 0;
    int m_height = 0;
    QString m_page;
    QString m_target;
    QImage m_candidate;
    int m_sameGrabs = 0;
    bool m_inTick = false;
    bool m_written = false;
};
