// SPDX-License-Identifier: MIT
// Saves a picture of the whole screen of the display it runs on, as a user
// would see it: screen_grab OUTPUT.png [DELAY_MS]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen_grab OUTPUT.png [DELAY_MS]\n");
        return 2;
    }
    if (argc > 2)
        QThread::msleep(static_cast<unsigned long>(QString::fromLocal8Bit(argv[2]).toULong()));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screen_grab: cannot grab the screen into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
