// SPDX-License-Identifier: MIT
// The alarm as the player hears it: the real timer window in a process of its
// own plays on a private PulseAudio server with a null sink, and the test
// records that sink's monitor. The recording must hold the alarm's sound,
// within 2 s of the alarm's tick: the program's chime when no file is chosen
// or the chosen one cannot be played, the chosen file's tone otherwise.
#include "resources/alarm_chime.h"
#include "tests/mag_feed/private_pulse.h"
#include "tests/support/child_process.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#ifndef ALARM_PROBE
#error "ALARM_PROBE must name the probe program"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kStartTimeoutMs = 30000;
// The alarm falls on tick 29 of the probe; 20 ms ticks bring it soon.
constexpr int kTickMs = 20;
constexpr auto kHeardWithin = std::chrono::milliseconds(2000);
// Loud enough to be a sound, far above the null sink's digital silence.
constexpr double kHeardLevel = 300;

// A tenth of a second of sound, with the moment its samples reached the test.
struct Chunk {
    Clock::time_point arrived;
    std::vector<std::int16_t> samples;
};

// Records the sink's monitor for as long as it lives, in mono at 44.1 kHz,
// stamping each piece with the moment it arrived.
class Recording {
public:
    explicit Recording(const PrivatePulseServer& pulse) {
        ChildProcess::Options options;
        options.captureStdout = true;
        m_parec = std::make_unique<ChildProcess>(
            std::vector<std::string>{pulse.parec().toStdString(), "--server=" + pulse.address(),
                                     "--device=alarm.monitor", "--raw", "--format=s16le",
                                     "--rate=44100", "--channels=1", "--latency-msec=20"},
            options);
        m_reader = std::thread([this] { read(); });
    }
    ~Recording() {
        m_stop = true;
        m_reader.join();
        m_parec->kill(SIGTERM);
        m_parec->waitForExit(kStartTimeoutMs);
    }

    // True once sound (silence, that is) flows from the monitor.
    bool waitUntilFlowing() {
        const QDeadlineTimer deadline(kStartTimeoutMs);
        while (!deadline.hasExpired()) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_chunks.size() >= 3)
                    return true;
            }
            QThread::msleep(10);
        }
        return false;
    }

    std::vector<Chunk> chunks() {
        const std::lock_guard lock(m_mutex);
        return m_chunks;
    }

private:
    void read() {
        std::string pending;
        while (!m_stop) {
            pending += m_parec->readAll(10);
            const Clock::time_point now = Clock::now();
            const std::size_t whole = pending.size() / 2 * 2;
            if (whole == 0)
                continue;
            Chunk chunk{now, std::vector<std::int16_t>(whole / 2)};
            std::memcpy(chunk.samples.data(), pending.data(), whole);
            pending.erase(0, whole);
            const std::lock_guard lock(m_mutex);
            m_chunks.push_back(std::move(chunk));
        }
    }

    std::unique_ptr<ChildProcess> m_parec;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Chunk> m_chunks;
};

double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0;
}

