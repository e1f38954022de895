// SPDX-License-Identifier: MIT
// A process that takes the single-instance guard, for the guard tests.
//
//   guard_probe NAME
//
// Waits until its standard input closes (so that many probes can be let go at
// the same instant), then takes the guard NAME. The holder prints "held" and
// sleeps until it is killed; a probe that finds the guard taken ends at once
// with status 0, as the program does; one that cannot set up the guard ends
// with status 4.

#include "platform/single_instance_guard.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    const talvenik::SingleInstanceGuard guard(QString::fromLocal8Bit(argv[1]));
    switch (guard.state()) {
    case talvenik::SingleInstanceGuard::State::HeldElsewhere:
        return 0;
    case talvenik::SingleInstanceGuard::State::Unavailable:
        return 4;
    case talvenik::SingleInstanceGuard::State::Held:
        break;
    }
    std::puts("held");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
