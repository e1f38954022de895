// SPDX-License-Identifier: MIT
// The real timer window in a process of its own, for the tests that watch the
// alarm from outside: its sound on a sound server, its window on an X server.
//
//   alarm_probe [--tick-ms MS] [--repeat] [--sound PATH] [--hold | --close-on-eof]
//
// Opens the window at 30 seconds (the alarm falls on tick 29), ticking every
// MS milliseconds (1000 unless given), and writes
//   window ID      once it is shown (its X window id on X)
//   alarm T        on each alarm's tick, just before its sound; T is the
//                  monotonic clock in milliseconds
// With --sound the chooser picks PATH first, as the player does. With
// --hold the timer starts only once standard input is closed; with
// --close-on-eof the window closes then, as the player closes it. The
// notification is the program's own; no settings file is read or written.
// Runs until its window is closed.
#include "mag_feed/mag_feed_dlg.h"
#include "program/alarm_notification.h"
#include "resources/mag_feed_dialog_ids.h"
#include "settings/settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QSlider>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace talvenik::res::mag_feed_dialog;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

long long MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class ProbeDlg : public talvenik::CMagFeedDlg {
public:
    ProbeDlg(talvenik::Settings& settings, talvenik::DesktopNotification& notification,
             std::chrono::milliseconds tick)
        : CMagFeedDlg(settings, notification, tick) {}

    void Beep() override {
        Say("alarm " + std::to_string(MonotonicMs()));
        CMagFeedDlg::Beep();
    }
    void PlaySoundFile(const std::string& path) override {
        Say("alarm " + std::to_string(MonotonicMs()));
        CMagFeedDlg::PlaySoundFile(path);
    }

    void prepare(bool repeat, const QString& sound) {
        itemAs<QSlider>(kIntervalSlider)->setValue(1);
        setCheckState(kRepeatBox, repeat ? 1 : 0);
        if (sound.isEmpty())
            return;
        // The chooser is modal: answered from the event loop it runs.
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, this, [poll, sound] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser || !chooser->isVisible())
                return;
            poll->stop();
            chooser->selectFile(sound);
            static_cast<QDialog*>(chooser)->accept();
        });
        poll->start();
        handleCommand(kSoundButton);
    }
    void start() { handleCommand(kStartStopButton); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int tickMs = 1000;
    bool repeat = false;
    bool hold = false;
    bool closeOnEof = false;
    QString sound;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tick-ms") == 0 && i + 1 < argc)
            tickMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = true;
        else if (std::strcmp(argv[i], "--hold") == 0)
            hold = true;
        else if (std::strcmp(argv[i], "--close-on-eof") == 0)
            closeOnEof = true;
        else if (std::strcmp(argv[i], "--sound") == 0 && i + 1 < argc)
            sound = QString::fromLocal8Bit(argv[++i]);
        else
            return 2;
    }
    talvenik::Settings settings(nullptr);
    const std::unique_ptr<talvenik::DesktopNotification> notification =
        talvenik::MakeAlarmNotification();
    ProbeDlg dlg(settings, *notification, std::chrono::milliseconds(tickMs));
    dlg.show();
    dlg.prepare(repeat, sound);
    Say("window " + std::to_string(dlg.winId()));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    if (hold || closeOnEof) {
        QObject::connect(&input, &QSocketNotifier::activated, &dlg, [&input, &dlg, hold] {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0)
                return;
            input.setEnabled(false);
            if (hold)
                dlg.start();
            else
                dlg.close();
        });
    } else {
        input.setEnabled(false);
    }
    if (!hold)
        dlg.start();
    return application.exec();
}
