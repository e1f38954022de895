// SPDX-License-Identifier: MIT
#include "platform/sound_module/sound_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include <string_view>

namespace {

// One effect for the whole program, owned by the application object so that it
// goes before the multimedia back end does.
QSoundEffect* Effect() {
    static QPointer<QSoundEffect> effect;
    if (!effect && QCoreApplication::instance())
        effect = new QSoundEffect(QCoreApplication::instance());
    return effect;
}

} // namespace

extern "C" Q_DECL_EXPORT void talvenik_play_wav(const QString* path) {
    QSoundEffect* effect = Effect();
    if (!effect || !path || path->isEmpty())
        return;
    effect->stop();
    // Looked at again when it is played, which may be a while after it was
    // asked for: the multimedia loader blocks for good on a named pipe, and
    // the program's exit waits for the loader.
    if (!QFileInfo(*path).isFile())
        return;
    effect->setSource(QUrl::fromLocalFile(*path));
    effect->play();
}

// The loader finds the entry point by name and type; this keeps the two in step.
static_assert(std::string_view(talvenik::kPlayWavSymbol) == "talvenik_play_wav");
[[maybe_unused]] static constexpr talvenik::PlayWavFunction kEntryPoint = &talvenik_play_wav;
