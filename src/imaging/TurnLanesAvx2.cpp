// The turn's runs in eight lanes. The build compiles this file alone for
// processors with AVX2; it runs only where the processor has it.
#include "imaging/TurnLanes.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace turnlanes {
namespace {

struct Avx2Lanes {
    using V = __m256i;
    static constexpr int kLanes = 8;

    // Needs a 32-byte aligned address, which gatherLanes gives its arrays with alignas(sizeof(V)).
    static V load(const int32_t* a) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(a)); }
    static V loadRun(const int32_t* a) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)); }
    static void storeLanes(int32_t* a, V v) { _mm256_store_si256(reinterpret_cast<__m256i*>(a), v); }
    static void store(uint32_t* out, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v); }
    static void stream(uint32_t* out, V v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(out), v); }
    static V set1(int32_t v) { return _mm256_set1_epi32(v); }
    static V add(V a, V b) { return _mm256_add_epi32(a, b); }
    static V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
    static V andBits(V a, V b) { return _mm256_and_si256(a, b); }
    static V equal(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static V greater(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
    static int32_t first(V v) { return _mm256_cvtsi256_si32(v); }
    // The mask has one bit for each of the 32 bytes, so eight full lanes give 0xFFFFFFFF, which is
    // -1 as an int.
    static bool all(V mask) { return _mm256_movemask_epi8(mask) == -1; }
    static V pixels(const int32_t* src, const int32_t* at)
    {
        // Lanes 0 to 3 and 4 to 7 are filled in two chains, neither waiting on the other. The last
        // step joins them with lane 0 lowest, so the pixels keep their order when stored.
        __m128i lo = _mm_cvtsi32_si128(src[at[0]]);
        __m128i hi = _mm_cvtsi32_si128(src[at[4]]);
        lo = _mm_insert_epi32(lo, src[at[1]], 1);
        hi = _mm_insert_epi32(hi, src[at[5]], 1);
        lo = _mm_insert_epi32(lo, src[at[2]], 2);
        hi = _mm_insert_epi32(hi, src[at[6]], 2);
        lo = _mm_insert_epi32(lo, src[at[3]], 3);
        hi = _mm_insert_epi32(hi, src[at[7]], 3);
        return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    }
};

}  // namespace

// Writes whole vectors of eight: a run of 21 pixels returns 16 and leaves the last 5 to the
// caller.
int gatherRunAvx2(const Run& run) { return gatherRun<Avx2Lanes>(run); }

}  // namespace turnlanes
#else
// Built without AVX2, it writes nothing, and 0 tells the caller that the whole run remains.
int turnlanes::gatherRunAvx2(const turnlanes::Run&) { return 0; }
#endif
