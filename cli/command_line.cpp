// SPDX-License-Identifier: MIT
#include "command_line.h"

#include "arguments.h"
#include "message_text.h"

#include <cstdio>

namespace talvenik::cli {

CommandLine::CommandLine(QString usage, QString description)
    : m_usage(std::move(usage)), m_description(std::move(description)),
      m_helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                   QStringLiteral("Show this help.")) {
    m_parser.addOption(m_helpOption);
}

void CommandLine::AddEncodingOption() {
    m_encodingOption.emplace(QStringList{QStringLiteral("encoding")},
                             QStringLiteral("Write the output as utf-8 (default) or cp932."),
                             QStringLiteral("name"), QStringLiteral("utf-8"));
    m_parser.addOption(*m_encodingOption);
}

std::optional<int> CommandLine::Parse(const QStringList& arguments) {
    // The parser skips the first entry as the program's name.
    QStringList all{QString::fromUtf8(kProgramName.data(), qsizetype(kProgramName.size()))};
    all += arguments;
    if (!m_parser.parse(all))
        return UsageError(m_parser.errorText());
    if (m_parser.isSet(m_helpOption)) {
        const QByteArray text = HelpText().toUtf8();
        return WriteStandardOutput(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    if (m_encodingOption) {
        const QString name = m_parser.value(*m_encodingOption).toLower();
        if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
            m_encoding = OutputEncoding::Utf8;
        else if (name == QLatin1String("cp932"))
            m_encoding = OutputEncoding::Cp932;
        else
            return UsageError(QStringLiteral("unknown encoding '%1' (use utf-8 or cp932)")
                                  .arg(m_parser.value(*m_encodingOption)));
    }
    return std::nullopt;
}

QString CommandLine::HelpText() const {
    QString text = QStringLiteral("Usage: %1 %2\n\n%3\n")
                       .arg(QString::fromUtf8(kProgramName.data(), qsizetype(kProgramName.size())),
                            m_usage, m_description);
    // Keep the parser's option table, which follows its own usage line.
    const QString generated = m_parser.helpText();
    const qsizetype options = generated.indexOf(QLatin1String("\nOptions:\n"));
    if (options >= 0)
        text += generated.mid(options);
    return text;
}

std::optional<int> CommandLine::CheckPositional(qsizetype min, qsizetype max,
                                                const QString& countMessage,
                                                const QString& firstName) const {
    const QStringList positional = Positional();
    if (positional.size() < min || positional.size() > max)
        return UsageError(countMessage);
    if (!firstName.isEmpty() && !positional.isEmpty() && positional.front().isEmpty())
        return UsageError(QStringLiteral("%1 is empty").arg(firstName));
    return std::nullopt;
}

int CommandLine::UsageError(const QString& message) const {
    PrintError(message);
    const QByteArray text = HelpText().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    return kExitUsage;
}

int FinishOutput(Output& out, bool textsWritten) {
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

void PrintError(std::string_view message) {
    // A message may quote a name or an argument as the user gave it.
    std::string line;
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
