// SPDX-License-Identifier: MIT
#include "platform/activation_channel.h"

// The guard gives no channel here, so a second copy has nobody to ask and
// ends silently, as it always did; the running copy has nothing to listen on.

namespace talvenik {

struct ActivationListener::Socket {};

ActivationListener::ActivationListener(QObject* parent) : QObject(parent) {}

ActivationListener::~ActivationListener() = default;

bool ActivationListener::listen(const QString&) {
    return false;
}

bool ActivationListener::isListening() const {
    return false;
}

bool RequestActivation(const QString&, std::chrono::milliseconds) {
    return false;
}

} // namespace talvenik
