/*
 * Builds the strip above the canvas: the paged advert on top, then two rows of commands with the
 * domain address and two smaller adverts. The constructor places everything at its opening size.
 * showAddress writes the address and ends in fitDomainRow, which shares the first row out between
 * the label and the buttons. On a resize, measure supplies the current widths and apply sets the
 * ones LayOutBuilder returns, while showAdvert copies the state of an AdvertStrip to the controls.
 */
#include "website/BuilderToolBar.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"
#include "platform/web/WebView.h"
#include "website/BuilderButtons.h"
#include "website/BuilderLayout.h"
#include "website/CanvasPlaces.h"
#include "website/DomainRow.h"

namespace {

QFrame* region(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromUtf8(name));
    Form::placeTwips(f, left, top, width, height);
    return f;
}

void setColours(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
    // Only a background needs the widget to fill itself; a text colour is used by the label's own
    // drawing.
    if (role == QPalette::Window)
        w->setAutoFillBackground(true);
}

WebView* advertView(QWidget* parent, const char* name, int width, int height)
{
    WebView* v = WebView::create(parent, QString::fromUtf8(name));
    v->setSilent(true);
    // The member follows the adverts' links: no tip may hide them.
    TipPanel::markClickable(v);
    Form::placeTwips(v, -30, -30, width, height);
    return v;
}

QPushButton* command(QWidget* rows, const char* name, const char* words, int left, int top, int width)
{
    return BuilderButton(rows, QString::fromUtf8(name), QString::fromUtf8(words), left, top, width, 390);
}

}  // namespace

// The leading :: picks the helper function above, as the member advertView has the same name. The
// view is 10 * 1050 + 60 = 10560 twips high inside a frame of 1050, so one row shows at a time.
BuilderToolBar::BuilderToolBar(QWidget* window)
    : advert(region(window, "picAD", 0, 0, 15345, 1050)),
      advertView(::advertView(advert, "webAD", 15345, AdvertStrip::kPages * AdvertStrip::kRow + 60)),
      advertPager(region(advert, "picADPage", 15015, 0, 390, 1905)),
      arrows(QStringLiteral("imgAD"), advertPager)
{
    setColours(advert, QPalette::Window, Qt::white);
    setColours(advertPager, QPalette::Window, Qt::white);
    // Set before the loads below so that both arrows are dressed by it. Arrow 0 points up and
    // stands at 30, arrow 1 points down at 690, with the page number between them at 450.
    arrows.onLoad([](QToolButton* b, int i) {
        b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        Form::placeTwips(b, 30, i == 0 ? 30 : 690, 300, 300);
    });
    // Matches the starting state of AdvertStrip, page 1 with only the down arrow shown.
    arrows.load(0)->hide();
    arrows.load(1);
    advertPage = new QLabel(QStringLiteral("1"), advertPager);
    advertPage->setObjectName(QStringLiteral("labADPage"));
    setColours(advertPage, QPalette::WindowText, QColor(255, 0, 0));
    Form::placeTwips(advertPage, 60, 450, 300, 240);

    bar = region(window, "picTools", -15, 1035, 15375, 1275);
    rows = region(bar, "picToolsFrame", -15, 0, 15315, 1245);
    domainCaption = new QLabel(QStringLiteral("您的网站域名："), rows);
    domainCaption->setObjectName(QStringLiteral("Label19"));
    Form::placeTwips(domainCaption, 60, 120, 1470, 255);
    domain = new QLabel(rows);
    domain->setObjectName(QStringLiteral("labDomainName"));
    setColours(domain, QPalette::WindowText, QColor(255, 0, 0));
    Form::placeTwips(domain, kDomainLabelLeft, 120, 3150, 300);
    domainBox = new QLineEdit(rows);
    domainBox->setObjectName(QStringLiteral("txtDomainName"));
    Form::placeTwips(domainBox, kDomainBoxLeft, 75, kDomainBoxWidth, 300);

    // One enum value picks both the left edge and the width, so a button cannot get the place of
    // one and the width of another.
    const auto rowOne = [this](const char* name, const char* words, DomainRowButton which) {
        return command(rows, name, words, kDomainRowLefts[which], 30, kDomainRowWidths[which]);
    };
    regDomain = rowOne("cmdRegDomain", "注册域名", RegDomain);
    // Shares the place of regDomain, so at most one of the two should be visible. It is not among
    // the buttons fitDomainRow moves.
    testDomain = rowOne("cmdTestDomain", "测试域名", RegDomain);
    testDomain->hide();
    saveMirror = rowOne("cmdSaveMirrorFile", "导出网站文件", SaveMirrorFile);
    closeTeach = rowOne("cmdCloseTeach", "关闭教学视频", CloseTeach);
    openTeach = rowOne("cmdOpenTeach", "打开教学视频", OpenTeach);
    suggest = rowOne("cmdSuggest", "意见和建议", Suggest);
    quit = rowOne("cmdQuit", "退出", Quit);
    templates = command(rows, "cmdTemplate", "网站模板库", 60, 480, 1725);
    music = command(rows, "cmdSetMusic", "背景音乐设置", 1875, 480, 1965);
    viewSite = command(rows, "cmdViewMySite", "查看我的网站", 3930, 480, 1965);
    pictures = command(rows, "cmdPicManage", "图片管理", 5985, 480, 1515);
    // Lies exactly where the pictures button does, and so starts hidden.
    pictureEditor = command(rows, "cmdPicEdit", "图像编辑", 5985, 480, 1515);
    pictureEditor->hide();

    sideAdvertFrame2 = region(rows, "Picture3", 7605, 435, 7635, 465);
    sideAdvert2 = ::advertView(sideAdvertFrame2, "webAD3", 7635 + kAreaViewMargin, 465 + 750);
    QFrame* strip = region(rows, "picAD2Strip", -15, 900, 15270, 360);
    // The strip is 360 high and this frame starts 60 above it, so of its 705 twips only the part
    // from 60 to 420 shows.
    sideAdvertFrame1 = region(strip, "Picture2", 4950, -60, 10260, 705);
    sideAdvert1 = ::advertView(sideAdvertFrame1, "webAD2", 10260 + kAreaViewMargin, 705 + kAreaViewMargin);
}

