// Run: build/bench/bench_picspace --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// The picture-space manager opening a large album and showing thumbnail
// pages, each beside the plain work it cannot do without: reading its cache
// files with QFile, unscrambling them and cutting their text with
// QString::split, and decoding the first page's fifteen cached thumbnails;
// the same file-list call made with libcurl alone (the service's description
// fetched, as every call fetches it, then one POST) with the answer read as
// the album must read it (its result taken out of the envelope by Qt's XML
// reader and cut into rows and fields); reading and decoding
// fifteen thumbnails; and fetching them with libcurl. The stand-in runs in this process
// and the window on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <array>
#include <memory>

#include "BenchMain.h"
#include "PlainPost.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/PictureStore.h"
#include "localservice/Server.h"
#include "picspace/PicspaceForms.h"
#include "picspace/ThumbnailPages.h"
#include "picspace/frmMyUploadFiles.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TreeView.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shell/ShellForms.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"

namespace {

const QString kAlbum = QStringLiteral("大相册");
constexpr int kFiles = 10000;

struct Session {
    Session() : server(serviceDir.path())
    {
        Paths::setDataRoot(home.path());
        MsgBox::setTestMode(true);
        WebView::setBackend(WebView::Backend::Headless);
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        const QByteArray thumb = localservice::MakeThumbnail(picture);
        QList<localservice::PictureStore::NewFile> files;
        files.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) {
            localservice::PictureStore::NewFile f;
            f.name = QStringLiteral("f%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            f.memo = QStringLiteral("第%1张").arg(i);
            f.width = 160;
            f.height = 120;
            f.thumbLength = thumb.size();
            // Listed last first: only the first page's thumbnails are stored.
            if (i >= kFiles - kTilesPerPage)
                f.thumb = thumb;
            files << f;
        }
        const QStringList member = *localservice::FindMember(server.state(), localservice::kDemoMember);
        localservice::PictureStore(server.state(), member).addFiles(kAlbum, files);
        ok = server.start(0);
        ServiceDomain = server.serviceDomain();
        LoginInfo = *localservice::FindMember(server.state(), localservice::kDemoMember);
        CurrentUser = LoginInfo.value(localservice::MemberField::Name);
        UserHost = LoginInfo.value(localservice::MemberField::HostPrefix);
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\") + CurrentUser);
        QDir().mkpath(UserDataPath + QStringLiteral("/data"));
        CreateUserSettings();
        for (int n : {43, 44, 45, 46})
            SetUserSetting(n, QStringLiteral("1"));
        Forms::resetForTests();
        RegisterShellForms();
        RegisterPicspaceForms();
        window = Forms::get<frmMyUploadFiles>(QStringLiteral("frmMyUploadFiles"));
        ok = ok && window;
        if (ok)
            window->show();
    }
    ~Session() { server.stop(); }

    QString nodeKey() const
    {
        for (const QString& k : window->tvwDir->ChildKeys(QStringLiteral("wwwMyBoot")))
            if (window->tvwDir->Text(k) == kAlbum)
                return k;
        return {};
    }
    void openAlbum()
    {
        window->labDir->setText(QStringLiteral("根目录"));
        window->tvwDir_NodeClick(nodeKey(), kAlbum);
    }
    QString albumCache() const { return Paths::resolve(UserDataPath, QStringLiteral("data/") + kAlbum + ".dat"); }
    QString f03() const { return Paths::resolve(UserDataPath, QStringLiteral("data/F03.dat")); }
    QStringList pageCaches() const
    {
        QStringList out;
        for (int r = 1; r <= kTilesPerPage; ++r)
            out << ThumbnailCachePath(UserDataPath, kAlbum, window->grdFile->TextMatrix(r, 6));
        return out;
    }
    QStringList pageUrls() const
    {
        QStringList out;
        for (int r = 1; r <= kTilesPerPage; ++r)
            out << ThumbnailUrl(window->grdFile->TextMatrix(r, 4), window->grdFile->TextMatrix(r, 6));
        return out;
    }
    bool pageShown() const
    {
        for (int t = 0; t < kTilesPerPage; ++t)
            if (window->picPicInfo[t]->isHidden() || window->imgView[t]->Picture().isNull())
                return false;
        return window->grdFile->Rows() == kFiles + 1;
    }

