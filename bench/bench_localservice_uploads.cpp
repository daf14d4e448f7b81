// The stand-in's memory for one and for four site uploads at once, each as large as a
// publish may be: site data whose GetSiteInfo answer fills the client's bound
// and a home page of the same size. Each run starts velmora-localservice in a
// process of its own, sends the four requests together and reads the
// process's peak resident memory, and what it holds once the answers are in.
// The reference is what the requests weigh themselves: a server that keeps
// each request once grows by that much.
//
//   cmake --build build --target bench_localservice_uploads velmora-localservice
//   build/bench/bench_localservice_uploads --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "localservice/Catalogue.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/State.h"
#include "platform/http/Http.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/SoapLimits.h"
#include "platform/soap/XmlText.h"
#include "store/MD5.h"
#include "store/ServiceCall.h"

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A line of the process's status in bytes, from /proc: "VmHWM" its peak
// resident memory, "VmRSS" what it holds now.
qint64 statusBytes(qint64 pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
qint64 peakResident(qint64 pid) { return statusBytes(pid, "VmHWM"); }

// Site data at the bound: SiteInfo with field 0 filled so that the answer
// text is exactly Soap::kMaxResultBytes, and the other tables one empty record each.
QString siteDataAtTheBound()
{
    QString rest = QStringLiteral("{//R}SiteInfo{///T}");
    for (int f = 1; f < 372; ++f)
        rest.prepend(QStringLiteral("{/F}"));
    for (const char* t : {"HotInfo", "ShopInfo", "GoodsInfo", "GoodsAreaMode", "GoodsArea", "AllGoods", "GoodsType"})
        rest += QStringLiteral("{/F}{//R}") + QLatin1String(t) + QStringLiteral("{///T}");
    const qsizetype fill = Soap::kMaxResultBytes - DataAnswerBytes(QStringLiteral("{/F}") + rest);
    return QString(fill, u's') + QStringLiteral("{/F}") + rest;
}

QByteArray uploadEnvelope(const QStringList& member, const QString& data, const QString& page)
{
    using namespace localservice;
    const QString token = MD5(QString::number(page.size())).mid(7, 12);
    const QStringList args = {member.value(MemberField::Name), QStringLiteral("K2"), member.value(MemberField::Digest),
                              token, member.value(MemberField::HostPrefix), QStringLiteral("shop1"), QString(),
                              QStringLiteral("0"), data, page, QString(), QStringLiteral("2.0")};
    const Method* method = findMethod(*findService(QStringLiteral("shopwwwser002")), QStringLiteral("UploadWebsite"));
    QByteArray out = Soap::envelopeStart() + "<UploadWebsite xmlns=\"" + kServiceNamespace.toUtf8() + "\">";
    for (int i = 0; i < args.size(); ++i) {
        const QByteArray name = method->params.at(i).name.toUtf8();
        out += '<' + name + '>' + Soap::escapeText(args.at(i)) + "</" + name + '>';
    }
    return out + "</UploadWebsite>" + Soap::kEnvelopeEnd;
}

void BM_SiteUploadsAtTheBound(benchmark::State& state)
{
    const int kUploads = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QStringList member;
        {
            localservice::ServiceState seeded(dir.path());
            localservice::SeedDataFolder(seeded);
            QMutexLocker lock(&seeded.mutex());
            member = *localservice::FindMember(seeded, localservice::kDemoMember);
        }
        const int port = freePort();
        QProcess service;
        service.start(QStringLiteral(VELMORA_LOCALSERVICE_BIN),
                      {QStringLiteral("--data"), dir.path(), QStringLiteral("--port"), QString::number(port),
                       QStringLiteral("--domain"), QStringLiteral("demo:shop1")});
        if (!service.waitForStarted()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const QString domain = QStringLiteral(".velmora.localhost:%1").arg(port);
        const QString endpoint = QStringLiteral("http://www1001%1/services/shopwwwser002.asmx").arg(domain);
        for (int i = 0; i < 100 && !Http::get(endpoint + QStringLiteral("?WSDL")).succeeded(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const QString data = siteDataAtTheBound();
        // A page as large as the data, as a page that shows the site's text would be.
        const QByteArray body = uploadEnvelope(member, data, QString(data.size(), u'p'));
        const qint64 before = peakResident(service.processId());
        state.ResumeTiming();

        std::vector<std::thread> senders;
        std::vector<QByteArray> answers(kUploads);
        for (int i = 0; i < kUploads; ++i)
            senders.emplace_back([&, i] {
                Http::Request q;
                q.url = endpoint;
                q.method = "POST";
                q.body = body;
                q.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"urn:x\""}};
                answers[size_t(i)] = Http::perform(q).body;
            });
        for (std::thread& t : senders)
            t.join();

        state.PauseTiming();
        const qint64 peak = peakResident(service.processId());
        // What it still holds once every answer is in: the request log keeps
        // the latest requests, up to its bound, by design.
        const qint64 settled = statusBytes(service.processId(), "VmRSS");
        std::string refused;
        for (const QByteArray& a : answers)
            if (refused.empty() && !a.contains("<UploadWebsiteResult>OK_0001</UploadWebsiteResult>"))
                refused = ("an upload was not accepted: " + a.left(300)).toStdString();
        service.terminate();
        service.waitForFinished();
        // No timing call may follow the error: the loop ends here.
        if (!refused.empty()) {
            state.SkipWithError(refused.c_str());
            break;
        }
        constexpr double kMiB = 1024.0 * 1024.0;
        state.counters["request_MiB"] = double(body.size()) / kMiB;
        state.counters["requests_MiB"] = double(kUploads) * double(body.size()) / kMiB;
        state.counters["idle_peak_MiB"] = double(before) / kMiB;
        state.counters["peak_MiB"] = double(peak) / kMiB;
        state.counters["settled_MiB"] = double(settled) / kMiB;
        state.counters["growth_over_requests"] = double(peak - before) / (double(kUploads) * double(body.size()));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SiteUploadsAtTheBound)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

VELMORA_BENCHMARK_MAIN()
