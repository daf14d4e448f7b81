// Run: build/bench/bench_imageeditor --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// The image editor on a 4000 x 3000 photo saved as a JPEG, offscreen unless
// a display is set.
//
// The toolbar's Open, its file dialog answered ahead, until the canvas has
// painted the photo. Beside it the reference: QImageReader reading the file
// and one QPainter draw of the part of the photo the canvas shows.
// Pair: OpenUntilPainted : ReadAndDraw.
//
// A zoom step (factor 1.1, in and out in turn) and a drag step, each with a
// synchronous repaint of the viewport. Beside them the reference: the visible
// part drawn once from a picture scaled to that size beforehand.
// Pairs: ZoomStep : PrescaledDraw, DragStep : PrescaledDraw.
//
// The save road for a 600 x 600 frame, its file dialog answered ahead: the
// capture, the JPEG and the file. Beside it the reference: the same rectangle
// of a pre-composed QImage through libjpeg-turbo on the same write road.
// Pair: SaveRoad : TurboJpegDirect.
//
// A merge of a 600 x 600 frame over the photo zoomed once, with three text
// lines, the shipped border and an inserted picture: the capture of the
// canvas's widgets, the new picture under the frame and the resets a merge
// makes (the watermark lines and the caption emptied, the border, the
// inserted picture and the texts taken off). Beside it the reference:
// QPainter composing the same layers from pictures scaled beforehand into a
// QImage, shown in a plain label, and plain widgets holding the same lines,
// caption and overlays emptied and hidden; both timed from the merge's start
// to its return, the overlays laid anew before each, untimed.
// Pair: MergeLayers : ComposeDirect.
//
// The write-text tool's OK on a 950 x 414 picture with one text: the picture
// and the label painted by their controls, the JPEG and the file. Beside it
// the reference: QPainter drawing the same picture and text into a QImage
// and libjpeg-turbo on the same write road. Each OK follows the load of a new
// window, and so does each of the reference's writes: the same tool window is
// loaded, shown and given the text beforehand (untimed), then closed without
// its OK, so that both sides meet the caches and the file system in the same
// state.
// Pair: WriteTextOK : WriteTextDirect.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include "BenchMain.h"
#include "BenchPhoto.h"
#include "PlainFileReplace.h"
#include "imageeditor/ImageEditorForms.h"
#include "imageeditor/frm图像编辑.h"
#include "imageeditor/frm在图片上写字.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

QTemporaryDir* g_dir = nullptr;
QString g_photoFile;
// The viewport's size and the part of the canvas it shows, from the window.
QSize g_viewport;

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

frm图像编辑* openEditor()
{
    RegisterImageEditorForms();
    auto* editor = dynamic_cast<frm图像编辑*>(Forms::load(QStringLiteral("frm图像编辑")));
    editor->show();
    QApplication::processEvents();
    return editor;
}

QToolButton* key(frm图像编辑* editor, const char* name)
{
    return editor->tooPic->findChild<QToolButton*>(QString::fromUtf8(name));
}

