// SPDX-License-Identifier: MIT
// The completions the build writes for bash, zsh and fish, run in the shells
// themselves, and held against what talvenik-cli's own help lists.
#include "tests/cli/cli_run.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Readable lists in the failure messages.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kDir = QStringLiteral(TALVENIK_COMPLETION_DIR);

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The order in which a shell or the help lists words is not compared, so both sides of a
// comparison go through here.
QStringList Sorted(QStringList words) {
    std::sort(words.begin(), words.end());
    return words;
}

// Runs a shell with a fixed UTF-8 locale and an empty home, so the user's own settings cannot
// change the result. The temporary home lives until the function returns, after the shell has
// ended.
CliResult RunShell(const QString& shell, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QTemporaryDir home;
    // fish keeps its own files under the user's folders.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    return RunProgram(shell, arguments, {}, {}, env);
}

// Skipping empty parts matters for an empty answer: bash's printf with no arguments still prints
// one line break, which has to become an empty list and not a list with one empty word.
QStringList Lines(const QByteArray& out) {
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What bash offers with the cursor at the end of the last word: the script
// sourced, COMP_WORDS and COMP_CWORD filled, the function that the script
// registered for talvenik-cli called, COMPREPLY read.
QStringList BashCompletes(const QStringList& words) {
    // The word after the script becomes $0, the completion file $1, and after the shift only the
    // command line's words remain. For talvenik-cli, id, --encoding and an empty word, COMP_CWORD
    // is 3 and the function gets the program name, the empty word and --encoding, the three
    // arguments bash itself passes. Exit status 3 means that the file registered no function.
    const QString script = QStringLiteral(
        "source \"$1\"; shift\n"
        "function=$(complete -p talvenik-cli | sed -n 's/.*-F \\([^ ]*\\) .*/\\1/p')\n"
        "[ -n \"$function\" ] || { echo 'no function registered' >&2; exit 3; }\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
        "\"$function\" talvenik-cli \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - "
        "1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    const auto r =
        RunShell(QStringLiteral("bash"),
                 QStringList{QStringLiteral("--norc"), QStringLiteral("-c"), script,
                             QStringLiteral("bash"), kDir + QStringLiteral("/bash/talvenik-cli")} +
                     words);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    return Sorted(Lines(r.out));
}

// What fish offers for a command line, without the descriptions.
QStringList FishCompletes(const QString& line) {
    // With -c, fish hands the remaining arguments over as $argv, so the file name and the command
    // line need no quoting. complete -C prints one candidate per line, with a TAB before its
    // description.
    const auto r =
        RunShell(QStringLiteral("fish"), {QStringLiteral("--no-config"), QStringLiteral("-c"),
                                          QStringLiteral("source $argv[1]; complete -C $argv[2]"),
                                          kDir + QStringLiteral("/fish/talvenik-cli.fish"), line});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList words;
    for (const QString& l : Lines(r.out))
        words << l.section(QLatin1Char('\t'), 0, 0);
    return Sorted(words);
}

// The program's own lists, from its help: the commands, a command's options,
// the data sheet's labels.
QStringList CommandsFromHelp() {
    QStringList words;
    const QString help = QString::fromUtf8(RunCli({"--help"}).out);
    // Takes the text between the Commands heading and the next blank line. The first word of each
    // line there is the command.
    const QString commands =
        help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    for (const QString& line : commands.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        words << line.trimmed().section(QLatin1Char(' '), 0, 0);
    return Sorted(words);
}

// An empty command asks for the program's own options, since only --help is left on the command
// line.
QStringList OptionsFromHelp(const QStringList& command) {
    QStringList words;
    const QString help = QString::fromUtf8(RunCli(command + QStringList{"--help"}).out);
    // Matches lines indented by exactly two spaces: "  -h, --help" yields both names, and a value
    // after an option is cut off at the space. More deeply indented lines are passed over.
    static const QRegularExpression option(QStringLiteral("^  (-[^ ,]*(?:, --[^ ,]*)?)"),
                                           QRegularExpression::MultilineOption);
    for (auto m = option.globalMatch(help.section(QStringLiteral("\nOptions:\n"), 1)); m.hasNext();)
        for (const QString& name : m.next().captured(1).split(QStringLiteral(", ")))
            words << name;
    return Sorted(words);
}

QStringList LabelsFromSheet() {
    QStringList labels;
    for (const QString& line : Lines(RunCli({"sheet"}).out))
        labels << line.section(QLatin1Char('\t'), 1, 1);
    return Sorted(labels);
}

// Sorted once here because Cases() also uses the list as an expected result.
const QStringList kIds = Sorted({"VIRIDIA", "GREENNILL", "SKYLY", "BLUEFULL", "PURPLENUM", "PINKAL",
                                 "REDRIA", "ORAN", "YELLOWBOZE", "WHITILL"});

struct Case {
    QStringList words; // after talvenik-cli; the last is the one being completed
    QStringList expected;
};

// A function and not a constant, because it runs the program to get its lists. Several rows check
// how words are counted: the value of --encoding is not the NAME, after "--" the word -A is the
// NAME, and a NAME itself gets no suggestions because it is free text.
QList<Case> Cases() {
    return {
        {{""}, CommandsFromHelp()},
        {{"pl"}, {"plan"}},
        {{"e"}, {"elements", "explain"}},
        {{"--"}, {"--help", "--version"}},
        {{"id", "--"}, {"--encoding", "--help", "--json"}},
        {{"sheet", "--r"}, {"--raw"}},
        {{"id", "--encoding", ""}, {"cp932", "utf-8"}},
        {{"id", "Alice", "--encoding", "c"}, {"cp932"}},
        {{"plan", "Alice", ""}, kIds},
        {{"plan", "--encoding", "cp932", "Alice", "P"}, {"PINKAL", "PURPLENUM"}},
        {{"plan", "--json", "--", "-A", "W"}, {"WHITILL"}},
        {{"plan", ""}, {}},
        {{"plan", "Alice", "REDRIA", ""}, {}},
        {{"id", "Alice", ""}, {}},
        {{"sheet", ""}, LabelsFromSheet()},
        {{"sheet", U("ソ")}, {U("ソード")}},
        {{"sheet", "HU", ""}, {}},
        {{"help", ""}, CommandsFromHelp()},
        {{"help", "i"}, {"id", "item"}},
    };
}

TEST(CliCompletion, BashCompletesCommandsOptionsAndValues) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        EXPECT_EQ(BashCompletes(QStringList{"talvenik-cli"} + c.words), Sorted(c.expected));
    }
    // "--encoding=c" reaches bash as three words.
    EXPECT_EQ(BashCompletes({"talvenik-cli", "id", "--encoding", "=", "c"}), QStringList{"cp932"});
    // The three words form one finished option, so the empty word after them is still the category
    // and gets the labels.
    EXPECT_EQ(BashCompletes({"talvenik-cli", "sheet", "--encoding", "=", "cp932", ""}),
              LabelsFromSheet());
}

TEST(CliCompletion, BashOffersExactlyTheOptionsEachCommandTakes) {
    EXPECT_EQ(BashCompletes({"talvenik-cli", "-"}), OptionsFromHelp({}));
    for (const QString& command : CommandsFromHelp()) {
        SCOPED_TRACE(command.toStdString());
        const QStringList options = OptionsFromHelp({command});
        // If the help could not be parsed, both lists might be empty and compare equal. Asking for
        // --help first rules that out.
        EXPECT_TRUE(options.contains("--help"));
        EXPECT_EQ(BashCompletes({"talvenik-cli", command, "-"}), options);
    }
}

TEST(CliCompletion, FishCompletesAsBashDoes) {
    if (QStandardPaths::findExecutable(QStringLiteral("fish")).isEmpty())
        GTEST_SKIP() << "fish is not installed (scripts/install-deps installs it)";
    // With -n fish only parses the file, which reports a syntax error by itself before the
    // completions are tried.
    const auto syntax =
        RunShell(QStringLiteral("fish"),
                 {QStringLiteral("-n"), kDir + QStringLiteral("/fish/talvenik-cli.fish")});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err.toStdString();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        // fish takes a line and not a word list. An empty last word leaves a trailing space, as in
        // "talvenik-cli sheet ", which tells fish that a new word starts there.
        EXPECT_EQ(FishCompletes(QStringLiteral("talvenik-cli ") + c.words.join(' ')),
                  Sorted(c.expected));
    }
    for (const QString& command : CommandsFromHelp()) {
        SCOPED_TRACE(command.toStdString());
        EXPECT_EQ(FishCompletes(QStringLiteral("talvenik-cli %1 -").arg(command)),
                  OptionsFromHelp({command}));
    }
}

