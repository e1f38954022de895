// SPDX-License-Identifier: MIT
#include "sound.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace
