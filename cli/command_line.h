// SPDX-License-Identifier: MIT
#pragma once

// The part every subcommand shares: its own usage line and options, --help,
// --json, the output encoding, and the exit statuses users and scripts rely
// on (0 done, 1 some input could not be handled, 2 the command line is
// wrong). A command is described once (its Describe function fills a
// CommandLine), and the same description serves the parser, the help and
// the shell completions.

#include "cli/output.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

namespace talvenik::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kProgramName = "talvenik-cli";
inline constexpr std::string_view kProgramVersion = "0.4a";

QString ProgramName();

// An option as the completions offer it: its names without dashes, the name
// of its value (empty: it takes none) and the values to offer for it.
struct OptionSpec {
    QStringList names;
    QString description;
    QString valueName;
    QStringList values;
};

// A positional argument: its name, and the words to offer for it (none: any
// text). A repeated one is the last.
struct PositionalSpec {
    QString name;
    QStringList values;
    bool repeated = false;
};

class CommandLine {
public:
    CommandLine();

    // word: the command word, e.g. "id"; arguments: what follows it in the
    // usage line, e.g. "[options] NAME...".
    void SetUsage(QString word, QString arguments, QString description);
    void AddOption(const QCommandLineOption& option, QStringList values = {});
    void AddEncodingOption();
    void AddJsonOption(const QString& description);
    // syntax: how the help shows it, e.g. "[ID]"; the name when empty.
    void AddPositional(const QString& name, const QString& description, const QString& syntax = {},
                       QStringList values = {}, bool repeated = false);

    // Parses the command's own arguments (those after the command word).
    // Returns an exit status when nothing is left to do: 0 after --help,
    // 2 after a wrong option or value, 1 when the help could not be written.
    std::optional<int> Parse(const QStringList& arguments);

    QStringList Positional() const { return m_parser.positionalArguments(); }
    bool IsSet(const QString& optionName) const { return m_parser.isSet(optionName); }
    bool Json() const { return m_json && m_parser.isSet(QStringLiteral("json")); }

    // Checks the count of positional arguments against [min, max], reporting
    // a wrong one with countMessage; when firstName is given, an empty first
    // argument is reported as "<firstName> is empty". Returns 2 after such a
    // usage error, nothing when the arguments are fine.
    std::optional<int> CheckPositional(qsizetype min, qsizetype max, const QString& countMessage,
                                       const QString& firstName = {}) const;

    OutputEncoding Encoding() const { return m_encoding; }

    // Reports a wrong command line in one line, with a pointer to this
    // command's help on the next; returns 2.
    int UsageError(const QString& message) const;
    QString HelpText() const;

    const QString& Word() const { return m_word; }
    const std::vector<OptionSpec>& Options() const { return m_options; }
    const std::vector<PositionalSpec>& Positionals() const { return m_positionals; }

private:
    // The first thing wrong with the options, in this program's words, or
    // nothing.
    std::optional<QString> CheckOptions(const QStringList& arguments) const;
    const OptionSpec* FindOption(const QString& name) const;

    QString m_word;
    QString m_usage;
    QString m_description;
    QCommandLineParser m_parser;
    std::vector<OptionSpec> m_options;
    std::vector<PositionalSpec> m_positionals;
    bool m_hasEncoding = false;
    bool m_json = false;
    OutputEncoding m_encoding = OutputEncoding::Utf8;
};

// Writes out what a command has buffered and returns its exit status: 1,
// with a message, when a text could not be written in code page 932
// (textsWritten false) or the output could not be written, 0 otherwise.
int FinishOutput(Output& out, bool textsWritten = true);

// Writes a text that needs no conversion (help, version, JSON) to standard
// output; returns 0, or 1 with a message when it could not be written.
int WriteStandardOutput(std::string_view text);
int WriteStandardOutput(const QByteArray& text);

// "talvenik-cli: message" on stderr, with the message's control characters
// and bytes that are no valid UTF-8 escaped (see message_text.h).
void PrintError(std::string_view message);
void PrintError(const QString& message);

// A usage error outside any command: the message, and a pointer to
// talvenik-cli --help; returns 2.
int ProgramUsageError(const QString& message);

} // namespace talvenik::cli
