// SPDX-License-Identifier: MIT
#pragma once

// Test code run in a forked copy of the test process, where it may change what
// a test process must not: its user, its mount namespace, its limits.

#include <sys/types.h>

#include <functional>
#include <string>

// The unprivileged user and group that a test run as root gives itself up to.
inline constexpr uid_t kNobodyUid = 65534;
inline constexpr gid_t kNogroupGid = 65534;

struct ChildReport {
    int status = 0;   // the raw wait status
    std::string text; // what the body returned
};

// Runs body in a forked child and waits for it. The text body returns comes
// back on a pipe; the child exits 0 after an empty text and 1 after any
// other, unless body ends it with a status of its own (_exit).
ChildReport RunInChild(const std::function<std::string()>& body);

// Gives up root for nobody, so that file and folder permissions bind this
// process; true when that is done or the process was no root anyway.
bool DropRootToNobody();
