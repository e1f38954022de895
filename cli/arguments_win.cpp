// SPDX-License-Identifier: MIT
// Arguments on Windows: the system's own UTF-16 list, taken as it is.

#include "cli/arguments.h"

#include <QByteArray>
#include <QCoreApplication>

namespace talvenik::cli {

QString DecodeArgument(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QStringList ProgramArguments(int, const char* const*) {
    return QCoreApplication::arguments();
}

std::string ArgumentBytes(const QString& argument) {
    const QByteArray utf8 = argument.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString ArgumentText(const QString& argument) {
    return argument;
}

} // namespace talvenik::cli
