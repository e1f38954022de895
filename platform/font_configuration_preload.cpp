// SPDX-License-Identifier: MIT
#include "platform/font_configuration_preload.h"

#include <system_error>

#if TALVENIK_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace talvenik {

FontConfigurationPreload::FontConfigurationPreload() {
#if TALVENIK_HAS_FONTCONFIG
    try {
        // The library loads its configuration once per process, whichever
        // thread asks first; later calls find it loaded.
        m_loader = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread: the toolkit loads it when it needs it.
    }
#endif
}

FontConfigurationPreload::~FontConfigurationPreload() {
    wait();
}

void FontConfigurationPreload::wait() {
    if (m_loader.joinable())
        m_loader.join();
}

} // namespace talvenik
