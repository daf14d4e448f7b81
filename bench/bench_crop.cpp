// Run: build/bench/bench_crop --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// Two pairs on a 4000 x 3000 photo.
//
// One drag step in the crop dialog on a 4000 x 3000 photo zoomed three times
// (factor 2 each: 5333 x 4000 pixels on the screen, far larger than the work
// area): the model's update plus a synchronous repaint of the work area.
// Beside it the reference: drawing the same visible part once with QPainter
// from a picture scaled to that size beforehand.
// Pair: DragStep : PrescaledDraw.
//
// One quarter turn: a click on the dialog's right-turn button, with the photo
// read from its JPEG file at the first turn (outside the timing), until the
// picture on the canvas has been painted again. Beside it the reference: the
// same decoded picture turned by QImage::transformed by 90 degrees and drawn
// once, smoothly scaled to the size the dialog shows it at, over the part of
// the work area the dialog shows it in. Each timed click turns the unturned
// photo right; an untimed click on the left-turn button turns it back.
// Pair: QuarterTurnClick : TransformedAndPainted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTransform>

#include "BenchMain.h"
#include "BenchPhoto.h"
#include "imaging/ImagingForms.h"
#include "imaging/frm图像剪裁.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Twips.h"
#include "store/DialogExchange.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

QImage g_photo;
// The photo as a JPEG file, and that file decoded as the openers decode it.
QTemporaryDir* g_dir = nullptr;
QString g_photoFile;
QImage g_decoded;
// What the opener holds: the generated photo unless set.
const QImage* g_openerPicture = nullptr;
// Where the dialog shows the turned photo on its canvas, and the part of the
// canvas in sight, both in canvas pixels.
QRect g_turnedPlace;
QRect g_turnedSeen;

class Opener : public Form {
public:
    Opener() : Form(QStringLiteral("frm网店图片设置"))
    {
        auto* imgSize = new ImageControl(this, "imgSize");
        imgSize->setPicture(g_openerPicture ? *g_openerPicture : g_photo);
    }
};

frm图像剪裁* openZoomed()
{
    Forms::registerForm(QStringLiteral("frm网店图片设置"), [] { return new Opener; });
    RegisterImagingForms();
    ReDimArgs(CutPicArgs, 7);
    CutPicArgs[0] = QStringLiteral("0");
    CutPicArgs[1] = QStringLiteral("0");
    CutPicArgs[2] = QStringLiteral("500");
    CutPicArgs[3] = QStringLiteral("500");
    Forms::load(QStringLiteral("frm网店图片设置"));
    auto* crop = dynamic_cast<frm图像剪裁*>(Forms::load(QStringLiteral("frm图像剪裁")));
    crop->show();
    crop->cobStep->setCurrentText(QStringLiteral("2"));
    for (int i = 0; i < 3; ++i)
        crop->imgZoomIn_Click();
    QApplication::processEvents();
    return crop;
}

void DragStep(benchmark::State& state)
{
    frm图像剪裁* crop = openZoomed();
    crop->imgPic_MouseDown(1, 0, 0, 0);
    const TwipsRect& p = crop->geometryModel().picture();
    int step = 0;
    for (auto _ : state) {
        // Back and forth by 12 pixels, so that the picture stays in place on average.
        const double dx = (step++ % 2 ? -12 : 12) * 15;
        crop->imgPic_MouseMove(1, 0, int(p.width / 2 + dx), int(p.height / 2 + dx));
        crop->picFrame->repaint();
    }
    crop->imgPic_MouseUp(1, 0, 0, 0);
    Forms::unloadAll();
}

