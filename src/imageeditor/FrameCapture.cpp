#include "imageeditor/FrameCapture.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "imageeditor/EditorGeometry.h"
#include "imaging/CanvasPicture.h"
#include "imaging/CaptureWindow.h"
#include "imaging/DibPicture.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/SystemColor.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Twips.h"

FramePlan PlanFrame(const QRect& frame, const QRect& canvas, const QRect& opaquePicture)
{
    FramePlan plan;
    plan.part = frame & canvas;
    plan.bare = QRegion(frame);
    if (!opaquePicture.isEmpty())
        plan.bare -= opaquePicture & plan.part;
    return plan;
}

FrameCapture::FrameCapture(EditorGeometry& geo, Parts parts, QObject* owner)
    : m_geo(geo), m_parts(std::move(parts)), m_owner(owner)
{
}

void FrameCapture::enterLayout()
{
    m_geo.EnterCaptureLayout();
    for (QWidget* panel : m_parts.panels)
        panel->hide();
    m_parts.textLinePanel->hide();
    m_parts.relayout();
}

void FrameCapture::restoreLayout()
{
    m_geo.RestoreLayout();
    m_parts.relayout();
}

bool FrameCapture::begin(bool toolPanelComesBack)
{
    if (m_geo.inCaptureLayout())
        return false;
    // The capture renders the canvas as the capture layout would set it, but
    // where it is: laying the window out for it and back would hide and show
    // the tool column and move every strip for nothing. The floating panels
    // go away as that layout puts them away.
    for (QWidget* panel : m_parts.panels)
        panel->hide();
    if (!toolPanelComesBack || !m_parts.textLinePanelFlagged())
        m_parts.textLinePanel->hide();
    m_geo.setFrameVisible(false);
    return true;
}

void FrameCapture::end(bool inPlace)
{
    if (!inPlace)
        return;
    m_geo.setFrameVisible(true);
    m_parts.relayout();
}

void FrameCapture::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    QTimer::singleShot(0, m_owner, [this] {
        m_prepared = false;
        PrepareRecycledPicture(m_geo.frameWidthPx(), m_geo.frameHeightPx());
        PrepareSaveJPG(m_geo.frameWidthPx(), m_geo.frameHeightPx());
    });
}

QImage FrameCapture::capture() const
{
    const int w = m_geo.frameWidthPx();
    const int h = m_geo.frameHeightPx();
    if (w <= 0 || h <= 0 || !DibPicture::SizeFits(w, h, 32))
        return {};
    QImage picture = RecycledPicture(w, h);
    if (picture.isNull())
        return {};
    picture.setDevicePixelRatio(1.0);
    const QRect frame(m_geo.frameLeftPx(), m_geo.frameTopPx(), w, h);
    // Outside the window's capture layout, the canvas that layout would set:
    // its controls keep their places on the canvas either way.
    QRect canvas = m_parts.canvas->rect();
    if (!m_geo.inCaptureLayout()) {
        const TwipsRect c = m_geo.captureCanvas();
        canvas = QRect(0, 0, Twips::toPixels(c.width), Twips::toPixels(c.height));
    }
    const CanvasPicture* base = m_parts.picture;
    const QImage& basePicture = base->Picture();
    const bool covers = !base->isHidden() && !basePicture.isNull() && !basePicture.hasAlphaChannel() &&
                        base->Stretch() && base->BorderStyle() == ImageControl::Border::None;
    const FramePlan plan = PlanFrame(frame, canvas, covers ? base->geometry() : QRect());
    if (!plan.bare.isEmpty()) {
        QPainter fill(&picture);
        fill.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : plan.bare)
            fill.fillRect(r.translated(-frame.topLeft()), QColor::fromRgb(SystemColor(12)));
    }
    if (plan.part.isEmpty())
        return picture;
    // Each control paints its own part of the frame, bottom first, so the
    // pixels come from the controls whether or not the window is covered or
    // laid out for the screen. The picture and the border scale the frame's
    // part alone, leaving what they keep for the screen as it was.
    QList<QWidget*> controls;
    for (QObject* object : m_parts.canvas->children())
        if (auto* control = qobject_cast<QWidget*>(object); control && control != m_parts.outline)
            controls.push_back(control);
    QPainter painter(&picture);
    painter.translate(plan.part.topLeft() - frame.topLeft());
    PaintControls(painter, controls, plan.part);
    painter.end();
    return picture;
}
