/*
 * Renders a picture in a frameless window, lays the member's border and watermarks over it when
 * asked, and captures the result into a JPEG. The request (path, size, overlays, turns) is read
 * from labels on the form named by kBuilder. Form_Load fits the picture through LoadZipPic and
 * starts a one-shot timer; its handler captures picPic to a BMP, turns and lays it again if
 * needed, writes the JPEG and unloads the window. LoadZipPic sets the box size in twips that
 * layOverlays places against, so it has to run first. m_written holds the outcome.
 */
#include "imaging/frm图像压缩.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "imaging/CaptureWindow.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/WaterMark.h"
#include "imaging/WaterMarkLabel.h"
#include "imaging/cDIBSection.h"
#include "platform/core/Numbers.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Twips.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

#include <cmath>
#include <optional>

namespace {

QString memberFile(const QString& name) { return Paths::resolve(MemberFolder(), name); }

void placeTwipsD(QWidget* w, double left, double top)
{
    w->move(Twips::toPixels(left), Twips::toPixels(top));
}

}  // namespace

frm图像压缩::frm图像压缩() : Form(QStringLiteral("frm图像压缩"))
{
    setWindowTitle(QStringLiteral("图像压缩"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    picPic = new QWidget(this);
    picPic->setObjectName(QStringLiteral("picPic"));
    // Bottom to top: the picture, the border, the picture watermark, the text.
    imgPic = new ImageControl(picPic, "imgPic");
    imgBorder = new ImageControl(picPic, "imgBorder");
    imgBorder->setStretch(true);
    imgWaterMark = new ImageControl(picPic, "imgWaterMark");
    imgWaterMark->hide();
    labWaterMark = new WaterMarkLabel(picPic, "labWaterMark");
    {
        // The starting face: heavy (weight 900) and italic, until a stored style says otherwise.
        QFont heavy = labWaterMark->font();
        heavy.setWeight(QFont::Black);
        labWaterMark->setFont(heavy);
    }
    labWaterMark->hide();
    // This position stands when Place gives no value for a direction, since layOverlays then keeps
    // the label where it is.
    placeTwipsD(labWaterMark, 4770, 6000);
    picPreview = new QWidget(this);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->hide();
    picBackColor = new QWidget(this);
    picBackColor->setObjectName(QStringLiteral("picBackColor"));
    picBackColor->hide();
    Timer1.setInterval(100);
    // One shot per load: the handler ends by unloading the window, so it must not fire again.
    Timer1.setSingleShot(true);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

QString frm图像压缩::tempJpgPath() { return memberFile(QStringLiteral("temp.jpg")); }

// A missing form or label reads as empty text, the same as an option left blank, so callers need
// no null check.
QString frm图像压缩::request(const QString& label) const
{
    auto* l = Forms::find<QLabel>(kBuilder, label);
    return l ? l->text() : QString();
}

// Caps the longer side at kLongSide and scales the other by the same ratio; a smaller picture is
// never enlarged. A picture twice as wide as high and wider than the cap comes out kLongSide by
// half of kLongSide. The tests for zero keep an empty picture from dividing by zero.
QSizeF frm图像压缩::FitTwips(double w, double h)
{
    double nw, nh;
    if (w >= h) {
        nw = w > kLongSide ? kLongSide : w;
        nh = nw > 0 ? h / (w / nw) : 0;
    } else {
        nh = h > kLongSide ? kLongSide : h;
        nw = nh > 0 ? w / (h / nh) : 0;
    }
    return {std::floor(nw), std::floor(nh)};
}

void frm图像压缩::Form_Load()
{
    // Removed before any work, so a failed run can't leave an earlier picture's JPEG to be taken
    // for this one.
    QFile::remove(tempJpgPath());
    m_written = false;
    LoadZipPic(request(QStringLiteral("labZipPicPath")));
    // Started after the picture is laid; the capture then runs from the event loop instead of
    // inside the load.
    Timer1.start();
}

// Runs once for the requested file and, when the picture is turned, a second time for the turned
// BMP. It therefore resets whatever the first pass left: stretch, box, window size and overlays.
void frm图像压缩::LoadZipPic(const QString& path)
{
    const QString file = Paths::toSlashes(path.trimmed());
    // The box the picture is shown and captured in: its own size fitted to
    // the long side, or an explicit size, which is taken once.
    const QSize natural = file.isEmpty() ? QSize() : PictureFileSize(file);
    std::optional<QSizeF> explicitSize;
    auto* width = Forms::find<QLabel>(kBuilder, QStringLiteral("labZipPicWidth"));
    auto* height = Forms::find<QLabel>(kBuilder, QStringLiteral("labZipPicHeight"));
    if (width && !width->text().isEmpty()) {
        explicitSize = QSizeF(std::floor(Numbers::val(width->text())),
                              std::floor(Numbers::val(height ? height->text() : QString())));
        // Blanking the labels makes the second pass, after a turn, fit the turned picture by its
        // own proportions instead of forcing it into the size meant for the unturned one.
        width->clear();
        if (height)
            height->clear();
    }
    const auto boxFor = [&](double w, double h) { return explicitSize ? *explicitSize : FitTwips(w, h); };
    // A picture larger than its box is read at the box's size: the capture
    // would only scale it down to that, and a photo's full decode costs many
    // times its scaled one.
    QSize readAt;
    if (natural.isValid()) {
        const QSizeF box = boxFor(Twips::fromPixels(natural.width()), Twips::fromPixels(natural.height()));
        readAt = QSize(Twips::toPixels(box.width()), Twips::toPixels(box.height()));
    }
    const QImage picture = file.isEmpty() ? QImage() : LoadPicture(file, nullptr, false, false, readAt);
    m_pictureRead = !picture.isNull();
    // Stretch must be off while the picture is set, because Width() and Height() are read below as
    // the picture's own size. It goes on again once the box is known, so the picture fills it.
    imgPic->setStretch(false);
    imgPic->setPicture(picture);
    imgPic->Move(0, 0, imgPic->Width(), imgPic->Height());

    // The box from the picture's own size as the file gives it.
    const QSizeF size = picture.size() == natural || !natural.isValid()
                            ? boxFor(imgPic->Width(), imgPic->Height())
                            : boxFor(Twips::fromPixels(natural.width()), Twips::fromPixels(natural.height()));
    imgPic->setStretch(true);
    imgPic->Move(0, 0, std::max(0.0, size.width()), std::max(0.0, size.height()));

    m_boxWidth = imgPic->Width();
    m_boxHeight = imgPic->Height();
    const int boxW = Twips::toPixels(m_boxWidth), boxH = Twips::toPixels(m_boxHeight);
    const int margin = Twips::toPixels(kMargin);
    resize(boxW + margin, boxH + margin);
    centerOnScreen();
    // Half the margin goes on each side; with an odd margin the spare pixel falls to the right and
    // bottom, 15 giving 7 and 8.
    picPic->setGeometry(margin / 2, margin / 2, boxW, boxH);
    picPic->update();
    // layOverlays shows what the settings ask for but doesn't hide the rest, so both start hidden.
    labWaterMark->hide();
    imgWaterMark->hide();
    if (request(QStringLiteral("labUploadWatermarkBorder")) == QLatin1String("1"))
        layOverlays();
}

// Places the overlays against the current box. Settings that can't be read count as no overlays
// and don't stop the picture from being written.
void frm图像压缩::layOverlays()
{
    using namespace WaterMark;
    imgBorder->Move(0, 0, m_boxWidth, m_boxHeight);
    std::optional<QStringList> fields;
    try {
        fields = Read(SettingsPath(MemberFolder()));
    } catch (const FileError&) {
        fields.reset();
    }
    if (!fields)
        return;
    const QStringList& f = *fields;
    if (!f.at(Text).isEmpty()) {
        labWaterMark->show();
        labWaterMark->applyFields(f);
        // Measured after applyFields, since the text and its style decide the label's size and
        // Place needs that size.
        const double w = Twips::fromPixels(labWaterMark->width());
        const double h = Twips::fromPixels(labWaterMark->height());
        double left = Twips::fromPixels(labWaterMark->x()), top = Twips::fromPixels(labWaterMark->y());
        if (const auto x = Place(f.at(TextLevel), m_boxWidth, w))
            left = *x;
        if (const auto y = Place(f.at(TextVertical), m_boxHeight, h))
            top = *y;
        placeTwipsD(labWaterMark, left, top);
    }
    if (f.at(PicOn) == QLatin1String("1") && !f.at(PicExtension).isEmpty()) {
        const QString file = WatermarkPicturePath(MemberFolder(), f.at(PicExtension));
        imgWaterMark->setStretch(false);
        if (QFileInfo(file).isFile() && imgWaterMark->setPictureFile(file)) {
            imgWaterMark->show();
            double left = imgWaterMark->Left(), top = imgWaterMark->Top();
            if (const auto x = Place(f.at(PicLevel), m_boxWidth, imgWaterMark->Width()))
                left = *x;
            if (const auto y = Place(f.at(PicVertical), m_boxHeight, imgWaterMark->Height()))
                top = *y;
            imgWaterMark->Move(left, top, imgWaterMark->Width(), imgWaterMark->Height());
        }
        // The sunken look counts only when the border is on; Pic3D alone gives no border.
        const bool border = f.at(PicBorder) == QLatin1String("1");
        const bool sunken = f.at(Pic3D) == QLatin1String("1");
        imgWaterMark->setBorderStyle(!border ? ImageControl::Border::None
                                             : sunken ? ImageControl::Border::Sunken3D
                                                      : ImageControl::Border::FixedSingle);
    }
    const QString border = BorderPicturePath(MemberFolder());
    if (f.at(BorderOn) == QLatin1String("1") && QFileInfo(border).isFile())
        imgBorder->setPictureFile(border);
    imgBorder->setVisible(!m_borderHidden);
}

// Captures picPic, not imgPic, so that the overlays lying above the picture are in the shot.
// m_pictureRead is tested apart from the size because an explicit size can give a valid box
// although the picture failed to load.
bool frm图像压缩::capture(const QString& bmp)
{
    const int w = Twips::toPixels(imgPic->Width());
    const int h = Twips::toPixels(imgPic->Height());
    if (!m_pictureRead || w <= 0 || h <= 0)
        return false;
    const QImage shot =
        CaptureWindow(picPic, false, Twips::toPixels(imgPic->Left()), Twips::toPixels(imgPic->Top()), w, h);
    return !shot.isNull() && SavePicture(shot, bmp);
}

void frm图像压缩::Timer1_Timer()
{
    Timer1.stop();
    const int turns = int(Numbers::val(request(QStringLiteral("labRotation"))));
    const bool turned = turns != 0;
    // Watermarks stay out of the first capture, or they would be turned with the picture. The
    // second LoadZipPic lays them upright on the turned one.
    if (turned) {
        labWaterMark->hide();
        imgWaterMark->hide();
    }
    const QString bmp = memberFile(QStringLiteral("temp.bmp"));
    bool ok = capture(bmp);
    if (ok && turned) {
        // The label counts quarter turns: 1 gives 90 degrees, 3 gives 270. Each step runs only if
        // the one before succeeded.
        ok = m_rotation.LoadSource(bmp) && m_rotation.ShowSourcePic() &&
             m_rotation.RotatePic(float(turns * 90), 0x000000);
        // The member's folder: the program's own folder is not writable.
        const QString turnedFile = memberFile(QStringLiteral("savepic1.bmp"));
        ok = ok && SavePicture(m_rotation.Image(), turnedFile);
        if (ok) {
            // The border is part of the turned picture now.
            m_borderHidden = true;
            // Hidden here as well as through m_borderHidden, because LoadZipPic reaches the
            // border's setVisible only when overlays are requested and their settings can be read.
            imgBorder->hide();
            LoadZipPic(turnedFile);
            // Overwrites the first BMP, so the JPEG below is made from the turned picture with its
            // watermarks.
            ok = capture(bmp);
        }
    }
    if (ok) {
        const QImage back = LoadPicture(bmp);
        cDIBSection dib;
        dib.CreateFromPicture(back);
        ok = !back.isNull() && !dib.isEmpty() && SaveJPG(dib, tempJpgPath(), 95);
    }
    // Stored before Unload, which runs on failure too, so the window closes either way and the
    // flag tells the outcomes apart.
    m_written = ok;
    Unload();
}
