// SPDX-License-Identifier: MIT
#include "sound.h"

#include <QApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace talvenik {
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

void PlaySoundFileAsync(const QString& path) {
    QSoundEffect* effect = Effect();
    if (!effect || path.isEmpty())
        return;
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

void Beep() {
    QApplication::beep();
}

} // namespace talvenik
