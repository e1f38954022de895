// SPDX-License-Identifier: MIT
// Drives the settings file from a process of its own, so that the tests can
// kill a writer at any moment, limit its file size as a full disk would, or
// run it as an ordinary user when the tests themselves run as root.
//
//   profile_tool [--drop-root] [--file-size-limit BYTES] read PATH SECTION KEY DEFAULT
//   profile_tool [...] write PATH SECTION KEY VALUE
//   profile_tool [...] flip PATH SECTION KEY VALUE1 VALUE2
//
// read prints the value; write exits 0 when the write succeeded and 1 when it
// failed; flip writes the two values in turn until it is killed.

#include "settings/profile_file.h"
#include "tests/support/forked_child.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

int Usage() {
    std::fputs("usage: profile_tool [--drop-root] [--file-size-limit BYTES] "
               "read|write|flip PATH SECTION KEY ...\n",
               stderr);
    return 2;
}

bool LimitFileSize(const char* text) {
    // Past the limit a write fails with EFBIG, as on a full disk, instead of
    // raising SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = std::strtoul(text, nullptr, 10);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace

int main(int argc, char** argv) {
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--drop-root") == 0) {
            // Root may write anywhere; the folder and file permissions under
            // test only bind an ordinary user.
            if (!DropRootToNobody())
                return 3;
        } else if (std::strcmp(argv[i], "--file-size-limit") == 0 && i + 1 < argc) {
            if (!LimitFileSize(argv[++i]))
                return 3;
        } else {
            return Usage();
        }
    }
    if (argc - i < 5)
        return Usage();
    const QByteArray command = argv[i];
    const talvenik::ProfileFile file(QString::fromLocal8Bit(argv[i + 1]));
    const QByteArray section = argv[i + 2];
    const QByteArray key = argv[i + 3];

    if (command == "read") {
        const QByteArray value = file.getString(section, key, argv[i + 4]);
        std::fwrite(value.constData(), 1, static_cast<std::size_t>(value.size()), stdout);
        return 0;
    }
    if (command == "write")
        return file.writeString(section, key, argv[i + 4]) ? 0 : 1;
    if (command == "flip" && argc - i >= 6) {
        const QByteArray values[2] = {argv[i + 4], argv[i + 5]};
        for (unsigned n = 0;; ++n)
            file.writeString(section, key, values[n % 2]);
    }
    return Usage();
}
