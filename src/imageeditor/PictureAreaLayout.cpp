// The image editor's picture area: its controls laid from the geometry, the
// canvas placed and panned, the view re-centred, and the member's overlays
// carried along when a resize re-centres the frame.
#include "imageeditor/frm图像编辑.h"

#include <QLayout>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "imaging/CanvasPicture.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/Twips.h"

void frm图像编辑::Form_Resize()
{
    if (!m_loaded)
        return;
    // The layout re-centres the frame and the picture across the canvas; the
    // member's overlays keep their place on them, so that a merge or a save
    // burns them where they were put. The capture layout moves nothing of the
    // member's: it puts everything back as it was.
    const bool follow = !m_geo.inCaptureLayout() && !m_geo.layoutBusy();
    const int frameLeft = m_geo.frameLeftPx();
    m_geo.WindowResized(outerWidthTwips(), outerHeightTwips());
    if (const int shift = m_geo.frameLeftPx() - frameLeft; follow && shift != 0) {
        for (int i = 0; i < 3; ++i)
            if (QWidget* line = labWaterMark->at(i))
                line->move(line->x() + shift, line->y());
        imgAddPic->setLeft(imgAddPic->Left() + Twips::fromPixels(shift));
    }
    applyLayout();
}

void frm图像编辑::applyPicture()
{
    const TwipsRect& p = m_geo.picture();
    imgPic->Move(p.left, p.top, p.width, p.height);
    // Save, merge and crop take the frame's pixels, also where the frame
    // reaches past the visible canvas: those are kept with the screen's.
    const QRect frame(m_geo.frameLeftPx(), m_geo.frameTopPx(), m_geo.frameWidthPx(), m_geo.frameHeightPx());
    imgPic->setKeptAlso(frame.translated(-imgPic->pos()));
    imgBorder->setKeptAlso(frame.translated(-imgBorder->pos()));
}

void frm图像编辑::applyLayout()
{
    auto place = [](QWidget* w, const TwipsRect& r) {
        w->setGeometry(Twips::toPixels(r.left), Twips::toPixels(r.top), Twips::toPixels(r.width),
                       Twips::toPixels(r.height));
    };
    place(picFrame, m_geo.area());
    place(picPic1, m_geo.viewport());
    placeCanvas();
    place(vscr1, m_geo.scrollBar());
    // The range holds 0 either way, so that minus the canvas's top never clamps.
    // A smaller range may hold the bar's value back; the canvas then follows it.
    const int value = vscr1->Value();
    {
        const QSignalBlocker quiet(vscr1);
        vscr1->setRange(std::min(0, m_geo.scrollMax()), std::max(0, m_geo.scrollMax()));
    }
    if (vscr1->Value() != value && !m_geo.inCaptureLayout()) {
        m_geo.Pan(vscr1->Value());
        placeCanvas();
    }
    resizeTwips(tooPic, int(m_geo.toolbarWidth()), 420);
    // The help button follows the toolbar's own buttons, however wide the
    // style makes them.
    tooPic->layout()->activate();
    if (const QWidget* save = tooPic->findChild<QToolButton*>(QStringLiteral("Save")))
        cmdHelp->move(std::max(Twips::toPixels(975), save->geometry().right() + 1 + 4), cmdHelp->y());
    // The close picture keeps its place, or comes left so that it stays in
    // the picture area of a narrower window.
    picBack->Move(std::min(kBackLeft, m_geo.area().width - m_geo.viewport().left - 1140 - 45), 15, 1140, 390);
    shaCut->setGeometry(m_geo.frameLeftPx(), m_geo.frameTopPx(), m_geo.frameWidthPx(), m_geo.frameHeightPx());
    shaCut->setVisible(m_geo.frameVisible());
    prepareCapture();
    const TwipsRect& b = m_geo.border();
    imgBorder->Move(b.left, b.top, b.width, b.height);
    applyPicture();
    const double column = m_geo.adColumnHeight();
    resizeTwips(picAD1, 2160, int(column));
    moveTwips(Picture8, -30, int(column - 405));
    const double strip = m_geo.adStripWidth();
    resizeTwips(picAD2, int(strip), 1905);
    moveTwips(Picture9, int(strip - 405), -30);
    // The caption panel lies over the top strip and keeps clear of the
    // strip's arrows in a narrower window.
    moveTwips(picAddText, int(std::min(kCaptionLeft, EditorGeometry::kAreaLeft + strip - 405 - 10755 - 15)),
              int(EditorGeometry::kAreaTop - 1890));
    applyStrips();
    // The status bar runs along the window's bottom edge at any size.
    const QWidget* holder = staPicInfo->parentWidget();
    staPicInfo->setGeometry(0, holder->height() - Twips::toPixels(405), holder->width(), Twips::toPixels(405));
    const bool capturing = m_geo.inCaptureLayout();
    fraWebTools->setVisible(!capturing);
    tooPic->setVisible(!capturing);
    vscr1->setVisible(!capturing);
}

void frm图像编辑::placeCanvas()
{
    const TwipsRect& c = m_geo.canvas();
    int width = Twips::toPixels(c.width);
    // The canvas's last pixels lie under the scroll bar, which is stacked above
    // it. Ending the canvas at the bar keeps them apart, so that a repaint of
    // the picture (every zoom or drag step) does not repaint the bar too. The
    // capture layout has no bar and takes the canvas whole.
    if (!m_geo.inCaptureLayout()) {
        const int bar = Twips::toPixels(m_geo.scrollBar().left) - Twips::toPixels(c.left);
        width = std::max(0, std::min(width, bar));
    }
    picPic->setGeometry(Twips::toPixels(c.left), Twips::toPixels(c.top), width, Twips::toPixels(c.height));
}

void frm图像编辑::centreView()
{
    // The bar's value moves the canvas through its change handling.
    vscr1->setValue(m_geo.scrollValue());
    m_geo.Pan(vscr1->Value());
    applyLayout();
}

void frm图像编辑::vscr1_Change()
{
    if (m_geo.inCaptureLayout())
        return;
    m_geo.Pan(vscr1->Value());
    const TwipsRect& c = m_geo.canvas();
    picPic->move(Twips::toPixels(c.left), Twips::toPixels(c.top));
}
