/*
 * Builds a scrolling picture of the home page from nested frames and web views, then shows, hides,
 * recolours, resizes and reloads its parts. The constructor makes the background frames before the
 * area boxes, and raises the show and colour buttons once the boxes exist. Area views are created
 * out of sight, and putViewsInPlace brings them in later. showOpening and shownPages take their
 * pairs of view and page from the same ShownPageFiles call, so the pages compared after a change
 * are the ones that were opened. Colours go through the canvas palette, where followPageColour
 * picks them up.
 */
#include "website/BuilderCanvas.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/NameComboBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WheelScroll.h"
#include "platform/web/WebView.h"
#include "site/SiteModel.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"
#include "website/BuilderButtons.h"
#include "website/BuilderLayout.h"
#include "website/BuilderViews.h"

namespace {

void place(QWidget* w, const TwipsPlace& p) { Form::placeTwips(w, p.left, p.top, p.width, p.height); }

QFrame* region(QWidget* parent, const char* name, const TwipsPlace& p)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromUtf8(name));
    place(f, p);
    return f;
}

void setBackColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // A plain child widget does not paint its own palette background, so without this the colour
    // would be set but not seen.
    w->setAutoFillBackground(true);
}

// A frame's view fills it, its border outside.
WebView* frameView(QFrame* frame, const char* name)
{
    WebView* v = WebView::create(frame, QString::fromUtf8(name));
    Form::placeTwips(v, -30, -30, Form::widthTwips(frame) + kAreaViewMargin, Form::heightTwips(frame) + kAreaViewMargin);
    return v;
}

// The lowest byte is red, then green, then blue: 255 gives pure red and 0xFF0000 gives pure blue.
// Bits above the lowest 24 are ignored.
QColor runtimeColor(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The colour a site field names; a copy goes to HtmlToColor, which strips
// its argument's "#", so the site's versions stay as they were.
QColor fieldColour(int version, int field)
{
    QString copy = SiteField(version, field);
    return runtimeColor(HtmlToColor(copy));
}

}  // namespace

