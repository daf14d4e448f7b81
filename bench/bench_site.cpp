// Publishing a site of three categories and 30, 300 or 1,000 goods, the whole
// road (UpdateWebsite: the site on the service read and held against what
// the builder knew, site data, page, token, the publish put on record, the
// upload, and this computer's copy of the site it published) beside the plain
// library doing what no publish can avoid (BM_PublishPlain): with libcurl,
// the GetSiteInfo call that reads the site and the UploadWebsite call, each
// a GET of the service's description, which every call fetches afresh as
// nothing of a call is kept for the next, and a POST of the same envelope
// bytes, against the stand-in in this process, which checks and stores the
// site each time. BM_UploadWebsitePlainCall (the upload alone) and
// BM_UploadWebsiteCall, one call of UploadWebsite with the same twelve
// arguments through the program's SOAP client (description fetched,
// envelope built, answer read), stay as a breakdown, for 300 goods; so does
// the reading alone (BM_SiteReadAtDoor beside BM_SiteReadPlain).
// Building the site's pages from the same site: the template preview's home
// page (every area, view.html written) beside encoding and writing that page
// text, and the area pages of the working version beside encoding and
// writing the same texts to the same files. Applying a site template, from
// the gallery page's text to the rebuilt area pages, beside the plain
// library's whole road (BM_ApplyTemplatePlain: the page's text split into its
// fields, the reading of the site and the upload of the envelope the apply
// publishes, each a description's GET and a POST, and the area pages it
// writes encoded and written); publishing the same site and rebuilding its
// area pages through the program's own code (BM_UpdateAndRebuild) stays as a
// breakdown.
//   build/bench/bench_site --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "BenchMain.h"
#include "PlainPage.h"
#include "PlainPublishCall.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "localservice/SiteStore.h"
#include "platform/forms/MsgBox.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/SoapClient.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "site/HomePage.h"
#include "site/SiteDownload.h"
#include "site/SiteOnService.h"
#include "site/SitePageFiles.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "website/TemplateApply.h"

namespace {

constexpr int kCategories = 3;
constexpr int kGoods = 300;

// The site's record text: every area filled as a designed site has it, and
// `goodsCount` goods.
QString siteText(int goodsCount)
{
    Table site = MakeTable(1, kSiteFields);
    for (int f = 0; f < kSiteFields; ++f)
        site[0][f] = QStringLiteral("http://static.example/picture%1.jpg").arg(f);
    for (int n = 0; n < kSiteAreas; ++n)
        site[0][GetAreaFieldBase(n) + 4] = QStringLiteral("1000");
    Table types = MakeTable(kCategories + 1, 3);
    Table areas = MakeTable(kCategories + 1, 132);
    for (int c = 0; c < kCategories; ++c) {
        types[c][0] = areas[c][0] = QStringLiteral("分类%1").arg(c);
        for (int k = 1; k <= 70; ++k)
            areas[c][k] = QStringLiteral("<p class='goods'>分类%1 的第%2项</p>").arg(c).arg(k);
    }
    Table goods = MakeTable(goodsCount + 1, 11);
    for (int g = 0; g < goodsCount; ++g) {
        goods[g][0] = QStringLiteral("商品 %1 号 '精品'").arg(g);
        goods[g][1] = QStringLiteral("http://img.example/space/p1/wwwgoods/g%1.jpg").arg(g);
        goods[g][2] = QStringLiteral("%1.00").arg(10 + g);
        goods[g][3] = QStringLiteral("0");
        goods[g][4] = QStringLiteral("http://shop.example/item?id=%1").arg(g);
        goods[g][7] = QStringLiteral("分类%1").arg(g % kCategories);
    }
    return BuildTableText(site, QStringLiteral("SiteInfo")) + BuildTableText(types, QStringLiteral("GoodsType")) +
           BuildTableText(areas, QStringLiteral("GoodsArea")) + BuildTableText(goods, QStringLiteral("AllGoods"));
}

struct Session {
    Session() : server(serviceDir.path())
    {
        Paths::setDataRoot(home.path());
        MsgBox::setTestMode(true);
        ok = server.start(0) &&
             localservice::SetMemberDomain(server.state(), localservice::kDemoMember, QStringLiteral("bench"));
        ServiceDomain = server.serviceDomain();
        LoginInfo = *localservice::FindMember(server.state(), localservice::kDemoMember);
        CurrentUser = LoginInfo.value(localservice::MemberField::Name);
        UserHost = LoginInfo.value(localservice::MemberField::HostPrefix);
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\") + CurrentUser);
        QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
        ok = ok && LoginField(12) == QLatin1String("bench") && holdSite(kGoods);
    }
    ~Session() { server.stop(); }

