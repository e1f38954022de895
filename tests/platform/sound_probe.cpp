// SPDX-License-Identifier: MIT
// A program that plays one sound and ends, for the sound tests.
//
//   sound_probe PATH
//
// Asks for PATH to be played, gives the playback module two seconds to load
// and start on it (half a second more once it is there), then returns from
// main as the program does at its exit. It prints whether the multimedia
// libraries were loaded. A sound that keeps the exit waiting keeps this
// process from ending.

#include "platform/sound.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <cstdio>

namespace {

bool MultimediaLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    talvenik::PlaySoundFileAsync(QFile::decodeName(argv[1]));
    const bool loaded = QTest::qWaitFor(MultimediaLoaded, 2000);
    if (loaded)
        QTest::qWait(500);
    std::printf("%s\n", loaded ? "loaded" : "not loaded");
    std::fflush(stdout);
    return 0;
}
