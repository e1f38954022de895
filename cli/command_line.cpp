// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include "cli/arguments.h"
#include "cli/message_text.h"
#include "platform/text_cp932.h"

#include <cstdio>

namespace talvenik::cli {
namespace {

// Holds one command's description and turns its arguments into either a filled parser or an exit
// status. Options and positionals are recorded twice, in Qt's parser and in the lists that
// CheckOptions and the shell completions read. Parse checks the option words itself, lets Qt parse
// them, then answers --help and reads the encoding; an empty result means the command goes on.
// Messages go to stderr, and help goes through an Output on stdout.
void WriteError(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stderr);
}

} // namespace

QString ProgramName() {
    return FromUtf8(kProgramName);
}

CommandLine::CommandLine() {
    // Registered for each command, so Parse can ask for "help" without Qt warning about an
    // undefined option.
    AddOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                 QStringLiteral("Show this help.")));
}

void CommandLine::SetUsage(QString word, QString arguments, QString description) {
    m_word = std::move(word);
    // Built from m_word, because word has just been moved from: "id" and "[options] NAME..." give
    // "id [options] NAME...".
    m_usage = m_word + QLatin1Char(' ') + arguments;
    m_description = std::move(description);
}

void CommandLine::AddOption(const QCommandLineOption& option, QStringList values) {
    m_parser.addOption(option);
    // Names, description and value name are read back from Qt's option, so both records agree. The
    // values are only words to offer; they are not checked here.
    m_options.push_back(
        {option.names(), option.description(), option.valueName(), std::move(values)});
}

void CommandLine::AddEncodingOption() {
    AddOption(QCommandLineOption(QStringList{QStringLiteral("encoding")},
                                 QStringLiteral("Write the output as utf-8 (default) or cp932."),
                                 QStringLiteral("name"), QStringLiteral("utf-8")),
              {QStringLiteral("utf-8"), QStringLiteral("cp932")});
    // Parse asks for the encoding only when this is set, as Qt warns about reading an option that
    // was never added.
    m_hasEncoding = true;
}

void CommandLine::AddJsonOption(const QString& description) {
    AddOption(QCommandLineOption(QStringLiteral("json"), description));
    m_json = true;
}

void CommandLine::AddPositional(const QString& name, const QString& description,
                                const QString& syntax, QStringList values, bool repeated) {
    m_parser.addPositionalArgument(name, description, syntax);
    m_positionals.push_back({name, std::move(values), repeated});
}

// The result points into m_options, so a later AddOption can leave it dangling. Null when no
// option has the name.
const OptionSpec* CommandLine::FindOption(const QString& name) const {
    for (const OptionSpec& option : m_options)
        if (option.names.contains(name))
            return &option;
    return nullptr;
}

std::optional<QString> CommandLine::CheckOptions(const QStringList& arguments) const {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("--"))) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            // In "--encoding=cp932" the = is at 10, so 8 characters from 2 give "encoding";
            // without a = the length -1 takes the rest.
            const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
            const OptionSpec* option = FindOption(name);
            const QString shown = QStringLiteral("--") + name;
            // The size test refuses "--h", which FindOption would accept as the short name h.
            if (option == nullptr || name.size() < 2)
                return QStringLiteral("unknown option '%1'").arg(shown);
            if (option->valueName.isEmpty() && equals >= 0)
                return QStringLiteral("option '%1' takes no value").arg(shown);
            // The ++i steps over the value, so a value that begins with a dash is not checked as
            // an option. It runs only when the word has no =, and reaching the end means that no
            // value follows.
            if (!option->valueName.isEmpty() && equals < 0 && ++i == arguments.size())
                return QStringLiteral("option '%1' needs a value").arg(shown);
            continue;
        }
        // A lone "-" and an empty word are positional arguments.
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1)
            continue;
        // Short options, any number of them in one word; one that takes a
        // value takes the rest of the word, or the next word.
        for (qsizetype k = 1; k < argument.size(); ++k) {
            const QString name = argument.mid(k, 1);
            const OptionSpec* option = FindOption(name);
            if (option == nullptr)
                return QStringLiteral("unknown option '-%1'").arg(name);
            if (!option->valueName.isEmpty()) {
                // The next word is used up only when the letter ends its own word; otherwise the
                // remaining letters are the value, and the break keeps them from being read as
                // options.
                if (k + 1 == argument.size() && ++i == arguments.size())
                    return QStringLiteral("option '-%1' needs a value").arg(name);
                break;
            }
        }
    }
    return std::nullopt;
}

