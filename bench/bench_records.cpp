// Run: build/bench/bench_records --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// Record files against the work no implementation can avoid: reading the
// file's bytes and reversing their bits into a text, or reversing the bits of
// the text's bytes and writing them to disk through the same road (a
// temporary file flushed to disk, then renamed). The references reverse bits
// a register at a time, as fast as the reader may, and read through a reused
// buffer the size the reader uses, so the ratios count only the cutting into
// cells, their memory and its release.
//
// Pairs on one table of about 10 MB of file (Chinese and ASCII, about 23,000
// rows of 8 fields): WriteTable : WriteReference, ReadTable/0 :
// ReadReference/1. ReadTable/0 releases the table inside the timed loop, as a
// caller does, ReadTable/1 outside it; ReadReference/0 reads the whole file at
// once and reverses through a table a byte at a time. FreshProcess/n starts
// this program afresh to read a 50 MB file, every page of its memory new, as
// the velmora program meets such a file: 0 ReadTable, 1 the reference, 2 the
// start alone. Pair: FreshProcess/0 : FreshProcess/1, both paying the same
// start, so that the ratio holds on a machine whose bare start varies.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BenchMain.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

extern char** environ;

namespace {

const QString kName = QStringLiteral("Goods");
constexpr qsizetype kBufferBytes = 128 * 1024;

// out[i] = reverse(in[i]) ^ c, 16 bytes at a time.
void reverseXor(const quint8* in, qsizetype n, quint8* out, quint8 c, const std::array<quint8, 256>& table)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i m1 = _mm_set1_epi8(0x55), m2 = _mm_set1_epi8(0x33), m4 = _mm_set1_epi8(0x0F);
    const __m128i cc = _mm_set1_epi8(char(c));
    for (; i + 16 <= n; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 1), m1), _mm_slli_epi64(_mm_and_si128(x, m1), 1));
        x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 2), m2), _mm_slli_epi64(_mm_and_si128(x, m2), 2));
        x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 4), m4), _mm_slli_epi64(_mm_and_si128(x, m4), 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(x, cc));
    }
#endif
    for (; i < n; ++i)
        out[i] = table[in[i]];
}

struct ReverseTables {
    quint8 key = KeyChecksum(DataKey);
    std::array<quint8, 256> encode{}, decode{};
    ReverseTables()
    {
        for (int b = 0; b < 256; ++b) {
            quint8 r = 0;
            for (int i = 0; i < 8; ++i)
                if (b & (1 << i))
                    r |= quint8(1 << (7 - i));
            encode[b] = r ^ key;
            decode[quint8(r ^ key)] = quint8(b);
        }
    }
};

const ReverseTables& tables()
{
    static const ReverseTables t;
    return t;
}

// Rows of Chinese and ASCII values until the record text has `chars` units.
Table makeTable(qsizetype chars)
{
    const QString chinese = QStringLiteral("精品女装春季新款韩版修身显瘦长袖连衣裙包邮");
    Table table;
    qsizetype n = 0;
    for (int r = 0; n < chars; ++r) {
        const QString s = QString::number(r);
        table.append({s, QStringLiteral("宝贝") + s + chinese,
                      QStringLiteral("http://img.velmora.localhost/pic/2009/") + s + QStringLiteral(".jpg"),
                      QStringLiteral("128.00"), chinese + chinese + QStringLiteral(" <b>hot</b> ") + s,
                      QStringLiteral("#FF6600"), QString(), QStringLiteral("item description text, size M/L/XL")});
        for (const QString& v : table.last())
            n += v.size() + 4;
        n += 5;
    }
    return table;
}

struct Fixture {
    QTemporaryDir dir;
    Table table = makeTable(5 * 1000 * 1000);
    QString text = BuildTableText(table, kName);  // the record text of `table`
    QString readPath = dir.filePath(QStringLiteral("read.dat"));  // a file holding `table`
    QString writePath = dir.filePath(QStringLiteral("write.dat"));

    Fixture() { WriteTable(table, readPath, kName); }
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
        benchmark::DoNotOptimize(WriteTable(f.table, f.writePath, kName));
    setBytes(state);
}

