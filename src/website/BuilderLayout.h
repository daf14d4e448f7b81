#pragma once
// The builder window's layout and advert strip as plain arithmetic on twips,
// so that the window only applies what these functions decide.
#include <QDate>
#include <QString>

#include <optional>

// What the resize reads: the window's outer size, whether the tutorial panel
// is showing, and the current sizes of the controls it measures.
struct BuilderLayoutInput {
    int windowWidth = 0;
    int windowHeight = 0;
    bool tutorialVisible = false;
    int tutorialWidth = 15390;
    int toolsWidth = 15375;        // picTools, before the resize
    int toolsFrameWidth = 15315;   // picToolsFrame
    int waitWidth = 6060;          // picNetToService
    int waitHeight = 900;
    int frameWidth = 15375;        // picFrame, before the resize
    int frameHeight = 8385;
    int canvasWidth = 15015;       // picWeb
};

// Every value the resize sets; a size that would be negative is left out
// (nullopt) and the controls after it measure the size the control kept.
// Positions are twips and may be fractional (a centring halves an odd size).
struct BuilderLayout {
    std::optional<double> tutorialLeft;
    std::optional<int> toolsWidth;
    std::optional<double> toolsFrameLeft;
    std::optional<double> waitLeft, waitTop;
    std::optional<int> advertWidth;      // picAD
    std::optional<int> advertViewWidth;  // webAD
    std::optional<int> advertPageLeft;   // picADPage
    std::optional<int> frameWidth, frameHeight;
    std::optional<int> scrollHeight;     // vscWeb
    std::optional<int> scrollLeft;
    std::optional<double> canvasLeft;    // picWeb
};

BuilderLayout LayOutBuilder(const BuilderLayoutInput& in);

// The advert strip: a tall page of ten rows of 1050 twips behind a window one
// row high; `webAD` moves up a row per page.
struct AdvertStrip {
    static constexpr int kRow = 1050;
    static constexpr int kPages = 10;
    static constexpr int kTicksPerPage = 20;

    int tickCount = 0;            // ticks towards the next page
    int viewTop = -30;            // webAD's top in picAD
    QString page = QStringLiteral("1");  // labADPage
    bool upShown = false;         // imgAD(0)
    bool downShown = true;        // imgAD(1)

    // A timer tick after the first: every 20th turns one page on, the page
    // after the tenth being the first again.
    void tick();
    // The arrows: 0 up (back a page), 1 down (on a page); no wrap-around.
    void arrowClick(int index);

private:
    void showPageOfTop();
    void setArrows();
};

// The addresses of the builder's three advert views on the pages host.
QString BuilderAdvertUrl(const QDate& today);  // webAD, one page a week
QString BuilderSideAdvertUrl(int which);       // webAD2 (1) and webAD3 (2)
// The website template gallery the template chooser opens.
QString TemplateGalleryUrl();

// The areas whose hidden box is replaced by a show button.
bool AreaHasShowButton(int area);
// What the load does with area `area` whose AreaCode is `areaCode`.
struct AreaOpening {
    bool boxHidden = false;
    bool showButtonShown = false;
};
AreaOpening AreaAtLoad(int area, const QString& areaCode);
