// Run: build/bench/bench_page_generator --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// The page code generator on the largest demo template and on a template of 200
// elements, each beside the work no generator can avoid: copying the page text
// once and writing it to the working page in the code page.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "PlainPage.h"
#include "shopeditor/PageGenerator.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

// Joins exactly n entries, each followed by {,}, the last one too. Missing items become empty
// entries and items past n are dropped: two items a and b with n = 5 give a{,}b{,}{,}{,}{,}.
QString entries(const QStringList& items, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += (i < items.size() ? items.at(i) : QString()) + QStringLiteral("{,}");
    return s;
}

// Picks the template by the byte size of its whole file, not by the length of its page text, and
// returns the first record parsed from it. The list stays empty if no file can be read, while
// build() reads field 6 of what it gets, so the demo folder must hold a readable template.
QStringList largestDemoTemplate()
{
    const QDir dir(QStringLiteral(VELMORA_SOURCE_DIR "/localservice/demo/templates"));
    QStringList largest;
    // Starts below zero so that even an empty file counts as a candidate.
    qsizetype largestSize = -1;
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        if (bytes.size() > largestSize) {
            largestSize = bytes.size();
            largest = ParseTable(QStringLiteral("Template"), QString::fromUtf8(bytes)).first();
        }
    }
    return largest;
}

// 60 picture slots, 60 text slots, 40 marquees and 40 links, every one filled,
// with the instant-messenger, hot-picture and music regions on.
QStringList templateOf200Elements()
{
    const int P = 60, T = 60, M = 40, L = 40;
    // Fields 0 to 29 are the header, set by index at the end. The loops append behind them, so
    // their order fixes the layout: pictures from 30, texts from 330, marquees from 630, links
    // from 830, which makes 870 fields in all.
    QStringList f(30);
    QString page = QStringLiteral("<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />\n"
                                  "<title>大模板</title>\n</head>\n<body>\n<!--Body_Code_Star--><table width=\"750\">\n");
    // Adds one table row whose sample stands between a pair of markers, for example
    // <!--Pic_Code3_Star--> and <!--Pic_Code3_End-->. Both strings go into one arg() call, so a
    // percent sign in the sample is not taken for a placeholder.
    auto row = [&](const QString& name, const QString& sample) {
        page += QStringLiteral("  <tr>\n    <td align=\"center\"><!--%1_Star-->%2<!--%1_End--></td>\n  </tr>\n").arg(name, sample);
    };
    row(QStringLiteral("IM_Code"), QStringLiteral("在线客服"));
    row(QStringLiteral("Hot_Code"), QStringLiteral("<img src=\"http://img.example.com/tpl/hot.jpg\" width=\"360\" height=\"220\" />"));
    for (int i = 0; i < P; ++i) {
        row(QStringLiteral("Pic_Code%1").arg(i),
            QStringLiteral("<img src=\"http://img.example.com/tpl/pic%1.jpg\" width=\"750\" height=\"200\" border=\"0\" />").arg(i));
        // Five fields for each picture slot, so slot i begins at field 30 + 5 * i. The third value
        // of the second field steps by 200: slot 3 gets 1,10,600,750,200, there.
        f << QStringLiteral("0,center,scroll,left,,3000,750,200,") << QStringLiteral("1,10,%1,750,200,").arg(i * 200)
          << entries({QStringLiteral("http://img.example.com/shop/%1a.jpg").arg(i), QStringLiteral("http://img.example.com/shop/%1b.jpg").arg(i),
                      QStringLiteral("http://img.example.com/shop/%1c.jpg").arg(i)}, 5)
          << entries({QStringLiteral("http://item.example.com/item/%1").arg(i)}, 5) << entries({QStringLiteral("新品"), QStringLiteral("特价")}, 5);
    }
    for (int j = 0; j < T; ++j) {
        row(QStringLiteral("Txt_Code%1").arg(j), QStringLiteral("这里是第%1段文字，可以更换").arg(j));
        // Five fields here as well, with a step of 30 for each text slot.
        f << QStringLiteral("1,left,scroll,left,3,100,") << QStringLiteral("1,20,%1,").arg(j * 30)
          << QStringLiteral("欢迎光临本店！第%1条公告").arg(j) << QStringLiteral("750,30,2,14px,黑体,FFCC00,FFFFFF,1,0,1,0,")
          << QStringLiteral("http://shop.example.com/notice/%1").arg(j);
    }
    for (int k = 0; k < M; ++k) {
        row(QStringLiteral("10SPic_Code%1").arg(k), QStringLiteral("<marquee>滚动图片</marquee>"));
        QStringList pictures;
        for (int e = 0; e < 4; ++e)
            pictures << QStringLiteral("http://img.example.com/shop/m%1_%2.jpg").arg(k).arg(e);
        // Four pictures, one link and one caption, each list padded with empty entries to ten.
        f << QStringLiteral("1,,alternate,right,,,740,120,") << QStringLiteral(",20,450,160,120,") << entries(pictures, 10)
          << entries({QStringLiteral("http://item.example.com/item/%1").arg(k)}, 10) << entries({QStringLiteral("衬衫")}, 10);
    }
    for (int l = 0; l < L; ++l) {
        row(QStringLiteral("Link_Code%1").arg(l), QStringLiteral("<img src=\"http://img.example.com/tpl/link%1.jpg\" />").arg(l));
        // A link takes a single field of ten entries, of which eight are filled, unlike the five
        // fields of the other kinds.
        f << entries({QStringLiteral("http://img.example.com/shop/l%1.jpg").arg(l), QStringLiteral("http://shop.example.com/c/%1").arg(l),
                      QStringLiteral("分类%1").arg(l), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("400"),
                      QStringLiteral("360"), QStringLiteral("90")}, 10);
    }
    page += QStringLiteral("</table><!--Music_Code_Star--><!--Music_Code_End--><!--Body_Code_End-->\n</body>\n</html>\n");

    f[1] = QStringLiteral("99999,大模板,750,1,");
    // The header can be filled only now because field 6 needs the finished page; the appended
    // fields keep their places.
    f[6] = page;
    f[7] = QStringLiteral("750,20000");
    // The counts, 60,60,40,40, stand in the order in which the loops appended their groups. A
    // change to the loops has to keep both in step.
    f[8] = QStringLiteral("%1,%2,%3,%4").arg(P).arg(T).arg(M).arg(L);
    f[9] = QStringLiteral("1,360,30,2,5,20,690,");
    f[10] = entries({QStringLiteral("小美"), QStringLiteral("阿杰"), QStringLiteral("小雨")}, 10);
    f[11] = entries({QStringLiteral("<a href=\"http://im.example.com/msg?uid=1\"><img src=\"http://im.example.com/on.gif\" /></a>")}, 10);
    f[12] = QStringLiteral("1,100,100,3,5,120,110,20,480,");
    f[13] = entries({QStringLiteral("http://img.example.com/hot/1.jpg"), QStringLiteral("http://img.example.com/hot/2.jpg")}, 15);
    f[14] = entries({QStringLiteral("http://item.example.com/item/1")}, 15);
    f[15] = entries({QStringLiteral("连衣裙")}, 15);
    f[25] = QStringLiteral("1{,}3{,}http://media.example.com/music/spring.mp3{,}");
    return f;
}

