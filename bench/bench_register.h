// Every benchmark is registered through Register, which keeps its name, so that the program can run
// the benchmarks one at a time (bench_main.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

// The names registered so far, in order.
inline std::vector<std::string>& RegisteredNames() {
    static std::vector<std::string> names;
    return names;
}

template <typename... Args> benchmark::internal::Benchmark* Register(const std::string& name, Args&&... args) {
    RegisteredNames().push_back(name);
    return benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...);
}