    // The site of `count` goods on the service, and the builder opened on
    // it (downloaded), as a member publishes it.
    bool holdSite(int count)
    {
        if (count == goods)
            return true;
        goods = 0;
        localservice::SetStoredSite(server.state(), localservice::kDemoMember, siteText(count));
        if (!DownloadSite())
            return false;
        goods = count;
        return true;
    }

    QTemporaryDir home, serviceDir;
    localservice::Server server;
    bool ok = false;
    int goods = 0;
};

Session* session = nullptr;

// Every run starts from the same site, on the service and opened in the
// builder: runs interleave, and another run's plain upload or template would
// otherwise be a site changed elsewhere, which the publish rightly refuses.
bool ready(benchmark::State& state, int goods = kGoods)
{
    if (session->ok)
        session->goods = 0;
    if (session->ok && session->holdSite(goods))
        return true;
    state.SkipWithError("the stand-in or the site is not ready");
    return false;
}

void BM_UpdateWebsite(benchmark::State& state)
{
    if (!ready(state, int(state.range(0))))
        return;
    for (auto _ : state) {
        if (UpdateWebsite() != kPlainOk) {
            state.SkipWithError("the site was not accepted");
            break;
        }
    }
}
BENCHMARK(BM_UpdateWebsite)->Arg(30)->Arg(kGoods)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PublishPlain(benchmark::State& state)
{
    if (!ready(state, int(state.range(0))))
        return;
    const std::optional<PlainCall> read = PlainSiteReadCall();
    const std::optional<PlainCall> upload = PlainPublishCall();
    if (!read || !upload) {
        state.SkipWithError("the calls could not be built");
        return;
    }
    for (auto _ : state)
        if (!SendPlainCall(*read, ">OK_0001_") || !SendPlainCall(*upload, ">OK_0001<")) {
            state.SkipWithError("the site was not read or not accepted");
            break;
        }
    state.counters["bytes"] = double(upload->envelope.size());
}
BENCHMARK(BM_PublishPlain)->Arg(30)->Arg(kGoods)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The door's part of a publish: the site read and held against what the
// builder knew, beside the plain library's GetSiteInfo call.
void BM_SiteReadAtDoor(benchmark::State& state)
{
    if (!ready(state, int(state.range(0))))
        return;
    for (auto _ : state)
        if (!CheckSiteAtDoor().mayPublish) {
            state.SkipWithError("the site was not the one known");
            break;
        }
}
BENCHMARK(BM_SiteReadAtDoor)->Arg(30)->Arg(kGoods)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SiteReadPlain(benchmark::State& state)
{
    if (!ready(state, int(state.range(0))))
        return;
    const std::optional<PlainCall> read = PlainSiteReadCall();
    if (!read) {
        state.SkipWithError("the call could not be built");
        return;
    }
    for (auto _ : state)
        if (!SendPlainCall(*read, ">OK_0001_")) {
            state.SkipWithError("the site was not read");
            break;
        }
}
BENCHMARK(BM_SiteReadPlain)->Arg(30)->Arg(kGoods)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UploadWebsiteCall(benchmark::State& state)
{
    if (!ready(state))
        return;
    const PublishArguments publish = PublishCallArguments();
    for (auto _ : state) {
        const CallOutcome out = CallService(publish.wsdlUrl, QStringLiteral("UploadWebsite"), publish.args);
        if (!out.ok || out.answer != kPlainOk) {
            state.SkipWithError("the site was not accepted");
            break;
        }
    }
}
BENCHMARK(BM_UploadWebsiteCall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UploadWebsitePlainCall(benchmark::State& state)
{
    if (!ready(state))
        return;
    const std::optional<PlainCall> request = PlainPublishCall();
    if (!request) {
        state.SkipWithError("the publish request could not be built");
        return;
    }
    for (auto _ : state)
        if (!SendPlainCall(*request, ">OK_0001<")) {
            state.SkipWithError("the site was not accepted");
            break;
        }
    state.counters["bytes"] = double(request->envelope.size());
}
BENCHMARK(BM_UploadWebsitePlainCall)->Unit(benchmark::kMillisecond)->UseRealTime();


// The template preview of the same site: version 3 and the template's
// categories are the working site's own.
struct PreviewScope {
    PreviewScope()
    {
        SiteInfo[TemplateVersion] = SiteInfo[WorkingVersion];
        TemplateGoodsArea = GoodsArea;
        PreviewMode = 1;
    }
    ~PreviewScope() { PreviewMode = 0; }
};

void BM_PreviewHomePage(benchmark::State& state)
{
    if (!ready(state))
        return;
    PreviewScope preview;
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateSiteHtml(TemplateVersion));
    if (!QFile::exists(SitePagePath(QStringLiteral("view"))))
        state.SkipWithError("view.html was not written");
}
BENCHMARK(BM_PreviewHomePage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewHomePageWriteOnly(benchmark::State& state)
{
    if (!ready(state))
        return;
    QString page;
    {
        PreviewScope preview;
        page = CreateSiteHtml(TemplateVersion);
    }
    const QString path = SitePagePath(QStringLiteral("view"));
    for (auto _ : state)
        if (!WritePlainPage(path, page)) {
            state.SkipWithError("the page could not be written");
            break;
        }
}
BENCHMARK(BM_PreviewHomePageWriteOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildAreaPages(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        RebuildAreaPages();
}
BENCHMARK(BM_RebuildAreaPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pages `work` writes to the member's page folder, with their texts read
// back from its files.
template <class Work>
QList<QPair<QString, QString>> pagesWrittenBy(Work work)
{
    const QString temp = UserDataPath + QStringLiteral("/temp");
    QDir(temp).removeRecursively();
    QDir().mkpath(temp);
    work();
    QList<QPair<QString, QString>> pages;
    for (const QString& name : QDir(temp).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(temp + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringDecoder decoder("GB18030");
        pages.append({file.fileName(), decoder.decode(file.readAll())});
    }
    return pages;
}

void BM_RebuildAreaPagesWriteOnly(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QList<QPair<QString, QString>> pages = pagesWrittenBy([] { RebuildAreaPages(); });
    state.counters["pages"] = double(pages.size());
    for (auto _ : state)
        for (const auto& [path, text] : pages)
            if (!WritePlainPage(path, text)) {
                state.SkipWithError("a page could not be written");
                return;
            }
}
BENCHMARK(BM_RebuildAreaPagesWriteOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// A gallery page holding the working site as a template, its banner `banner`.
QString templatePage(const QString& banner)
{
    QStringList row = SiteInfo[WorkingVersion];
    row[1] = banner;
    QString text = QStringLiteral("{{{");
    for (QString field : row)
        text += field.replace(QLatin1Char('<'), QLatin1String("&x_;")).replace(QLatin1Char('>'), QLatin1String("&d_;")) +
                QStringLiteral("{/F}");
    text += QStringLiteral("{//R}SiteInfo{///T}");
    for (QString field : GoodsAreaMode[0])
        text += field.replace(QLatin1Char('<'), QLatin1String("&x_;")).replace(QLatin1Char('>'), QLatin1String("&d_;")) +
                QStringLiteral("{/F}");
    return text + QStringLiteral("{//R}GoodsAreaMode{///T}}}}");
}

// Two templates in turn, so that every apply has something to publish; the
// turn is kept across runs and benchmarks: a run may end on either template.
const QString& templateText(int turn)
{
    static const QString pages[2] = {templatePage(QStringLiteral("http://static.example/a.jpg")),
                                     templatePage(QStringLiteral("http://static.example/b.jpg"))};
    return pages[turn];
}
int templateTurn = 0;

// Applies the template whose turn it is; why it failed, or "".
std::string applyNextTemplate()
{
    const TemplateData data = ReadTemplatePage(templateText(templateTurn));
    templateTurn ^= 1;
    BuildTemplateVersion(data.siteRow, TemplateKeep{});
    if (const TemplateApplyResult r = ApplyTemplate(data.goodsMode, TemplateKeep{}, SiteBase::now());
        r != TemplateApplyResult::Applied)
        return QStringLiteral("the template was not applied (%1, page %2, %3 fields)")
            .arg(int(r))
            .arg(int(data.state))
            .arg(data.siteRow.size())
            .toStdString();
    return {};
}

void BM_ApplyTemplate(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const std::string why = applyNextTemplate();
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(BM_ApplyTemplate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateAndRebuild(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        if (UpdateWebsite() != kPlainOk) {
            state.SkipWithError("the site was not accepted");
            break;
        }
        RebuildAreaPages();
    }
}
BENCHMARK(BM_UpdateAndRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// What each template's apply hands to the plain library: the gallery page's
// text, the request its publish posts and the area pages it writes.
struct AppliedTemplate {
    QString page;
    PlainCall request;
    QList<QPair<QString, QString>> areaPages;
};

void BM_ApplyTemplatePlain(benchmark::State& state)
{
    if (!ready(state))
        return;
    // Both templates applied once as the program applies them; the next
    // BM_ApplyTemplate still finds the other one to apply.
    AppliedTemplate applied[2];
    for (int k = 0; k < 2; ++k) {
        const int turn = templateTurn;
        std::string why;
        applied[turn].areaPages = pagesWrittenBy([&] { why = applyNextTemplate(); });
        const std::optional<PlainCall> request = PlainPublishCall();
        if (!why.empty() || !request || applied[turn].areaPages.isEmpty()) {
            state.SkipWithError(why.empty() ? "the applied site could not be captured" : why.c_str());
            return;
        }
        applied[turn].page = templateText(turn);
        applied[turn].request = *request;
    }
    const std::optional<PlainCall> read = PlainSiteReadCall();
    if (!read) {
        state.SkipWithError("the reading of the site could not be built");
        return;
    }
    int turn = templateTurn;
    for (auto _ : state) {
        const AppliedTemplate& t = applied[turn];
        turn ^= 1;
        // The page's fields, as any reader of it must cut them out.
        qsizetype fields = 0;
        for (const QString& table : t.page.split(QStringLiteral("{///T}")))
            for (const QString& row : table.split(QStringLiteral("{//R}")))
                fields += row.split(QStringLiteral("{/F}")).size();
        benchmark::DoNotOptimize(fields);
        if (!SendPlainCall(*read, ">OK_0001_") || !SendPlainCall(t.request, ">OK_0001<")) {
            state.SkipWithError("the site was not accepted");
            break;
        }
        bool written = true;
        for (const auto& [path, text] : t.areaPages)
            written = WritePlainPage(path, text) && written;
        if (!written) {
            state.SkipWithError("a page could not be written");
            break;
        }
    }
}
BENCHMARK(BM_ApplyTemplatePlain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    QCoreApplication app(argc, argv);
    return RunSessionBenchmarks(argc, argv, session);
}
