#pragma once
// Prepares one local picture for the batch upload: fits it to a long side of
// at most 600 pixels, turns it by the member's quarter turns and lays the
// stored text watermark, picture watermark and border over it, then writes
// temp.jpg in the member's folder and unloads itself. The request lies in
// hidden labels of the website builder window (labZipPicPath, labRotation,
// labUploadWatermarkBorder, labZipPicWidth, labZipPicHeight).
//
// An old temp.jpg is removed before the work starts, and a new one is written
// only when the picture was read and the JPEG written: the batch upload takes
// a missing temp.jpg for a failed picture instead of sending another's.
#include "imaging/RotationCanvas.h"
#include "platform/forms/Form.h"

#include <QImage>
#include <QTimer>

class ImageControl;
class WaterMarkLabel;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm图像压缩 : public Form {
public:
    static constexpr double kLongSide = 9000;
    static constexpr int kMargin = 150;
    static inline const QString kBuilder = QStringLiteral("frm网店官网");

    frm图像压缩();

    void Form_Load() override;
    void Form_Unload() override { Timer1.stop(); }
    // The one-shot work; the timer calls it 100 ms after loading.
    void Timer1_Timer();
    // Loads, fits and lays out the picture at `path`, with the overlays when asked.
    void LoadZipPic(const QString& path);

    // Whether temp.jpg was written by this run.
    bool written() const { return m_written; }
    // The fitted size in twips of a picture of W x H twips (long side at most 9000).
    static QSizeF FitTwips(double w, double h);

    static QString tempJpgPath();

    QWidget* picPic;
    WaterMarkLabel* labWaterMark;
    ImageControl* imgWaterMark;
    ImageControl* imgBorder;
    ImageControl* imgPic;
    QWidget* picPreview;
    QWidget* picBackColor;
    QTimer Timer1;

private:
    QString request(const QString& label) const;
    void layOverlays();
    bool capture(const QString& bmp);

    RotationCanvas m_rotation;
    bool m_pictureRead = false;
    bool m_borderHidden = false;
    bool m_written = false;
    double m_boxWidth = 0;
    double m_boxHeight = 0;
};
