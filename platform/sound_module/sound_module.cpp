// SPDX-License-Identifier: MIT
#include "platform/sound_module/sound_module.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include <string_view>

namespace {

// What plays when the asked-for file cannot; set with each request.
QUrl& Fallback() {
    static QUrl fallback;
    return fallback;
}

// Looked at again when it is played, which may be a while after it was asked
// for: the multimedia loader blocks for good on a named pipe, and the
// program's exit waits for the loader.
bool IsFile(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

bool PlayFallback(QSoundEffect& effect) {
    const QUrl fallback = Fallback();
    // Refused once, refused again: the source is not read a second time.
    if (!IsFile(fallback) ||
        (effect.source() == fallback && effect.status() == QSoundEffect::Error))
        return false;
    effect.setSource(fallback);
    effect.play();
    return true;
}

// One effect for the whole program, owned by the application object so that it
// goes before the multimedia back end does.
QSoundEffect* Effect() {
    static QPointer<QSoundEffect> effect;
    if (!effect && QCoreApplication::instance()) {
        effect = new QSoundEffect(QCoreApplication::instance());
        // A file the decoder refuses shows as an error once it has been read,
        // in the background: the fallback plays then, a moment late rather
        // than not at all.
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [] {
            if (effect && effect->status() == QSoundEffect::Error && effect->source() != Fallback())
                PlayFallback(*effect);
        });
    }
    return effect;
}

} // namespace

extern "C" Q_DECL_EXPORT bool talvenik_play_wav(const QString* path, const QString* fallback) {
    // Nothing to play on, so nothing would be heard: the caller knows and
    // can say so another way.
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    QSoundEffect* effect = Effect();
    if (!effect)
        return false;
    effect->stop();
    Fallback() = fallback && !fallback->isEmpty() ? QUrl::fromLocalFile(*fallback) : QUrl();
    const QUrl source = path && !path->isEmpty() ? QUrl::fromLocalFile(*path) : QUrl();
    if (!IsFile(source))
        return PlayFallback(*effect);
    effect->setSource(source);
    effect->play();
    return true;
}

// The loader finds the entry point by name and type; this keeps the two in step.
static_assert(std::string_view(talvenik::kPlayWavSymbol) == "talvenik_play_wav");
[[maybe_unused]] static constexpr talvenik::PlayWavFunction kEntryPoint = &talvenik_play_wav;