std::optional<int> CommandLine::Parse(const QStringList& arguments) {
    if (const auto wrong = CheckOptions(arguments))
        return UsageError(*wrong);
    // The parser skips the first entry as the program's name.
    if (!m_parser.parse(QStringList{ProgramName()} + arguments)) {
        // Not expected after the check above; say it in the same style.
        QString message = m_parser.errorText();
        // Qt's message is a sentence; without its full stop and capital it fits after
        // "talvenik-cli: ".
        if (message.endsWith(QLatin1Char('.')))
            message.chop(1);
        if (!message.isEmpty())
            message[0] = message[0].toLower();
        return UsageError(message);
    }
    // Help comes before the encoding check, so a wrong encoding name together with --help still
    // shows the help.
    if (m_parser.isSet(QStringLiteral("help"))) {
        const QByteArray text = HelpText().toUtf8();
        return WriteStandardOutput(text);
    }
    if (m_hasEncoding) {
        const QString given = m_parser.value(QStringLiteral("encoding"));
        // Compared in lower case, so "CP932" works, while the error quotes the word as given.
        // Without the option, value() returns the default "utf-8".
        const QString name = given.toLower();
        if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
            m_encoding = OutputEncoding::Utf8;
        else if (name == QLatin1String("cp932"))
            m_encoding = OutputEncoding::Cp932;
        else
            return UsageError(
                QStringLiteral("unknown encoding '%1' (use utf-8 or cp932)").arg(given));
    }
    return std::nullopt;
}

QString CommandLine::HelpText() const {
    QString text =
        QStringLiteral("Usage: %1 %2\n\n%3\n").arg(ProgramName(), m_usage, m_description);
    // Keep the parser's option table, which follows its own usage line.
    const QString generated = m_parser.helpText();
    // The match begins at the line break before the heading, which leaves a blank line after the
    // description.
    const qsizetype options = generated.indexOf(QLatin1String("\nOptions:\n"));
    if (options >= 0)
        text += generated.mid(options);
    return text;
}

std::optional<int> CommandLine::CheckPositional(qsizetype min, qsizetype max,
                                                const QString& countMessage,
                                                const QString& firstName) const {
    // Reads the parser's result, so Parse must have run first. Both bounds are inclusive.
    const QStringList positional = Positional();
    if (positional.size() < min || positional.size() > max)
        return UsageError(countMessage);
    if (!firstName.isEmpty() && !positional.isEmpty() && positional.front().isEmpty())
        return UsageError(QStringLiteral("%1 is empty").arg(firstName));
    return std::nullopt;
}

int CommandLine::UsageError(const QString& message) const {
    PrintError(message);
    WriteError(QStringLiteral("Try '%1 %2 --help'.\n").arg(ProgramName(), m_word));
    return kExitUsage;
}

int ProgramUsageError(const QString& message) {
    PrintError(message);
    WriteError(QStringLiteral("Try '%1 --help'.\n").arg(ProgramName()));
    return kExitUsage;
}

int FinishOutput(Output& out, bool textsWritten) {
    // A failed conversion is reported before any flush is tried here, so only one message appears.
    if (!textsWritten) {
        PrintError(std::string_view("a text cannot be written in code page 932"));
        return kExitFailure;
    }
    if (!out.Flush()) {
        PrintError(std::string_view("cannot write the output"));
        return kExitFailure;
    }
    return kExitOk;
}

int WriteStandardOutput(std::string_view text) {
    Output out(stdout, OutputEncoding::Utf8);
    out.Raw(text);
    return FinishOutput(out);
}

int WriteStandardOutput(const QByteArray& text) {
    return WriteStandardOutput(View(text));
}

void PrintError(std::string_view message) {
    // A message may quote a name or an argument as the user gave it.
    std::string line;
    // The 3 is for ": " and the line break. Escaping can lengthen the message, and then the string
    // simply grows.
    line.reserve(kProgramName.size() + message.size() + 3);
    line.append(kProgramName).append(": ").append(EscapeForMessage(message)).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintError(const QString& message) {
    // The bytes of an argument that was no valid UTF-8 come back as they were
    // given, to be shown escaped.
    PrintError(ArgumentBytes(message));
}

} // namespace talvenik::cli