// The initialisers rely on the order of the members in the class: frame is the parent of canvas
// and scroll, and canvas is the parent handed to the control arrays, so those two must stay
// declared first.
BuilderCanvas::BuilderCanvas(QWidget* window)
    : frame(region(window, "picFrame", {0, 2310, 15375, 8385})),
      canvas(region(frame, "picWeb", {0, 0, 15015, 40000})),
      scroll(new ScrollBar(frame, "vscWeb")),
      boxes(QStringLiteral("picPage"), canvas),
      editButtons(QStringLiteral("cmdEdit"), canvas),
      hideCrosses(QStringLiteral("picCloseArea"), canvas),
      showButtons(QStringLiteral("cmdShowArea"), canvas),
      uploadButtons(QStringLiteral("cmdUploadAreaPic"), canvas),
      colourButtons(QStringLiteral("cmdSetColor"), canvas)
{
    scroll->setRange(0, 31217);
    scroll->setSingleStep(600);
    scroll->setPageStep(3000);
    // The bar stands 330 twips in from the frame's right edge and is 60 shorter than the frame,
    // here 15045 and 8325. LayOutBuilder uses the same two offsets on a resize, so they must
    // change together.
    Form::placeTwips(scroll, 15375 - 330, 0, 315, 8385 - 60);
    // The wheel over the canvas scrolls the canvas. The area views are
    // larger than their boxes and never scroll themselves, and a page view
    // keeps the wheel for itself, so it is caught on its way to them.
    new WheelScroll(frame, scroll);

    // The frames lie under the area boxes.
    pageView = WebView::create(canvas, QStringLiteral("webBack"));
    place(pageView, kPageBackPlace);
    middleBack = region(canvas, "picMidBack", kMiddleBackPlace);
    middleView = frameView(middleBack, "webMidBack");
    goodsBack = region(canvas, "picGoodsBack", kGoodsBackPlace);
    goodsView = frameView(goodsBack, "webGoodsBack");
    shopBack = region(canvas, "picA8Back", kShopBackPlace);
    shopView = frameView(shopBack, "webShopBorder");
    for (WebView* v : backViews()) {
        v->setSilent(true);
        v->setLocalPageMayLoadRemote(true);
        v->setLocalPageMayReadFiles(false);
    }

    // Ascending order matters. Some boxes lie inside box 9, which buildAreaBox fetches from the
    // array, so box 9 has to be loaded before them. The shop frame, also a possible container, was
    // made above.
    for (int area = 0; area < kCanvasBoxes; ++area)
        buildAreaBox(area);

    // The show buttons lie where their boxes are, above them.
    for (const CanvasButton& s : ShowButtons()) {
        QPushButton* b = showButtons.load(s.index);
        // Show buttons for areas 10 and up are children of box 9, so they move with that box and
        // vanish when it is hidden. The others stand directly on the canvas.
        DressBuilderButton(b, s.area >= 10 ? boxes.at(9) : canvas, s.face, s.place.left, s.place.top, s.place.width,
                           s.place.height);
        // Dressing a button shows it, so the hiding has to come afterwards. showOpening later
        // reveals the ones that are needed.
        b->hide();
        b->raise();
    }

    categoryBar = region(canvas, "picA20ToA26", kCategoryBarPlace);
    setBackColour(categoryBar, QColor(0x33, 0x66, 0x99));
    categoryLabel = new QLabel(QStringLiteral("当前商品分类(20区至26区)"), categoryBar);
    categoryLabel->setObjectName(QStringLiteral("Label2"));
    QPalette yellow = categoryLabel->palette();
    yellow.setColor(QPalette::WindowText, QColor(255, 255, 0));
    categoryLabel->setPalette(yellow);
    Form::placeTwips(categoryLabel, 60, 90, 2600, 300);
    categories = new NameComboBox(categoryBar);
    categories->setObjectName(QStringLiteral("cobGoodsType"));
    Form::placeTwips(categories, 2685, 30, 2235, 390);
    addCategory = BuilderButton(categoryBar, QStringLiteral("cmdAddType"), QStringLiteral("添加商品分类"), 4950, 30, 2085, 390);
    manageCategories =
        BuilderButton(categoryBar, QStringLiteral("cmdManage"), QStringLiteral("商品分类管理"), 7110, 30, 2085, 390);

    for (const CanvasButton& c : ColourButtons()) {
        QPushButton* b = colourButtons.load(c.index);
        DressBuilderButton(b, canvas, c.face, c.place.left, c.place.top, c.place.width, c.place.height);
        b->raise();
    }
}

BuilderCanvas::~BuilderCanvas() = default;

// Makes one area's box with its view and the buttons that belong to it. The box goes in first
// because the rest are its children and are placed relative to its corner.
void BuilderCanvas::buildAreaBox(int area)
{
    const AreaBoxPlace g = AreaBoxOf(area);
    QWidget* container = g.container == BoxContainer::Canvas      ? static_cast<QWidget*>(canvas)
                         : g.container == BoxContainer::ShopFrame ? static_cast<QWidget*>(shopBack)
                                                                  : static_cast<QWidget*>(boxes.at(9));
    QFrame* box = boxes.load(area);
    // The array creates the box on the canvas. Changing a widget's parent hides it, which is why
    // show is called once the box has its place.
    box->setParent(container);
    place(box, g.place);
    box->show();

    WebView* view = WebView::create(box, ControlArray<QWidget>::elementName(QStringLiteral("webPage"), area));
    view->setSilent(true);
    view->setLocalPageMayLoadRemote(true);
    view->setLocalPageMayReadFiles(false);
    // The view's top left corner is put at the box's bottom right one, so the box clips all of it.
    // A box 3000 by 2000 gets its view at 3000, 2000, until putViewsInPlace moves it to -30, -30.
    Form::placeTwips(view, g.place.width, g.place.height, g.place.width + kAreaViewMargin,
                     g.place.height + kAreaViewMargin);
    m_views[size_t(area)] = view;

    const TwipsPlace e = EditButtonOf(area);
    QPushButton* edit = editButtons.load(area);
    DressBuilderButton(edit, box, QString::number(area) + QStringLiteral(".设置"), e.left, e.top, e.width, e.height);
    // This follows the dressing, which would otherwise leave the button visible whatever
    // EditButtonShown says.
    edit->setVisible(EditButtonShown(area));

    if (AreaHasShowButton(area)) {
        ClickLabel* cross = hideCrosses.load(area);
        // As with the box, the new parent hides the cross, so it is shown again at the end of this
        // block.
        cross->setParent(box);
        const TwipsPlace c = HideCrossPlace();
        cross->setPixmap(HideCrossPicture(Twips::toPixels(c.width)));
        cross->setCursor(Qt::PointingHandCursor);
        cross->setToolTip(QStringLiteral("隐藏此区"));
        place(cross, c);
        cross->show();
    }
    for (const CanvasButton& u : UploadButtons())
        if (u.area == area)
            DressBuilderButton(uploadButtons.load(u.index), box, u.face, u.place.left, u.place.top, u.place.width,
                               u.place.height);
    for (const CanvasButton& c : AreaCommandButtons())
        if (c.area == area)
            commands[size_t(area)] =
                BuilderButton(box, c.name, c.face, c.place.left, c.place.top, c.place.width, c.place.height);
    // The buttons over the view.
    for (QObject* child : box->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w != view && !qobject_cast<QFrame*>(w))
            w->raise();
}