// Points the global UserDataPath at a fresh temporary folder. The folder is deleted with the
// object while the global keeps its path, so the object must outlive every build or write made in
// a run.
struct Setup {
    QTemporaryDir dir;
    Setup() { UserDataPath = dir.path(); }
};

void build(benchmark::State& state, const QStringList& record)
{
    Setup setup;
    // The table is global and is replaced on each run. The record goes into row 0, matching the 0
    // passed to BuildPageHtml.
    EditData = MakeTable(2, record.size());
    EditData[0] = record;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPageHtml(0));
    // The length of the template's own page text, not of the generated page that written_chars
    // gives.
    state.counters["page_chars"] = double(record.at(6).size());
}

// Copying the page once and writing it as the working page: the page as the
// build writes it, which is longer than the template's page once the regions
// are filled.
void unavoidable(benchmark::State& state, const QStringList& record)
{
    Setup setup;
    // QFile::open does not create missing folders, so this has to come before the loop.
    QDir().mkpath(setup.dir.path() + QStringLiteral("/temp"));
    const QString path = setup.dir.path() + QStringLiteral("/temp/mbview.html");
    // Generated once, ahead of the loop, so that its cost stays out of the baseline.
    const QString text = GeneratePage(TemplateRecord(record)).workingPage;
    for (auto _ : state) {
        // Building from pointer and length copies the characters. Copying the QString itself would
        // only share its data and cost next to nothing.
        const QString copy(text.constData(), text.size());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(PlainPageBytes(copy));
        // Closing flushes the buffered bytes, so each iteration pays for its own write.
        file.close();
    }
    state.counters["written_chars"] = double(text.size());
}

// The same build without writing the working page.
void generateOnly(benchmark::State& state, const QStringList& record)
{
    // The TemplateRecord is made anew in each iteration, so its construction counts towards the
    // time. No Setup is made here.
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratePage(TemplateRecord(record)));
}

// In each of these functions the record is prepared as an argument, before the timed loop starts.
void BM_BuildPageHtml_LargestDemo(benchmark::State& state) { build(state, largestDemoTemplate()); }
void BM_Unavoidable_LargestDemo(benchmark::State& state) { unavoidable(state, largestDemoTemplate()); }
void BM_GeneratePage_LargestDemo(benchmark::State& state) { generateOnly(state, largestDemoTemplate()); }
void BM_BuildPageHtml_200Elements(benchmark::State& state) { build(state, templateOf200Elements()); }
void BM_Unavoidable_200Elements(benchmark::State& state) { unavoidable(state, templateOf200Elements()); }
void BM_GeneratePage_200Elements(benchmark::State& state) { generateOnly(state, templateOf200Elements()); }

// Real time is used because writing a file can wait without using the processor, which CPU time
// would miss. All six share the setting and the unit, so their figures compare directly.
BENCHMARK(BM_BuildPageHtml_LargestDemo)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unavoidable_LargestDemo)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratePage_LargestDemo)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPageHtml_200Elements)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unavoidable_200Elements)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratePage_200Elements)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

VELMORA_BENCHMARK_MAIN()
