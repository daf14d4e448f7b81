#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/ImageControl.h"

namespace {

// A paint device that draws nothing and records every picture handed to it:
// which picture (its size and identity), where, and which part of it.
class RecordingEngine : public QPaintEngine {
public:
    struct Draw {
        QSize imageSize;
        qint64 cacheKey;
        QRectF target;
        QRectF source;
    };
    QList<Draw> draws;
    int pixmapDraws = 0;

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++pixmapDraws; }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        draws << Draw{image.size(), image.cacheKey(), r, sr};
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
};

// A picture whose every pixel tells where it is: red = x / 16, green = y / 12,
// blue 0, so a drawn pixel shows which part of the source it came from.
QImage gradientPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 255) / (w - 1), (y * 255) / (h - 1), 0);
    }
    return img;
}

class ImageControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        image = new ImageControl(window.get(), "imgPic");
    }
    std::unique_ptr<QWidget> window;
    ImageControl* image = nullptr;
};

TEST_F(ImageControlTest, NaturalSizeIsFifteenTwipsAPixelAndBordersAddTheirEdge)
{
    struct Case {
        ImageControl::Border border;
        int edge;  // pixels on each side
    };
    for (const Case c : {Case{ImageControl::Border::None, 0}, Case{ImageControl::Border::FixedSingle, 1},
                         Case{ImageControl::Border::Sunken3D, 2}}) {
        image->setBorderStyle(c.border);
        image->setPicture(gradientPicture(120, 80));
        EXPECT_EQ(image->Width(), (120 + 2 * c.edge) * 15);
        EXPECT_EQ(image->Height(), (80 + 2 * c.edge) * 15);
        EXPECT_EQ(image->size(), QSize(120 + 2 * c.edge, 80 + 2 * c.edge));
        EXPECT_EQ(image->contentsRect().size(), QSize(120, 80));
    }
    // With Stretch on, the control keeps the size it is given.
    image->setBorderStyle(ImageControl::Border::None);
    image->setStretch(true);
    image->Move(150, 300, 15412.5, 600);
    image->setPicture(gradientPicture(10, 10));
    EXPECT_EQ(image->Width(), 15412.5);  // fractions of a twip stay as set
    EXPECT_EQ(image->width(), 1028);
    EXPECT_EQ(image->pos(), QPoint(10, 20));
    // Back to natural size.
    image->setStretch(false);
    EXPECT_EQ(image->Width(), 150);
    image->setPicture({});
    EXPECT_EQ(image->Width(), 0);
}

TEST_F(ImageControlTest, ADeferredFileIsMeasuredAtOnceAndDecodedWhenAskedFor)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("g.png"));
    const QImage source = gradientPicture(120, 80);
    ASSERT_TRUE(source.save(png, "PNG"));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
    }
    // Larger than any decode may take: refused from its size alone.
    const QString large = dir.filePath(QStringLiteral("large.png"));
    writeFileBytes(large, pngAnnouncing(30001, 2));
    ASSERT_TRUE(image->setPictureFileDeferred(png));
    EXPECT_EQ(image->Width(), 120 * 15);
    EXPECT_EQ(image->Height(), 80 * 15);
    // The file may change once chosen: the picture is the one measured.
    QFile::remove(png);
    EXPECT_EQ(image->Picture().convertToFormat(QImage::Format_RGB32), source);

    image->setPicture(gradientPicture(10, 10));
    for (const QString& refused : {broken, large, dir.filePath(QStringLiteral("missing.jpg"))}) {
        EXPECT_FALSE(image->setPictureFileDeferred(refused)) << refused.toStdString();
        EXPECT_EQ(image->Picture().size(), QSize(10, 10)) << "a refused file leaves the picture held";
        EXPECT_EQ(image->Width(), 10 * 15);
    }

    // A deferred picture is drawn like any other.
    ASSERT_TRUE(source.save(png, "PNG"));
    ASSERT_TRUE(image->setPictureFileDeferred(png));
    QImage canvas(120, 80, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        image->paintPicture(p, QRect(0, 0, 120, 80));
    }
    EXPECT_EQ(canvas, source);
    // A picture set afterwards replaces the one not yet decoded.
    image->setPicture(gradientPicture(30, 20));
    EXPECT_EQ(image->Picture().size(), QSize(30, 20));
    EXPECT_EQ(image->Width(), 30 * 15);
}

