// The site colour dialog's new-colour preview in the real web engine.
//
// BM_ColourCharacterTyped: one character typed into the new-colour box that
// completes a colour code, until the preview has loaded the rewritten
// viewcolor.html (the handler, the page, the file write and the reload).
// BM_EngineReloadSameFile: a bare engine view reloading the same file, the
// least any preview can cost. Goal: the first within 1.2x of the second.
//
// BM_DesignerOpened: the area designer opened on area 0 (a background picture
// and glow lettering) until its preview has loaded setpic.html, beside
// BM_BareViewOpened: a plain window of the designer's size holding a plain
// engine view at the preview's place and size, made, shown and loaded with
// the same file, on the same clock. Goal: within 1.3x. A new window's cost
// grows with its area, so the reference's window is as large as the
// designer's.
// BM_DesignerCharacterTyped: one character typed into the designer's text
// until the preview has loaded the rewritten setpic.html, beside
// BM_BareViewReloadPreview: a bare view reloading that file. Goal: within 1.2x.
//
// BM_DesignerBackgroundChosen: a 4000 x 3000 JPEG (about 4 MB) chosen as the
// background of area 0 until the size prompt is made (the file rule, the
// picture measured into imgSize from its header, the prompt loaded with its
// message), beside BM_ReadChosenSizeAndPrompt: the same file's length taken,
// its bytes read whole (the designer keeps them for the crop) and its picture
// size read from them with QImageReader, and a plain dialog holding the
// prompt's question icon, message, choices, note and buttons made. The
// picture is decoded only when the crop asks for it, after the prompt, so
// decoding it is no part of either. Both on the same clock, up to the
// prompt, and both after the designer's preview has been written and
// reloaded, as every choice is followed: run back to back, the reference
// found the file and its buffer hot in the processor's caches and read them
// in half the time any member's choice can. Goal: within 1.2x.
//
// BM_HotPanelApply: the hot-attention panel applied with fifteen new 50 x 50
// pictures against the stand-in (in this process, on loopback): fifteen
// uploads with their album stamps, the panel, the publish and area 6
// regenerated, beside BM_HotPanelPlainPosts: the plain library (libcurl)
// sending the same bytes, each call's description fetched and its envelope
// posted, fifteen uploads of the same pictures and one publish of the site
// as an apply leaves it. Goal: within 1.2x.
//
// Runs on Qt's offscreen platform unless a display is set. Medians:
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

#include <QImageReader>

#include "BenchMain.h"
#include "BenchPhoto.h"
#include "DemoMemberApp.h"
#include "EventLoopWait.h"
#include "PageLoadWait.h"
#include "PlainPublishCall.h"
#include "areadesigner/AreaDesignerForms.h"
#include "areadesigner/HotPanel.h"
#include "areadesigner/frm图片设置.h"
#include "areadesigner/frm热点关注设置.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/SiteStore.h"
#include "localservice/Server.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "store/PictureSpace.h"
#include "platform/forms/Form.h"
#include "imaging/SizePrompt.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/WebView.h"
#include "site/AreaPages.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

