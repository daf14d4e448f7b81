// The turn's runs in four lanes, with what every x86-64 processor has (SSE2),
// and the choice of the road a turn takes.
#include "imaging/TurnLanes.h"
#include "imaging/TurnPath.h"

#include <algorithm>
#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace turnlanes {

#if defined(__SSE2__)
namespace {

struct BaselineLanes {
    using V = __m128i;
    static constexpr int kLanes = 4;

    static V load(const int32_t* a) { return _mm_load_si128(reinterpret_cast<const __m128i*>(a)); }
    static V loadRun(const int32_t* a) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)); }
    static void storeLanes(int32_t* a, V v) { _mm_store_si128(reinterpret_cast<__m128i*>(a), v); }
    static void store(uint32_t* out, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); }
    static void stream(uint32_t* out, V v) { _mm_stream_si128(reinterpret_cast<__m128i*>(out), v); }
    static V set1(int32_t v) { return _mm_set1_epi32(v); }
    static V add(V a, V b) { return _mm_add_epi32(a, b); }
    static V sub(V a, V b) { return _mm_sub_epi32(a, b); }
    static V andBits(V a, V b) { return _mm_and_si128(a, b); }
    static V equal(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    static V greater(V a, V b) { return _mm_cmpgt_epi32(a, b); }
    static int32_t first(V v) { return _mm_cvtsi128_si32(v); }
    static bool all(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
    static V pixels(const int32_t* src, const int32_t* at)
    {
        const __m128i lo = _mm_unpacklo_epi32(_mm_cvtsi32_si128(src[at[0]]), _mm_cvtsi32_si128(src[at[1]]));
        const __m128i hi = _mm_unpacklo_epi32(_mm_cvtsi32_si128(src[at[2]]), _mm_cvtsi32_si128(src[at[3]]));
        return _mm_unpacklo_epi64(lo, hi);
    }
};

}  // namespace

int gatherRunBaseline(const Run& run) { return gatherRun<BaselineLanes>(run); }
#else
int gatherRunBaseline(const Run&) { return 0; }
#endif

bool hitsZero(uint32_t r0, uint32_t step, int count)
{
    if (r0 == 0)
        return true;
    if (step == 0)
        return false;
    // i * step = -r0 (mod 2^32) has solutions only where 2^z, the power of 2
    // in step, divides -r0; they are i0 + j * 2^(32 - z), i0 from the odd part's
    // inverse (Newton's iteration doubles the bits it gets right).
    const int z = __builtin_ctz(step);
    const uint32_t need = 0u - r0;
    if (need & ((1u << z) - 1))
        return false;
    const uint32_t odd = step >> z;
    uint32_t inverse = odd;
    for (int j = 0; j < 5; ++j)
        inverse *= 2u - odd * inverse;
    const uint32_t i0 = ((need >> z) * inverse) & (0xFFFFFFFFu >> z);
    return i0 < uint32_t(count);
}

}  // namespace turnlanes

namespace {

std::atomic<TurnPath> turnLimit{TurnPath::Avx2};

}  // namespace

TurnPath widestTurnPath()
{
#if defined(__SSE2__)
    static const TurnPath widest = __builtin_cpu_supports("avx2") ? TurnPath::Avx2 : TurnPath::Baseline;
    return widest;
#else
    return TurnPath::Scalar;
#endif
}

TurnPath activeTurnPath() { return std::min(widestTurnPath(), turnLimit.load(std::memory_order_relaxed)); }

TurnPath limitTurnPath(TurnPath widest) { return turnLimit.exchange(widest, std::memory_order_relaxed); }
