// SPDX-License-Identifier: MIT
#include "program/section_id_app.h"

#include "main_window/section_id_dlg.h"
#include "platform/activation_channel.h"
#include "platform/bring_forward.h"
#include "platform/message_box.h"
#include "platform/single_instance_guard.h"
#include "platform/text_cp932.h"
#include "program/alarm_notification.h"
#include "resources/messages.h"

CSectionIdApp::CSectionIdApp() = default;

CSectionIdApp::~CSectionIdApp() = default;

bool CSectionIdApp::InitInstance() {
    // Kept by the object, not by this function: the guard must outlive the
    // main window and end only with the process.
    m_pGuard = std::make_unique<talvenik::SingleInstanceGuard>(
        QLatin1String(talvenik::kSingleInstanceGuardName));
    if (m_pGuard->anotherCopyRuns()) {
        // Still silent, but the running copy's window comes forward, so that
        // the start is seen to have done something.
        talvenik::RequestActivation(m_pGuard->channelPath());
        return false;
    }
    // Whoever starts the program again asks this copy to come forward.
    talvenik::ActivationListener listener;
    if (m_pGuard->state() == talvenik::SingleInstanceGuard::State::Held &&
        listener.listen(m_pGuard->channelPath()))
        QObject::connect(&listener, &talvenik::ActivationListener::activationRequested, &listener,
                         [] { talvenik::BringProgramForward(); });

    if (!FixProfilePath()) {
        talvenik::ShowMessageBox(nullptr, talvenik::FromUtf8(talvenik::msg::kInitialisationFailed));
        return false;
    }

    // The main window lives for one modal run, and the program with it. The
    // notification outlives the windows it is handed to.
    {
        const std::unique_ptr<talvenik::DesktopNotification> notification =
            talvenik::MakeAlarmNotification();
        talvenik::CSectionIdDlg dlg(m_settings, *notification);
        dlg.exec();
    }
    return false;
}

int CSectionIdApp::ExitInstance() {
    m_settings = talvenik::Settings(nullptr);
    return 0;
}

bool CSectionIdApp::FixProfilePath() {
    m_settings = talvenik::Settings(talvenik::SettingsFolder::OpenCurrentDirectory());
    return m_settings.file() != nullptr;
}

QByteArray CSectionIdApp::GetProfileString(const QByteArray& section, const QByteArray& key,
                                           const QByteArray& defaultValue) const {
    const talvenik::ProfileFile* profile = m_settings.file();
    return profile ? profile->getString(section, key, defaultValue) : defaultValue;
}

bool CSectionIdApp::WriteProfileString(const QByteArray& section, const QByteArray& key,
                                       const QByteArray& value) {
    const talvenik::ProfileFile* profile = m_settings.file();
    return profile && profile->writeString(section, key, value);
}

unsigned int CSectionIdApp::GetProfileInt(const QByteArray& section, const QByteArray& key,
                                          int defaultValue) const {
    const talvenik::ProfileFile* profile = m_settings.file();
    return profile ? profile->getInt(section, key, defaultValue)
                   : static_cast<unsigned int>(defaultValue);
}

bool CSectionIdApp::WriteProfileInt(const QByteArray& section, const QByteArray& key, int value) {
    const talvenik::ProfileFile* profile = m_settings.file();
    return profile && profile->writeInt(section, key, value);
}
