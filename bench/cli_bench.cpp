// SPDX-License-Identifier: MIT
// talvenik-cli from outside: how many names a second `id -` turns into IDs
// for a file of one million names, and how long one short run takes from
// exec to exit, against a bare Qt Core program that prints one line.
//
//   cli_bench [--runs N]
//
// Prints Markdown tables; exits with 1 when a run fails.

#include "bench/options.h"
#include "bench/program_launch.h"
#include "bench/stats.h"
#include "tests/support/child_process.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace talvenik::bench;
namespace fs = std::filesystem;

constexpr std::size_t kNameCount = 1'000'000;

std::string Fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// One million names of 1 to 12 bytes, the field's limit, as users type them:
// mostly letters and digits, one in ten in katakana (two bytes each in code
// page 932, three in the UTF-8 that the CLI reads). The same file every run.
void WriteNames(const fs::path& path) {
    static constexpr char kLatin[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(state >> 33);
    };
    std::string text;
    text.reserve(kNameCount * 10);
    for (std::size_t i = 0; i < kNameCount; ++i) {
        if (next() % 10 == 0) {
            const std::uint32_t length = 1 + next() % 6;
            for (std::uint32_t k = 0; k < length; ++k) {
                // U+30A2..U+30F3, the katakana from A to N.
                const std::uint32_t c = 0x30A2 + next() % 0x52;
                text.push_back(static_cast<char>(0xE0 | (c >> 12)));
                text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        } else {
            const std::uint32_t length = 1 + next() % 12;
            for (std::uint32_t k = 0; k < length; ++k)
                text.push_back(kLatin[next() % (sizeof kLatin - 1)]);
        }
        text.push_back('\n');
    }
    std::ofstream(path, std::ios::binary) << text;
}

// One run's wall time in seconds, from just before the fork to the reaping;
// its standard streams go to the files, /dev/null where empty.
double Run(const std::vector<std::string>& argv, const std::string& in, const std::string& out) {
    ChildProcess::Options launch;
    launch.stdinFile = in.empty() ? "/dev/null" : in;
    launch.stdoutFile = out.empty() ? "/dev/null" : out;
    launch.stderrFile = "/dev/null";
    ChildProcess child(argv, launch);
    if (!child.waitForExit(60000) || !child.exitedNormally())
        throw std::runtime_error(argv.front() + " failed or took over a minute");
    return child.wallSeconds();
}

std::size_t CountLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::size_t lines = 0;
    std::string line;
    while (std::getline(in, line))
        ++lines;
    return lines;
}

int Main(int argc, char** argv) {
    int runs = 30;
    ReadOptions(argc, argv, {{"--runs", Count(runs)}});
    const std::string cli = TALVENIK_CLI;
    const std::string bare = TALVENIK_BARE_CLI;

    const WorkFolder folder("talvenik-cli-bench");
    const fs::path& dir = folder.path();
    const fs::path names = dir / "names.txt";
    const fs::path output = dir / "ids.txt";
    WriteNames(names);

    // Once into a file, to see that every name got its line.
    Run({cli, "id", "-"}, names.string(), output.string());
    const std::size_t lines = CountLines(output);
    if (lines != kNameCount)
        throw std::runtime_error("id - wrote " + std::to_string(lines) + " lines for " +
                                 std::to_string(kNameCount) + " names");

    std::vector<double> seconds;
    for (int i = 0; i < 3; ++i)
        seconds.push_back(Run({cli, "id", "-"}, names.string(), ""));
    const double median = Median(seconds);
    std::cout << "### talvenik-cli id - : one million names\n\n"
              << "Median of 3 runs, output to /dev/null.\n\n"
              << "| file | seconds | names a second |\n|---|---:|---:|\n"
              << "| " << Fixed(static_cast<double>(fs::file_size(names)) / (1 << 20), 1)
              << " MiB | " << Fixed(median, 3) << " | "
              << Fixed(static_cast<double>(kNameCount) / median / 1e6, 2) << " million |\n";

    std::vector<double> ours, theirs;
    Run({cli, "id", "Alice"}, "", "");
    Run({bare}, "", "");
    for (int i = 0; i < runs; ++i) {
        if (i % 2) {
            theirs.push_back(Run({bare}, "", "") * 1000);
            ours.push_back(Run({cli, "id", "Alice"}, "", "") * 1000);
        } else {
            ours.push_back(Run({cli, "id", "Alice"}, "", "") * 1000);
            theirs.push_back(Run({bare}, "", "") * 1000);
        }
    }
    std::cout << "\n### talvenik-cli start-up: `talvenik-cli id Alice`, exec to exit\n\n"
              << "Median of " << runs
              << " runs each, taking turns with a bare Qt Core program "
                 "that prints one line.\n\n"
              << "| talvenik-cli ms | bare Qt Core ms | ratio |\n|---:|---:|---:|\n"
              << "| " << Fixed(Median(ours), 2) << " | " << Fixed(Median(theirs), 2) << " | "
              << Fixed(Median(ours) / Median(theirs), 2) << " |\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "cli_bench: " << e.what() << "\n";
        return 1;
    }
}
