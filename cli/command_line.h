// SPDX-License-Identifier: MIT
#pragma once

// The part every subcommand shares: its own usage line and options, --help,
// the output encoding, and the exit statuses users and scripts rely on
// (0 done, 1 some input could not be handled, 2 the command line is wrong).

#include "output.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace talvenik::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kProgramName = "talvenik-cli";
inline constexpr std::string_view kProgramVersion = "0.4a";

class CommandLine {
public:
    // usage: what follows the program name, e.g. "id [options] NAME...".
    CommandLine(QString usage, QString description);

    QCommandLineParser& Parser() { return m_parser; }
    void AddEncodingOption();

    // Parses the command's own arguments (those after the command word).
    // Returns an exit status when nothing is left to do: 0 after --help,
    // 2 after an unknown option or a bad value, with the usage on stderr.
    std::optional<int> Parse(const QStringList& arguments);

    QStringList Positional() const { return m_parser.positionalArguments(); }

    // Checks the count of positional arguments against [min, max], reporting
    // a wrong one with countMessage; when firstName is given, an empty first
    // argument is reported as "<firstName> is empty". Returns 2 after such a
    // usage error, nothing when the arguments are fine.
    std::optional<int> CheckPositional(qsizetype min, qsizetype max, const QString& countMessage,
                                       const QString& firstName = {}) const;

    OutputEncoding Encoding() const { return m_encoding; }

    // Reports a wrong command line with the usage on stderr; returns 2.
    int UsageError(const QString& message) const;
    QString HelpText() const;

private:
    QString m_usage;
    QString m_description;
    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    std::optional<QCommandLineOption> m_encodingOption;
    OutputEncoding m_encoding = OutputEncoding::Utf8;
};

// Writes out what a command has buffered and returns its exit status: 1,
// with a message, when a text could not be written in code page 932
// (textsWritten false) or the output could not be written, 0 otherwise.
int FinishOutput(Output& out, bool textsWritten = true);

// Writes a text that needs no conversion (help, version) to standard output;
// returns 0, or 1 with a message when it could not be written.
int WriteStandardOutput(std::string_view text);

// "talvenik-cli: message" on stderr, with the message's control characters
// and bytes that are no valid UTF-8 escaped (see message_text.h).
void PrintError(std::string_view message);
void PrintError(const QString& message);

} // namespace talvenik::cli
