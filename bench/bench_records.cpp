// Record files against the work no implementation can avoid: reading the
// file's bytes and reversing their bits, or reversing the bits of the text's
// bytes and writing them to disk (with the same flush to disk the write road
// does). Each pair runs on one table of about 10 MB of file (Chinese and
// ASCII, about 23,000 rows of 8 fields). Compare WriteTable with
// WriteReference and ReadTable with ReadReference.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "BenchMain.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    Table table;
    QString text;           // the record text of `table`
    QString readPath;       // a file holding `table`, written once
    QString writePath;
    std::array<quint8, 256> reversed{};

    Fixture()
    {
        const QString chinese = QStringLiteral("精品女装春季新款韩版修身显瘦长袖连衣裙包邮");
        qsizetype chars = 0;
        for (int r = 0; chars < 5 * 1000 * 1000; ++r) {
            const QString n = QString::number(r);
            table.append({n, QStringLiteral("宝贝") + n + chinese,
                          QStringLiteral("http://img.velmora.localhost/pic/2009/") + n + QStringLiteral(".jpg"),
                          QStringLiteral("128.00"), chinese + chinese + QStringLiteral(" <b>hot</b> ") + n,
                          QStringLiteral("#FF6600"), QString(), QStringLiteral("item description text, size M/L/XL")});
            for (const QString& v : table.last())
                chars += v.size() + 4;
            chars += 5;
        }
        text = BuildTableText(table, QStringLiteral("Goods"));
        readPath = dir.filePath(QStringLiteral("read.dat"));
        writePath = dir.filePath(QStringLiteral("write.dat"));
        WriteTable(table, readPath, QStringLiteral("Goods"));
        const quint8 k = KeyChecksum(DataKey);
        for (int b = 0; b < 256; ++b) {
            quint8 r = 0;
            for (int i = 0; i < 8; ++i)
                if (b & (1 << i))
                    r |= quint8(1 << (7 - i));
            reversed[b] = r ^ k;
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * 2 * fixture().text.size());
}

void BM_WriteTable(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteTable(f.table, f.writePath, QStringLiteral("Goods")));
    setBytes(state);
}

// The text's bytes reversed into a buffer and written to a file that is then
// flushed to disk.
void BM_WriteReference(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto* in = reinterpret_cast<const quint8*>(f.text.constData());
    const qsizetype n = 2 * f.text.size();
    const QByteArray path = QFile::encodeName(f.writePath);
    for (auto _ : state) {
        QByteArray out(n, Qt::Uninitialized);
        auto* o = reinterpret_cast<quint8*>(out.data());
        for (qsizetype i = 0; i < n; ++i)
            o[i] = f.reversed[in[i]];
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        benchmark::DoNotOptimize(::write(fd, out.constData(), size_t(n)));
        ::fsync(fd);
        ::close(fd);
    }
    setBytes(state);
}

// The table is dropped inside the timed loop, as a caller drops it: with one
// string per cell that is a good part of the cost. Arg 1 drops it outside.
void BM_ReadTable(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        auto t = std::make_unique<Table>(ReadTable(f.readPath, QStringLiteral("Goods")));
        benchmark::DoNotOptimize(t->size());
        if (state.range(0)) {
            state.PauseTiming();
            t.reset();
            state.ResumeTiming();
        }
    }
    state.counters["cells"] = double(f.table.size() * f.table.first().size());
    setBytes(state);
}

// The file's bytes read and reversed into a text.
void BM_ReadReference(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QFile file(f.readPath);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const auto* in = reinterpret_cast<const quint8*>(bytes.constData());
        QString text(bytes.size() / 2, Qt::Uninitialized);
        auto* o = reinterpret_cast<quint8*>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            o[i] = f.reversed[in[i]];
        benchmark::DoNotOptimize(text.constData());
    }
    setBytes(state);
}

}  // namespace

BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReference)->Unit(benchmark::kMillisecond);

VELMORA_BENCHMARK_MAIN()
