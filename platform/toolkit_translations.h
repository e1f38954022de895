// SPDX-License-Identifier: MIT
#pragma once

// The toolkit's own texts in Japanese, as the rest of the program speaks:
// the sound file chooser, the edit fields' context menus, the standard
// buttons and the toolkit's messages. They come from the system's Qt
// translations (Debian's qt6-translations-l10n), whatever the desktop's
// language, since every other text of the program is Japanese too.

namespace talvenik {

// Installs the Japanese translation of the toolkit's base module into the
// application object, once. False when it is not installed; the toolkit's
// texts then stay English. Needs the application object.
bool InstallToolkitTranslations();

} // namespace talvenik
