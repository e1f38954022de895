// SPDX-License-Identifier: MIT
// talvenik-cli: the section ID calculator's data for terminals and scripts.
// The first argument names a subcommand; everything after it is the
// subcommand's own (see command_list.h).

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/commands.h"

#include <QCoreApplication>
#include <QStringList>

#include <string>

namespace talvenik::cli {
namespace {

int Run(const QStringList& arguments) {
    if (arguments.size() < 2)
        return ProgramUsageError(QStringLiteral("no command given"));
    const QString& first = arguments.at(1);
    if (first == QLatin1String("-h") || first == QLatin1String("--help"))
        return WriteStandardOutput(ProgramUsage());
    if (first == QLatin1String("-v") || first == QLatin1String("--version"))
        return WriteStandardOutput(
            std::string(kProgramName).append(" ").append(kProgramVersion).append("\n"));
    if (const Command* command = FindCommand(first))
        return RunCommand(*command, arguments.mid(2));
    return ProgramUsageError(first.startsWith(QLatin1Char('-'))
                                 ? QStringLiteral("unknown option '%1'").arg(first)
                                 : QStringLiteral("unknown command '%1'").arg(first));
}

} // namespace
} // namespace talvenik::cli

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using namespace talvenik::cli;
    QCoreApplication::setApplicationName(ProgramName());
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(kProgramVersion.data(), qsizetype(kProgramVersion.size())));
    return Run(ProgramArguments(argc, argv));
}
