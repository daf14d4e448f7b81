#pragma once
// The end of every benchmark program: the program-level settings that the
// velmora program makes at its start, so that the benchmarks measure the code
// as the program runs it, then Google Benchmark's own steps.
#include <benchmark/benchmark.h>

#include "platform/core/Memory.h"

inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#define VELMORA_BENCHMARK_MAIN()              \
    int main(int argc, char** argv)           \
    {                                         \
        TuneAllocator();                      \
        return RunBenchmarks(argc, argv);     \
    }