// Only hides boxes and only reveals show buttons, which suits a canvas just built, where boxes are
// visible and show buttons hidden. showSiteAgain undoes earlier states before it calls this. The
// array is one shorter than the boxes, so the last box is left as it is.
void BuilderCanvas::showOpening(const std::array<AreaOpening, kCanvasBoxes - 1>& areas, bool goodsSection)
{
    for (int n = 0; n < kCanvasBoxes - 1; ++n) {
        if (areas[size_t(n)].boxHidden)
            boxes.at(n)->hide();
        if (areas[size_t(n)].showButtonShown)
            showButtons.at(n)->show();
    }
    // This comes after the loop because it decides boxes 20 to 26 afresh: without a goods section
    // they are hidden even if their own area is to be shown.
    showGoodsSection(goodsSection);
    for (const auto& [view, page] : ShownPageFiles(std::vector<WebView*>(m_views.begin(), m_views.end()), backViews()))
        view->navigate(page);
}

void BuilderCanvas::showSiteAgain(const std::array<AreaOpening, kCanvasBoxes - 1>& areas, bool goodsSection)
{
    // Only the areas that can be hidden have a show button.
    for (int n = 0; n < kCanvasBoxes - 1; ++n) {
        // Sets both directions, shown and hidden, because an earlier showing may have left either
        // state behind.
        if (QWidget* box = boxes.at(n))
            box->setVisible(!areas[size_t(n)].boxHidden);
        if (QWidget* button = showButtons.at(n))
            button->setVisible(areas[size_t(n)].showButtonShown);
    }
    // Repeats the hiding harmlessly, and adds the goods section and the loading of the pages.
    showOpening(areas, goodsSection);
}

// The order of the moves counts, as later boxes read the places of earlier ones. Box 28 goes to
// 15, 0 and box 29 takes its top, 0. Box 30 takes the left of 28, 15, with top 20925, and box 31
// takes the left of 29 and the top of 30, ending at 14640, 20925.
void BuilderCanvas::resetPlaces()
{
    Form::moveTwips(canvas, Form::leftTwips(canvas), 0);
    Form::moveTwips(boxes.at(28), 15, 0);
    Form::moveTwips(boxes.at(29), 14640, Form::topTwips(boxes.at(28)));
    Form::moveTwips(boxes.at(30), Form::leftTwips(boxes.at(28)), 20925);
    Form::moveTwips(boxes.at(31), Form::leftTwips(boxes.at(29)), Form::topTwips(boxes.at(30)));
    // Only the left edge is reset; the box keeps the top it has.
    Form::moveTwips(boxes.at(32), 0, Form::topTwips(boxes.at(32)));
    for (WebView* v : {shopView, middleView, goodsView})
        Form::moveTwips(v, -30, -30);
    Form::moveTwips(middleBack, kMiddleBackPlace.left, kMiddleBackPlace.top);
    Form::moveTwips(goodsBack, kGoodsBackPlace.left, kGoodsBackPlace.top);
}

