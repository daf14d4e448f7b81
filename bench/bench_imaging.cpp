// Run: build/bench/bench_imaging --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// JPEG writing and rotation of a 4000 x 3000 picture, each beside a reference
// doing the same work: libjpeg-turbo called directly on the same pixel rows
// (encode, then write the file through a synced temporary file renamed over
// the target, as SaveJPG does), and QImage::transformed for the turns.
// Pairs: SaveJPG : TurboJpegDirect, RotateDIB/n : QImageTransformed/n, and
// RotateDIBOnPath/path/n : QImageTransformed/n.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <turbojpeg.h>

#include "BenchMain.h"
#include "BenchPhoto.h"
#include "PlainFileReplace.h"
#include "imaging/SaveJPG.h"
#include "imaging/TurnPath.h"
#include "imaging/cDIBProcess.h"
#include "imaging/cDIBSection.h"
#include "imaging/cDIBSection1.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

const QImage& picture()
{
    static const QImage image = BenchPhoto(kWidth, kHeight);
    return image;
}

const cDIBSection& picture24()
{
    static const cDIBSection dib = [] {
        cDIBSection d;
        d.CreateFromPicture(picture());
        return d;
    }();
    return dib;
}

QString target(QTemporaryDir& dir) { return dir.filePath(QStringLiteral("out.jpg")); }

void BM_SaveJPG(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = target(dir);
    for (auto _ : state) {
        if (!SaveJPG(picture24(), path, 95)) {
            state.SkipWithError("SaveJPG failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveJPG)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TurboJpegDirect(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray path = QFile::encodeName(target(dir));
    const cDIBSection& dib = picture24();
    // The library at its quickest: one compressor and a worst-case buffer for
    // every round; the file goes the same road as SaveJPG's.
    tjhandle handle = tjInitCompress();
    const unsigned long capacity = tjBufSize(dib.Width(), dib.Height(), TJSAMP_420);
    unsigned char* jpeg = tjAlloc(int(capacity));
    for (auto _ : state) {
        unsigned long size = capacity;
        if (tjCompress2(handle, dib.DIBSectionBitsPtr(), dib.Width(), dib.BytesPerScanLine(), dib.Height(),
                        TJPF_BGR, &jpeg, &size, TJSAMP_420, 95, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0) {
            state.SkipWithError("tjCompress2 failed");
            break;
        }
        if (!replaceFile(folder, path, jpeg, size)) {
            state.SkipWithError("writing the file failed");
            break;
        }
    }
    tjFree(jpeg);
    tjDestroy(handle);
}
BENCHMARK(BM_TurboJpegDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The turns at every angle the editor's buttons and a hand-set angle give, on
// a picture of screen size and one of camera size.
void turnArguments(benchmark::internal::Benchmark* b)
{
    for (const int width : {800, 4000})
        for (const int degrees : {0, 1, 30, 45, 90, 180, 270})
            b->Args({degrees, width});
}

// Our pictures of some megabytes are mapped in 2 MiB pages, and a turned
// picture let go serves the next turn of about its size, as in the editor;
// QImage takes fresh memory for every turned picture from malloc,
// which maps blocks above 32 MiB afresh in 4 KiB pages unless the C library
// is told to ask for huge pages too: run with
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1 so that the 4000-wide turns compare
// like with like (the label says when it was not set). The 800-wide ones live
// in the heap on both sides.
const QImage& turnSource(int width)
{
    static const QImage small = picture().scaled(800, 600);
    return width == 800 ? small : picture();
}

void labelPagePolicy(benchmark::State& state, int width)
{
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    if (width > 800 && !tunables.contains("glibc.malloc.hugetlb=1"))
        state.SetLabel("QImage on 4 KiB pages");
}

void turnPicture(benchmark::State& state, int degrees, int width)
{
    const auto source = std::make_shared<cDIBSection1>();
    source->CreateFromHandle(turnSource(width));
    cDIBProcess process;
    for (auto _ : state) {
        std::shared_ptr<cDIBSection1> dib = source;
        float angle = float(degrees);
        process.RotateDIB(dib, angle, 0);
        benchmark::DoNotOptimize(dib->DIBSectionBitsPtr());
    }
    labelPagePolicy(state, width);
}

void BM_RotateDIB(benchmark::State& state) { turnPicture(state, int(state.range(0)), int(state.range(1))); }
BENCHMARK(BM_RotateDIB)->Apply(turnArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same turns on each road a turn may take, as on a processor without
// AVX2 (path 1: four lanes, with what every x86-64 processor has) or without
// vectors (path 0); path 2 is AVX2, the road BM_RotateDIB takes here.
void BM_RotateDIBOnPath(benchmark::State& state)
{
    const auto path = TurnPath(state.range(0));
    if (path > widestTurnPath()) {
        state.SkipWithError("this processor has no such road");
        return;
    }
    const TurnPath previous = limitTurnPath(path);
    turnPicture(state, int(state.range(1)), int(state.range(2)));
    limitTurnPath(previous);
}
BENCHMARK(BM_RotateDIBOnPath)
    ->ArgNames({"path", "degrees", "width"})
    ->ArgsProduct({{int(TurnPath::Scalar), int(TurnPath::Baseline), int(TurnPath::Avx2)}, {1, 30}, {800, 4000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_QImageTransformed(benchmark::State& state)
{
    const QImage& image = turnSource(int(state.range(1)));
    const QTransform turn = QTransform().rotate(double(state.range(0)));
    for (auto _ : state) {
        const QImage turned = image.transformed(turn);
        benchmark::DoNotOptimize(turned.constBits());
    }
    labelPagePolicy(state, int(state.range(1)));
}
BENCHMARK(BM_QImageTransformed)->Apply(turnArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
