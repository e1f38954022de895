// SPDX-License-Identifier: MIT
#include "section_id_app.h"

#include "message_box.h"
#include "messages.h"
#include "profile_file.h"
#include "settings_location.h"
#include "single_instance_guard.h"
#include "text_cp932.h"

namespace {

CSectionIdApp* g_pTheApp = nullptr;

} // namespace

CSectionIdApp::CSectionIdApp() {
    g_pTheApp = this;
}

CSectionIdApp::~CSectionIdApp() {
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
    m_strProfilePath.clear();
    return 0;
}

bool CSectionIdApp::FixProfilePath() {
    const QString directory = talvenik::CurrentDirectory();
    if (directory.isEmpty())
        return false;
    m_strProfilePath = talvenik::ProfilePathIn(directory);
    return true;
}

QByteArray CSectionIdApp::GetProfileString(const QByteArray& section, const QByteArray& key,
                                           const QByteArray& defaultValue) const {
    return talvenik::ProfileFile(m_strProfilePath).getString(section, key, defaultValue);
}

bool CSectionIdApp::WriteProfileString(const QByteArray& section, const QByteArray& key,
                                       const QByteArray& value) {
    return talvenik::ProfileFile(m_strProfilePath).writeString(section, key, value);
}

unsigned int CSectionIdApp::GetProfileInt(const QByteArray& section, const QByteArray& key,
                                          int defaultValue) const {
    return talvenik::ProfileFile(m_strProfilePath).getInt(section, key, defaultValue);
}

bool CSectionIdApp::WriteProfileInt(const QByteArray& section, const QByteArray& key, int value) {
    return talvenik::ProfileFile(m_strProfilePath).writeInt(section, key, value);
}
