// The controls' hot paths, each beside a reference doing the same work by hand:
// - painting a 400 x 300 exposed part of a 4000 x 3000 photo zoomed 3 and 10
//   times (12000 and 40000 pixels wide), against scaling just that part of
//   the source with QImage::scaled and blitting it; the cost should not grow
//   with the zoom, and the peak memory stays far below one scaled picture;
// - filling the list grid with 10,000 rows of 13 cells, against filling the
//   same strings into a plain QList<QStringList>.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include "BenchMain.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageControl.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
const QRect kExposed(5000, 4000, 400, 300);

QImage photo()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            line[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, ((x + y) / 23) % 256);
    }
    return image;
}

double peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void BM_ImageControlPaintZoomed(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    ImageControl image(nullptr, "imgPic");
    image.setStretch(true);
    image.setPicture(photo());
    image.Move(0, 0, double(kWidth) * zoom * 15, double(kHeight) * zoom * 15);
    QImage out(kExposed.size(), QImage::Format_RGB32);
    const QRect exposed(kExposed.topLeft() * zoom / 3, kExposed.size());
    for (auto _ : state) {
        QPainter p(&out);
        p.translate(-exposed.topLeft());
        image.paintPicture(p, exposed);
        p.end();
        benchmark::DoNotOptimize(out.constBits());
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_ImageControlPaintZoomed)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ReferenceScalePartThenBlit(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    const QImage source = photo();
    QImage out(kExposed.size(), QImage::Format_RGB32);
    const QRect exposed(kExposed.topLeft() * zoom / 3, kExposed.size());
    const QRect part(exposed.x() / zoom, exposed.y() / zoom, exposed.width() / zoom + 1,
                     exposed.height() / zoom + 1);
    for (auto _ : state) {
        const QImage scaled = source.copy(part).scaled(part.size() * zoom, Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
        QPainter p(&out);
        p.drawImage(QPoint(0, 0), scaled, QRect(QPoint(exposed.x() % zoom, exposed.y() % zoom), kExposed.size()));
        p.end();
        benchmark::DoNotOptimize(out.constBits());
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_ReferenceScalePartThenBlit)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_GridFill10000(benchmark::State& state)
{
    for (auto _ : state) {
        Grid grid(nullptr, "grdFile");
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setFormatString(QStringLiteral("|^time|<memo|>size|<address"));
        grid.setCols(13);
        grid.setRows(10001);
        for (int r = 1; r <= 10000; ++r)
            for (int c = 1; c < 13; ++c)
                grid.setTextMatrix(r, c, QString::number(r * 13 + c));
        benchmark::DoNotOptimize(grid.TextMatrix(5000, 5));
    }
}
BENCHMARK(BM_GridFill10000)->Unit(benchmark::kMillisecond);

void BM_ReferencePlainTableFill10000(benchmark::State& state)
{
    for (auto _ : state) {
        QList<QStringList> cells(10001, QStringList(13));
        for (int r = 1; r <= 10000; ++r)
            for (int c = 1; c < 13; ++c)
                cells[r][c] = QString::number(r * 13 + c);
        benchmark::DoNotOptimize(cells[5000][5]);
    }
}
BENCHMARK(BM_ReferencePlainTableFill10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
