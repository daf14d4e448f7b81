// Capturing what a widget shows, and the whole road from a shown picture to
// a JPEG file.
#include "PixelAccess.h"
#include "TestSupport.h"

#include "imaging/CanvasPicture.h"
#include "imaging/CaptureWindow.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/ImageControl.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A widget that paints four coloured quarters, inside an optional frame.
class Quarters : public QFrame {
public:
    // A frame width of 0 leaves the QFrame without a frame, so contentsRect() is the whole widget
    // and the quarters reach its edges.
    explicit Quarters(int frameWidth = 0)
    {
        if (frameWidth > 0) {
            setFrameStyle(QFrame::Box | QFrame::Plain);
            setLineWidth(frameWidth);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect r = contentsRect();
        // The order matters: black covers the strip under the frame, the picture fills only the
        // inside, and QFrame draws its frame last. With a width of 3, a 46 x 36 widget has its 40
        // x 30 picture starting at (3, 3).
        painter.fillRect(rect(), Qt::black);
        painter.drawImage(r.topLeft(), fourColours(r.width(), r.height()));
        QFrame::paintEvent(event);
    }
};

TEST(Capture, GivesTheWidgetsOwnPixels)
{
    // The window is declared before its child so that the child is destroyed first and leaves its
    // parent; the other way round the parent would delete an object on the stack.
    QWidget window;
    Quarters widget;
    widget.setParent(&window);
    // The offset of (5, 5) makes a capture counted from the window's corner differ from one
    // counted from the widget's own.
    widget.setGeometry(5, 5, 40, 30);
    window.resize(60, 50);
    window.show();
    // Another window on top does not change what is captured.
    QWidget cover;
    cover.setGeometry(window.geometry());
    cover.show();

    const QImage whole = CaptureWindow(&widget, false, 0, 0, 40, 30);
    ASSERT_EQ(whole.size(), QSize(40, 30));
    EXPECT_EQ(whole, fourColours(40, 30));

    // This part straddles the middle of the widget at (20, 15), so its four corners fall in four
    // different quarters: (9, 9) here is (24, 19) in the widget.
    const QImage part = CaptureWindow(&widget, false, 15, 10, 10, 10);
    ASSERT_EQ(part.size(), QSize(10, 10));
    EXPECT_EQ(part.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(part.pixel(9, 0), qRgb(0, 255, 0));
    EXPECT_EQ(part.pixel(0, 9), qRgb(0, 0, 255));
    EXPECT_EQ(part.pixel(9, 9), qRgb(255, 255, 255));

    // Beyond the widget's edge the picture is black.
    const QImage over = CaptureWindow(&widget, false, 35, 25, 10, 10);
    // (0, 0) is the widget's (35, 25), still in the white quarter; (9, 9) is (44, 34), outside 40
    // x 30.
    EXPECT_EQ(over.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(over.pixel(9, 9), qRgb(0, 0, 0));

    // An empty size or no widget gives a null image.
    EXPECT_TRUE(CaptureWindow(&widget, false, 0, 0, 0, 10).isNull());
    EXPECT_TRUE(CaptureWindow(nullptr, false, 0, 0, 10, 10).isNull());
}

TEST(Capture, ClientAreaCountsFromInsideTheFrame)
{
    QWidget window;
    Quarters framed(3);
    framed.setParent(&window);
    framed.setGeometry(0, 0, 46, 36);  // 40 x 30 inside a frame of 3
    window.resize(50, 40);
    window.show();

    // With the client flag (0, 0) means the widget's (3, 3), so the frame is left out altogether;
    // without it the same red pixel is found at (3, 3) of the capture.
    const QImage client = CaptureWindow(&framed, true, 0, 0, 40, 30);
    EXPECT_EQ(client, fourColours(40, 30));
    const QImage outer = CaptureWindow(&framed, false, 0, 0, 46, 36);
    EXPECT_EQ(outer.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_NE(outer.pixel(0, 0), qRgb(255, 0, 0));  // the frame itself
}

TEST(Capture, AWindowWithoutTheClientFlagCountsFromItsFrameCorner)
{
    Quarters window;
    window.resize(40, 30);
    window.show();
    // How far the client area lies inside the window's decoration. Without a decoration it is (0,
    // 0) and both captures ask for the same place.
    const QPoint inset = window.geometry().topLeft() - window.frameGeometry().topLeft();
    const QImage client = CaptureWindow(&window, true, 0, 0, 40, 30);
    EXPECT_EQ(client, fourColours(40, 30));
    EXPECT_EQ(CaptureWindow(&window, false, inset.x(), inset.y(), 40, 30), client);
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F under one suite name, and
// the file test needs the fixture's root() folder.
class WriteRoad : public DataRootTest {};

TEST(Capture, RenderingStraightIntoThePictureGivesTheSamePixels)
{
    QWidget parent;
    parent.resize(120, 100);
    // Owned by the parent, which deletes it at the end of the test.
    auto* widget = new Quarters(2);
    widget->setParent(&parent);
    widget->setGeometry(10, 10, 80, 60);
    parent.show();
    // The parts asked of the 80 x 60 widget: all of it, a piece inside, one starting before its
    // corner, one running past its far corner with only 20 x 20 covered, and one wholly outside.
    const struct {
        QRect asked;
    } cases[] = {{{0, 0, 80, 60}}, {{20, 15, 30, 20}}, {{-15, -10, 50, 40}}, {{60, 40, 50, 50}}, {{100, 100, 10, 10}}};
    for (const auto& c : cases) {
        const QRect& r = c.asked;
        // Cyan is none of the four quarter colours, so ground the widget does not cover can be
        // told from what it paints.
        const QImage want = CaptureWindow(widget, false, r.x(), r.y(), r.width(), r.height(), Qt::cyan);
        const QImage got = CaptureWidgets(widget, r.x(), r.y(), r.width(), r.height(), Qt::cyan);
        ASSERT_EQ(got.size(), r.size());
        // QImage equality also demands equal formats, so a changed format gets its own message
        // here.
        EXPECT_EQ(got.format(), QImage::Format_RGB32);
        EXPECT_EQ(got, want) << r.x() << "," << r.y();
    }
    EXPECT_TRUE(CaptureWidgets(widget, 0, 0, 0, 10, Qt::cyan).isNull());
}

// The kept pixels of a canvas picture against the picture painted afresh
// through every change of size and picture: a stale kept part shows at once.
TEST(Capture, ACanvasPictureShowsWhatItsPictureGivesAfterEveryChange)
{
    QWidget canvas;
    canvas.resize(300, 240);
    auto* picture = new CanvasPicture(&canvas, "imgPic");
    picture->setStretch(true);
    // The same picture painted by a plain picture control, which keeps nothing.
    QWidget plainCanvas;
    plainCanvas.resize(300, 240);
    auto* plain = new ImageControl(&plainCanvas, "imgPlain");
    plain->setStretch(true);
    canvas.show();
    plainCanvas.show();
    // Mirrored, the second picture has the same size but other colours in each quarter, so kept
    // pixels chosen by size alone would show the wrong picture.
    QImage other = fourColours(200, 150).mirrored(true, false);
    const QImage first = fourColours(200, 150);
    // 200 x 150 is the picture's natural size, 220 x 165 is larger and 180 x 135 smaller. Steps 1
    // to 3 change the size only, step 4 the picture only, step 5 the size again, step 6 both, and
    // step 7 the size.
    const struct {
        QSize size;
        bool second;
    } steps[] = {{{200, 150}, false}, {{220, 165}, false}, {{200, 150}, false}, {{220, 165}, false},
                 {{220, 165}, true},  {{200, 150}, true},  {{220, 165}, false}, {{180, 135}, false}};
    int n = 0;
    for (const auto& s : steps) {
        // The cast gives the braced list a single element type. The picture is set before the
        // size, so step 6 passes through the first picture at the old 200 x 150 before it grows.
        for (ImageControl* control : {static_cast<ImageControl*>(picture), plain}) {
            control->setPicture(s.second ? other : first);
            control->resize(s.size);
        }
        // Both grabs go to one format, since the format of a grabbed pixmap depends on the
        // platform.
        const QImage fresh = plain->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage kept = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(kept, fresh) << "step " << n;
        // A capture's part: copied where kept, scaled where not.
        const QRect part(s.size.width() / 3, s.size.height() / 4, s.size.width() / 2, s.size.height() / 2);
        QImage captured(part.size(), QImage::Format_RGB32);
        captured.fill(Qt::black);
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&captured);
            // The shift comes before the clip, so the clip is given in the control's coordinates.
            // At 200 x 150 the part is 100 x 75 at (66, 37), and that point lands on (0, 0) of the
            // image.
            painter.translate(-part.topLeft());
            painter.setClipRect(part);
            picture->paintTo(painter, part);
        }
        EXPECT_EQ(captured, fresh.copy(part)) << "step " << n;
        ++n;
    }
}

// Controls painting themselves straight onto a capture against each of them
// rendering through its window: a label's frame, indent, wrap or background
// drawn differently shows at once.
TEST(Capture, ControlsPaintingThemselvesGiveWhatTheyRender)
{
    QWidget surface;
    surface.resize(320, 240);
    auto* picture = new CanvasPicture(&surface, "imgPic");
    picture->setStretch(true);
    picture->setPicture(fourColours(200, 150));
    // The picture starts outside the surface and ends at (280, 220), which leaves a strip at the
    // right and the bottom where only the ground and the other controls show.
    picture->setGeometry(-20, -10, 300, 230);
    auto* bordered = new ImageControl(&surface, "imgAddPic");
    bordered->setStretch(true);
    bordered->setPicture(fourColours(40, 30).mirrored(true, false));
    bordered->setBorderStyle(ImageControl::Border::FixedSingle);
    bordered->setGeometry(200, 150, 90, 70);
    auto* sunken = new ImageControl(&surface, "imgSunken");
    sunken->setPicture(fourColours(30, 20));
    sunken->setBorderStyle(ImageControl::Border::Sunken3D);
    sunken->move(10, 190);
    const struct {
        const char* text;
        bool transparent, border, threeD, autoSize;
        QPoint at;
    } labels[] = {
        {"水印文字", true, false, false, true, {40, 40}},
        {"WATERMARK", false, true, false, true, {60, 90}},
        {"3D 边框", false, true, true, true, {150, 20}},
        {"商品说明：新品上市 每周特价 限时抢购", false, true, false, false, {120, 120}},
        {"off the edge", true, true, true, true, {270, 215}},
    };
    for (const auto& l : labels) {
        auto* label = new WaterMarkLabel(&surface);
        label->setAutoSize(l.autoSize);
        label->setText(QString::fromUtf8(l.text));
        label->setTextColorValue(0x00FFFF);
        label->setBackColorValue(0xC08040);
        label->setTransparent(l.transparent);
        label->setBorder(l.border);
        label->set3D(l.threeD);
        // This label keeps a given box instead of following its text, so the long line has to be
        // laid out within 150 x 60.
        if (!l.autoSize)
            label->resize(150, 60);
        label->move(l.at);
    }
    // A hidden label must leave no trace in PaintControls; the reference loop below skips it
    // through isHidden().
    auto* hidden = new WaterMarkLabel(&surface);
    hidden->setText(QStringLiteral("hidden"));
    hidden->hide();
    surface.show();
    QApplication::processEvents();  // the picture keeps what the screen shows

    QList<QWidget*> controls;
    // children() gives the siblings from bottom to top, so painting in this order lets later
    // controls cover earlier ones. The list must hold widgets only, as its entries are used
    // without a null check.
    for (QObject* object : surface.children())
        controls.push_back(qobject_cast<QWidget*>(object));
    // The whole surface, a piece that cuts through controls, and a piece reaching to (350, 280),
    // beyond the 320 x 240 surface.
    for (const QRect& part : {QRect(0, 0, 320, 240), QRect(30, 25, 200, 150), QRect(250, 180, 100, 100)}) {
        QImage want(part.size(), QImage::Format_RGB32);
        want.fill(Qt::darkGray);
        {
            QPainter painter(&want);
            for (QWidget* control : controls) {
                const QRect clip = part & control->geometry();
                if (control->isHidden() || clip.isEmpty())
                    continue;
                // The target counts from the part and the source region from the control. For the
                // control at (200, 150) and the part at (30, 25) the overlap is 30 x 25: it is
                // drawn at (170, 125) from the control's (0, 0). DrawChildren alone leaves out the
                // window background, so the gray stays under whatever a control does not paint.
                control->render(&painter, clip.topLeft() - part.topLeft(), QRegion(clip.translated(-control->pos())),
                                QWidget::DrawChildren);
            }
        }
        QImage got(part.size(), QImage::Format_RGB32);
        got.fill(Qt::darkGray);
        {
            QPainter painter(&got);
            PaintControls(painter, controls, part);
        }
        EXPECT_EQ(got, want) << part.x() << "," << part.y();
    }
}

TEST_F(WriteRoad, CaptureBmpScratchAndJpegGiveTheShownPicture)
{
    Quarters widget;
    widget.resize(64, 48);
    widget.show();
    const QString scratch = root() + QStringLiteral("/savepic.bmp");
    const QString target = root() + QStringLiteral("/result.jpg");

    // BMP keeps the pixels exactly, so the loss allowed for below comes from the JPEG step.
    ASSERT_TRUE(SavePicture(CaptureWindow(&widget, false, 0, 0, 64, 48), scratch));
    const QImage readBack = LoadPicture(scratch);
    ASSERT_FALSE(readBack.isNull());
    cDIBSection dib;
    dib.CreateFromPicture(readBack);
    ASSERT_TRUE(SaveJPG(dib, target, 95));

    cDIBSection1 written;
    ASSERT_TRUE(written.CreateFromFile(target));
    ASSERT_EQ(written.Width(), 64);
    ASSERT_EQ(written.Height(), 48);
    // (10, 10) and (53, 37) mirror each other in 64 x 48 and lie well away from the borders
    // between quarters, where JPEG mixes the colours.
    EXPECT_TRUE(near(colorAt(written, 10, 10), qRgb(255, 0, 0), 8));
    EXPECT_TRUE(near(colorAt(written, 53, 37), qRgb(255, 255, 255), 8));
}

}  // namespace