void PrescaledDraw(benchmark::State& state)
{
    // The zoomed size the dialog shows: 10000 x 7500 twips after the fit, times 8.
    const QSize zoomed(Twips::toPixels(80000.0), Twips::toPixels(60000.0));
    const QImage scaled = g_photo.scaled(zoomed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage area(856, 663, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const int dx = step++ % 2 ? -12 : 12;
        QPainter painter(&area);
        const QRect visible((zoomed.width() - 856) / 2 + dx, (zoomed.height() - 663) / 2 + dx, 856, 663);
        painter.drawImage(QPoint(0, 0), scaled, visible);
        benchmark::DoNotOptimize(area.constBits());
    }
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A press and a release of the left button in the middle of the button.
void clickButton(QWidget* button)
{
    const QPointF at = QRectF(button->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// Clicks and runs the event loop until the canvas picture has been painted.
bool clickUntilRepainted(QWidget* button, QWidget* picture, PaintCounter& counter)
{
    const int before = counter.paints;
    clickButton(button);
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == before) {
        if (waited.elapsed() > 10000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    return picture->isVisible();
}

// The dialog on the photo's file, its opener holding the file decoded.
frm图像剪裁* openWithFile()
{
    g_openerPicture = &g_decoded;
    Forms::registerForm(QStringLiteral("frm网店图片设置"), [] { return new Opener; });
    RegisterImagingForms();
    ReDimArgs(CutPicArgs, 7);
    CutPicArgs[0] = QStringLiteral("0");
    CutPicArgs[1] = QStringLiteral("0");
    CutPicArgs[2] = QStringLiteral("500");
    CutPicArgs[3] = QStringLiteral("500");
    CutPicArgs[4] = g_photoFile;
    CutPicArgs[5] = g_dir->filePath(QStringLiteral("cut.jpg"));
    Forms::load(QStringLiteral("frm网店图片设置"));
    auto* crop = dynamic_cast<frm图像剪裁*>(Forms::load(QStringLiteral("frm图像剪裁")));
    g_openerPicture = nullptr;
    crop->show();
    QApplication::processEvents();
    return crop;
}

// Where one right turn shows the photo, for the reference to draw the same.
void measureTurnedPlace()
{
    frm图像剪裁* crop = openWithFile();
    PaintCounter counter;
    crop->imgPic->installEventFilter(&counter);
    if (clickUntilRepainted(crop->cmdRight, crop->imgPic, counter)) {
        g_turnedPlace = crop->imgPic->geometry();
        g_turnedSeen = crop->imgPic->visibleRegion().boundingRect().translated(g_turnedPlace.topLeft());
    }
    crop->imgPic->removeEventFilter(&counter);
    Forms::unloadAll();
}

void QuarterTurnClick(benchmark::State& state)
{
    frm图像剪裁* crop = openWithFile();
    PaintCounter counter;
    crop->imgPic->installEventFilter(&counter);
    // The first turn reads and decodes the file; it and its way back are not timed.
    if (!clickUntilRepainted(crop->cmdRight, crop->imgPic, counter) || crop->TurnCount() != 1) {
        state.SkipWithError("the first turn did not show");
        Forms::unloadAll();
        return;
    }
    clickUntilRepainted(crop->cmdLeft, crop->imgPic, counter);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool shown = clickUntilRepainted(crop->cmdRight, crop->imgPic, counter);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!shown || crop->TurnCount() != 1 || crop->imgPic->geometry() != g_turnedPlace) {
            state.SkipWithError("the turn did not show");
            break;
        }
        clickUntilRepainted(crop->cmdLeft, crop->imgPic, counter);
    }
    crop->imgPic->removeEventFilter(&counter);
    Forms::unloadAll();
}

void TransformedAndPainted(benchmark::State& state)
{
    if (g_turnedPlace.isEmpty()) {
        state.SkipWithError("the dialog did not show the turned photo");
        return;
    }
    QImage area(g_turnedSeen.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QImage turned = g_decoded.transformed(QTransform().rotate(90));
        QPainter painter(&area);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.translate(-g_turnedSeen.topLeft());
        painter.drawImage(g_turnedPlace, turned);
        painter.end();
        benchmark::DoNotOptimize(area.constBits());
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrescaledDraw)->Unit(benchmark::kMicrosecond);
// A few turns to a repetition: one turn alone is too short a sample on a busy machine.
BENCHMARK(QuarterTurnClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(TransformedAndPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    g_photo = BenchPhoto(kWidth, kHeight);
    QTemporaryDir dir;
    g_dir = &dir;
    g_photoFile = dir.filePath(QStringLiteral("photo.jpg"));
    if (!g_photo.save(g_photoFile, "JPG", 90))
        qFatal("cannot write the photo");
    g_decoded = QImage(g_photoFile).convertToFormat(QImage::Format_RGB32);
    measureTurnedPlace();
    const int rc = RunBenchmarks(argc, argv);
    g_dir = nullptr;
    return rc;
}
