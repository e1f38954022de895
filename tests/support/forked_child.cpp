// SPDX-License-Identifier: MIT
#include "tests/support/forked_child.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a function in a forked process and brings its text back through a pipe, with the wait
// status beside it.
ChildReport RunInChild(const std::function<std::string()>& body) {
    ChildReport result;
    int channel[2];
    if (::pipe(channel) != 0) {
        result.status = -1;
        result.text = "no pipe";
        return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        const std::string text = body();
        if (!text.empty() && ::write(channel[1], text.data(), text.size()) < 0)
            ::_exit(2);
        ::_exit(text.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    char buffer[1024];
    ssize_t n = 0;
    // Read to the end before waiting: a child with more text than the pipe holds would block in
    // its write and never exit.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        result.text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    if (pid < 0 || ::waitpid(pid, &result.status, 0) != pid) {
        result.status = -1;
        result.text += "no child process";
    }
    return result;
}

bool DropRootToNobody() {
    if (::geteuid() != 0)
        return true;
    // The user goes last, since without root the groups could no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroupGid) == 0 && ::setuid(kNobodyUid) == 0;
}
