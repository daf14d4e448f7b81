/*
 * Works out the window's layout, steps the advert strip, builds the advert and gallery addresses
 * and decides how an area opens, all without touching a widget. LayOutBuilder goes from the
 * outside in, since the scroll bar and canvas depend on the frame width found before them.
 */
#include "website/BuilderLayout.h"

#include <cmath>

#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

BuilderLayout LayOutBuilder(const BuilderLayoutInput& in)
{
    BuilderLayout out;
    const double W = in.windowWidth;
    const double H = in.windowHeight;
    auto size = [](int value) -> std::optional<int> {
        if (value < 0)
            return std::nullopt;
        return value;
    };

    out.tutorialLeft = (W - in.tutorialWidth) / 2 - 60;

    out.toolsWidth = size(in.windowWidth - 105);
    // With a window 100 wide the new width would be -5, so it is left out and the old toolsWidth
    // serves for what follows.
    const int tools = out.toolsWidth.value_or(in.toolsWidth);
    out.toolsFrameLeft = (double(tools) - in.toolsFrameWidth) / 2;

    out.waitLeft = (W - in.waitWidth) / 2;
    out.waitTop = (H - in.waitHeight) / 2 - 500;

    out.advertWidth = size(tools);
    out.advertViewWidth = out.advertWidth;
    out.advertPageLeft = tools - 330;

    out.frameWidth = size(tools);
    out.frameHeight = size(in.windowHeight - (in.tutorialVisible ? 4950 : 2805));
    const int frameWidth = out.frameWidth.value_or(in.frameWidth);
    const int frameHeight = out.frameHeight.value_or(in.frameHeight);

    out.scrollHeight = size(frameHeight - 60);
    out.scrollLeft = frameWidth - 330;

    // Centres the canvas in the room left of the scroll bar: a frame of 15375 and a canvas of
    // 15015 give 22.5.
    out.canvasLeft = (double(frameWidth) - 315 - in.canvasWidth) / 2;
    return out;
}

void AdvertStrip::tick()
{
    ++tickCount;
    if (tickCount > kTicksPerPage - 1) {
        tickCount = 0;
        // From -30 the first turn gives -1080, page 2. After page 10, at -9480, it gives -10530,
        // page 11, which is turned back into page 1.
        viewTop -= kRow;
        showPageOfTop();
        if (page == QLatin1String("11")) {
            page = QStringLiteral("1");
            viewTop = -30;
            // Needed here because setArrows leaves the down arrow alone on page 1, and page 10 had
            // hidden it.
            downShown = true;
        }
    }
    setArrows();
}

void AdvertStrip::arrowClick(int index)
{
    if (index == 0)
        viewTop += kRow;
    else if (index == 1)
        viewTop -= kRow;
    else
        return;
    showPageOfTop();
    setArrows();
}

// Whole-number division drops the 30 twips of border: 1080 / 1050 + 1 is 2.
void AdvertStrip::showPageOfTop() { page = QString::number(std::abs(viewTop) / kRow + 1); }

void AdvertStrip::setArrows()
{
    if (page == QLatin1String("1")) {
        upShown = false;
    } else if (page == QString::number(kPages)) {
        downShown = false;
    } else {
        upShown = true;
        downShown = true;
    }
}

namespace {
QString keys()
{
    return QStringLiteral("?k1=") + LoginField(11) + QStringLiteral("&k2=") + LoginField(6) + QStringLiteral("&k3=") +
           AppVersion;
}
}  // namespace

QString BuilderAdvertUrl(const QDate& today)
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop2/") + YearWeek(today) +
           QStringLiteral("/shsiad.html") + keys();
}

QString BuilderSideAdvertUrl(int which)
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/softmainad") +
           QString::number(which) + QStringLiteral(".aspx") + keys();
}

QString TemplateGalleryUrl()
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop/mb01/mb001.aspx");
}

bool AreaHasShowButton(int area) { return area == 1 || area == 2 || (area >= 10 && area <= 15); }

AreaOpening AreaAtLoad(int area, const QString& areaCode)
{
    AreaOpening a;
    // An empty code does not start with 0, so such an area stays visible.
    if (areaCode.startsWith(QLatin1Char('0'))) {
        a.boxHidden = true;
        a.showButtonShown = AreaHasShowButton(area);
    }
    return a;
}