    QTemporaryDir home, serviceDir;
    localservice::Server server;
    frmMyUploadFiles* window = nullptr;
    bool ok = false;
};

Session* session = nullptr;

bool ready(benchmark::State& state)
{
    if (!session || !session->ok) {
        state.SkipWithError("the stand-in or the window did not start");
        return false;
    }
    return true;
}

// Opening the album with its list and page 1 from the caches.
void BM_OpenAlbumFromCaches(benchmark::State& state)
{
    if (!ready(state))
        return;
    session->openAlbum();  // fills the caches
    for (auto _ : state)
        session->openAlbum();
    if (!session->pageShown())
        state.SkipWithError("the album was not shown");
}

// The markers between tables, rows and fields: in the cache files, and in
// the service's answers, which carry them in braces.
struct RecordMarkers {
    QString table, row, field;
};
const RecordMarkers kFileMarkers{QStringLiteral("<///T>"), QStringLiteral("<//R>"), QStringLiteral("</F>")};
const RecordMarkers kWireMarkers{QStringLiteral("{///T}"), QStringLiteral("{//R}"), QStringLiteral("{/F}")};

// A record text cut into tables, rows and fields with QString::split; the
// number of fields.
qsizetype plainSplitRecords(const QString& text, const RecordMarkers& markers = kFileMarkers)
{
    qsizetype fields = 0;
    for (const QString& table : text.split(markers.table, Qt::SkipEmptyParts))
        for (const QString& row : table.split(markers.row))
            fields += row.split(markers.field).size();
    return fields;
}

// The plain library's reading of a scrambled record file: its bytes read
// whole, each one XORed with the key's checksum and bit-reversed through a
// table, and the UTF-16 text cut into rows and fields with QString::split.
qsizetype plainReadRecords(const QString& path, const std::array<quint8, 256>& decode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    QString text(bytes.size() / 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<quint8*>(text.data());
    const auto* in = reinterpret_cast<const quint8*>(bytes.constData());
    for (qsizetype i = 0; i < 2 * text.size(); ++i)
        out[i] = decode[in[i]];
    return plainSplitRecords(text);
}

// The reference for the album opened from its caches: the plain library
// reading what the opening reads, the album stamps and the album's list
// (read and cut as above), and the fifteen thumbnails of its first page
// (read and decoded with QImage).
void BM_ReadAlbumCacheFile(benchmark::State& state)
{
    if (!ready(state))
        return;
    session->openAlbum();
    std::array<quint8, 256> decode{};
    const quint8 checksum = KeyChecksum(DataKey);
    for (int e = 0; e < 256; ++e) {
        quint8 b = quint8(e ^ checksum), r = 0;
        for (int bit = 0; bit < 8; ++bit)
            r |= quint8(((b >> bit) & 1) << (7 - bit));
        decode[size_t(e)] = r;
    }
    const QStringList thumbnails = session->pageCaches();
    for (auto _ : state) {
        const qsizetype stamps = plainReadRecords(session->f03(), decode);
        const qsizetype files = plainReadRecords(session->albumCache(), decode);
        if (stamps <= 0 || files < kFiles) {
            state.SkipWithError("the cache files could not be read");
            break;
        }
        for (const QString& f : thumbnails) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            const QImage image = QImage::fromData(file.readAll());
            benchmark::DoNotOptimize(image.width());
        }
    }
}

// Opening it with its list from the service (its stamp row gone), page 1 cached.
void BM_OpenAlbumFromService(benchmark::State& state)
{
    if (!ready(state))
        return;
    session->openAlbum();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(session->f03());
        state.ResumeTiming();
        session->openAlbum();
    }
    if (!session->pageShown())
        state.SkipWithError("the album was not shown");
}

