// SPDX-License-Identifier: MIT
// Writes talvenik-cli's completions for bash, zsh or fish from the program's
// own command descriptions: the commands, each command's options, the values
// an option takes, and the words a positional argument takes (the section
// IDs for plan, the data sheet's labels for sheet, the commands for help).
// Run by the build, so that the completions never drift from the program.
//
//   talvenik_cli_completions bash|zsh|fish OUTPUT_FILE

#include "cli/command_line.h"
#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using namespace talvenik::cli;

// Turns the command table and each command's description into one shell script and writes it to a
// file. DescribeAll calls the describe functions without running a command, then Bash, Zsh or Fish
// walks the result and builds the script as one string. Command words and option values pass
// through Word, which throws on characters a shell would act on; descriptions are put in single
// quotes instead. A std::exception reaches main, which prints it and returns 1. The file is opened
// only after the script is complete, so a refused word leaves an existing file as it was.
struct Described {
    const Command* command;
    std::unique_ptr<CommandLine> commandLine;
};

std::vector<Described> DescribeAll() {
    std::vector<Described> all;
    for (const Command& c : Commands()) {
        // Held by pointer because a CommandLine contains a QCommandLineParser, which can be
        // neither copied nor moved, while the vector has to move its elements as it grows.
        auto cl = std::make_unique<CommandLine>();
        c.describe(*cl);
        all.push_back({&c, std::move(cl)});
    }
    return all;
}

// The words are put into shell code; they must be plain words.
QString Word(const QString& word) {
    // Dashes pass, so whole option names can be checked too. Spaces are refused because the
    // scripts join words with spaces or line breaks, and : and = because zsh's option specs give
    // them a meaning.
    for (const QChar c : word)
        if (c.isSpace() || QStringLiteral("$`\\'\"!;&|<>(){}[]*?#~:=").contains(c))
            throw std::runtime_error("a completion word holds a character a shell would "
                                     "take: " +
                                     word.toStdString());
    return word;
}

// Text inside single quotes.
QString Quoted(QString text) {
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and opens
    // it again: command's becomes 'command'\''s'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("'\\''")) +
           QLatin1Char('\'');
}

// The length of the name decides: "h" becomes "-h" and "help" becomes "--help", the same split
// that CheckOptions makes.
QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString Summary(const char* summary) {
    return QString::fromUtf8(summary);
}

QStringList CommandWords() {
    QStringList words;
    for (const Command& c : Commands())
        words << Word(QString::fromUtf8(c.word));
    return words;
}

QStringList ProgramOptionWords() {
    QStringList words;
    for (const ProgramOption& o : ProgramOptions())
        words << Dashed(QString::fromUtf8(o.shortName)) << Dashed(QString::fromUtf8(o.longName));
    return words;
}

// One word per line, because the bash function sets IFS to a line break and compgen -W splits its
// list by IFS. An empty list gives ''.
QString Lines(const QStringList& words) {
    return Quoted(words.join(QLatin1Char('\n')));
}