// The text's bytes reversed through a buffer into "<path>.tmp", which is
// flushed to disk and renamed over the file, its folder then flushed too.
void BM_WriteReference(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto* in = reinterpret_cast<const quint8*>(f.text.constData());
    const qsizetype n = 2 * f.text.size();
    const QByteArray path = QFile::encodeName(f.writePath);
    const QByteArray tmp = path + ".tmp";
    const QByteArray folder = QFile::encodeName(f.dir.path());
    const ReverseTables& t = tables();
    std::unique_ptr<quint8[]> buf(new quint8[kBufferBytes]);
    for (auto _ : state) {
        const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        for (qsizetype done = 0; done < n;) {
            const qsizetype len = std::min(kBufferBytes, n - done);
            reverseXor(in + done, len, buf.get(), t.key, t.encode);
            benchmark::DoNotOptimize(::write(fd, buf.get(), size_t(len)));
            done += len;
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(tmp.constData(), path.constData());
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
    setBytes(state);
}

void BM_ReadTable(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        auto t = std::make_unique<Table>(ReadTable(f.readPath, kName));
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

// The file's bytes read through a reused buffer and reversed into one text.
QString readReference(const QString& path, quint8* buf)
{
    const ReverseTables& t = tables();
    const quint8 c = t.decode[0];
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    QString text(qsizetype(st.st_size / 2), Qt::Uninitialized);
    auto* o = reinterpret_cast<quint8*>(text.data());
    for (qsizetype done = 0; done + 1 < st.st_size;) {
        const ssize_t got = ::read(fd, buf, size_t(kBufferBytes));
        if (got <= 0)
            break;
        const qsizetype len = std::min<qsizetype>(got, 2 * text.size() - done);
        reverseXor(buf, len, o + done, c, t.decode);
        done += len;
    }
    ::close(fd);
    return text;
}

// The file's bytes read and reversed into one text: 1, through a reused
// buffer a register at a time (the honest floor); 0, the whole file read at
// once and reversed through a table a byte at a time (the reference the
// reading's goal was first set against).
void BM_ReadReference(benchmark::State& state)
{
    Fixture& f = fixture();
    std::unique_ptr<quint8[]> buf(new quint8[kBufferBytes]);
    const ReverseTables& t = tables();
    for (auto _ : state) {
        if (state.range(0)) {
            const QString text = readReference(f.readPath, buf.get());
            benchmark::DoNotOptimize(text.constData());
            continue;
        }
        QFile file(f.readPath);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const auto* in = reinterpret_cast<const quint8*>(bytes.constData());
        QString text(bytes.size() / 2, Qt::Uninitialized);
        auto* o = reinterpret_cast<quint8*>(text.data());
        for (qsizetype i = 0; i < 2 * text.size(); ++i)
            o[i] = t.decode[in[i]];
        benchmark::DoNotOptimize(text.constData());
    }
    setBytes(state);
}

// ------------------------------------------------- a fresh process, 50 MB

const char* kChildFlag = "--read-once";
char selfPath[] = "/proc/self/exe";

struct BigFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("big.dat"));
    BigFile() { WriteTable(makeTable(25 * 1000 * 1000), path, kName); }
};

const BigFile& bigFile()
{
    static const BigFile f;
    return f;
}

// Starts this program with `kChildFlag mode path` and waits for it.
bool runChild(const char* mode, const QByteArray& path)
{
    char* argv[] = {selfPath, const_cast<char*>(kChildFlag), const_cast<char*>(mode),
                    const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, selfPath, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_FreshProcess(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(bigFile().path);
    const char* mode = state.range(0) == 0 ? "table" : state.range(0) == 1 ? "reference" : "none";
    for (auto _ : state)
        if (!runChild(mode, path)) {
            state.SkipWithError("the child process failed");
            break;
        }
    state.SetBytesProcessed(state.iterations() * QFileInfo(bigFile().path).size());
}

// What the child does: one read, as the program would, then exit.
int childMain(const char* mode, const char* path)
{
    TuneAllocator();
    const QString file = QFile::decodeName(path);
    if (std::strcmp(mode, "table") == 0) {
        const Table t = ReadTable(file, kName);
        return t.size() > 1 ? 0 : 1;
    }
    if (std::strcmp(mode, "write") == 0)  // makes the 50 MB file, for measuring by hand
        return WriteTable(makeTable(25 * 1000 * 1000), file, kName) ? 0 : 1;
    if (std::strcmp(mode, "reference") == 0) {
        std::unique_ptr<quint8[]> buf(new quint8[kBufferBytes]);
        return readReference(file, buf.get()).size() > 1 ? 0 : 1;
    }
    return 0;
}

}  // namespace

BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshProcess)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return childMain(argv[2], argv[3]);
    TuneAllocator();
    return RunBenchmarks(argc, argv);
}
