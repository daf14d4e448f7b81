/*
 * Keeps one inserted picture over the crop frame, and lets a single button both insert and remove
 * it. The flag label's text decides which of the two a click does, so it is changed together with
 * the button's face and the border box. Mouse signals from the picture control run the drag: a
 * press arms it, moves shift the control, and a release ends it.
 */
#include "imageeditor/InsertedPicture.h"

#include <QCheckBox>
#include <QLabel>

#include "imageeditor/EditorGeometry.h"
#include "imageeditor/OverlayRules.h"
#include "imaging/Picture.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitCursor.h"

InsertedPicture::InsertedPicture(const EditorGeometry& geo, Parts parts, QString& fileName)
    : m_geo(geo), m_parts(std::move(parts)), m_fileName(fileName)
{
    ImageControl* picture = m_parts.picture;
    picture->setCursor(Qt::SizeAllCursor);
    // The connections live as long as the widgets and call into this object, so it must not go
    // away while they can still send signals.
    QObject::connect(m_parts.border, &QCheckBox::toggled, m_parts.border, [this] { borderChanged(); });
    QObject::connect(picture, &ImageControl::MouseDown, picture, [this](int, int, int, int) { press(); });
    QObject::connect(picture, &ImageControl::MouseMove, picture, [this](int, int, int x, int y) { drag(x, y); });
    QObject::connect(picture, &ImageControl::MouseUp, picture, [this](int, int, int, int) { release(); });
}

void InsertedPicture::remove()
{
    m_parts.picture->setPicture(QImage());
    m_parts.picture->hide();
    m_parts.face(QStringLiteral("AddPicture"));
    m_parts.flag->setText(QStringLiteral("1"));
    m_parts.border->hide();
    // Unticking a ticked box sends toggled, which runs borderChanged and takes the line off the
    // control, so the next picture starts without one.
    m_parts.border->setChecked(false);
}

namespace {
const PictureRoad kInsertRoad{"frm图像编辑", "imgSetAddPic", {.icons = true}};
}  // namespace

void InsertedPicture::toggle()
{
    if (m_parts.flag->text() != QLatin1String("1")) {
        remove();
        return;
    }
    FileDialog::Request request;
    request.kind = FileDialog::Request::Open;
    request.filter = kFilter;
    request.fileName = m_fileName;
    const ChosenPicture chosen = ChoosePicture(kInsertRoad, request);
    if (!chosen.chosen())
        return;
    // This writes through the reference to the caller's own name, so the next dialog starts from
    // this file.
    m_fileName = chosen.path;
    const QImage picture = PictureObject(chosen.picture, true);
    ImageControl* shown = m_parts.picture;
    shown->setStretch(false);
    shown->setPicture(picture);
    const double w = Twips::fromPixels(picture.width());
    const double h = Twips::fromPixels(picture.height());
    const OverlayRules::Place at = OverlayRules::CentredOn(m_geo.frame(), w, h);
    shown->Move(at.left, at.top, w, h);
    shown->show();
    // The order matters: raising the picture puts it above its siblings, the first two lines too,
    // so they are raised again after it.
    shown->raise();
    m_parts.lines->at(0)->raise();
    m_parts.lines->at(1)->raise();
    m_parts.face(QStringLiteral("RemovePicture"));
    m_parts.flag->setText(QStringLiteral("0"));
    m_parts.border->show();
}

void InsertedPicture::borderChanged()
{
    m_parts.picture->setBorderStyle(m_parts.border->isChecked() ? ImageControl::Border::FixedSingle
                                                                : ImageControl::Border::None);
}

void InsertedPicture::drag(int x, int y)
{
    if (!m_dragging)
        return;
    ImageControl* picture = m_parts.picture;
    const OverlayRules::Place to = OverlayRules::Dragged(
        {double(Twips::fromPixels(picture->x())), double(Twips::fromPixels(picture->y()))},
        Twips::fromPixels(picture->width()), Twips::fromPixels(picture->height()), x, y);
    // The place was worked out in twips, but this call takes pixels, unlike the Move used on
    // insertion.
    picture->move(Twips::toPixels(to.left), Twips::toPixels(to.top));
}
