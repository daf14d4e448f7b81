// The tutorial player's jump: going to a random frame of a movie and drawing
// it at the movie's own size (1026 x 191), against the least that work can
// cost: decoding that frame's PNG with QImage and drawing it. Each jump lands
// on a frame whose picture differs from the one shown before, so the player's
// decoded picture never saves it a decode. The ratio of the two medians is the
// figure to watch (goal: within 1.3).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <random>
#include <vector>

#include "BenchMain.h"
#include "tutorial/MovieFormat.h"
#include "tutorial/MoviePlayer.h"

namespace {

constexpr int kWidth = 1026, kHeight = 191;
constexpr int kPictures = 50, kFramesPerPicture = 12;
constexpr int kJumps = 512;

// Something like a recorded tutorial screen: a tool bar, a page with text
// and a pointer that moves from picture to picture.
QByteArray screenPng(int n)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient bar(0, 0, 0, 40);
    bar.setColorAt(0, QColor(235, 240, 250));
    bar.setColorAt(1, QColor(200, 212, 232));
    p.fillRect(0, 0, kWidth, 40, bar);
    p.fillRect(0, 40, kWidth, kHeight - 40, QColor(250, 250, 250));
    p.setPen(QColor(60, 60, 60));
    for (int i = 0; i < 8; ++i)
        p.drawRect(10 + i * 70, 8, 60, 24);
    p.setFont(QFont(QStringLiteral("Sans"), 11));
    for (int line = 0; line < 6; ++line)
        p.drawText(30, 64 + line * 20,
                   QStringLiteral("Step %1: choose the area, then press the button marked %2.").arg(n).arg(line));
    p.setBrush(QColor(220, 60, 40));
    p.drawEllipse(QPoint(100 + n * 17, 60 + (n * 7) % 110), 12, 12);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Fixture {
    Fixture()
    {
        MovieContent content;
        content.width = kWidth;
        content.height = kHeight;
        for (int n = 0; n < kPictures; ++n)
            content.pictures.push_back(screenPng(n));
        for (int f = 0; f < kPictures * kFramesPerPicture; ++f)
            content.frames.push_back(quint16(f / kFramesPerPicture));
        path = dir.filePath(QStringLiteral("divi.dll"));
        if (!WriteMovieFile(path, content))
            qFatal("cannot write the movie");
        pngs = content.pictures;

        std::mt19937 random(7);
        std::uniform_int_distribution<int> frame(0, int(content.frames.size()) - 1);
        int last = -1;
        while (jumps.size() < size_t(kJumps)) {
            const int f = frame(random);
            if (f / kFramesPerPicture == last)
                continue;
            last = f / kFramesPerPicture;
            jumps.push_back(f);
        }
    }

    QTemporaryDir dir;
    QString path;
    std::vector<QByteArray> pngs;
    std::vector<int> jumps;
};

const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

void BM_PlayerJumpAndDraw(benchmark::State& state)
{
    const Fixture& f = fixture();
    MoviePlayer player;
    player.resize(kWidth, kHeight);
    if (!player.setMovie(f.path))
        qFatal("cannot read the movie");
    player.StopPlay();
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    size_t i = 0;
    for (auto _ : state) {
        player.GotoFrame(f.jumps[i++ % f.jumps.size()]);
        QPainter p(&out);
        player.drawMovie(p, out.rect());
        p.end();
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_PlayerJumpAndDraw)->Unit(benchmark::kMicrosecond);

void BM_ReferenceDecodePngAndDraw(benchmark::State& state)
{
    const Fixture& f = fixture();
    QImage out(kWidth, kHeight, QImage::Format_RGB32);
    size_t i = 0;
    for (auto _ : state) {
        const int frame = f.jumps[i++ % f.jumps.size()];
        const QImage picture = QImage::fromData(f.pngs[size_t(frame / kFramesPerPicture)], "PNG");
        QPainter p(&out);
        p.drawImage(0, 0, picture);
        p.end();
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_ReferenceDecodePngAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
