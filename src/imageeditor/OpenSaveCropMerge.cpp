// The image editor's roads in and out of the picture: opening a picture,
// saving what the frame shows, cropping to the frame and merging the overlays
// into the picture, with the messages they show when they fail.
#include "imageeditor/frm图像编辑.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "imageeditor/FrameCapture.h"
#include "imageeditor/FrameSizes.h"
#include "imageeditor/SaveName.h"
#include "imageeditor/WaterMarkLines.h"
#include "imaging/CanvasPicture.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/WaterMarkLabel.h"
#include "imaging/cDIBSection.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Slider.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitCursor.h"

namespace {

// Up to 15 significant digits and no trailing zeros: 7500.0 becomes "7500".
QString numberText(double v) { return QString::number(v, 'g', 15); }

// Puts the window back however the capture ends. A caller that shows the
// text-line panel again by its flag keeps it up.
class LayoutGuard {
public:
    explicit LayoutGuard(FrameCapture& capture, bool toolPanelComesBack = false)
        : m_capture(capture), m_inPlace(capture.begin(toolPanelComesBack))
    {
    }
    // When begin returned false the window was already in the capture layout, and end then does
    // nothing, so that layout stays for whoever entered it.
    ~LayoutGuard() { m_capture.end(m_inPlace); }
    LayoutGuard(const LayoutGuard&) = delete;
    LayoutGuard& operator=(const LayoutGuard&) = delete;

private:
    FrameCapture& m_capture;
    bool m_inPlace;
};

}  // namespace

// The command's name goes into the middle of the sentence. The arg calls bind to the last literal
// alone, so a percent sign in the command would not be taken for a placeholder.
void frm图像编辑::showCaptureFailure(const QString& command)
{
    // The frame's picture is the only memory a capture asks for.
    MsgBox::show(QStringLiteral("无法") + command + QStringLiteral("：内存不足，无法取出裁剪框中 %1×%2 像素的图像。")
                                                        .arg(m_geo.frameWidthPx())
                                                        .arg(m_geo.frameHeightPx()),
                 MsgBox::Icon::Critical, kErrorTitle);
}

void frm图像编辑::tooPic_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Open"))
        openPicture();
    else if (key == QLatin1String("Save"))
        savePicture();
}

namespace {
const PictureRoad kOpenRoad{"frm图像编辑", "Open", {.icons = true}};
}  // namespace

void frm图像编辑::openPicture()
{
    picHelp->hide();
    FileDialog::Request request;
    request.kind = FileDialog::Request::Open;
    request.filter = kOpenFilter;
    // The path of the picture now open comes first; the name kept from the last dialog serves only
    // while no path is shown.
    request.fileName = labOpenPath->text().isEmpty() ? m_dia1Name : labOpenPath->text();
    const ChosenPicture chosen = ChoosePicture(kOpenRoad, request);
    if (!chosen.chosen())
        return;
    m_dia1Name = chosen.path;
    // A large photo holds the window while it is first laid out.
    const WaitCursor wait;
    showOpenedPicture(chosen.path, CreateBitmapPicture(chosen.picture));
}

void frm图像编辑::showOpenedPicture(const QString& path, const QImage& picture)
{
    imgPic->setStretch(false);
    imgPic->setPicture(picture);
    imgPic->setStretch(true);
    const double width = Twips::fromPixels(picture.width());
    const double height = Twips::fromPixels(picture.height());
    m_geo.OpenPicture(width, height);
    labOpenPath->setText(path);
    setWindowTitle(kCaption + QLatin1Char('[') + path + QLatin1Char(']'));
    labImgH->setText(numberText(height));
    labImgW->setText(numberText(width));
    // Zero on the slider stands for the natural size, (0 + 100) / 100 = 1, which is how the
    // picture was just opened.
    sli1->setValue(0);
    centreView();
    // A combo box reports no index change when the index stays the same, so the handler is called
    // directly: a second wide picture must have its frame placed anew as well.
    cobSetSize->setCurrentIndex(FrameSizes::EntryForShape(width, height));
    cobSetSize_Click();
}