// The script is a fixed head, one case branch per command that only sets variables, and a fixed
// tail that picks from them. The names options, valued, values and positional must therefore match
// in all three parts.
QString Bash(const std::vector<Described>& all) {
    QString s;
    // Finds the word at the cursor, the word before it and the command. When "--encoding=cp"
    // arrives as --encoding, = and cp, prev first holds the = and is moved back to --encoding.
    // When it arrives whole, it is cut at the first =, and prefix keeps "--encoding=" to be put
    // back before each offer; cur is assigned last there because the other two are cut from it.
    // Afterwards i is the index of the command word, which the tail counts from.
    s += QStringLiteral(
        "# bash completion for talvenik-cli                       -*- shell-script -*-\n"
        "# Written by the build from the program's own command list.\n\n"
        "_talvenik_cli() {\n"
        "    local IFS=$'\\n'\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
        "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
        "    # \"--encoding=cp\" reaches us as three words when = breaks words.\n"
        "    if [[ $cur == = ]]; then\n"
        "        cur=\n"
        "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
        "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
        "    fi\n"
        "    local prefix=\n"
        "    if [[ $cur == --*=* ]]; then\n"
        "        prev=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}\n"
        "    fi\n"
        "    local i=1 command=\n"
        "    while ((i < COMP_CWORD)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "        -*) ;;\n"
        "        *) command=${COMP_WORDS[i]} && break ;;\n"
        "        esac\n"
        "        ((i++))\n"
        "    done\n"
        "    local options= valued= values=\n"
        "    local -a positional=()\n"
        "    case $command in\n");
    // The branch for no command yet: the command words are offered as if they were the first
    // positional argument.
    s += QStringLiteral("    '')\n        options=%1\n        positional=(%2)\n        ;;\n")
             .arg(Lines(ProgramOptionWords()), Lines(CommandWords()));
    for (const Described& d : all) {
        const CommandLine& cl = *d.commandLine;
        QStringList options, valued;
        QString valueCases;
        for (const OptionSpec& o : cl.Options()) {
            QStringList dashed;
            for (const QString& name : o.names)
                dashed << Word(Dashed(name));
            options += dashed;
            if (o.valueName.isEmpty())
                continue;
            valued += dashed;
            QStringList values;
            for (const QString& v : o.values)
                values << Word(v);
            // The dashed names become one case pattern, joined by |, such as --encoding) with the
            // values utf-8 and cp932 on separate lines.
            valueCases += QStringLiteral("        %1) values=%2 ;;\n")
                              .arg(dashed.join(QLatin1Char('|')), Lines(values));
        }
        QStringList positional;
        for (const PositionalSpec& p : cl.Positionals()) {
            QStringList values;
            for (const QString& v : p.values)
                values << Word(v);
            // An argument that takes free text still adds '', so that each later one keeps its
            // index in the bash array.
            positional << Lines(values);
        }
        s += QStringLiteral("    %1)\n        options=%2\n        valued=%3\n")
                 .arg(Word(cl.Word()), Lines(options), Lines(valued));
        if (!positional.isEmpty())
            s += QStringLiteral("        positional=(%1)\n").arg(positional.join(QLatin1Char(' ')));
        if (!valueCases.isEmpty())
            s += QStringLiteral("        case $prev in\n%1        esac\n").arg(valueCases);
        s += QStringLiteral("        ;;\n");
    }
    // The line breaks around both lists make a name match only as a whole, so "--en" is not taken
    // for "--encoding". To find the positional index, the loop steps over an option's value, and
    // over a separate = before it: with CMD --encoding cp932 X before the cursor, only X counts, n
    // is 1 and the second entry of positional is offered.
    s += QStringLiteral(
        "    *) return 0 ;;\n"
        "    esac\n"
        "    if [[ -n $prev && $'\\n'$valued$'\\n' == *$'\\n'$prev$'\\n'* ]]; then\n"
        "        COMPREPLY=($(compgen -P \"$prefix\" -W \"$values\" -- \"$cur\"))\n"
        "        return 0\n"
        "    fi\n"
        "    if [[ $cur == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "        return 0\n"
        "    fi\n"
        "    # Which positional argument the cursor is on: options and their values\n"
        "    # do not count, and after -- everything does.\n"
        "    local n=0 j=$((i + 1)) word dashes=\n"
        "    [[ -z $command ]] && j=$COMP_CWORD\n"
        "    while ((j < COMP_CWORD)); do\n"
        "        word=${COMP_WORDS[j]}\n"
        "        if [[ -n $dashes || $word != -* ]]; then\n"
        "            ((n++))\n"
        "        elif [[ $word == -- ]]; then\n"
        "            dashes=1\n"
        "        elif [[ $'\\n'$valued$'\\n' == *$'\\n'$word$'\\n'* ]]; then\n"
        "            ((j++))\n"
        "            [[ ${COMP_WORDS[j]} == = ]] && ((j++))\n"
        "        fi\n"
        "        ((j++))\n"
        "    done\n"
        "    ((n < ${#positional[@]})) || return 0\n"
        "    COMPREPLY=($(compgen -W \"${positional[n]}\" -- \"$cur\"))\n"
        "    return 0\n"
        "}\n"
        "complete -F _talvenik_cli talvenik-cli\n");
    return s;
}

