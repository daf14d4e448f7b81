// The digest of 1 MB of ASCII text beside OpenSSL's MD5 of the same bytes.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "BenchMain.h"
#include "store/MD5.h"

#ifdef VELMORA_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

const QByteArray& asciiBytes()
{
    static const QByteArray bytes = [] {
        QByteArray b(1 << 20, Qt::Uninitialized);
        uint32_t x = 12345;
        for (char& c : b) {
            x = x * 1103515245u + 12345u;
            c = char(0x20 + (x >> 16) % 95);
        }
        return b;
    }();
    return bytes;
}

void BM_MD5_Ascii1MB(benchmark::State& state)
{
    const QString text = QString::fromLatin1(asciiBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(MD5(text));
    state.SetBytesProcessed(state.iterations() * asciiBytes().size());
}
BENCHMARK(BM_MD5_Ascii1MB);

#ifdef VELMORA_HAVE_OPENSSL
void BM_OpenSSL_MD5_Ascii1MB(benchmark::State& state)
{
    const QByteArray& bytes = asciiBytes();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &len, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_OpenSSL_MD5_Ascii1MB);
#endif

}  // namespace

VELMORA_BENCHMARK_MAIN()
