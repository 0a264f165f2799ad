#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The benchmark programs' main: medians of five runs unless the command line
// says otherwise (a later flag wins), with one line of context (a table's size).
inline int RunBenchmarks(int argc, char** argv, const char* context, const std::string& value)
{
    std::vector<char*> args { argv[0] };
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::AddCustomContext(context, value);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