// Text inside the brackets of an _arguments description.
QString ZshDescription(QString text) {
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // In an _arguments spec a bracket bounds the description and a colon starts the next field, so
    // they are escaped: "a: b" becomes "a\: b".
    return text.replace(QLatin1Char('['), QLatin1String("\\["))
        .replace(QLatin1Char(']'), QLatin1String("\\]"))
        .replace(QLatin1Char(':'), QLatin1String("\\:"));
}

// Completion runs in two stages: an outer _arguments call handles the program's options and the
// command word, then a case on that word calls _arguments again with the command's own specs.
QString Zsh(const std::vector<Described>& all) {
    QString s;
    s += QStringLiteral("#compdef talvenik-cli\n"
                        "# zsh completion for talvenik-cli, written by the build from the "
                        "program's own command list.\n\n"
                        "_talvenik-cli() {\n"
                        "    local curcontext=$curcontext state line ret=1\n"
                        "    typeset -A opt_args\n"
                        "    _arguments -C \\\n");
    // The "(- *)" stops further offers once one of these options is given. The braces stay outside
    // the quotes so that zsh expands them into two specs, one for -h and one for --help.
    for (const ProgramOption& o : ProgramOptions())
        s += QStringLiteral("        '(- *)'{%1,%2}%3 \\\n")
                 .arg(Dashed(QString::fromUtf8(o.shortName)), Dashed(QString::fromUtf8(o.longName)),
                      Quoted(QLatin1Char('[') + ZshDescription(Summary(o.description)) +
                             QLatin1Char(']')));
    // The two colons after * make zsh narrow $words to the normal arguments, so $words[1] in the
    // case below is the command word and not the program's name.
    s += QStringLiteral("        '1:command:->command' \\\n"
                        "        '*::argument:->argument' && ret=0\n"
                        "    case $state in\n"
                        "    command)\n"
                        "        local -a commands\n"
                        "        commands=(\n");
    // Each entry is word:summary. Word refuses a colon, so the first one is always the separator.
    for (const Command& c : Commands())
        s += QStringLiteral("            %1\n")
                 .arg(Quoted(Word(QString::fromUtf8(c.word)) + QLatin1Char(':') +
                             Summary(c.summary)));
    s += QStringLiteral("        )\n"
                        "        _describe -t commands command commands && ret=0\n"
                        "        ;;\n"
                        "    argument)\n"
                        "        curcontext=${curcontext%:*:*}:talvenik-cli-$words[1]:\n"
                        "        case $words[1] in\n");
    for (const Described& d : all) {
        const CommandLine& cl = *d.commandLine;
        s += QStringLiteral("        %1)\n            _arguments \\\n").arg(Word(cl.Word()));
        for (const OptionSpec& o : cl.Options()) {
            QStringList dashed;
            for (const QString& name : o.names)
                dashed << Word(Dashed(name));
            QString described = QLatin1Char('[') + ZshDescription(o.description) + QLatin1Char(']');
            if (!o.valueName.isEmpty()) {
                QStringList values;
                for (const QString& v : o.values)
                    values << Word(v);
                // Adds the value's name and choices, giving for the encoding "[Write the output as
                // utf-8 (default) or cp932]:name:(utf-8 cp932)".
                described += QStringLiteral(":%1:(%2)").arg(Word(o.valueName), values.join(' '));
            }
            // The = lets zsh complete the value after an equals sign in the same word as well as
            // in the next word.
            const QString suffix = o.valueName.isEmpty() ? QString() : QStringLiteral("=");
            // A single name is written without braces, since zsh does not expand braces around one
            // word.
            if (dashed.size() == 1) {
                s += QStringLiteral("                %1 \\\n")
                         .arg(Quoted(dashed[0] + suffix + described));
            } else {
                QStringList forms;
                for (const QString& form : dashed)
                    forms << form + suffix;
                // The list in parentheses keeps one form from being offered after the other: '(-h
                // --help)'{-h,--help}'[Show this help]'.
                s += QStringLiteral("                %1{%2}%3 \\\n")
                         .arg(Quoted(QLatin1Char('(') + dashed.join(' ') + QLatin1Char(')')),
                              forms.join(','), Quoted(described));
            }
        }
        int index = 1;
        for (const PositionalSpec& p : cl.Positionals()) {
            QStringList values;
            for (const QString& v : p.values)
                values << Word(v);
            // A single space as the action makes zsh show the argument's name but offer no
            // matches, which suits free text.
            const QString action = values.isEmpty()
                                       ? QStringLiteral(" ")
                                       : QLatin1Char('(') + values.join(' ') + QLatin1Char(')');
            // Positions count from 1. A repeated argument becomes *, which covers all the
            // remaining positions, and so must come last.
            const QString position = p.repeated ? QStringLiteral("*") : QString::number(index++);
            s += QStringLiteral("                %1 \\\n")
                     .arg(Quoted(position + QLatin1Char(':') + Word(p.name.toLower()) +
                                 QLatin1Char(':') + action));
        }
        // Each spec line ends in a backslash, so this line has to follow to finish the _arguments
        // call, even when a command has no specs of its own.
        s += QStringLiteral("                && ret=0\n            ;;\n");
    }
    s += QStringLiteral("        esac\n"
                        "        ;;\n"
                        "    esac\n"
                        "    return ret\n"
                        "}\n\n"
                        "_talvenik-cli \"$@\"\n");
    return s;
}

