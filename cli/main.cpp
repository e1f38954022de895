// SPDX-License-Identifier: MIT
// talvenik-cli: the section ID calculator's data for terminals and scripts.
// The first argument names a subcommand; everything after it is the
// subcommand's own (see command_list.h).

#include "arguments.h"
#include "command_line.h"
#include "command_list.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>

namespace talvenik::cli {

#define TALVENIK_DECLARE_COMMAND(word, function, summary) int function(const QStringList&);
TALVENIK_CLI_COMMANDS(TALVENIK_DECLARE_COMMAND)
#undef TALVENIK_DECLARE_COMMAND

namespace {

struct Command {
    const char* word;
    int (*run)(const QStringList& arguments);
    const char* summary;
};

#define TALVENIK_COMMAND_ENTRY(word, function, summary) Command{word, function, summary},
constexpr Command kCommands[] = {TALVENIK_CLI_COMMANDS(TALVENIK_COMMAND_ENTRY)};
#undef TALVENIK_COMMAND_ENTRY

std::string Usage() {
    std::string text;
    text.append("Usage: ").append(kProgramName).append(" COMMAND [options] [arguments]\n\n");
    text.append("Section IDs of character names, with their drop data.\n\nCommands:\n");
    for (const Command& c : kCommands) {
        std::string word = c.word;
        word.resize(std::max<std::size_t>(word.size() + 2, 10), ' ');
        text.append("  ").append(word).append(c.summary).append("\n");
    }
    text.append("\nOptions:\n"
                "  -h, --help     Show this help; COMMAND --help shows a command's own.\n"
                "  -v, --version  Show the version.\n");
    return text;
}

void Write(std::FILE* file, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

int Run(const QStringList& arguments) {
    if (arguments.size() < 2) {
        PrintError(std::string_view("no command given"));
        Write(stderr, Usage());
        return kExitUsage;
    }
    const QString& first = arguments.at(1);
    if (first == QLatin1String("-h") || first == QLatin1String("--help"))
        return WriteStandardOutput(Usage());
    if (first == QLatin1String("-v") || first == QLatin1String("--version"))
        return WriteStandardOutput(
            std::string(kProgramName).append(" ").append(kProgramVersion).append("\n"));
    for (const Command& c : kCommands)
        if (first == QLatin1String(c.word))
            return c.run(arguments.mid(2));
    PrintError(first.startsWith(QLatin1Char('-'))
                   ? QStringLiteral("unknown option '%1'").arg(first)
                   : QStringLiteral("unknown command '%1'").arg(first));
    Write(stderr, Usage());
    return kExitUsage;
}

} // namespace
} // namespace talvenik::cli

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using namespace talvenik::cli;
    QCoreApplication::setApplicationName(
        QString::fromUtf8(kProgramName.data(), qsizetype(kProgramName.size())));
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(kProgramVersion.data(), qsizetype(kProgramVersion.size())));
#ifdef Q_OS_WIN
    return Run(QCoreApplication::arguments());
#else
    // Qt has already put U+FFFD for every byte that is no valid UTF-8 in its
    // own list; these keep the bytes.
    return Run(DecodeArguments(argc, argv));
#endif
}
