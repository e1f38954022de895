// SPDX-License-Identifier: MIT
#pragma once

// Loading the system's font configuration (parsing its files and reading the
// caches of every installed face) is the longest single step of a start-up,
// longer than connecting to the display. It needs nothing of the toolkit, so
// it runs on a thread of its own while the application object connects, and
// the program waits for it before it asks for its first font. Where the
// toolkit does not use that configuration, or no thread can be started, the
// toolkit loads it itself when first asked, as it always would.

#include <thread>

namespace talvenik {

class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Returns once the configuration is loaded (at once the second time).
    void wait();

private:
    std::thread m_loader;
};

} // namespace talvenik
