// SPDX-License-Identifier: MIT
#include "platform/light_palette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

#include <memory>

namespace talvenik {

QPalette LightPalette() {
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        // Fusion ships with the toolkit; the fallback only keeps a build
        // without it light.
        return fusion ? fusion->standardPalette() : QPalette(QColor(0xEF, 0xEF, 0xEF));
    }();
    return palette;
}

void UseLightPalette() {
    const QPalette palette = LightPalette();
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
}

} // namespace talvenik
