// SPDX-License-Identifier: MIT
#include "platform/sound.h"

#include "tests/support/child_process.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#ifndef SOUND_PROBE
#error "SOUND_PROBE must name the helper program"
#endif

namespace {

// A tenth of a second of 8 kHz, 8-bit mono silence.
void WriteWav(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 samples = 800;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
        << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    for (quint32 i = 0; i < samples; ++i)
        out << quint8(128);
}

// Whatever the file and whatever the machine's sound output: no window comes up.
TEST(Sound, PlaysOrStaysSilentWithoutAWord) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("alarm.wav"));
    WriteWav(good);
    const QString garbage = dir.filePath(QStringLiteral("garbage.wav"));
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("this is no wave file");
    g.close();

    const QString paths[] = {good,       garbage,   dir.filePath(QStringLiteral("missing.wav")),
                             dir.path(), QString(), good};
    for (const QString& path : paths)
        talvenik::PlaySoundFileAsync(path);
    talvenik::Beep();
    QTest::qWait(300); // let loading and playing run their course
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

bool MultimediaLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6Multimedia");
}

// The multimedia libraries are many and slow to load: a run that plays no
// sound does not load them, the first sound does, in the background.
TEST(Sound, MultimediaLoadsWithTheFirstSoundOnly) {
    ASSERT_FALSE(MultimediaLoaded());
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("alarm.wav"));
    WriteWav(good);
    talvenik::PlaySoundFileAsync(QString());
    QTest::qWait(100);
    EXPECT_FALSE(MultimediaLoaded()) << "no file, no sound";

    talvenik::PlaySoundFileAsync(good);
    talvenik::PlaySoundFileAsync(good); // while the module loads
    EXPECT_TRUE(QTest::qWaitFor(MultimediaLoaded, 60000));
    QTest::qWait(200);
    talvenik::PlaySoundFileAsync(good); // once it is there
    QTest::qWait(200);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// Only a regular file is played. A named pipe chosen as the alarm's sound
// kept the multimedia loader waiting for a writer for good, and the
// program's exit waiting for the loader: the process never ended.
TEST(Sound, NothingButARegularFileIsOpenedAndTheExitNeverWaits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("alarm.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, dir.filePath(QStringLiteral("link.wav"))));
    const QString good = dir.filePath(QStringLiteral("good.wav"));
    WriteWav(good);
    const struct {
        const char* label;
        QString path;
    } cases[] = {
        {"a named pipe", pipe},
        {"a link to a named pipe", dir.filePath(QStringLiteral("link.wav"))},
        {"a device", QStringLiteral("/dev/zero")},
        {"a folder", dir.path()},
        {"a WAV file", good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ChildProcess::Options options;
        options.captureStdout = true;
        options.env = {{"QT_QPA_PLATFORM", "offscreen"},
                       {"XDG_RUNTIME_DIR", QFile::encodeName(dir.path()).toStdString()}};
        ChildProcess probe({SOUND_PROBE, QFile::encodeName(c.path).toStdString()}, options);
        ASSERT_TRUE(probe.started());
        const std::string said = probe.readLine(60000);
        EXPECT_TRUE(said == "loaded" || said == "not loaded") << said;
        ASSERT_TRUE(probe.waitForExit(60000)) << "the exit waits on the sound";
        EXPECT_TRUE(WIFEXITED(probe.status()) && WEXITSTATUS(probe.status()) == 0);
    }
}

} // namespace
