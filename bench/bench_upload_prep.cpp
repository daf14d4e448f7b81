// Run: build/bench/bench_upload_prep --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// The upload preparation of a 4000 x 3000 JPEG with every overlay (text,
// picture watermark, border) and one quarter turn, from the window's load to
// temp.jpg written; beside it the reference, the plain libraries doing the
// same work: the photo decoded at 600 x 450 by QImageReader (libjpeg-turbo
// scales in the DCT, then Qt smooths the rest of the way), the border drawn
// over it with QPainter, a quarter turn with QImage::transformed, the text
// and the picture watermark drawn with QPainter, and libjpeg-turbo writing
// the JPEG on the program's write road.
// Pair: Prepare : ScaledDecodeDrawWrite.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

#include <turbojpeg.h>

#include "BenchMain.h"
#include "BenchPhoto.h"
#include "PlainFileReplace.h"
#include "imaging/ImagingForms.h"
#include "imaging/SaveJPG.h"
#include "imaging/WaterMark.h"
#include "imaging/cDIBSection.h"
#include "imaging/frm图像压缩.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"

namespace {

// Measures two ways of turning one photo into a small overlaid JPEG. main builds the application,
// then setUp writes the photo, stamp, border and watermark settings once into a temporary folder,
// and both benchmarks read their input from there through g_source and UserDataPath. Prepare
// drives the program's own form, while ScaledDecodeDrawWrite does the steps by hand. The 4:3 photo
// scales evenly to 600 x 450 and, turned, gives the 450 x 600 that the reference checks for.
constexpr int kWidth = 4000, kHeight = 3000;

QTemporaryDir* g_dir = nullptr;
QString g_source;

class Builder : public Form {
public:
    Builder() : Form(QStringLiteral("frm网店官网"))
    {
        // g_source is read while the form is constructed, so it must be set before Forms::load
        // makes a Builder.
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
    // Only the top 40 of 400 rows are opaque, as qRgb sets full alpha. Stretched over 600 x 450 in
    // the reference, the band becomes 40 * 450 / 400 = 45 pixels high.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            border.setPixel(x, y, qRgb(0, 0, 0));
    // The format is named because Qt would otherwise choose it from the suffix, and it has no GIF
    // writer; on loading, the content decides.
    border.save(UserDataPath + QStringLiteral("/border.gif"), "PNG");
    // The values are positional. The reference repeats the text and font in its own code, so a
    // change here must be made there too for both to do the same work.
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
        // Calling the handler directly keeps the timer's delay out of the measurement.
        prep->Timer1_Timer();
        if (!prep->written()) {
            state.SkipWithError("temp.jpg not written");
            break;
        }
        // No event loop runs between iterations, so objects given to deleteLater would pile up
        // without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ScaledDecodeDrawWrite(benchmark::State& state)
{
    const QString target = UserDataPath + QStringLiteral("/reference.jpg");
    const QByteArray folder = QFile::encodeName(UserDataPath);
    const QByteArray path = QFile::encodeName(target);
    // Both overlays are decoded before the loop, so their loading is not part of the reference's
    // time.
    const QImage border(UserDataPath + QStringLiteral("/border.gif"));
    const QImage stamp(UserDataPath + QStringLiteral("/watermark.png"));
    QFont font(QStringLiteral("Arial Black"));
    font.setPixelSize(20);
    font.setBold(true);
    font.setItalic(true);
    tjhandle handle = tjInitCompress();
    const unsigned long capacity = tjBufSize(450, 600, TJSAMP_420);
    unsigned char* jpeg = tjAlloc(int(capacity));
    for (auto _ : state) {
        QImageReader reader(g_source);
        reader.setScaledSize(QSize(600, 450));
        // RGB32 lies in memory as B, G, R, X on little-endian machines, which is what TJPF_BGRX
        // below expects.
        QImage picture = reader.read().convertToFormat(QImage::Format_RGB32);
        {
            QPainter painter(&picture);
            painter.drawImage(picture.rect(), border);
        }
        // The clockwise turn moves the border's band from the top to the right edge; stamp and
        // text are drawn afterwards and so stay upright.
        QImage turned = picture.transformed(QTransform().rotate(90));
        {
            QPainter painter(&turned);
            // With the 80 x 60 stamp this is (362, 532), 8 pixels from the bottom right corner.
            painter.drawImage(QPoint(turned.width() - stamp.width() - 8, turned.height() - stamp.height() - 8), stamp);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(turned.rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("www.example.com"));
        }
        unsigned long size = capacity;
        // The size is tested first because the buffer was sized for 450 x 600 and TJFLAG_NOREALLOC
        // forbids growing it. A failed decode leaves a null image and also ends here.
        if (turned.size() != QSize(450, 600) ||
            tjCompress2(handle, turned.constBits(), turned.width(), int(turned.bytesPerLine()), turned.height(),
                        TJPF_BGRX, &jpeg, &size, TJSAMP_420, 95, TJFLAG_NOREALLOC) != 0) {
            state.SkipWithError("not encoded");
            break;
        }
        if (!replaceFile(folder, path, jpeg, size)) {
            state.SkipWithError("not written");
            break;
        }
    }
    tjFree(jpeg);
    tjDestroy(handle);
}

BENCHMARK(Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(ScaledDecodeDrawWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    // Must precede QApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    setUp();
    const int rc = RunBenchmarks(argc, argv);
    // Widgets must be gone before the application object is destroyed; deleting g_dir then removes
    // the folder from disk.
    Forms::unloadAll();
    delete g_dir;
    return rc;
}
