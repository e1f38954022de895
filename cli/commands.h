// SPDX-License-Identifier: MIT
#pragma once

// The table of subcommands made from command_list.h, and what the program
// says about all of them together.

#include "cli/command_line.h"

#include <QStringList>

#include <span>
#include <string>

namespace talvenik::cli {

struct Command {
    const char* word;
    void (*describe)(CommandLine& commandLine);
    // Runs the command on its own arguments, with its described command line.
    int (*run)(CommandLine& commandLine, const QStringList& arguments);
    const char* summary;
};

std::span<const Command> Commands();
const Command* FindCommand(const QString& word);

// The program's own options, which only come before a command.
struct ProgramOption {
    const char* shortName;
    const char* longName;
    const char* description;
};
std::span<const ProgramOption> ProgramOptions();

// The help of talvenik-cli as a whole.
std::string ProgramUsage();

// Runs a command by its table entry.
int RunCommand(const Command& command, const QStringList& arguments);

} // namespace talvenik::cli
