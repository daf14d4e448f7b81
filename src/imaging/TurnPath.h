#pragma once
// Which lanes a turn at any angle other than a quarter gathers its pixels
// with. The turn takes the widest the processor has; tests and benchmarks
// narrow it to check or time each road on one machine, every road giving
// the very same pixels. Safe to call from any thread; a turn under way keeps
// the road it started on.

enum class TurnPath {
    Scalar,    // one pixel at a time
    Baseline,  // four lanes, with what every x86-64 processor has
    Avx2,      // eight lanes
};

// The road the next turn takes: the widest both the processor and the limit allow.
TurnPath activeTurnPath();
// The widest road the processor has.
TurnPath widestTurnPath();
// Lets turns take at most `widest` (TurnPath::Avx2 lifts the limit); returns
// the limit it replaces.
TurnPath limitTurnPath(TurnPath widest);