TEST_F(ImageControlTest, StretchedPaintingShowsTheRightPartOfTheSource)
{
    image->setStretch(true);
    image->setPicture(gradientPicture(400, 300));
    image->Move(0, 0, 200 * 15, 150 * 15);  // half size
    QImage out(200, 150, QImage::Format_RGB32);
    out.fill(Qt::black);
    image->render(&out);
    struct Case {
        QPoint at;
        int red;
        int green;
    };
    // Each shown pixel comes from the source pixel at twice its place.
    const Case cases[] = {{{0, 0}, 0, 0}, {{100, 75}, 128, 128}, {{199, 149}, 254, 254}, {{50, 120}, 64, 205}};
    for (const Case& c : cases) {
        const QColor px = out.pixelColor(c.at);
        EXPECT_NEAR(px.red(), c.red, 3) << c.at.x() << "," << c.at.y();
        EXPECT_NEAR(px.green(), c.green, 3) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(ImageControlTest, AZoomedPhotoIsDrawnFromTheSourceOnlyForTheExposedPart)
{
    // A 4000 x 3000 photo zoomed three times (12000 x 9000 pixels).
    const QImage photo = gradientPicture(4000, 3000);
    image->setStretch(true);
    image->setPicture(photo);
    image->Move(0, 0, 12000 * 15, 9000 * 15);
    EXPECT_EQ(image->size(), QSize(12000, 9000));
    // The control holds the source as it was given, nothing scaled.
    EXPECT_EQ(image->Picture().size(), QSize(4000, 3000));
    EXPECT_EQ(image->Picture().cacheKey(), photo.cacheKey());

    struct Case {
        QRect exposed;
    };
    const Case cases[] = {{{6000, 4500, 64, 48}}, {{0, 0, 30, 30}}, {{11990, 8990, 10, 10}}, {{3000, 0, 1, 9000}}};
    for (const Case& c : cases) {
        RecordingDevice device(QSize(12000, 9000));
        {
            QPainter p(&device);
            image->paintPicture(p, c.exposed);
        }
        const auto& draws = device.engine.draws;
        ASSERT_EQ(draws.size(), 1) << c.exposed.x();
        EXPECT_EQ(device.engine.pixmapDraws, 0);
        // The one picture handed to the painter is the source itself...
        EXPECT_EQ(draws[0].imageSize, QSize(4000, 3000));
        EXPECT_EQ(draws[0].cacheKey, photo.cacheKey());
        // ...and only the part under the exposed area (plus one source pixel
        // of smoothing margin) is asked for, scaled onto about that area.
        const QRectF want(c.exposed.x() / 3.0, c.exposed.y() / 3.0, c.exposed.width() / 3.0,
                          c.exposed.height() / 3.0);
        EXPECT_TRUE(draws[0].source.adjusted(-0.01, -0.01, 0.01, 0.01).contains(want.intersected(photo.rect())))
            << c.exposed.x();
        EXPECT_LE(draws[0].source.width(), want.width() + 3);
        EXPECT_LE(draws[0].source.height(), want.height() + 3);
        EXPECT_LE(draws[0].target.width() * draws[0].target.height(),
                  (c.exposed.width() + 9.0) * (c.exposed.height() + 9.0));
    }

    // Painted for real: a 64 x 48 corner of the zoomed photo shows the source
    // part at a third of its place.
    QImage out(64, 48, QImage::Format_RGB32);
    out.fill(Qt::black);
    image->render(&out, QPoint(), QRegion(6000, 4500, 64, 48));
    const QColor px = out.pixelColor(32, 24);
    EXPECT_NEAR(px.red(), (6032 / 3) * 255 / 3999, 2);
    EXPECT_NEAR(px.green(), (4524 / 3) * 255 / 2999, 2);
}

TEST_F(ImageControlTest, ZoomingFarPastWhatAWidgetMeasuresKeepsTheTwipsAndPaints)
{
    image->setStretch(true);
    image->setPicture(gradientPicture(40, 30));
    image->Move(-1e11, -1e11, 1e12, 7.5e11);
    EXPECT_EQ(image->Width(), 1e12);
    EXPECT_EQ(image->Left(), -1e11);
    EXPECT_EQ(image->width(), QWIDGETSIZE_MAX);
    RecordingDevice device(QSize(100, 100));
    {
        QPainter p(&device);
        image->paintPicture(p, QRect(1000, 1000, 50, 50));
    }
    ASSERT_EQ(device.engine.draws.size(), 1);
    EXPECT_LE(device.engine.draws[0].source.width(), 3);
}

TEST_F(ImageControlTest, ElementsOfAControlArrayAreNamedByIndex)
{
    ControlArray<ImageControl> imgView(QStringLiteral("imgView"), window.get());
    QList<int> clicked;
    imgView.onLoad([&clicked](ImageControl* w, int i) {
        QObject::connect(w, &ImageControl::Click, [&clicked, i] { clicked << i; });
    });
    for (int t = 0; t < 3; ++t) {
        imgView.load(t)->setPicture(gradientPicture(10 + t, 10));
        imgView[t]->move(20 * t, 0);
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* second = window->findChild<ImageControl*>(QStringLiteral("imgView(1)"));
    ASSERT_EQ(second, imgView[1]);
    EXPECT_EQ(second->Width(), 11 * 15);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicked, QList<int>{1});
}

TEST_F(ImageControlTest, MouseEventsReportButtonKeysAndTwipsAndAClick)
{
    image->setStretch(true);
    image->setPicture(gradientPicture(50, 50));
    image->Move(0, 0, 3000, 3000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QList<QList<int>> seen;
    auto log = [&seen](int kind) {
        return [&seen, kind](int b, int s, int x, int y) { seen << QList<int>{kind, b, s, x, y}; };
    };
    QObject::connect(image, &ImageControl::MouseDown, log(0));
    QObject::connect(image, &ImageControl::MouseMove, log(1));
    QObject::connect(image, &ImageControl::MouseUp, log(2));
    QSignalSpy click(image, &ImageControl::Click);

    QTest::mousePress(image, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QMouseEvent drag(QEvent::MouseMove, QPointF(30, 40), image->mapToGlobal(QPointF(30, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &drag);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(30, 40));
    const QList<QList<int>> expect = {{0, 1, 1, 150, 300}, {1, 1, 0, 450, 600}, {2, 1, 0, 450, 600}};
    EXPECT_EQ(seen, expect);
    EXPECT_EQ(click.count(), 1);

    // A right button gives 2 and no Click; a release outside gives no Click.
    seen.clear();
    QTest::mouseClick(image, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], (QList<int>{0, 2, 2, 75, 75}));
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(300, 5));
    EXPECT_EQ(click.count(), 1);
}

}  // namespace
