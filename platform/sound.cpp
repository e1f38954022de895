// SPDX-License-Identifier: MIT
#include "platform/sound.h"

#include "platform/sound_module/sound_module.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QThreadPool>

#include <sys/stat.h>
#include <utility>

namespace talvenik {
namespace {

// Where the playback module may be: beside the program, where an installed
// program keeps its private libraries, and where this build made it.
QStringList ModuleCandidates() {
    const QString file = QStringLiteral(TALVENIK_SOUND_MODULE_FILE);
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {
        programDir.filePath(file),
        programDir.filePath(QLatin1String("../" TALVENIK_SOUND_MODULE_INSTALL_DIR "/") + file),
        QDir(QStringLiteral(TALVENIK_SOUND_MODULE_BUILD_DIR)).filePath(file),
    };
}

// Where the alarm chime may be: beside the program, in an installed
// program's data folder, and where this build wrote it.
QString ChimeFile() {
    static const QString found = [] {
        const QString file = QStringLiteral(TALVENIK_CHIME_FILE_NAME);
        const QDir programDir(QCoreApplication::applicationDirPath());
        const QString candidates[] = {
            programDir.filePath(file),
            programDir.filePath(QLatin1String("../" TALVENIK_CHIME_INSTALL_DIR "/") + file),
            QStringLiteral(TALVENIK_CHIME_BUILD_FILE),
        };
        for (const QString& path : candidates) {
            if (QFileInfo(path).isFile())
                return path;
        }
        return QString();
    }();
    return found;
}

// Runs on a pool thread: loading the multimedia libraries takes long enough
// to be felt if the window had to wait for it. Called once, by the one load.
// The library object is static and never unloaded: the sound effect the
// module made lives until the program ends, and so must the module's code
// and data (a leak checker looks at them too).
PlayWavFunction LoadModule(const QStringList& candidates) {
    static QLibrary library;
    library.setLoadHints(QLibrary::PreventUnloadHint);
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        library.setFileName(path);
        if (library.load()) {
            if (auto play = reinterpret_cast<PlayWavFunction>(library.resolve(kPlayWavSymbol)))
                return play;
            library.unload();
        }
    }
    return nullptr;
}

// Lives on the application's thread; the pool thread only hands it the
// loaded entry point.
class SoundPlayer {
public:
    void play(const QString& path) {
        switch (m_state) {
        case State::Ready:
            start(path);
            return;
        case State::Missing:
            Beep();
            return;
        case State::Loading:
            m_pending = path;
            return;
        case State::NotLoaded:
            break;
        }
        m_state = State::Loading;
        m_pending = path;
        QCoreApplication* application = QCoreApplication::instance();
        const QStringList candidates = ModuleCandidates();
        QThreadPool::globalInstance()->start([this, application, candidates] {
            const PlayWavFunction play = LoadModule(candidates);
            QMetaObject::invokeMethod(
                application, [this, play] { loaded(play); }, Qt::QueuedConnection);
        });
    }

private:
    enum class State { NotLoaded, Loading, Ready, Missing };

    void loaded(PlayWavFunction play) {
        m_play = play;
        m_state = play ? State::Ready : State::Missing;
        const QString pending = std::exchange(m_pending, QString());
        if (pending.isEmpty())
            return;
        if (m_play)
            start(pending);
        else
            Beep();
    }

    // The chime stands in for a file that cannot be played; the bell for
    // a machine on which nothing can be.
    void start(const QString& path) {
        const QString chime = ChimeFile();
        if (!m_play(&path, &chime))
            Beep();
    }

    State m_state = State::NotLoaded;
    PlayWavFunction m_play = nullptr;
    QString m_pending; // the latest sound asked for while the module loads
};

// True when the path names a regular file, directly or through links.
bool IsPlayableFile(const QString& path) {
    // A named pipe would keep the multimedia loader waiting for a writer that
    // never comes, and the program's exit waiting for the loader; a device
    // may never end. Only a regular file (or a link to one) is played.
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    return !name.isEmpty() && !name.contains('\0') && ::stat(name.constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

SoundPlayer& Player() {
    static SoundPlayer player;
    return player;
}

} // namespace

void PlaySoundFileAsync(const QString& path) {
    if (!QCoreApplication::instance() || path.isEmpty())
        return;
    if (!IsPlayableFile(path)) {
        PlayChimeAsync();
        return;
    }
    Player().play(path);
}

void PlayChimeAsync() {
    if (!QCoreApplication::instance())
        return;
    const QString chime = ChimeFile();
    if (chime.isEmpty())
        Beep();
    else
        Player().play(chime);
}

void Beep() {
    QApplication::beep();
}

} // namespace talvenik