QString Fish(const std::vector<Described>& all) {
    // Gathered over all commands because one shared fish function skips option values for all of
    // them. An option name should therefore take a value in every command that has it, or in none.
    QStringList valued;
    for (const Described& d : all)
        for (const OptionSpec& o : d.commandLine->Options())
            if (!o.valueName.isEmpty())
                for (const QString& name : o.names)
                    if (!valued.contains(Dashed(name)))
                        valued << Word(Dashed(name));
    QString s;
    // Both functions look at the complete words before the cursor, without the program's name. The
    // second takes the first word without a dash as the command, then counts positional arguments
    // in n; skip marks that the next word is an option's value, and dashes that -- has passed.
    s += QStringLiteral(
        "# fish completion for talvenik-cli, written by the build from the program's own "
        "command list.\n\n"
        "# True while no command word stands before the cursor.\n"
        "function __talvenik_cli_needs_command\n"
        "    for word in (commandline -opc)[2..-1]\n"
        "        string match -q -- '-*' $word; or return 1\n"
        "    end\n"
        "    return 0\n"
        "end\n\n"
        "# True when the command word is $argv[1] and, with $argv[2], exactly that many\n"
        "# positional arguments stand between it and the cursor.\n"
        "function __talvenik_cli_command_is\n"
        "    set -l command\n"
        "    set -l n 0\n"
        "    set -l skip 0\n"
        "    set -l dashes 0\n"
        "    for word in (commandline -opc)[2..-1]\n"
        "        if test -z \"$command\"\n"
        "            string match -q -- '-*' $word; or set command $word\n"
        "            continue\n"
        "        end\n"
        "        if test $skip -eq 1\n"
        "            set skip 0\n"
        "        else if test $dashes -eq 1\n"
        "            set n (math $n + 1)\n"
        "        else if test \"$word\" = --\n"
        "            set dashes 1\n");
    // The order of the branches matters: this one comes after the tests of skip and dashes, so a
    // value that looks like an option is skipped, and after -- such a word counts as an argument.
    if (!valued.isEmpty())
        s += QStringLiteral("        else if contains -- $word %1\n"
                            "            set skip 1\n")
                 .arg(valued.join(' '));
    // Called with only a command word, the function accepts any count, which is the form the
    // options use; positional arguments pass a count too. The final complete -f turns off file
    // names.
    s += QStringLiteral("        else if not string match -q -- '-*' $word\n"
                        "            set n (math $n + 1)\n"
                        "        end\n"
                        "    end\n"
                        "    test \"$command\" = \"$argv[1]\"; or return 1\n"
                        "    test (count $argv) -lt 2; or test $n -eq $argv[2]\n"
                        "end\n\n"
                        "complete -c talvenik-cli -f\n");
    // Fish adds the dashes itself for -s and -l, so the bare names are written here.
    for (const ProgramOption& o : ProgramOptions())
        s += QStringLiteral("complete -c talvenik-cli -n __talvenik_cli_needs_command -s %1 -l %2 "
                            "-d %3\n")
                 .arg(Word(QString::fromUtf8(o.shortName)), Word(QString::fromUtf8(o.longName)),
                      Quoted(Summary(o.description)));
    for (const Command& c : Commands())
        s +=
            QStringLiteral("complete -c talvenik-cli -n __talvenik_cli_needs_command -a %1 -d %2\n")
                .arg(Word(QString::fromUtf8(c.word)), Quoted(Summary(c.summary)));
    for (const Described& d : all) {
        const CommandLine& cl = *d.commandLine;
        // Quoted as a whole, because -n takes the function's name and its argument as one string.
        const QString condition =
            Quoted(QStringLiteral("__talvenik_cli_command_is ") + Word(cl.Word()));
        for (const OptionSpec& o : cl.Options()) {
            QString line = QStringLiteral("complete -c talvenik-cli -n %1").arg(condition);
            for (const QString& name : o.names)
                line += (name.size() == 1 ? QStringLiteral(" -s ") : QStringLiteral(" -l ")) +
                        Word(name);
            if (!o.valueName.isEmpty()) {
                QStringList values;
                for (const QString& v : o.values)
                    values << Word(v);
                // The -x says that the option needs a value and that file names are not offered
                // for it.
                line += QStringLiteral(" -x -a %1").arg(Quoted(values.join(' ')));
            }
            s += line + QStringLiteral(" -d %1\n").arg(Quoted(o.description));
        }
        int index = 0;
        for (const PositionalSpec& p : cl.Positionals()) {
            // Counted from 0, like n in the fish function: no argument stands before the first
            // one. It advances before the continue, so an argument of free text still takes up its
            // place.
            const int at = index++;
            if (p.values.isEmpty())
                continue;
            QStringList values;
            for (const QString& v : p.values)
                values << Word(v);
            s += QStringLiteral("complete -c talvenik-cli -n %1 -a %2\n")
                     .arg(Quoted(QStringLiteral("__talvenik_cli_command_is %1 %2")
                                     .arg(cl.Word())
                                     .arg(at)),
                          Quoted(values.join(' ')));
        }
    }
    return s;
}

int Main(int argc, char** argv) {
    if (argc != 3)
        throw std::runtime_error("usage: talvenik_cli_completions bash|zsh|fish OUTPUT_FILE");
    const QString shell = QString::fromUtf8(argv[1]);
    const std::vector<Described> all = DescribeAll();
    QString script;
    if (shell == QLatin1String("bash"))
        script = Bash(all);
    else if (shell == QLatin1String("zsh"))
        script = Zsh(all);
    else if (shell == QLatin1String("fish"))
        script = Fish(all);
    else
        throw std::runtime_error("unknown shell " + shell.toStdString());
    // Decoded as a file name, in the encoding Qt uses for paths, unlike the shell's name above.
    const QString path = QFile::decodeName(argv[2]);
    // The result is not tested; if the directory is still absent, the open below fails and reports
    // the path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray bytes = script.toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return 0;
}

} // namespace

// The outermost catch: the message goes to stderr, and the status 1 lets the build see the
// failure.
int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvenik_cli_completions: %s\n", e.what());
        return 1;
    }
}