namespace {

// Each pair runs the same fixed number of iterations on both sides: left to
// itself, the library picks a count per benchmark from its first timings,
// and a ratio of one slow first step against ten warm ones swings from run
// to run.
constexpr int kColourSteps = 20;
constexpr int kOpenings = 8;
constexpr int kDesignerSteps = 20;
constexpr int kChoices = 500;
constexpr int kHotApplies = 5;

struct World {
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    Form* dialog = nullptr;
    QLineEdit* box = nullptr;
    QWebEnginePage* preview = nullptr;
    std::unique_ptr<QWebEngineView> bare;
};

World* made = nullptr;

World& world()
{
    static World w;
    if (w.app)
        return w;
    made = &w;
    w.app = StartDemoMemberApp("bench_areadesigner", w.dir.path());
    SiteInfo = MakeTable(kSiteVersions, kSiteFields);
    SiteInfo[WorkingVersion][331] = QStringLiteral("#336699");
    CreateBackHtml(QStringLiteral("b1"), WorkingVersion);
    for (const char* preview : {"setpic", "viewcolor"})
        QFile::copy(SitePagePath(QStringLiteral("b1")), SitePagePath(QString::fromUtf8(preview)));
    DialogParams = {QStringLiteral("333"), QString(), QString(), QStringLiteral("设置分店边框颜色")};

    WebView::setBackend(WebView::Backend::Engine);
    RegisterAreaDesignerForms();
    w.dialog = Forms::load(QStringLiteral("frm颜色设置"));
    w.dialog->show();
    w.box = w.dialog->findChild<QLineEdit*>(QStringLiteral("txtNewColor"));
    auto* engine = dynamic_cast<EngineWebView*>(w.dialog->findChild<WebView*>(QStringLiteral("webNewColor")));
    w.preview = engine->engineView()->page();
    waitLoaded(w.preview);

    w.bare = std::make_unique<QWebEngineView>();
    w.bare->resize(198, 70);
    w.bare->show();
    w.bare->load(QUrl::fromLocalFile(SitePagePath(QStringLiteral("viewcolor"))));
    waitLoaded(w.bare->page());
    return w;
}

void BM_ColourCharacterTyped(benchmark::State& state)
{
    World& w = world();
    int digit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.box->setText(QStringLiteral("#12AB0"));  // not yet a code: nothing is written
        state.ResumeTiming();
        w.box->insert(QString(QChar(u'0' + digit)));
        digit = (digit + 1) % 10;
        if (!waitLoaded(w.preview)) {
            state.SkipWithError("the preview did not load again");
            break;
        }
    }
}
BENCHMARK(BM_ColourCharacterTyped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kColourSteps);

void BM_EngineReloadSameFile(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        w.bare->page()->triggerAction(QWebEnginePage::Reload);
        if (!waitLoaded(w.bare->page())) {
            state.SkipWithError("the page did not load again");
            break;
        }
    }
}
BENCHMARK(BM_EngineReloadSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kColourSteps);

// The designer's area 0 as the builder hands it over.
struct DesignerWorld {
    std::unique_ptr<QWebEngineView> bare;
    frm图片设置* designer = nullptr;
    // The designer's window size and its preview's place in it, taken from an
    // opening before any is timed.
    QSize windowSize;
    QRect previewPlace;
    // The site the designer opens on: the hot-attention benchmarks download
    // the demo member's site over it, and the interleaved runs meet either.
    Table site;
};

DesignerWorld& designerWorld();

DesignerWorld* designerMade = nullptr;

void designerParams()
{
    SiteInfo = designerWorld().site;
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QStringLiteral("0");
    DialogParams[1] = QStringLiteral("950");
    DialogParams[2] = QStringLiteral("150");
    for (int i = 0; i < 10; ++i)
        DialogParams[3 + i] = SiteInfo[WorkingVersion][1 + i];
}

QWebEnginePage* designerPage(frm图片设置* f)
{
    return dynamic_cast<EngineWebView*>(f->webView)->engineView()->page();
}

