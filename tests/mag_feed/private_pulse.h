// SPDX-License-Identifier: MIT
#pragma once

// PulseAudio of the test's own: a null sink named "alarm", whose monitor the
// test can record (parec), on a socket in the test's folder, with nothing of
// the user's set-up.

#include "tests/support/child_process.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

class PrivatePulseServer {
public:
    PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // False where PulseAudio is not installed or cannot start; error() says which.
    bool isValid() const { return m_server != nullptr; }
    const std::string& error() const { return m_error; }
    // The value for PULSE_SERVER.
    std::string address() const { return "unix:" + m_socket; }
    const QString& parec() const { return m_parec; }

private:
    QTemporaryDir m_dir;
    std::string m_socket;
    QString m_parec;
    std::string m_error;
    std::unique_ptr<ChildProcess> m_server;
};