// The text of the answer's result element ("...Result"), read with Qt's XML
// reader; empty when there is none.
QString plainResultText(const QByteArray& envelope)
{
    QXmlStreamReader xml(envelope);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name().endsWith(QLatin1String("Result")))
            return xml.readElementText();
    }
    return {};
}

void BM_PostFileListCall(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<GetDirFileInfo xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName>"
        "<password>" + LoginField(5).toUtf8() + "</password><hostPrefix>" + LoginField(6).toUtf8() +
        "</hostPrefix><dirName>" + kAlbum.toUtf8() + "</dirName></GetDirFileInfo></soap:Body></soap:Envelope>";
    const QByteArray url = (QStringLiteral("http://") + ServiceHost(HostRole::Picture) + "/services/shopimgser001.asmx").toUtf8();
    for (auto _ : state) {
        // Every call fetches the service's description first: nothing of a
        // call is kept for the next.
        const PlainPostAnswer description = PlainGet(url + "?WSDL");
        if (!description.ok() || !description.body.contains("GetDirFileInfo")) {
            state.SkipWithError("the description was not fetched");
            break;
        }
        const PlainPostAnswer r = PlainPost(url, envelope,
                                            {{"Content-Type", "text/xml; charset=utf-8"},
                                             {"SOAPAction", "\"http://velmora.localhost/services/GetDirFileInfo\""}});
        // What the album must read of the answer: the result's text taken
        // out of the envelope by Qt's XML reader, and cut into its rows.
        const QString result = plainResultText(r.body);
        if (!r.ok() || !IsDataSuccess(result) || plainSplitRecords(AnswerData(result), kWireMarkers) < kFiles) {
            state.SkipWithError("the call failed");
            break;
        }
    }
}

// One page of fifteen cached thumbnails.
void BM_CachedPage(benchmark::State& state)
{
    if (!ready(state))
        return;
    session->openAlbum();
    for (auto _ : state)
        session->window->ShowFilePage(1);
    if (!session->pageShown())
        state.SkipWithError("the page was not shown");
}

void BM_DecodeFifteenThumbnails(benchmark::State& state)
{
    if (!ready(state))
        return;
    session->openAlbum();
    const QStringList files = session->pageCaches();
    for (auto _ : state)
        for (const QString& f : files) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            const QImage image = QImage::fromData(file.readAll());
            benchmark::DoNotOptimize(image.width());
        }
}

// The same page with its cache files gone: fifteen downloads.
void BM_UncachedPage(benchmark::State& state)
{
    if (!ready(state))
        return;
    session->openAlbum();
    const QStringList files = session->pageCaches();
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& f : files)
            QFile::remove(f);
        state.ResumeTiming();
        session->window->ShowFilePage(1);
    }
    if (!session->pageShown())
        state.SkipWithError("the page was not shown");
}

void BM_FetchAndDecodeFifteenThumbnails(benchmark::State& state)
{
    if (!ready(state))
        return;
    session->openAlbum();
    const QStringList files = session->pageCaches();
    const QStringList urls = session->pageUrls();
    for (auto _ : state) {
        for (int i = 0; i < urls.size(); ++i) {
            const PlainPostAnswer r = PlainGet(urls[i].toUtf8());
            QFile out(files[i] + ".ref");
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(r.body);
            out.close();
            const QImage image(files[i] + ".ref");
            benchmark::DoNotOptimize(image.width());
        }
    }
}

}  // namespace

BENCHMARK(BM_OpenAlbumFromCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAlbumCacheFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAlbumFromService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostFileListCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFifteenThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncachedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchAndDecodeFifteenThumbnails)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    TuneAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunSessionBenchmarks(argc, argv, session);
}

// Where the service case's time goes beyond the answer the plain POST waits
// for too: it fetches the service description, reads the answer, restores and
// parses ten thousand rows and writes the list cache and its stamp, each write
// synced to disk (file and folder) so that a stamp never vouches for a torn
// list; on a shared disk the syncs alone vary from a few to tens of ms.
