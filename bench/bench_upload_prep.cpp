// Run: build/bench/bench_upload_prep --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// The upload preparation of a 4000 x 3000 JPEG with every overlay (text,
// picture watermark, border) and one quarter turn, from the window's load to
// temp.jpg written; beside it the reference: the same picture loaded, scaled
// to 600 x 450 and written with QImage and SaveJPG alone.
// Pair: Prepare : LoadScaleWrite.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "BenchPhoto.h"
#include "imaging/ImagingForms.h"
#include "imaging/SaveJPG.h"
#include "imaging/WaterMark.h"
#include "imaging/cDIBSection.h"
#include "imaging/frm图像压缩.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

QTemporaryDir* g_dir = nullptr;
QString g_source;

class Builder : public Form {
public:
    Builder() : Form(QStringLiteral("frm网店官网"))
    {
        for (const auto& [name, value] :
             {std::pair{"labZipPicPath", g_source}, std::pair{"labRotation", QStringLiteral("1")},
              std::pair{"labUploadWatermarkBorder", QStringLiteral("1")}, std::pair{"labZipPicWidth", QString()},
              std::pair{"labZipPicHeight", QString()}}) {
            auto* label = new QLabel(value, this);
            label->setObjectName(QString::fromUtf8(name));
        }
    }
};

void setUp()
{
    g_dir = new QTemporaryDir;
    Paths::setDataRoot(g_dir->path());
    UserDataPath = g_dir->filePath(QStringLiteral("UserData/demo"));
    QDir().mkpath(UserDataPath);
    g_source = g_dir->filePath(QStringLiteral("photo.jpg"));
    cDIBSection dib;
    dib.CreateFromPicture(BenchPhoto(kWidth, kHeight));
    SaveJPG(dib, g_source, 95);
    QImage stamp(80, 60, QImage::Format_RGB32);
    stamp.fill(Qt::cyan);
    stamp.save(UserDataPath + QStringLiteral("/watermark.png"), "PNG");
    QImage border(400, 400, QImage::Format_ARGB32);
    border.fill(Qt::transparent);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            border.setPixel(x, y, qRgb(0, 0, 0));
    border.save(UserDataPath + QStringLiteral("/border.gif"), "PNG");
    WaterMark::Write(WaterMark::SettingsPath(UserDataPath),
                     {QStringLiteral("www.example.com"), QStringLiteral("Arial Black"), QStringLiteral("15"),
                      QStringLiteral("粗斜体"), QStringLiteral("16777215"), QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                      QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("2"),
                      QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("png"),
                      QStringLiteral("1")});
    RegisterImagingForms();
    Forms::registerForm(QStringLiteral("frm网店官网"), [] { return new Builder; });
    Forms::load(QStringLiteral("frm网店官网"));
}

void Prepare(benchmark::State& state)
{
    for (auto _ : state) {
        auto* prep = dynamic_cast<frm图像压缩*>(Forms::load(QStringLiteral("frm图像压缩")));
        prep->Timer1_Timer();
        if (!prep->written())
            state.SkipWithError("temp.jpg not written");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void LoadScaleWrite(benchmark::State& state)
{
    const QString target = UserDataPath + QStringLiteral("/reference.jpg");
    for (auto _ : state) {
        const QImage image(g_source);
        const QImage scaled = image.scaled(600, 450, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cDIBSection dib;
        dib.CreateFromPicture(scaled);
        if (!SaveJPG(dib, target, 95))
            state.SkipWithError("not written");
    }
}

BENCHMARK(Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadScaleWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    setUp();
    const int rc = RunBenchmarks(argc, argv);
    Forms::unloadAll();
    delete g_dir;
    return rc;
}
