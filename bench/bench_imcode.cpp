// Run: build/bench/bench_imcode --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The messenger filter on codes of the longest length a box takes.
// BM_FilterOrdinary: ordinary buttons one after another.
// BM_FilterGrowing: formatting a paragraph closes, which a parser clones into
// every paragraph after it; it is refused once past the written bound. What
// is left is the parser's own tree of clones. Goal: a third of the time the
// unbounded writer took (39 ms here for 825,749 characters written), and no
// output.
// BM_BranchPanel: the branch panel with four such ordinary codes.
#include <benchmark/benchmark.h>

#include <QString>

#include "BenchMain.h"
#include "sitecontent/BranchPanel.h"
#include "store/ImCodeFilter.h"

namespace {

const QString kButton = QStringLiteral(
    "<a target=\"_blank\" href=\"http://chata.example.test/message?uin=12345&Site=shop&Menu=yes\"><img border=\"0\" "
    "src=\"http://chata.example.test/pa?p=2:12345:41\" alt=\"点击这里给我发消息\" /></a><br /><font color=\"#FF0000\" "
    "size=\"2\">客服小美</font>");

QString ordinaryCode()
{
    QString code;
    while (code.size() + kButton.size() <= kImCodeLimit)
        code += kButton;
    return code;
}

QString growingCode()
{
    QString code = QStringLiteral("<p>");
    for (int k = 0; k < 100; ++k)
        code += QStringLiteral("<font color=\"#%1\">").arg(k, 6, 10, QLatin1Char('0'));
    while (code.size() + 4 <= kImCodeLimit)
        code += QStringLiteral("<p>x");
    return code;
}

void BM_FilterOrdinary(benchmark::State& state)
{
    const QString code = ordinaryCode();
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterImCodeTelling(code));
    state.counters["chars"] = double(code.size());
}
BENCHMARK(BM_FilterOrdinary)->Unit(benchmark::kMillisecond);

void BM_FilterGrowing(benchmark::State& state)
{
    const QString code = growingCode();
    if (!FilterImCodeTelling(code).grew) {
        state.SkipWithError("the code was not refused");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterImCodeTelling(code));
    state.counters["chars"] = double(code.size());
}
BENCHMARK(BM_FilterGrowing)->Unit(benchmark::kMillisecond);

void BM_BranchPanel(benchmark::State& state)
{
    QList<BranchTexts> branches(4);
    for (BranchTexts& b : branches)
        b.code = ordinaryCode();
    for (auto _ : state)
        benchmark::DoNotOptimize(BranchPanelHtml(branches));
}
BENCHMARK(BM_BranchPanel)->Unit(benchmark::kMillisecond);

}  // namespace

VELMORA_BENCHMARK_MAIN()
