// SPDX-License-Identifier: MIT
#include "program/start_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace talvenik {

namespace {

// Decides from the command line whether the program runs, and prints the answer when it does not.
// ArgumentsOf() makes the list, ParseStartOptions() turns it into an action with its text, and
// FinishStartOptions() writes that text and gives the exit code. None of it needs the application
// object, so it can run before there is a display. The toolkit's options are declared only so that
// they are not refused as unknown; their values are not used here.
constexpr char kProgramName[] = "talvenik";

// The toolkit reads these from the same command line when the application
// object is made; each with or without a value after it. Either one dash or
// two may stand before them.
constexpr const char* kToolkitOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "style",
    "stylesheet",
    "display",
    "name",
};
// These take no value, so a word after one is an argument of its own: "-sync foo" is refused for
// "foo".
constexpr const char* kToolkitFlags[] = {"reverse", "sync", "widgetcount", "nograb", "dograb"};

QString HelpText() {
    return QStringLiteral(
        "Usage: talvenik [--user-folder]\n"
        "\n"
        "Shows the section ID of a character name, with its drop ratios and rare\n"
        "items, beside a mag feed timer and reference texts, in a window.\n"
        "\n"
        "Options:\n"
        "  --user-folder  Run in the per-user folder $XDG_CONFIG_HOME/talvenik\n"
        "                 (usually ~/.config/talvenik), made on the first start,\n"
        "                 instead of the current folder. The desktop menu starts\n"
        "                 the program this way.\n"
        "  -h, --help     Show this help.\n"
        "  -v, --version  Show the version.\n"
        "\n"
        "Only one copy runs at a time: starting another brings the running one's\n"
        "window forward. For terminals and scripts there is talvenik-cli.\n");
}

// The argument that gave the parser's first unknown option, as it was typed.
QString TypedUnknownOption(const QStringList& arguments, const QStringList& unknown) {
    // The parser names an unknown option without its dashes, so each argument is stripped the same
    // way to find it: "--foo=3" is compared as "foo" and returned as "--foo". Argument 0 is the
    // program, and after a bare "--" nothing is an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        QString name = argument;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        name = name.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1Char('-')) && name == unknown.constFirst())
            return argument.section(QLatin1Char('='), 0, 0);
    }
    // No argument matched the name, so it is shown with one dash.
    return QLatin1String("-") + unknown.constFirst();
}

// For "--foo" the first line reads "talvenik: unknown option '--foo'".
StartOptions Refused(const QString& line) {
    StartOptions refused;
    refused.action = StartOptions::Refuse;
    refused.text = QLatin1String(kProgramName) + QLatin1String(": ") + line +
                   QLatin1String("\nTry 'talvenik --help'.\n");
    return refused;
}

} // namespace

StartOptions ParseStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // -platform is one option, as the toolkit reads it, not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption userFolder(QStringLiteral("user-folder"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(userFolder);
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kToolkitOptionsWithValue)
        parser.addOption(
            QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value")));
    for (const char* name : kToolkitFlags)
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    QStringList withName = arguments;
    // The parser takes the first entry as the program's name and needs one, even when argc was 0.
    if (withName.isEmpty())
        withName.append(QLatin1String(kProgramName));
    // parse() only reports an error, where process() would print it and end the program itself,
    // and would need the application object.
    if (!parser.parse(withName)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Refused(
                QStringLiteral("unknown option '%1'").arg(TypedUnknownOption(withName, unknown)));
        // No unknown name, yet a failure: an option that needs a value came last without one, such
        // as "-platform".
        return Refused(parser.errorText());
    }
    StartOptions options;
    // Help goes before the version, and both before stray arguments: "--help --version foo" shows
    // the help. An unknown option beside them has already been refused above.
    if (parser.isSet(help)) {
        options.action = StartOptions::ShowHelp;
        options.text = HelpText();
        return options;
    }
    if (parser.isSet(version)) {
        options.action = StartOptions::ShowVersion;
        options.text = QStringLiteral("%1 %2\n").arg(
            QLatin1String(kProgramName),
            QLatin1String(kProgramVersion.data(), qsizetype(kProgramVersion.size())));
        return options;
    }
    // The program takes no plain arguments; the first one is named in the refusal.
    if (!parser.positionalArguments().isEmpty())
        return Refused(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().constFirst()));
    options.userFolder = parser.isSet(userFolder);
    return options;
}

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int FinishStartOptions(const StartOptions& options) {
    const QByteArray text = options.text.toLocal8Bit();
    // Help and version are the output asked for and go to stdout, where a pipe can take them; a
    // refusal goes to stderr and ends with 2 instead of 0, so that a script can tell them apart.
    std::FILE* stream = options.action == StartOptions::Refuse ? stderr : stdout;
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stream);
    std::fflush(stream);
    return options.action == StartOptions::Refuse ? 2 : 0;
}

} // namespace talvenik
