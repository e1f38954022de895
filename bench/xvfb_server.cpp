// SPDX-License-Identifier: MIT
#include "bench/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace talvenik::bench {

XvfbServer::XvfbServer() {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("cannot create a pipe for Xvfb");
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("cannot fork for Xvfb");
    if (m_pid == 0) {
        // The server goes with this process, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        // 96 dots per inch, so that the toolkit scales nothing; no TCP and no
        // reset, so the server stays as it is between the measured runs.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-dpi",
               "96", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it listens.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    // Built as a new string and moved in: prepending ":" to the number's string,
    // or assigning ":" to m_display first, copies within an existing buffer,
    // which GCC 12 at -O3 takes for an overlapping copy (-Wrestrict).
    m_display = std::string(":").append(number, 0, number.find('\n'));
}

XvfbServer::~XvfbServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

} // namespace talvenik::bench