void BuilderToolBar::showAddress(const QString& subDomain, const QString& serviceDomain)
{
    if (subDomain.isEmpty()) {
        // Enough blanks to carry the service domain past the name box.
        const QFontMetricsF metrics(domain->font());
        const int blanks = DomainBlanks([&](int n) {
            return int(metrics.horizontalAdvance(QStringLiteral("www.") + QString(n, QLatin1Char(' '))) *
                       Twips::kPerPixel);
        });
        domain->setText(QStringLiteral("www.") + QString(blanks, QLatin1Char(' ')) + serviceDomain);
        fitDomainRow();
        return;
    }
    const QString name = QStringLiteral("www.") + subDomain + serviceDomain;
    domain->setText(name);
    domain->setToolTip(name);
    QFont f = domain->font();
    f.setBold(true);
    f.setPointSize(12);
    // The larger bold font has to be in place before fitDomainRow, which measures the text with
    // the label's font.
    domain->setFont(f);
    setColours(domain, QPalette::WindowText, QColor(255, 0, 0));
    domainBox->hide();
    closeTeach->hide();
    fitDomainRow();
}

// May be called again at any time, because the full address is kept in m_domainText apart from the
// possibly shortened text on the label.
void BuilderToolBar::fitDomainRow()
{
    // A label text other than the one last put there is a new address and becomes the full text.
    // Otherwise the label may hold a shortened form, and taking that as the full text would lose
    // the middle of the address for good.
    if (domain->text() != m_domainShown)
        m_domainText = domain->text();
    const QFontMetrics metrics(domain->font());
    // The order must match the values of DomainRowButton, since the same index is used for the
    // widget, its present place and its new one.
    QWidget* const row[DomainRowButtons] = {regDomain, saveMirror, openTeach, closeTeach, suggest, quit};
    // From where the buttons stand now: the registration places them itself.
    int placed[DomainRowButtons];
    for (int b = 0; b < DomainRowButtons; ++b)
        placed[b] = Form::leftTwips(row[b]);
    // The full text is measured, not the shown one, so an address shortened earlier can come back
    // whole when there is room. When it is shortened, 30 twips of the label's width are kept free.
    const DomainRowPlaces places =
        DomainRowLayout(Twips::fromPixels(metrics.horizontalAdvance(m_domainText)), placed);
    // Shortened in its middle, where the beginning and the service's domain
    // stay readable.
    m_domainShown = places.shortened
                        ? metrics.elidedText(m_domainText, Qt::ElideMiddle, Twips::toPixels(places.labelWidth - 30))
                        : m_domainText;
    if (domain->text() != m_domainShown)
        domain->setText(m_domainShown);
    // Once there is a tip it is kept in step with the address, even when the text now fits; a
    // short address that had none gets none.
    if (places.shortened || !domain->toolTip().isEmpty())
        domain->setToolTip(m_domainText);
    // The height follows the font but never drops below the 300 the label started with.
    Form::resizeTwips(domain, places.labelWidth, std::max(300, Twips::fromPixels(metrics.height())));
    for (int b = 0; b < DomainRowButtons; ++b)
        Form::moveTwips(row[b], places.lefts[b], Form::topTwips(row[b]));
}

void BuilderToolBar::measure(BuilderLayoutInput& in) const
{
    in.toolsWidth = Form::widthTwips(bar);
    in.toolsFrameWidth = Form::widthTwips(rows);
}

// A missing width leaves the control as it is, while the two left edges are read unchecked because
// LayOutBuilder sets them on every call.
void BuilderToolBar::apply(const BuilderLayout& out)
{
    const auto left = [](QWidget* w, double twips) { w->move(Twips::toPixels(twips), w->y()); };
    const auto width = [](QWidget* w, std::optional<int> twips) {
        if (twips)
            w->resize(Twips::toPixels(*twips), w->height());
    };
    width(bar, out.toolsWidth);
    left(rows, *out.toolsFrameLeft);
    width(advert, out.advertWidth);
    width(advertView, out.advertViewWidth);
    left(advertPager, *out.advertPageLeft);
}

void BuilderToolBar::showAdvert(const AdvertStrip& strip)
{
    // Only the top changes: at -1080 the second row of the tall page stands in the advert frame.
    Form::moveTwips(advertView, Form::leftTwips(advertView), strip.viewTop);
    advertPage->setText(strip.page);
    arrows.at(0)->setVisible(strip.upShown);
    arrows.at(1)->setVisible(strip.downShown);
}