// The power of one frequency in the samples (the Goertzel filter).
double PowerAt(const std::vector<std::int16_t>& samples, double frequency) {
    const double w = 2 * std::numbers::pi * frequency / kRate;
    const double c = 2 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    for (std::int16_t x : samples) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// One second of a pure tone at a quarter of full scale, as a WAV file.
void WriteTone(const QString& path, double frequency) {
    QByteArray data;
    const auto le32 = [&data](quint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto le16 = [&data](quint16 v) {
        data.append(char(v & 0xFF));
        data.append(char(v >> 8));
    };
    const quint32 samples = kRate;
    data.append("RIFF");
    le32(36 + samples * 2);
    data.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(kRate);
    le32(kRate * 2);
    le16(2);
    le16(16);
    data.append("data");
    le32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        le16(quint16(qint16(8000 * std::sin(2 * std::numbers::pi * frequency * i / kRate))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

struct Heard {
    Clock::time_point onset;         // the first piece that held sound
    std::vector<std::int16_t> sound; // 0.3 s of samples from there on
    double levelBefore = 0;          // the loudest piece before the alarm's tick
};

std::optional<Heard> FirstSound(const std::vector<Chunk>& chunks, Clock::time_point alarm) {
    Heard heard;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const Chunk& c = chunks[i];
        const double level = Rms(c.samples, 0, c.samples.size());
        if (c.arrived < alarm) {
            heard.levelBefore = std::max(heard.levelBefore, level);
            continue;
        }
        if (level < kHeardLevel)
            continue;
        heard.onset = c.arrived;
        for (std::size_t j = i; j < chunks.size() && heard.sound.size() < kRate * 3 / 10; ++j)
            heard.sound.insert(heard.sound.end(), chunks[j].samples.begin(),
                               chunks[j].samples.end());
        heard.sound.resize(std::min<std::size_t>(heard.sound.size(), kRate * 3 / 10));
        return heard;
    }
    return std::nullopt;
}

class MagFeedSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_pulse.isValid())
            GTEST_SKIP() << m_pulse.error();
        ASSERT_TRUE(m_folder.isValid());
    }

    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    // Runs the probe with the sound chosen (none when empty) until its first
    // alarm has had time to be heard; what the monitor held, and when the
    // alarm's tick was. With toPipe the chosen file is a named pipe by the
    // time the timer starts.
    void runAlarm(const QString& sound, bool toPipe, std::vector<Chunk>& chunks,
                  Clock::time_point& alarm) {
        Recording recording(m_pulse);
        ASSERT_TRUE(recording.waitUntilFlowing()) << "parec recorded nothing";
        ChildProcess::Options options;
        options.captureStdout = true;
        options.holdStdin = true;
        options.workingDirectory = QFile::encodeName(m_folder.path()).toStdString();
        options.env = {{"QT_QPA_PLATFORM", "offscreen"}, {"PULSE_SERVER", m_pulse.address()}};
        std::vector<std::string> argv{ALARM_PROBE, "--tick-ms", std::to_string(kTickMs), "--hold"};
        if (!sound.isEmpty()) {
            argv.push_back("--sound");
            argv.push_back(QFile::encodeName(sound).toStdString());
        }
        ChildProcess probe(argv, options);
        ASSERT_TRUE(probe.started());
        ASSERT_EQ(probe.readLine(kStartTimeoutMs).rfind("window ", 0), 0u);
        if (toPipe) {
            const QByteArray name = QFile::encodeName(sound);
            ASSERT_TRUE(QFile::remove(sound));
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        }
        probe.release();
        const std::string said = probe.readLine(kStartTimeoutMs);
        ASSERT_EQ(said.rfind("alarm ", 0), 0u) << said;
        alarm = Clock::time_point(std::chrono::milliseconds(std::stoll(said.substr(6))));
        // Heard within 2 s, and long enough after for 0.3 s of it.
        QThread::msleep(2500);
        chunks = recording.chunks();
    }

    PrivatePulseServer m_pulse;
    QTemporaryDir m_folder;
};

TEST_F(MagFeedSoundTest, TheAlarmIsHeardWithinTwoSecondsOfItsTick) {
    const QString tone = path("ラ.wav");
    WriteTone(tone, 440);
    const QString broken = path("broken.wav");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF, but no sound the decoder takes");
    }
    const QString piped = path("piped.wav");
    WriteTone(piped, 440);
    const double chime = talvenik::res::kChimePitch;
    const struct {
        const char* label;
        QString sound;
        bool toPipe;
        double pitch; // what the recording holds
        double not_;  // and not
    } cases[] = {
        {"no file chosen: the program's chime", QString(), false, chime, 440},
        {"a chosen tone", tone, false, 440, chime},
        {"a file that cannot be played: the chime instead", broken, false, chime, 440},
        {"a file turned into a named pipe: the chime instead", piped, true, chime, 440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Chunk> chunks;
        Clock::time_point alarm;
        runAlarm(c.sound, c.toPipe, chunks, alarm);
        if (HasFatalFailure())
            return;
        const std::optional<Heard> heard = FirstSound(chunks, alarm);
        ASSERT_TRUE(heard) << "the recording holds no sound after the alarm";
        EXPECT_LT(heard->levelBefore, kHeardLevel) << "sound before the alarm";
        const auto after =
            std::chrono::duration_cast<std::chrono::milliseconds>(heard->onset - alarm);
        EXPECT_LE(after, kHeardWithin) << "heard " << after.count() << " ms after the tick";
        const double at = PowerAt(heard->sound, c.pitch);
        const double other = PowerAt(heard->sound, c.not_);
        EXPECT_GT(at, 20 * other) << "the sound is not at " << c.pitch << " Hz";
    }
}

} // namespace
