// SPDX-License-Identifier: MIT
// The windowed program's command line: what runs the program, what prints
// the help or the version, and what is refused with status 2.

#include "program/start_options.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

using talvenik::ParseStartOptions;
using talvenik::StartOptions;

TEST(StartOptions, RunsWithOrWithoutTheUserFolder) {
    // Values such as xcb, :1 and Fusion have to be taken together with the toolkit option before
    // them. Read on their own they would be stray arguments, which AnythingElseIsRefused expects
    // to be turned down.
    const struct {
        // The first entry is the program's own name and is not read as an option. The list may
        // also be empty, which counts as a plain start.
        QStringList arguments;
        bool userFolder;
    } cases[] = {
        {{"talvenik"}, false},
        {{}, false},
        {{"talvenik", "--user-folder"}, true},
        {{"talvenik", "--user-folder", "--user-folder"}, true},
        // The toolkit's own options are its to read.
        {{"talvenik", "-platform", "xcb", "--user-folder"}, true},
        {{"talvenik", "--platform=offscreen"}, false},
        {{"talvenik", "-display", ":1", "-name", "x", "-style", "Fusion", "-reverse"}, false},
        {{"talvenik", "-session", "10d5c3a8e7f2000163"}, false},
        // "--user-folder" as the program's own name is no option.
        {{"--user-folder"}, false},
    };
    for (const auto& c : cases) {
        // All rows share the same checks, so the joined arguments tell which row failed.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const StartOptions options = ParseStartOptions(c.arguments);
        // A refusal puts its message in text, so a failing row prints why its arguments were
        // turned down.
        EXPECT_EQ(options.action, StartOptions::Run) << options.text.toStdString();
        EXPECT_EQ(options.userFolder, c.userFolder);
        EXPECT_TRUE(options.text.isEmpty());
    }
}

// Help beats version even when typed second, as in --version --help. Both give way to an unknown
// option: --bogus --help is refused in AnythingElseIsRefused.
TEST(StartOptions, HelpAndVersionWinOverEverythingValid) {
    const struct {
        QStringList arguments;
        StartOptions::Action action;
    } cases[] = {
        {{"talvenik", "--help"}, StartOptions::ShowHelp},
        {{"talvenik", "-h"}, StartOptions::ShowHelp},
        {{"talvenik", "--user-folder", "--help"}, StartOptions::ShowHelp},
        {{"talvenik", "--version", "--help"}, StartOptions::ShowHelp},
        {{"talvenik", "--version"}, StartOptions::ShowVersion},
        {{"talvenik", "-v"}, StartOptions::ShowVersion},
        {{"talvenik", "--version", "--user-folder"}, StartOptions::ShowVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const StartOptions options = ParseStartOptions(c.arguments);
        EXPECT_EQ(options.action, c.action);
        // Holds even for the rows that pass --user-folder: the flag is expected only together with
        // Run.
        EXPECT_FALSE(options.userFolder);
    }
    const QString help = ParseStartOptions({"talvenik", "--help"}).text;
    // Only these fragments of the help are fixed. The usage fragment includes its newline, so
    // nothing may follow [--user-folder] on that line.
    for (const char* part : {"Usage: talvenik [--user-folder]\n", "--user-folder",
                             "~/.config/talvenik", "-h, --help", "-v, --version", "talvenik-cli"})
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
    EXPECT_TRUE(help.endsWith('\n'));
    // Compared whole, so a new version number has to be entered here too.
    EXPECT_EQ(ParseStartOptions({"talvenik", "--version"}).text.toStdString(), "talvenik 0.4a\n");
}

// One line that names what was wrong as it was typed, and where to look.
TEST(StartOptions, AnythingElseIsRefused) {
    const struct {
        QStringList arguments;
        // The message without its newline. An option is named only up to its equals sign, so
        // --bogus=1 is reported as '--bogus'. After a bare -- even --help is a plain argument, so
        // it is refused and shows no help.
        const char* line;
    } cases[] = {
        {{"talvenik", "--bogus"}, "talvenik: unknown option '--bogus'"},
        {{"talvenik", "--user-folder", "--bogus=1"}, "talvenik: unknown option '--bogus'"},
        {{"talvenik", "-x"}, "talvenik: unknown option '-x'"},
        {{"talvenik", "--USER-FOLDER"}, "talvenik: unknown option '--USER-FOLDER'"},
        {{"talvenik", "-user-folderx"}, "talvenik: unknown option '-user-folderx'"},
        {{"talvenik", "--bogus", "--help"}, "talvenik: unknown option '--bogus'"},
        {{"talvenik", "--user-folder=/tmp"}, "talvenik: Unexpected value after '--user-folder'."},
        {{"talvenik", "-platform"}, "talvenik: Missing value after '-platform'."},
        {{"talvenik", "user-folder"}, "talvenik: unexpected argument 'user-folder'"},
        {{"talvenik", ""}, "talvenik: unexpected argument ''"},
        {{"talvenik", "--", "--help"}, "talvenik: unexpected argument '--help'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const StartOptions options = ParseStartOptions(c.arguments);
        EXPECT_EQ(options.action, StartOptions::Refuse);
        // An exact match: the row's message, the hint on a second line, and a closing newline.
        EXPECT_EQ(options.text.toStdString(), std::string(c.line) + "\nTry 'talvenik --help'.\n");
        // A refusal keeps nothing of what was read before it: --user-folder --bogus=1 still leaves
        // the flag false.
        EXPECT_FALSE(options.userFolder);
    }
}

} // namespace
