// SPDX-License-Identifier: MIT
// talvenik-cli help [COMMAND]: the same help as --help and COMMAND --help.

#include "cli/command_line.h"
#include "cli/commands.h"

namespace talvenik::cli {
namespace {

// Prints the help of the whole program, or that of one command by running the command itself with
// --help, so that no help text is repeated here. The words listed for COMMAND are taken from the
// Commands() table, and the word given is looked up with FindCommand.
QStringList CommandWords() {
    QStringList words;
    for (const Command& c : Commands())
        words << QString::fromUtf8(c.word);
    return words;
}

} // namespace

void DescribeHelpCommand(CommandLine& cl) {
    cl.SetUsage(QStringLiteral("help"), QStringLiteral("[COMMAND]"),
                QStringLiteral("Shows the help of talvenik-cli, or of COMMAND as COMMAND --help "
                               "does."));
    cl.AddPositional(QStringLiteral("COMMAND"), QStringLiteral("A command, e.g. id."),
                     QStringLiteral("[COMMAND]"), CommandWords());
}

int RunHelpCommand(CommandLine& cl, const QStringList& arguments) {
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(0, 1, QStringLiteral("give at most one COMMAND")))
        return *wrong;
    const QStringList words = cl.Positional();
    if (words.isEmpty())
        return WriteStandardOutput(ProgramUsage());
    const Command* command = FindCommand(words.front());
    if (command == nullptr)
        return cl.UsageError(QStringLiteral("unknown command '%1'").arg(words.front()));
    // For "help id" this runs id with --help as its sole argument, and the status of that run
    // becomes the status of help.
    return RunCommand(*command, {QStringLiteral("--help")});
}

} // namespace talvenik::cli
