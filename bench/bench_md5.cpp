// Run: build/bench/bench_md5 --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// The digest of 1 Mi characters of text (ASCII, mixed Chinese and ASCII, all
// Chinese) beside OpenSSL's MD5 of the 1 MiB message those characters make.
// Both sides hash the same number of bytes to the same digest (checked before
// timing), so the ratio BM_MD5/<kind> : BM_OpenSSL_MD5/<kind> is the price of
// turning characters into message bytes plus our compression function.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>

#include "BenchMain.h"
#include "platform/text/CodePage.h"
#include "store/MD5.h"

#ifdef VELMORA_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

enum Kind { Ascii, Mixed, Chinese, KindCount };
constexpr qsizetype kChars = 1 << 20;

uint32_t next(uint32_t& x)
{
    x = x * 1103515245u + 12345u;
    return x >> 8;
}

// Runs of printable ASCII and of common Chinese characters; `chinesePercent`
// of the runs are Chinese.
QString makeText(int chinesePercent)
{
    QString text(kChars, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(text.data());
    uint32_t x = 12345;
    for (qsizetype i = 0; i < kChars;) {
        const bool chinese = int(next(x) % 100) < chinesePercent;
        const qsizetype run = std::min<qsizetype>(1 + next(x) % 12, kChars - i);
        for (qsizetype k = 0; k < run; ++k, ++i)
            o[i] = chinese ? char16_t(0x4E00 + next(x) % (0x9FA5 - 0x4E00)) : char16_t(0x20 + next(x) % 95);
    }
    return text;
}

const QString& text(Kind kind)
{
    static const std::array<QString, KindCount> texts = {makeText(0), makeText(50), makeText(100)};
    return texts[kind];
}

// The message the digest is taken over, built the plain way: every
// character's sign-extended code OR-ed into its 32-bit word at its byte place.
QByteArray message(const QString& s)
{
    QByteArray bytes(s.size(), '\0');
    for (qsizetype w = 0; w < s.size(); w += 4) {
        uint32_t word = 0;
        for (qsizetype k = 0; k < 4 && w + k < s.size(); ++k)
            word |= uint32_t(CodePage::ansiCode(s.at(w + k))) << (8 * k);
        std::memcpy(bytes.data() + w, &word, size_t(std::min<qsizetype>(4, s.size() - w)));
    }
    return bytes;
}

void BM_MD5(benchmark::State& state)
{
    const QString& s = text(Kind(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MD5(s));
    state.SetBytesProcessed(state.iterations() * s.size());
}
BENCHMARK(BM_MD5)->ArgName("kind")->Arg(Ascii)->Arg(Mixed)->Arg(Chinese);

#ifdef VELMORA_HAVE_OPENSSL
void BM_OpenSSL_MD5(benchmark::State& state)
{
    const QString& s = text(Kind(state.range(0)));
    const QByteArray bytes = message(s);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &len, EVP_md5(), nullptr);
    if (QByteArray(reinterpret_cast<const char*>(digest), int(len)).toHex() != MD5(s).toLatin1()) {
        state.SkipWithError("the reference message does not give our digest");
        return;
    }
    for (auto _ : state) {
        EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &len, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_OpenSSL_MD5)->ArgName("kind")->Arg(Ascii)->Arg(Mixed)->Arg(Chinese);
#endif

}  // namespace

VELMORA_BENCHMARK_MAIN()
