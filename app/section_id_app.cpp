// SPDX-License-Identifier: MIT
#include "app/section_id_app.h"

#include "app/profile_file.h"
#include "app/settings_location.h"
#include "app/single_instance_guard.h"
#include "platform/message_box.h"
#include "platform/text_cp932.h"
#include "resources/messages.h"

#include <optional>

namespace {

// Carries the program from its first check to its exit code and serves the settings in between.
// The constructor registers the object in this pointer, where instance() finds it. InitInstance()
// takes the guard, then the folder, then runs the window; the profile operations work through that
// folder until ExitInstance() drops it.
CSectionIdApp* g_pTheApp = nullptr;

// The settings file in the folder fixed at start-up; none before or after.
std::optional<talvenik::ProfileFile>
ProfileIn(const std::shared_ptr<const talvenik::SettingsFolder>& folder) {
    // Without a folder the readers give the caller's default and the writers report false.
    if (!folder)
        return std::nullopt;
    return talvenik::ProfileFile(folder, QLatin1String(talvenik::kSettingsFileName));
}

} // namespace

CSectionIdApp::CSectionIdApp() {
    g_pTheApp = this;
}

CSectionIdApp::~CSectionIdApp() {
    // A later object may have taken the pointer over; destroying the earlier one must not
    // unregister it.
    if (g_pTheApp == this)
        g_pTheApp = nullptr;
}

CSectionIdApp* CSectionIdApp::instance() {
    return g_pTheApp;
}

bool CSectionIdApp::InitInstance(MainWindowRun runMainWindow) {
    // Kept by the object, not by this function: the guard must outlive the
    // main window and end only with the process.
    m_pGuard = std::make_unique<talvenik::SingleInstanceGuard>(
        QLatin1String(talvenik::kSingleInstanceGuardName));
    // Checked before the folder is opened, so a second copy ends without a message box.
    if (m_pGuard->anotherCopyRuns())
        return false;

    if (!FixProfilePath()) {
        talvenik::ShowMessageBox(nullptr, talvenik::FromUtf8(talvenik::msg::kInitialisationFailed));
        return false;
    }

    if (runMainWindow)
        runMainWindow();
    return false;
}

int CSectionIdApp::ExitInstance() {
    // The guard is not released here; it goes with the object.
    m_pProfileFolder.reset();
    m_strProfilePath.clear();
    return 0;
}

bool CSectionIdApp::FixProfilePath() {
    m_pProfileFolder = talvenik::SettingsFolder::OpenCurrentDirectory();
    if (!m_pProfileFolder) {
        // A repeated call may find an earlier path here, which must not stay beside an empty
        // folder.
        m_strProfilePath.clear();
        return false;
    }
    m_strProfilePath = talvenik::ProfilePathIn(m_pProfileFolder->path());
    return true;
}

QByteArray CSectionIdApp::GetProfileString(const QByteArray& section, const QByteArray& key,
                                           const QByteArray& defaultValue) const {
    const auto profile = ProfileIn(m_pProfileFolder);
    return profile ? profile->getString(section, key, defaultValue) : defaultValue;
}

bool CSectionIdApp::WriteProfileString(const QByteArray& section, const QByteArray& key,
                                       const QByteArray& value) {
    const auto profile = ProfileIn(m_pProfileFolder);
    return profile && profile->writeString(section, key, value);
}

unsigned int CSectionIdApp::GetProfileInt(const QByteArray& section, const QByteArray& key,
                                          int defaultValue) const {
    const auto profile = ProfileIn(m_pProfileFolder);
    // A negative default wraps: -1 comes back as 4294967295 where unsigned int has 32 bits.
    return profile ? profile->getInt(section, key, defaultValue)
                   : static_cast<unsigned int>(defaultValue);
}

bool CSectionIdApp::WriteProfileInt(const QByteArray& section, const QByteArray& key, int value) {
    const auto profile = ProfileIn(m_pProfileFolder);
    return profile && profile->writeInt(section, key, value);
}

bool CSectionIdApp::IsProfileTooLarge() const {
    const auto profile = ProfileIn(m_pProfileFolder);
    // Also false when no folder is held, so false alone does not mean that a write can succeed.
    return profile && profile->isTooLarge();
}
