// SPDX-License-Identifier: MIT
// explain, plan and item: the questions players ask before naming a character.
#include "tests/cli/cli_run.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the plain text output, error messages and exit codes of explain, plan, item and help by
// running the program once per question. The exit codes follow one scheme: 0 for an answer, 1 for
// a well-formed request that cannot be met, 2 for wrong usage. Results go to standard output and
// explanations to standard error, so failing cases check both. The plan test also feeds
// suggestions back through the id command, which makes the two commands check each other.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QList<QByteArray> Lines(const QByteArray& out) {
    QList<QByteArray> lines = out.split('\n');
    // Removes just the one empty piece after the final newline; a blank line inside the output
    // stays and is counted. Empty output gives an empty list.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// The ID that talvenik-cli id reports for a name.
QByteArray IdOf(const QByteArray& utf8Name) {
    // The "--" ends the options, so a name that begins with a dash is still read as a name.
    const auto r = RunCli({"id", "--", QString::fromUtf8(utf8Name)});
    const QList<QByteArray> fields = r.out.trimmed().split('\t');
    // A failed run gives an empty ID, which then differs from the ID the caller expects.
    return fields.size() == 2 ? fields[1] : QByteArray();
}

} // namespace

TEST(CliExplain, CharactersValuesSumAndId) {
    const auto r = RunCli({"explain", U("Aア\tあ")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A TAB in the name is written as U+0009 because a raw one would look like a field separator.
    EXPECT_EQ(r.out.toStdString(), "A\t41\t5\n"
                                   "ア\t83 41\t5\n"
                                   "U+0009\t09\t0\n"
                                   "あ\t82 A0\t0\n"
                                   "sum\t10\n"
                                   "section_id\tVIRIDIA\n");

    // The second byte of this character, 5C, is the same as an ASCII backslash; it must be written
    // as it is, without escaping.
    const auto cp932 = RunCli({"explain", "--encoding", "cp932", U("ソ")});
    EXPECT_EQ(cp932.out.toStdString(), "\x83\x5C\t83 5C\t2\nsum\t2\nsection_id\tSKYLY\n");
}

TEST(CliExplain, BadNames) {
    EXPECT_EQ(RunCli({"explain", ""}).exitCode, 2);
    // On a terminal, a missing name is a usage error; the command must not sit waiting for typed
    // input.
    EXPECT_EQ(RunCliOnTerminal({"explain"}).exitCode, 2);
    EXPECT_EQ(RunCli({"explain", "Alice", "Bob"}).exitCode, 2);
    // This character has no CP932 form, so the message names its code point and nothing is
    // printed, not even a partial table.
    const auto r = RunCli({"explain", U("😀")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("U+1F600")) << r.err.toStdString();
}

TEST(CliPlan, EverySuggestionHasTheIdItIsListedUnder) {
    const auto r = RunCli({"plan", U("アlice")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::set<QByteArray> ids;
    for (const QByteArray& line : Lines(r.out)) {
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        // Asks the id command for the suggested name's ID, independently of what plan printed
        // beside it.
        EXPECT_EQ(IdOf(fields[1]), fields[0]) << line.toStdString();
        ids.insert(fields[0]);
    }
    // アlice sums to 5 + 23 = 28: the other nine IDs, not YELLOWBOZE.
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_FALSE(ids.count("YELLOWBOZE"));
}

TEST(CliPlan, OneIdByNameOrDigit) {
    const auto byName = RunCli({"plan", "Alice", "redria"});
    EXPECT_EQ(byName.exitCode, 0) << byName.err.toStdString();
    // The order is part of the check: changes of case first, then one added letter, then one
    // replaced letter. Each must move Alice's sum of 28 to one ending in 6, such as 36.
    EXPECT_EQ(byName.out.toStdString(), "REDRIA\tALice\nREDRIA\tAlIce\nREDRIA\tAliCe\n"
                                        "REDRIA\tAliceb\nREDRIA\tAlicel\nREDRIA\tAlicev\n"
                                        "REDRIA\tIlice\nREDRIA\tAjice\nREDRIA\tAlgce\n");
    EXPECT_EQ(RunCli({"plan", "Alice", "6"}).out, byName.out);
}

TEST(CliPlan, NothingToDoOrNothingPossible) {
    const auto same = RunCli({"plan", "Alice", "YELLOWBOZE"});
    // Already having the wanted ID counts as success, with the reason on standard error only.
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_TRUE(same.out.isEmpty());
    EXPECT_TRUE(same.err.contains("already")) << same.err.toStdString();

    const auto tooLong = RunCli({"plan", "wwwwwwwwwwwww"});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_TRUE(tooLong.out.isEmpty());
    EXPECT_FALSE(tooLong.err.isEmpty());

    EXPECT_EQ(RunCli({"plan", "Alice", "BLACKHOLE"}).exitCode, 2);
    // IDs are given as a single digit, so 10 is out of range and treated like an unknown name.
    EXPECT_EQ(RunCli({"plan", "Alice", "10"}).exitCode, 2);
    EXPECT_EQ(RunCli({"plan", ""}).exitCode, 2);
}

TEST(CliItem, MatchesAcrossIdsAndWidths) {
    const auto r = RunCli({"item", U("ＤＢの剣＠３０６９")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "BLUEFULL\tDBの剣@3069（EP1：遺跡：アラン）\n"
                                   "PINKAL\tDBの剣@3069（EP1：遺跡：メラン）\n");

    const auto cards = RunCli({"item", U("カード")});
    EXPECT_EQ(Lines(cards.out).size(), 10);

    const auto cp932 = RunCli({"item", "--encoding=cp932", U("扇舞")});
    EXPECT_EQ(cp932.exitCode, 0);
    // Only the item text changes with the encoding: the ID and the TAB are ASCII, followed by the
    // two characters as 90 EE 95 91.
    EXPECT_TRUE(cp932.out.startsWith("WHITILL\t\x90\xEE\x95\x91")) << cp932.out.toStdString();
}

TEST(CliItem, NoMatchIsAnErrorAndAnEmptyQueryAUsageError) {
    const auto none = RunCli({"item", U("エクスカリバー")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains(U("エクスカリバー").toUtf8())) << none.err.toStdString();

    EXPECT_EQ(RunCli({"item", ""}).exitCode, 2);
    EXPECT_EQ(RunCli({"item"}).exitCode, 2);
}

// talvenik-cli help [COMMAND] shows what --help and COMMAND --help show.
TEST(CliHelp, HelpCommandShowsTheSameHelpAsTheOption) {
    const auto program = RunCli({"--help"});
    ASSERT_EQ(program.exitCode, 0);
    EXPECT_EQ(RunCli({"help"}).out.toStdString(), program.out.toStdString());
    for (const char* command : {"id", "explain", "plan", "item", "sheet", "elements", "help"}) {
        SCOPED_TRACE(command);
        const auto option = RunCli({command, "--help"});
        const auto word = RunCli({"help", command});
        EXPECT_EQ(word.exitCode, 0);
        EXPECT_EQ(word.out.toStdString(), option.out.toStdString());
        // The space after the command word keeps a longer word with the same beginning from
        // matching.
        EXPECT_TRUE(word.out.startsWith(QByteArray("Usage: talvenik-cli ") + command + " "));
        EXPECT_TRUE(program.out.contains(QByteArray("\n  ") + command + " "));
    }
    EXPECT_EQ(RunCli({"help", "id", "plan"}).exitCode, 2);
}