DesignerWorld& designerWorld()
{
    static DesignerWorld d;
    if (d.bare)
        return d;
    World& w = world();
    designerMade = &d;
    const QString background = QDir(w.dir.path()).filePath(QStringLiteral("area0.jpg"));
    QImage img(950, 150, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    img.save(background, "JPG", 95);
    SiteInfo[WorkingVersion][1] = background;
    SiteInfo[WorkingVersion][7] = QStringLiteral("欢迎光临本店");
    SiteInfo[WorkingVersion][8] = QStringLiteral("2,11,0/0/0/0/,36,宋体,#FFFFFF,,2,0,0,2,0,0,,,,,,");
    d.site = SiteInfo;
    // The preview the builder hands over is the area's page.
    SetUserSetting(32, QStringLiteral("3"));
    RegisterSizePrompts();
    CreateAreaHtml(0, WorkingVersion);
    QFile::remove(SitePagePath(QStringLiteral("setpic")));
    QFile::copy(SitePagePath(QStringLiteral("0")), SitePagePath(QStringLiteral("setpic")));
    d.bare = std::make_unique<QWebEngineView>();
    d.bare->resize(950 + 67, 150 + 67);
    d.bare->show();
    d.bare->load(QUrl::fromLocalFile(SitePagePath(QStringLiteral("setpic"))));
    waitLoaded(d.bare->page());
    designerParams();
    if (auto* f = dynamic_cast<frm图片设置*>(Forms::load(QStringLiteral("frm图片设置")))) {
        f->show();
        waitLoaded(designerPage(f));
        QWidget* preview = dynamic_cast<EngineWebView*>(f->webView)->engineView();
        d.windowSize = f->size();
        d.previewPlace = QRect(preview->mapTo(f, QPoint(0, 0)), preview->size());
        Forms::unload(QStringLiteral("frm图片设置"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return d;
}

void BM_DesignerOpened(benchmark::State& state)
{
    DesignerWorld& d = designerWorld();
    // The designer the typing benchmarks keep open would only be shown again
    // instead of opened anew, and would be unloaded under them. Its text has
    // been typed into: unloading it would ask whether to apply, and an apply
    // that cannot commit here keeps it open. It closes without the question,
    // its typing dropped.
    if (d.designer) {
        d.designer->cmdOK->setEnabled(false);
        Forms::unload(QStringLiteral("frm图片设置"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d.designer = nullptr;
    }
    if (Forms::isLoaded(QStringLiteral("frm图片设置"))) {
        state.SkipWithError("the designer from before is still open");
        return;
    }
    for (auto _ : state) {
        designerParams();
        auto* f = dynamic_cast<frm图片设置*>(Forms::load(QStringLiteral("frm图片设置")));
        f->show();
        if (!waitLoaded(designerPage(f))) {
            state.SkipWithError("the preview did not load");
            break;
        }
        state.PauseTiming();
        Forms::unload(QStringLiteral("frm图片设置"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesignerOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kOpenings);

void BM_BareViewOpened(benchmark::State& state)
{
    DesignerWorld& d = designerWorld();
    if (d.windowSize.isEmpty()) {
        state.SkipWithError("the designer's size is not known");
        return;
    }
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(d.windowSize);
        auto* view = new QWebEngineView(window.get());
        view->setGeometry(d.previewPlace);
        window->show();
        view->load(QUrl::fromLocalFile(SitePagePath(QStringLiteral("setpic"))));
        if (!waitLoaded(view->page())) {
            state.SkipWithError("the page did not load");
            break;
        }
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["window_w"] = d.windowSize.width();
    state.counters["window_h"] = d.windowSize.height();
}
BENCHMARK(BM_BareViewOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kOpenings);

void BM_DesignerCharacterTyped(benchmark::State& state)
{
    DesignerWorld& d = designerWorld();
    if (!d.designer) {
        designerParams();
        d.designer = dynamic_cast<frm图片设置*>(Forms::load(QStringLiteral("frm图片设置")));
        d.designer->show();
        waitLoaded(designerPage(d.designer));
    }
    QPlainTextEdit* box = d.designer->txtTxt;
    QWebEnginePage* page = designerPage(d.designer);
    int n = 0;
    for (auto _ : state) {
        box->insertPlainText(QString(QChar(u'a' + n)));
        n = (n + 1) % 26;
        if (!waitLoaded(page)) {
            state.SkipWithError("the preview did not load again");
            break;
        }
    }
}
BENCHMARK(BM_DesignerCharacterTyped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kDesignerSteps);

void BM_BareViewReloadPreview(benchmark::State& state)
{
    DesignerWorld& d = designerWorld();
    for (auto _ : state) {
        d.bare->page()->triggerAction(QWebEnginePage::Reload);
        if (!waitLoaded(d.bare->page())) {
            state.SkipWithError("the page did not load again");
            break;
        }
    }
}
BENCHMARK(BM_BareViewReloadPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kDesignerSteps);

QString chosenPhoto()
{
    static QString path;
    if (path.isEmpty()) {
        path = QDir(world().dir.path()).filePath(QStringLiteral("photo.jpg"));
        BenchPhoto().save(path, "JPG", 95);
    }
    return path;
}

void BM_DesignerBackgroundChosen(benchmark::State& state)
{
    DesignerWorld& d = designerWorld();
    const QString photo = chosenPhoto();
    if (!d.designer) {
        designerParams();
        d.designer = dynamic_cast<frm图片设置*>(Forms::load(QStringLiteral("frm图片设置")));
        d.designer->show();
        waitLoaded(designerPage(d.designer));
    }
    const QString promptName = QStringLiteral("frm背景图片设置");
    int prompts = 0;
    QElapsedTimer clock;
    double untilPrompt = 0;
    // The prompt is where the member's answer is awaited: the time ends there.
    Forms::setModalHook([&](Form& f) {
        if (f.formName() == promptName) {
            untilPrompt = clock.nsecsElapsed() / 1e9;
            ++prompts;
        }
        return 0;
    });
    QWebEnginePage* page = designerPage(d.designer);
    for (auto _ : state) {
        // The member's answer closes the prompt: every choice makes it anew.
        Forms::unload(promptName);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        untilPrompt = 0;
        FileDialog::queueAnswer(photo);
        // The preview's reload after the prompt is not part of the choice, but
        // one that the choice started must end before the next choice. Only a
        // reload that was started is waited for: its start is seen from before
        // the click, and a load that ended inside the click is not awaited again.
        int started = 0, finished = 0;
        const auto onStart = QObject::connect(page, &QWebEnginePage::loadStarted, [&] { ++started; });
        const auto onFinish = QObject::connect(page, &QWebEnginePage::loadFinished, [&] { ++finished; });
        clock.start();
        d.designer->cmdSearchBJ_Click();
        state.SetIterationTime(untilPrompt);
        const bool reloading = started > finished || (started == 0 && page->isLoading());
        const bool ended = !reloading || spinUntil([&] { return finished > 0 && finished >= started; }, 10000);
        QObject::disconnect(onStart);
        QObject::disconnect(onFinish);
        if (!ended) {
            state.SkipWithError("the preview's reload did not end");
            break;
        }
    }
    Forms::setModalHook({});
    Forms::unload(promptName);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!state.error_occurred() && prompts != int(state.iterations()))
        state.SkipWithError("the size prompt was not shown");
    state.counters["bytes"] = double(QFileInfo(photo).size());
}
BENCHMARK(BM_DesignerBackgroundChosen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kChoices);

void BM_ReadChosenSizeAndPrompt(benchmark::State& state)
{
    DesignerWorld& d = designerWorld();
    const QString photo = chosenPhoto();
    if (!d.designer) {
        designerParams();
        d.designer = dynamic_cast<frm图片设置*>(Forms::load(QStringLiteral("frm图片设置")));
        d.designer->show();
        waitLoaded(designerPage(d.designer));
    }
    QWebEnginePage* page = designerPage(d.designer);
    QElapsedTimer clock;
    // The bytes of the picture chosen before, kept until the new ones have
    // been read and measured: a choice that cannot be read changes nothing.
    QByteArray kept;
    for (auto _ : state) {
        clock.start();
        // The file's length for the size rule, then its bytes read whole: the
        // designer keeps them to decode when the crop asks, so that a file
        // changed after the choice cannot change the picture.
        QFile file(photo);
        if (QFileInfo(photo).size() <= 0 || !file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the photo could not be opened");
            break;
        }
        QByteArray bytes = file.readAll();
        file.close();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid()) {
            state.SkipWithError("the photo's size was not read");
            break;
        }
        buffer.close();
        kept = std::move(bytes);
        auto prompt = std::make_unique<QDialog>();
        prompt->setWindowTitle(QStringLiteral("背景图片设置"));
        prompt->resize(448, 194);
        auto* icon = new QLabel(prompt.get());
        icon->setPixmap(prompt->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
        icon->setGeometry(16, 16, 32, 32);
        auto* message = new QLabel(QStringLiteral("您所选的图片的尺寸大小与当前设置区域的尺寸[%1×%2(像素)]，请您选择以下的处理方式：")
                                       .arg(950)
                                       .arg(150),
                                   prompt.get());
        message->setWordWrap(true);
        message->setGeometry(60, 12, 372, 44);
        (new QRadioButton(QStringLiteral("按图像比例缩小并剪裁（推荐）"), prompt.get()))->setGeometry(60, 66, 380, 20);
        (new QRadioButton(QStringLiteral("平铺到整个区域中。"), prompt.get()))->setGeometry(60, 90, 380, 20);
        (new QLabel(QStringLiteral("[注：本设置仅适用于 .jpg 和 .bmp 格式的图片]"), prompt.get()))->setGeometry(60, 122, 372, 18);
        (new QPushButton(QStringLiteral("&Y.确 定"), prompt.get()))->setGeometry(224, 158, 100, 25);
        (new QPushButton(QStringLiteral("&C.取 消"), prompt.get()))->setGeometry(334, 158, 100, 25);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(prompt.get());
        // Untimed, what follows every choice of the designer's: its preview
        // written and reloaded. Both sides then meet the caches as a member's
        // choice does, after the rest of the window's work, not hot from the
        // choice before.
        int started = 0, finished = 0;
        const auto onStart = QObject::connect(page, &QWebEnginePage::loadStarted, [&] { ++started; });
        const auto onFinish = QObject::connect(page, &QWebEnginePage::loadFinished, [&] { ++finished; });
        d.designer->CreateViewHtml();
        const bool ended = spinUntil([&] { return started == 0 ? !page->isLoading() : finished >= started; }, 10000);
        QObject::disconnect(onStart);
        QObject::disconnect(onFinish);
        if (!ended) {
            state.SkipWithError("the preview's reload did not end");
            break;
        }
    }
}
BENCHMARK(BM_ReadChosenSizeAndPrompt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kChoices);

// The hot-attention panel open on the member's downloaded site, with the
// stand-in that keeps it.
struct HotWorld {
    QTemporaryDir serviceDir;
    std::unique_ptr<localservice::Server> server;
    frm热点关注设置* dialog = nullptr;
    QStringList pictures;
    bool ok = false;
};

HotWorld* hotMade = nullptr;

HotWorld& hotWorld()
{
    World& w = world();
    static HotWorld h;
    if (h.server)
        return h;
    hotMade = &h;
    h.server = std::make_unique<localservice::Server>(h.serviceDir.path());
    if (!h.server->start(0)
        || !localservice::SetMemberDomain(h.server->state(), localservice::kDemoMember, QStringLiteral("bench")))
        return h;
    ServiceDomain = h.server->serviceDomain();
    {
        QMutexLocker lock(&h.server->state().mutex());
        LoginInfo = localservice::FindMember(h.server->state(), localservice::kDemoMember).value_or(QStringList());
    }
    UserHost = LoginInfo.value(localservice::MemberField::HostPrefix);
    if (!DownloadSite())
        return h;
    for (int i = 0; i < kHotSlots; ++i) {
        const QString path = QDir(w.dir.path()).filePath(QStringLiteral("hot%1.png").arg(i));
        QImage img(50, 50, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 24, 200, 220));
        if (!img.save(path))
            return h;
        h.pictures << path;
    }
    DialogParams = QStringList(14);
    DialogParams[0] = QStringLiteral("6");
    DialogParams[1] = DialogParams[2] = QStringLiteral("50");
    h.dialog = dynamic_cast<frm热点关注设置*>(Forms::load(QStringLiteral("frm热点关注设置")));
    if (!h.dialog)
        return h;
    h.dialog->show();
    h.ok = true;
    return h;
}

// What choosing fifteen pictures leaves in the slots.
void fillHotSlots(HotWorld& h)
{
    for (int i = 0; i < kHotSlots; ++i) {
        h.dialog->txtPic[i]->setText(h.pictures[i]);
        h.dialog->labUploadPath[i]->setText(h.pictures[i]);
    }
    DialogResult = 0;
}

bool hotPanelApplied(const HotWorld& h)
{
    return DialogResult == 99 && h.dialog->labUploadPath[kHotSlots - 1]->text().isEmpty();
}

void BM_HotPanelApply(benchmark::State& state)
{
    HotWorld& h = hotWorld();
    if (!h.ok) {
        state.SkipWithError("the stand-in or the panel is not ready");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fillHotSlots(h);
        state.ResumeTiming();
        h.dialog->cmdOK_Click();
        if (!hotPanelApplied(h)) {
            state.SkipWithError("the panel was not applied");
            break;
        }
    }
}
BENCHMARK(BM_HotPanelApply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kHotApplies);

void BM_HotPanelPlainPosts(benchmark::State& state)
{
    HotWorld& h = hotWorld();
    if (!h.ok) {
        state.SkipWithError("the stand-in or the panel is not ready");
        return;
    }
    // The fifteen uploads and the publish as the panel sends them, built once:
    // the pictures' bytes with the slots' names and memos, and the site as an
    // apply leaves it.
    fillHotSlots(h);
    h.dialog->cmdOK_Click();
    if (!hotPanelApplied(h)) {
        state.SkipWithError("the panel was not applied");
        return;
    }
    QList<PlainCall> uploads;
    const QString pictureService = ServiceWsdlUrl(ServiceHost(HostRole::Picture), QStringLiteral("shopimgser001"));
    for (int i = 0; i < kHotSlots; ++i) {
        QFile file(h.pictures[i]);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("a picture could not be read");
            return;
        }
        const std::optional<PlainCall> call = BuildPlainCall(
            pictureService, QStringLiteral("UploadFile01"),
            {CurrentUser, LoginField(5), LoginField(6), kHotAlbum, QStringLiteral("1"), HotUploadName(i),
             h.pictures[i].right(4).toLower(), HotUploadMemo(i), file.readAll()});
        if (!call) {
            state.SkipWithError("an upload could not be built");
            return;
        }
        uploads << *call;
    }
    const std::optional<PlainCall> publish = PlainPublishCall();
    if (!publish) {
        state.SkipWithError("the publish could not be built");
        return;
    }
    for (auto _ : state) {
        bool stored = true;
        for (const PlainCall& upload : uploads)
            stored = SendPlainCall(upload, ">OK_0001_") && stored;
        if (!stored || !SendPlainCall(*publish, ">OK_0001<")) {
            state.SkipWithError("the service did not accept the same bytes");
            break;
        }
    }
}
BENCHMARK(BM_HotPanelPlainPosts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kHotApplies);

// Ends the world while the application still stands.
void endWorld()
{
    if (!made)
        return;
    World& w = *made;
    w.bare.reset();
    if (designerMade) {
        if (designerMade->designer)
            designerMade->designer->cmdOK->setEnabled(false);  // closes without the apply question
        designerMade->bare.reset();
    }
    Forms::resetForTests();
    if (hotMade)
        hotMade->server->stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.app.reset();
}

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    const int rc = RunBenchmarks(argc, argv);
    endWorld();
    return rc;
}
