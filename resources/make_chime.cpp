// SPDX-License-Identifier: MIT
// Writes the alarm chime (alarm_chime.h) to a WAV file, at build time:
//   make_chime OUTPUT.wav
#include "resources/alarm_chime.h"

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_chime OUTPUT.wav\n");
        return 2;
    }
    const std::vector<std::uint8_t> wav = talvenik::res::AlarmChimeWav();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_chime: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
