// SPDX-License-Identifier: MIT
#include "platform/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvenik {

bool InstallToolkitTranslations() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    if (application->findChild<QTranslator*>(QStringLiteral("talvenik-toolkit-ja"),
                                             Qt::FindDirectChildrenOnly))
        return true;
    // Only the base module's file: it holds every text the program can show,
    // and the catalogue that names all modules would load the others too.
    auto* translator = new QTranslator(application);
    translator->setObjectName(QStringLiteral("talvenik-toolkit-ja"));
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace talvenik