// Unlike bash and fish, zsh is not asked for completions here. Its parser checks the syntax, and
// the file's text is then searched for the words the program lists.
TEST(CliCompletion, ZshReadsItsCompletion) {
    if (QStandardPaths::findExecutable(QStringLiteral("zsh")).isEmpty())
        GTEST_SKIP() << "zsh is not installed (scripts/install-deps installs it)";
    const QString file = kDir + QStringLiteral("/zsh/_talvenik-cli");
    const auto syntax = RunShell(QStringLiteral("zsh"), {QStringLiteral("-n"), file});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err.toStdString();
    // The words it offers are the program's own.
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    // zsh's completion system reads the #compdef tag from the first line to learn which command
    // the file serves.
    EXPECT_TRUE(text.startsWith(QStringLiteral("#compdef talvenik-cli\n")));
    for (const QString& command : CommandsFromHelp()) {
        // Each command has to appear twice: as an entry with its description, and as a case branch
        // that handles its arguments. A command added to the program but to only one of these
        // places fails here.
        EXPECT_TRUE(text.contains(QStringLiteral("'%1:").arg(command))) << command.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("        %1)\n").arg(command)))
            << command.toStdString();
    }
    QStringList labels;
    for (const QString& line : Lines(RunCli({"sheet"}).out))
        labels << line.section(QLatin1Char('\t'), 1, 1);
    // The labels stay in the order the sheet prints them, because the text is matched literally;
    // the sorted list from LabelsFromSheet() would not fit. The same holds for the IDs below and
    // kIds.
    EXPECT_TRUE(text.contains(QStringLiteral("'1:category:(%1)'").arg(labels.join(' '))));
    EXPECT_TRUE(text.contains(QStringLiteral("'2:id:(VIRIDIA GREENNILL SKYLY BLUEFULL PURPLENUM "
                                             "PINKAL REDRIA ORAN YELLOWBOZE WHITILL)'")));
}

} // namespace
