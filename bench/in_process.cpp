// SPDX-License-Identifier: MIT
#include "bench/in_process.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace talvenik::bench {

namespace {

bool OffscreenAsked() {
    const char* platform = std::getenv("TALVENIK_BENCH_PLATFORM");
    // The null test comes first because a string_view must not be built from null; unset or any
    // other value means the X server.
    return platform && std::string_view(platform) == "offscreen";
}

} // namespace

InProcessDisplay::InProcessDisplay(const std::string& name) : m_folder(name) {
    if (!OffscreenAsked()) {
        m_server.emplace(kBenchScreen);
        // DisplayOf throws when the server did not start, before any variable is changed.
        setenv("DISPLAY", DisplayOf(*m_server).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // m_folder is fully built by now, so its destructor still removes the folder if this throws.
    if (chdir(m_folder.path().c_str()) != 0)
        throw std::runtime_error("cannot enter the work folder");
    setenv("XDG_RUNTIME_DIR", m_folder.runtime().c_str(), 1);
}

} // namespace talvenik::bench