void BuilderCanvas::putViewsInPlace()
{
    // The offset of -30 puts the view's border just outside the box, as frameView does for the
    // frames.
    for (int n = 0; n < kCanvasBoxes; ++n)
        Form::moveTwips(areaView(n), -30, -30);
}

// Has to run before apply: these are the sizes LayOutBuilder falls back on when a new size would
// be negative.
void BuilderCanvas::measure(BuilderLayoutInput& in) const
{
    in.frameWidth = Form::widthTwips(frame);
    in.frameHeight = Form::heightTwips(frame);
    in.canvasWidth = Form::widthTwips(canvas);
}

void BuilderCanvas::apply(const BuilderLayout& out)
{
    const auto left = [](QWidget* w, double twips) { w->move(Twips::toPixels(twips), w->y()); };
    // A missing width or height keeps the current one in pixels, without a trip through twips that
    // could round it.
    const auto size = [](QWidget* w, std::optional<int> width, std::optional<int> height) {
        w->resize(width ? Twips::toPixels(*width) : w->width(), height ? Twips::toPixels(*height) : w->height());
    };
    size(frame, out.frameWidth, out.frameHeight);
    size(scroll, std::nullopt, out.scrollHeight);
    // Read without a check because LayOutBuilder gives scrollLeft and canvasLeft a value on every
    // call, unlike the sizes, which may be missing.
    left(scroll, *out.scrollLeft);
    left(canvas, *out.canvasLeft);
}

void BuilderCanvas::refresh(WebView* view) { view->execCommand(QStringLiteral("Refresh")); }

void BuilderCanvas::refreshAll()
{
    for (int n = 0; n < kCanvasBoxes; ++n)
        refresh(areaView(n));
    for (WebView* v : backViews())
        refresh(v);
}

// Take this before a change and hand it to refreshChanged afterwards. Taken after the change, it
// would hold the new contents and no difference would be found.
std::vector<std::pair<WebView*, QByteArray>> BuilderCanvas::shownPages() const
{
    return ReadShownPages(ShownPageFiles(std::vector<WebView*>(m_views.begin(), m_views.end()), backViews()));
}

void BuilderCanvas::refreshChanged(const std::vector<std::pair<WebView*, QByteArray>>& before)
{
    for (WebView* view : ChangedViews(before, shownPages()))
        refresh(view);
}

void BuilderCanvas::applySiteColours()
{
    // An empty published field means a white page, so it is caught before the conversion to a
    // colour.
    const QColor page = SiteField(PublishVersion, 331).isEmpty() ? QColor(Qt::white) : fieldColour(PublishVersion, 331);
    setBackColour(canvas, page);
    setBackColour(frame, page);
    setBackColour(shopBack, fieldColour(WorkingVersion, 333));
    setBackColour(middleBack, fieldColour(WorkingVersion, 334));
    setBackColour(goodsBack, fieldColour(WorkingVersion, 335));
    // A colour the canvas had already changes nothing it would be told of.
    followPageColour();
}

void BuilderCanvas::followPageColour()
{
    // The colour is read back from the palette and not from the site, so the views match what the
    // canvas shows now. The canvas therefore has to be coloured before this is called.
    const QColor page = canvas->palette().color(QPalette::Window);
    for (int n = 0; n < kCanvasBoxes; ++n)
        if (WebView* view = areaView(n))
            view->setPageBackgroundColor(n == 8 ? QColor(Qt::white) : page);
}

void BuilderCanvas::showGoodsSection(bool shown)
{
    // An area's own setting still counts inside a shown section: if the code of area 22 in the
    // working version starts with 0, box 22 stays hidden while its neighbours appear.
    for (int n = 20; n <= 26; ++n)
        boxes.at(n)->setVisible(shown && !AreaAtLoad(n, AreaCode(WorkingVersion, n)).boxHidden);
    goodsBack->setVisible(shown);
    // Button 2 is the one ColourDialogOf ties to field 335, the colour of the goods frame, so it
    // comes and goes with that frame.
    colourButtons.at(2)->setVisible(shown);
}
