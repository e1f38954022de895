// SPDX-License-Identifier: MIT
#pragma once

// The command lines of the benchmarks that start programs: "--name value"
// options, each read into the program's own settings. Google Benchmark's
// options (--benchmark_...) pass, as `make bench` hands them to every
// program; anything else is refused.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace talvenik::bench {

struct Option {
    std::string_view name;
    std::function<void(const char* value)> read;
};

// A count, at least one.
inline std::function<void(const char*)> Count(int& into) {
    return [&into](const char* value) { into = std::max(1, std::atoi(value)); };
}

inline std::function<void(const char*)> Text(std::string& into) {
    return [&into](const char* value) { into = value; };
}

inline void ReadOptions(int argc, char** argv, std::initializer_list<Option> options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view given = argv[i];
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const Option& o) { return o.name == given; });
        if (option != options.end() && i + 1 < argc)
            option->read(argv[++i]);
        else if (!given.starts_with("--benchmark_"))
            throw std::runtime_error("unknown argument " + std::string(given));
    }
}

} // namespace talvenik::bench