bool openPhoto(frm图像编辑* editor, PaintCounter* counter = nullptr)
{
    FileDialog::queueAnswer(g_photoFile);
    const int before = counter ? counter->paints : 0;
    key(editor, "Open")->click();
    if (!counter)
        return !editor->imgPic->Picture().isNull();
    QElapsedTimer waited;
    waited.start();
    while (counter->paints == before) {
        if (waited.elapsed() > 10000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void OpenUntilPainted(benchmark::State& state)
{
    frm图像编辑* editor = openEditor();
    PaintCounter counter;
    editor->imgPic->installEventFilter(&counter);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!openPhoto(editor, &counter)) {
            state.SkipWithError("the photo did not show");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        g_viewport = editor->picPic1->size();
    }
    editor->imgPic->removeEventFilter(&counter);
    Forms::unloadAll();
}

void ReadAndDraw(benchmark::State& state)
{
    const QSize view = g_viewport.isEmpty() ? QSize(715, 651) : g_viewport;
    QImage area(view, QImage::Format_RGB32);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QImageReader reader(g_photoFile);
        const QImage photo = reader.read();
        QPainter painter(&area);
        painter.drawImage(QPoint(0, 0), photo,
                          QRect((kWidth - view.width()) / 2, (kHeight - view.height()) / 2, view.width(), view.height()));
        painter.end();
        benchmark::DoNotOptimize(area.constBits());
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

void ZoomStep(benchmark::State& state)
{
    frm图像编辑* editor = openEditor();
    openPhoto(editor);
    editor->cobStep->setCurrentText(QStringLiteral("1.1"));
    int step = 0;
    for (auto _ : state) {
        if (step++ % 2)
            editor->imgZoomOut_Click();
        else
            editor->imgZoomIn_Click();
        editor->picPic->repaint();
    }
    Forms::unloadAll();
}

void DragStep(benchmark::State& state)
{
    frm图像编辑* editor = openEditor();
    openPhoto(editor);
    editor->imgPic_MouseDown(1, 0, 0, 0);
    const TwipsRect& p = editor->geometryModel().picture();
    int step = 0;
    for (auto _ : state) {
        const double dx = (step++ % 2 ? -12 : 12) * 15;
        editor->imgPic_MouseMove(1, 0, int(p.width / 2 + dx), int(p.height / 2 + dx));
        // The canvas is what a drag changes; the scroll bar beside it stays.
        editor->picPic->repaint();
    }
    editor->imgPic_MouseUp(1, 0, 0, 0);
    Forms::unloadAll();
}

void PrescaledDraw(benchmark::State& state)
{
    static const QImage photo = BenchPhoto(kWidth, kHeight);
    const QSize zoomed(kWidth * 11 / 10, kHeight * 11 / 10);
    const QImage scaled = photo.scaled(zoomed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QSize view = g_viewport.isEmpty() ? QSize(715, 651) : g_viewport;
    QImage area(view, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const int dx = step++ % 2 ? -12 : 12;
        QPainter painter(&area);
        const QRect visible((zoomed.width() - view.width()) / 2 + dx, (zoomed.height() - view.height()) / 2 + dx,
                            view.width(), view.height());
        painter.drawImage(QPoint(0, 0), scaled, visible);
        benchmark::DoNotOptimize(area.constBits());
    }
}

void SaveRoad(benchmark::State& state)
{
    frm图像编辑* editor = openEditor();
    openPhoto(editor);
    editor->cobSetSize->setCurrentIndex(0);  // 600 x 600
    editor->cobSetSize_Click();
    const QString target = g_dir->filePath(QStringLiteral("saved.jpg"));
    for (auto _ : state) {
        FileDialog::queueAnswer(target);
        key(editor, "Save")->click();
    }
    if (QImage(target).size() != QSize(600, 600))
        state.SkipWithError("the save did not write a 600 x 600 picture");
    Forms::unloadAll();
}

QString insertPicture()
{
    static const QString path = [] {
        const QString file = g_dir->filePath(QStringLiteral("insert.png"));
        BenchPhoto(160, 120).save(file, "PNG");
        return file;
    }();
    return path;
}

QString borderFile() { return Paths::install(QStringLiteral("\\边框\\边框1.gif")); }

void MergeLayers(benchmark::State& state)
{
    frm图像编辑* editor = openEditor();
    const QImage photo = BenchPhoto(kWidth, kHeight);
    for (auto _ : state) {
        // Each merge starts from the photo zoomed, with its overlays laid anew.
        openPhoto(editor);
        editor->cobSetSize->setCurrentIndex(0);  // 600 x 600
        editor->cobSetSize_Click();
        editor->cobStep->setCurrentText(QStringLiteral("1.1"));
        editor->imgZoomIn_Click();
        // The settings panel stays open after a merge, and its button would
        // close it: every merge is timed with the panel open, as the first.
        if (editor->picSetWaterMark->isHidden())
            editor->imgAddWaterMark_Click();
        editor->txtWaterMark->at(0)->setText(QStringLiteral("水印文字"));
        editor->txtWaterMark->at(1)->setText(QStringLiteral("WATERMARK"));
        if (editor->labMyText->text() == QLatin1String("1"))
            editor->imgText_Click();
        editor->txtCaptionText->setPlainText(QStringLiteral("商品说明：新品上市"));
        FileDialog::queueAnswer(borderFile());
        editor->imgSetBorder_Click();
        FileDialog::queueAnswer(insertPicture());
        editor->imgSetAddPic_Click();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        editor->imgHBPic_Click();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (editor->imgPic->Picture().size() != QSize(600, 600)) {
            state.SkipWithError("the merge did not give a 600 x 600 picture");
            break;
        }
    }
    Forms::unloadAll();
}

// The plain widgets a merge leaves as a member finds them afterwards: the
// picture shown, the watermark lines and the caption emptied, the border,
// the inserted picture and the texts laid over the picture hidden.
struct PlainMergeWindow {
    QWidget window;
    QLabel* picture = new QLabel(&window);
    QLineEdit* lines[2] = {new QLineEdit(&window), new QLineEdit(&window)};
    QPlainTextEdit* caption = new QPlainTextEdit(&window);
    QLabel* border = new QLabel(&window);
    QLabel* inserted = new QLabel(&window);
    QLabel* texts[3] = {new QLabel(&window), new QLabel(&window), new QLabel(&window)};

    PlainMergeWindow(const QSize& size)
    {
        window.resize(size);
        picture->setGeometry(0, 0, 600, 600);
        picture->setScaledContents(true);
        border->setGeometry(0, 0, 600, 600);
        border->setScaledContents(true);
        inserted->setGeometry(220, 240, 160, 120);
        lines[0]->setGeometry(620, 10, 200, 24);
        lines[1]->setGeometry(620, 40, 200, 24);
        caption->setGeometry(620, 70, 200, 100);
        for (int i = 0; i < 3; ++i)
            texts[i]->setGeometry(150 - 30 * i, 300 + 40 * i, 300, 30);
        window.show();
    }

    // The overlays laid anew, as before each merge.
    void lay(const QImage& borderPicture, const QImage& insertedPicture)
    {
        border->setPixmap(QPixmap::fromImage(borderPicture));
        inserted->setPixmap(QPixmap::fromImage(insertedPicture));
        lines[0]->setText(QStringLiteral("水印文字"));
        lines[1]->setText(QStringLiteral("WATERMARK"));
        caption->setPlainText(QStringLiteral("商品说明：新品上市"));
        texts[0]->setText(lines[0]->text());
        texts[1]->setText(lines[1]->text());
        texts[2]->setText(caption->toPlainText());
        for (QWidget* w : {static_cast<QWidget*>(border), static_cast<QWidget*>(inserted),
                           static_cast<QWidget*>(texts[0]), static_cast<QWidget*>(texts[1]),
                           static_cast<QWidget*>(texts[2])}) {
            w->show();
            w->raise();
        }
    }

    // The merged picture shown and every overlay reset.
    void reset(const QImage& merged)
    {
        picture->setPixmap(QPixmap::fromImage(merged));
        for (QLineEdit* line : lines)
            line->clear();
        caption->clear();
        border->clear();
        border->hide();
        inserted->clear();
        inserted->hide();
        for (QLabel* text : texts) {
            text->clear();
            text->hide();
        }
    }
};

void ComposeDirect(benchmark::State& state)
{
    static const QImage photo = BenchPhoto(kWidth, kHeight);
    const QSize zoomed(kWidth * 11 / 10, kHeight * 11 / 10);
    const QImage scaled = photo.scaled(zoomed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage border = QImage(borderFile()).scaled(600, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage inserted(insertPicture());
    QFont font(QStringLiteral("华文彩云"));
    font.setPixelSize(21);
    PlainMergeWindow plain(g_viewport.isEmpty() ? QSize(1000, 700) : g_viewport + QSize(300, 50));
    // One picture drawn into every time, as the window recycles its own:
    // a new one each time would add page faults the window does not pay.
    QImage out(600, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        plain.lay(border, inserted);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QPainter painter(&out);
        painter.drawImage(QPoint(0, 0), scaled,
                          QRect((zoomed.width() - 600) / 2, (zoomed.height() - 600) / 2, 600, 600));
        painter.drawImage(QRect(0, 0, 600, 600), border);
        painter.drawImage(QPoint(220, 240), inserted);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 128));
        painter.drawText(QRect(150, 300, 300, 30), Qt::AlignLeft, QStringLiteral("水印文字"));
        painter.drawText(QRect(120, 340, 300, 30), Qt::AlignLeft, QStringLiteral("WATERMARK"));
        painter.fillRect(QRect(265, 478, 333, 98), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(QRect(266, 479, 331, 96), Qt::TextWordWrap, QStringLiteral("商品说明：新品上市"));
        painter.end();
        plain.reset(out);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

void TurboJpegDirect(benchmark::State& state)
{
    static const QImage photo = BenchPhoto(kWidth, kHeight);
    const QImage composed = photo.copy((kWidth - 600) / 2, (kHeight - 600) / 2, 600, 600)
                                .convertToFormat(QImage::Format_RGB32);
    const QByteArray folder = QFile::encodeName(g_dir->path());
    const QByteArray path = QFile::encodeName(g_dir->filePath(QStringLiteral("direct.jpg")));
    tjhandle handle = tjInitCompress();
    const unsigned long capacity = tjBufSize(600, 600, TJSAMP_420);
    unsigned char* jpeg = tjAlloc(int(capacity));
    for (auto _ : state) {
        unsigned long size = capacity;
        if (tjCompress2(handle, composed.constBits(), 600, int(composed.bytesPerLine()), 600, TJPF_BGRX, &jpeg, &size,
                        TJSAMP_420, 95, TJFLAG_NOREALLOC) != 0) {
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

QString writeTextPicture()
{
    static const QString path = [] {
        const QString file = g_dir->filePath(QStringLiteral("area.bmp"));
        BenchPhoto(950, 414).save(file, "BMP");
        return file;
    }();
    return path;
}

// The tool's window loaded, shown and given the text, as before its OK.
frm在图片上写字* loadWriteTextTool()
{
    DialogArgs = QStringList{QString(), QString(), QString(), writeTextPicture(), QString()};
    DialogParams = QStringList{QStringLiteral("4")};
    auto* tool = dynamic_cast<frm在图片上写字*>(Forms::load(QStringLiteral("frm在图片上写字")));
    tool->show();
    tool->txtText->setText(QStringLiteral("新品上市 每周特价"));
    QApplication::processEvents();
    return tool;
}

void WriteTextOK(benchmark::State& state)
{
    UserDataPath = g_dir->path();
    RegisterImageEditorForms();
    for (auto _ : state) {
        frm在图片上写字* tool = loadWriteTextTool();
        QElapsedTimer timer;
        timer.start();
        tool->cmdOK->click();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QApplication::processEvents();
    }
    if (QImage(DialogParams.value(4)).size() != QSize(950, 414))
        state.SkipWithError("the OK did not write a 950 x 414 picture");
    Forms::unloadAll();
}

void WriteTextDirect(benchmark::State& state)
{
    const QImage picture = QImage(writeTextPicture()).convertToFormat(QImage::Format_RGB32);
    const QByteArray folder = QFile::encodeName(g_dir->path());
    const QByteArray path = QFile::encodeName(g_dir->filePath(QStringLiteral("direct-text.jpg")));
    tjhandle handle = tjInitCompress();
    const unsigned long capacity = tjBufSize(950, 414, TJSAMP_420);
    unsigned char* jpeg = tjAlloc(int(capacity));
    QFont font(QStringLiteral("华文新魏"));
    font.setPixelSize(21);
    UserDataPath = g_dir->path();
    RegisterImageEditorForms();
    for (auto _ : state) {
        loadWriteTextTool();
        QElapsedTimer timer;
        timer.start();
        QImage out = picture.copy();
        {
            QPainter painter(&out);
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 128));
            painter.drawText(QRect(380, 190, 300, 40), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("新品上市 每周特价"));
        }
        unsigned long size = capacity;
        if (tjCompress2(handle, out.constBits(), 950, int(out.bytesPerLine()), 414, TJPF_BGRX, &jpeg, &size,
                        TJSAMP_420, 95, TJFLAG_NOREALLOC) != 0) {
            state.SkipWithError("tjCompress2 failed");
            break;
        }
        if (!replaceFile(folder, path, jpeg, size)) {
            state.SkipWithError("writing the file failed");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Closed without its OK, as the tool's own OK closes it.
        Forms::unload(QStringLiteral("frm在图片上写字"));
        QApplication::processEvents();
    }
    Forms::unloadAll();
    tjFree(jpeg);
    tjDestroy(handle);
}

BENCHMARK(OpenUntilPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ReadAndDraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ZoomStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrescaledDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveRoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TurboJpegDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MergeLayers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ComposeDirect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(WriteTextOK)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(WriteTextDirect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    WebView::setBackend(WebView::Backend::Headless);
    MsgBox::setTestMode(true);
    QTemporaryDir dir;
    g_dir = &dir;
    g_photoFile = dir.filePath(QStringLiteral("photo.jpg"));
    if (!BenchPhoto(kWidth, kHeight).save(g_photoFile, "JPG", 90))
        qFatal("cannot write the photo");
    const int rc = RunBenchmarks(argc, argv);
    g_dir = nullptr;
    return rc;
}
