// SPDX-License-Identifier: MIT
#pragma once

// Environment variables of this process, put back as they were (set or not)
// when the guard ends.

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::vector<const char*> names) {
        for (const char* name : names)
            m_saved.push_back({name, qEnvironmentVariableIsSet(name)
                                         ? std::optional<QByteArray>(qgetenv(name))
                                         : std::nullopt});
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};