void frm图像编辑::savePicture()
{
    QImage captured;
    {
        // The inner block ends the guard before any message or dialog appears, so the window is
        // whole again while the member chooses a name. The pixels are already taken by then, and
        // nothing done later changes what is saved.
        const LayoutGuard layout(*m_capture);
        captured = captureFrame();
    }
    if (captured.isNull()) {
        showCaptureFailure(QStringLiteral("保存图像"));
        return;
    }
    picSaveJPG->setPicture(captured);
    FileDialog::Request request;
    request.kind = FileDialog::Request::Save;
    request.title = kSaveTitle;
    request.filter = kSaveFilter;
    request.fileName = ProposedSaveName(m_dia2Name, labSavePath->text());
    const QString chosen = FileDialog::getSaveFileName(request);
    if (chosen.isEmpty())
        return;
    m_dia2Name = chosen;
    const QString target = QFileInfo(SaveTarget(chosen)).absoluteFilePath();
    // The question names the file that will really be written, which SaveTarget may have made
    // different from the name chosen. A refusal leaves the file, the title and the shown save path
    // as they were.
    if (!FileDialog::mayReplaceMadeName(chosen, SaveTarget(chosen), FileDialog::replaceQuestion(SaveTarget(chosen))))
        return;
    cDIBSection dib;
    dib.CreateFromPicture(captured);
    JpegError error;
    if (!SaveJPG(dib, target, 95, &error)) {
        MsgBox::show(SaveFailureMessage(target, error), MsgBox::Icon::Critical, kErrorTitle);
        return;
    }
    // Taking the frame hid this panel; its flag says that it was open.
    if (labTemp->text() == QLatin1String("1"))
        picSetWaterMark->show();
    // The title and the save path change only after the file was written, so a failed save does
    // not show a name that holds nothing new.
    setWindowTitle(kCaption + QLatin1Char('[') + SaveTarget(chosen) + QLatin1Char(']'));
    labSavePath->setText(SaveTarget(chosen));
}

void frm图像编辑::takeCapturedPicture(QImage captured)
{
    // This copy shares the old pixels and keeps them alive while the control takes the new
    // picture, so the last hold on them is given up by ReleaseInBackground and not by setPicture.
    QImage previous = imgPic->Picture();
    imgPic->setStretch(false);
    imgPic->setPicture(std::move(captured));
    imgPic->setStretch(true);
    ReleaseInBackground(std::move(previous));
    // The geometry must take the frame's size as the natural size before the labels are written
    // from it: a frame 500 pixels wide at 15 twips gives "7500".
    m_geo.Cropped();
    labImgW->setText(numberText(m_geo.naturalWidth()));
    labImgH->setText(numberText(m_geo.naturalHeight()));
}

void frm图像编辑::imgCutPic_Click()
{
    m_geo.setCutBusy(true);
    QImage captured;
    {
        // With true, the text-line panel stays up if its flag is set, which avoids hiding it only
        // to show it again below.
        const LayoutGuard layout(*m_capture, true);
        // The crop takes the base picture alone.
        imgAddPic->hide();
        for (int i = 0; i < 3; ++i)
            labWaterMark->at(i)->hide();
        imgBorder->hide();
        captured = captureFrame();
        // The image is passed by value, so captured still holds it afterwards and the null test at
        // the end stays valid.
        if (!captured.isNull())
            takeCapturedPicture(captured);
        // This comes before the closing brace because the guard lays the window out again there,
        // and the cut must no longer count as busy by then.
        m_geo.setCutBusy(false);
    }
    // The overlays come back by their flags; open size or help panels stay closed.
    if (labTemp->text() == QLatin1String("1"))
        picSetWaterMark->show();
    // The first two lines have no flag: their text alone says whether they are in use. The flags
    // differ in sense, "1" in labTemp meaning shown, while "0" means in use for the border, the
    // text line and the inserted picture.
    for (int i = 0; i < 2; ++i)
        labWaterMark->at(i)->setVisible(!labWaterMark->at(i)->text().isEmpty());
    imgBorder->setVisible(labBorder->text() == QLatin1String("0"));
    if (labMyText->text() == QLatin1String("0")) {
        labWaterMark->at(2)->show();
        picAddText->show();
    }
    imgAddPic->setVisible(labPicture->text() == QLatin1String("0"));
    applyLayout();
    if (captured.isNull())
        showCaptureFailure(QStringLiteral("剪裁图像"));
}


// ---------------------------------------------------------------------------
// The merge.

void frm图像编辑::imgHBPic_Click()
{
    QImage captured;
    {
        // Unlike the crop, nothing on the canvas is hidden by hand here, so the overlays are
        // painted into the captured frame along with the picture.
        const LayoutGuard layout(*m_capture, true);
        captured = captureFrame();
        if (!captured.isNull())
            takeCapturedPicture(captured);
    }
    if (labTemp->text() == QLatin1String("1"))
        picSetWaterMark->show();
    if (captured.isNull()) {
        // The picture and the overlays stay as they were.
        showCaptureFailure(QStringLiteral("合并图层"));
        return;
    }
    // The overlays are now part of the picture's pixels, so their controls are emptied; left in
    // place, they would lie over their own copies and be merged again next time.
    for (int i = 0; i < 2; ++i)
        txtWaterMark->at(i)->clear();
    m_lines->placeLines();
    clearPictureTools();
    if (labMyText->text() == QLatin1String("0")) {
        txtCaptionText->clear();
        labWaterMark->at(2)->hide();
        picAddText->hide();
        setFace(imgText, QStringLiteral("AddText"));
        // Back at "1", the flag keeps a later crop from showing the text line and its panel again.
        labMyText->setText(QStringLiteral("1"));
    }
}
