#pragma once
// The end of every benchmark program: the program-level settings that the
// velmora program makes at its start, so that the benchmarks measure the code
// as the program runs it, then Google Benchmark's own steps.
#include <benchmark/benchmark.h>

#include <memory>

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

// Runs the benchmarks with `session` made for their run, in an application
// that already stands; the session ends before the application.
template <class Session>
int RunSessionBenchmarks(int argc, char** argv, Session*& session)
{
    auto s = std::make_unique<Session>();
    session = s.get();
    const int rc = RunBenchmarks(argc, argv);
    session = nullptr;
    return rc;
}

#define VELMORA_BENCHMARK_MAIN()              \
    int main(int argc, char** argv)           \
    {                                         \
        TuneAllocator();                      \
        return RunBenchmarks(argc, argv);     \
    }
