// SPDX-License-Identifier: MIT
#include "cli/commands.h"

#include "cli/command_list.h"

#include <algorithm>

namespace talvenik::cli {

// Expands the command list twice: into declarations of each command's two functions, then into the
// constant table behind Commands and FindCommand. The declarations come first because the table
// takes the functions' addresses, and they stay outside the unnamed namespace so that other source
// files can define them. RunCommand fills a new CommandLine through a table entry before running
// it, and ProgramUsage prints the same table.
#define TALVENIK_DECLARE_COMMAND(word, describe, run, summary)                                     \
    void describe(CommandLine&);                                                                   \
    int run(CommandLine&, const QStringList&);
TALVENIK_CLI_COMMANDS(TALVENIK_DECLARE_COMMAND)
#undef TALVENIK_DECLARE_COMMAND

namespace {

#define TALVENIK_COMMAND_ENTRY(word, describe, run, summary) Command{word, describe, run, summary},
constexpr Command kCommands[] = {TALVENIK_CLI_COMMANDS(TALVENIK_COMMAND_ENTRY)};
#undef TALVENIK_COMMAND_ENTRY

constexpr ProgramOption kProgramOptions[] = {
    {"h", "help", "Show this help; COMMAND --help shows a command's own."},
    {"v", "version", "Show the version."},
};

} // namespace

std::span<const Command> Commands() {
    return kCommands;
}

// Case matters here. The result points into the constant table and stays valid for the whole run;
// it is null for an unknown word.
const Command* FindCommand(const QString& word) {
    for (const Command& c : kCommands)
        if (word == QLatin1String(c.word))
            return &c;
    return nullptr;
}

std::span<const ProgramOption> ProgramOptions() {
    return kProgramOptions;
}

std::string ProgramUsage() {
    std::string text;
    text.append("Usage: ").append(kProgramName).append(" COMMAND [options] [arguments]\n\n");
    text.append("Section IDs of character names, with their drop data.\n\nCommands:\n");
    for (const Command& c : kCommands) {
        std::string word = c.word;
        // Pads to a column of 10, or two spaces past a longer word: "id" gets 8 spaces, "elements"
        // gets 2.
        word.resize(std::max<std::size_t>(word.size() + 2, 10), ' ');
        text.append("  ").append(word).append(c.summary).append("\n");
    }
    text.append("\nOptions:\n");
    for (const ProgramOption& o : kProgramOptions) {
        std::string names = std::string("-") + o.shortName + ", --" + o.longName;
        names.resize(std::max<std::size_t>(names.size() + 2, 15), ' ');
        text.append("  ").append(names).append(o.description).append("\n");
    }
    text.append("\nRun '").append(kProgramName).append(" help COMMAND' for a command's options.\n");
    return text;
}

int RunCommand(const Command& command, const QStringList& arguments) {
    CommandLine commandLine;
    command.describe(commandLine);
    return command.run(commandLine, arguments);
}

} // namespace talvenik::cli
