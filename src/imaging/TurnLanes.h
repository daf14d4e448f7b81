#pragma once
// The runs of a turn at any angle, several pixels at a time: one template over
// a vector's lanes, made once per instruction set in a file compiled for it
// (TurnLanes.cpp for what every x86-64 processor has, TurnLanesAvx2.cpp).
// Hence nothing here is an inline function outside the templates: each file
// would compile its own copy for its own processor, and the linker would keep
// one of them, perhaps one that needs AVX2, for every caller.
#include <cstddef>
#include <cstdint>

namespace turnlanes {

// A run of target pixels that all land inside the source. mx and my are the
// first pixel's N + 2^(k-1) for the column and the row, N the coordinate
// times 2^k, stepping by cx and cy per pixel; k <= 32.
struct Run {
    const uint32_t* src;
    int srcW;
    int k;
    int64_t mx, my, cx, cy;
    // The pixels this far (an offset into the source) from every other
    // lane, or from a run of neighbours, are fetched into cache: there when
    // a later run reaches them. A steep line crosses a source row about
    // every two pixels.
    ptrdiff_t ahead;
    // The turn is a few degrees off the upright: a vector of pixels mostly
    // comes from as many neighbours in one source row, read with one load.
    bool neighbours;
    // Stores past the caches; out then on a vector's boundary.
    bool streamed;
    uint32_t* out;
    int count;
};

// The run's pixels while a whole vector of them remains: returns how many
// were written. The AVX2 one only where the processor has AVX2.
int gatherRunBaseline(const Run& run);
int gatherRunAvx2(const Run& run);

// True when r0 + i * step (mod 2^32) is 0 for some i in 0 .. count - 1: the
// fraction of a coordinate lands on a half somewhere in a run.
bool hitsZero(uint32_t r0, uint32_t step, int count);

// L holds the vector type V, its lane count kLanes and the operations below
// on 32-bit lanes. Each lane holds N + 2^(k-1) as a whole part q and the k
// fraction bits at the top of r, so the sums are exact in 32-bit lanes: N
// rounded is q, less 1 when the fraction is 0 and q is odd (a half rounded
// to even). The row is held as its offset into the source too, q times the
// width, stepped along with q instead of multiplied. Halves: the run may
// hold one.
template <typename L, bool Halves, bool Neighbours>
int gatherLanes(const Run& run)
{
    using V = typename L::V;
    constexpr int kLanes = L::kLanes;
    const int k = run.k, up = 32 - k;
    auto whole = [&](int64_t m) { return int32_t(m >> k); };
    // Held with the top bit flipped, so that signed comparisons order the
    // fractions as unsigned numbers; adding a step works the same.
    auto fraction = [&](int64_t m) { return int32_t(uint32_t(uint64_t(m) << up) ^ 0x80000000u); };
    // Wraps as the lanes' own sums do; every offset the run reads is in the source.
    auto offset = [&](int32_t row) { return int32_t(uint32_t(int64_t(row) * run.srcW)); };
    alignas(sizeof(V)) int32_t qx[kLanes], rx[kLanes], qy[kLanes], ry[kLanes], rows[kLanes], ascending[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        qx[l] = whole(run.mx + l * run.cx);
        rx[l] = fraction(run.mx + l * run.cx);
        qy[l] = whole(run.my + l * run.cy);
        ry[l] = fraction(run.my + l * run.cy);
        rows[l] = offset(qy[l]);
        ascending[l] = l;
    }
    V QX = L::load(qx), RX = L::load(rx), QY = L::load(qy), RY = L::load(ry), rowAt = L::load(rows);
    // A vector's worth of steps at once: the fractions take the step's plain
    // fraction, and where the sum wrapped, now below the step (both flipped),
    // the whole part takes 1 more and the row offset the width.
    const V stepQX = L::set1(whole(kLanes * run.cx)), stepQY = L::set1(whole(kLanes * run.cy));
    const V stepRowAt = L::set1(offset(whole(kLanes * run.cy)));
    const V flippedStepX = L::set1(fraction(kLanes * run.cx)), flippedStepY = L::set1(fraction(kLanes * run.cy));
    const V stepRX = L::set1(fraction(kLanes * run.cx) ^ INT32_MIN);
    const V stepRY = L::set1(fraction(kLanes * run.cy) ^ INT32_MIN);
    const V noFraction = L::set1(INT32_MIN), one = L::set1(1);
    const V width = L::set1(run.srcW);
    const V firstToLast = L::load(ascending);
    const int32_t* src = reinterpret_cast<const int32_t*>(run.src);
    // -1 where the fraction takes its step and carries.
    auto carries = [&](V& r, V stepR, V flippedStep) {
        r = L::add(r, stepR);
        return L::greater(flippedStep, r);
    };
    // -1 where a half rounds down to the even whole number.
    auto halfDown = [&](V q, V r) { return L::andBits(L::equal(r, noFraction), L::equal(L::andBits(q, one), one)); };
    // A place outside the picture is never read: fetching it does no harm.
    auto fetchAhead = [&](const int32_t* pixel) {
        __builtin_prefetch(reinterpret_cast<const void*>(uintptr_t(pixel) + uintptr_t(run.ahead * 4)), 0, 3);
    };
    // Plain loads, one a lane: the processors this runs on take longer over
    // one gather instruction than over the loads it stands for.
    auto pixelsAt = [&](V at, bool fetch) {
        alignas(sizeof(V)) int32_t lane[kLanes];
        L::storeLanes(lane, at);
        // Kept from being folded back into a gather.
        asm("" : "+m"(lane));
        if (fetch)
            for (int l = 0; l < kLanes; l += 2)
                fetchAhead(src + lane[l]);
        return L::pixels(src, lane);
    };
    int i = 0;
    for (; i + kLanes <= run.count; i += kLanes) {
        const V at = Halves ? L::add(L::sub(rowAt, L::andBits(halfDown(QY, RY), width)),
                                     L::add(QX, halfDown(QX, RX)))
                            : L::add(rowAt, QX);
        V pixels;
        if (Neighbours) {
            const int first = L::first(at);
            // The hardware's own fetching follows a row, not the line
            // across rows: fetched ahead, a run of neighbours is there too.
            fetchAhead(src + first);
            pixels = L::all(L::equal(at, L::add(L::set1(first), firstToLast))) ? L::loadRun(src + first)
                                                                                 : pixelsAt(at, false);
        } else {
            pixels = pixelsAt(at, true);
        }
        if (run.streamed)
            L::stream(run.out + i, pixels);
        else
            L::store(run.out + i, pixels);
        QX = L::sub(L::add(QX, stepQX), carries(RX, stepRX, flippedStepX));
        const V carriesY = carries(RY, stepRY, flippedStepY);
        rowAt = L::add(L::add(rowAt, stepRowAt), L::andBits(carriesY, width));
        if (Halves)  // the row's own number, for its evenness
            QY = L::sub(L::add(QY, stepQY), carriesY);
    }
    return i;
}

template <typename L>
int gatherRun(Run run)
{
    run.count &= ~(L::kLanes - 1);
    if (run.count == 0)
        return 0;
    const int up = 32 - run.k;
    auto fraction = [&](int64_t m) { return uint32_t(uint64_t(m) << up); };
    const bool halves = hitsZero(fraction(run.mx), fraction(run.cx), run.count) ||
                        hitsZero(fraction(run.my), fraction(run.cy), run.count);
    if (halves)
        return run.neighbours ? gatherLanes<L, true, true>(run) : gatherLanes<L, true, false>(run);
    return run.neighbours ? gatherLanes<L, false, true>(run) : gatherLanes<L, false, false>(run);
}

}  // namespace turnlanes
