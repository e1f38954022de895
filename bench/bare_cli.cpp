// SPDX-License-Identifier: MIT
// The least a Qt Core command-line program costs: the application object and
// one line of output, as `talvenik-cli id NAME` prints. The CLI benchmark
// times talvenik-cli's start-up against it.

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::fputs("Alice\tYELLOWBOZE\n", stdout);
    return 0;
}
