// Run: build/bench/bench_crop --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// One drag step in the crop dialog on a 4000 x 3000 photo zoomed three times
// (factor 2 each: 5333 x 4000 pixels on the screen, far larger than the work
// area): the model's update plus a synchronous repaint of the work area.
// Beside it the reference: drawing the same visible part once with QPainter
// from a picture scaled to that size beforehand.
// Pair: DragStep : PrescaledDraw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>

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

class Opener : public Form {
public:
    Opener() : Form(QStringLiteral("frm网店图片设置"))
    {
        auto* imgSize = new ImageControl(this, "imgSize");
        imgSize->setPicture(g_photo);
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

BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrescaledDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    g_photo = BenchPhoto(kWidth, kHeight);
    return RunBenchmarks(argc, argv);
}
