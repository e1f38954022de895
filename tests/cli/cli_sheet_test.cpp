// SPDX-License-Identifier: MIT
#include "tests/cli/cli_run.h"

#include "platform/cp932.h"
#include "reference/data_sheet_categories.h"
#include "resources/data_sheet_dialog_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using talvenik::DataSheetCategories;
using talvenik::DataSheetCategory;
using talvenik::EncodeCp932;
using talvenik::FindDataSheetCategory;
using namespace talvenik::res::data_sheet_dialog;

namespace {

// Decoding names UTF-8 outright, so the Japanese labels reach the command line the same under
// every locale.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string Bytes(const QByteArray& a) {
    return a.toStdString();
}

// Expected CP932 text comes from the project's own encoder, so these tests compare the tool with
// that converter, not with fixed byte literals.
std::string Cp932(std::string_view utf8) {
    return EncodeCp932(utf8).bytes;
}

TEST(CliSheet, ListsTheCategoriesOnePerLine) {
    const auto r = RunCli({"sheet"});
    ASSERT_EQ(r.exitCode, 0) << Bytes(r.err);
    // Built from the same table the listing should show, so order and separators are checked for
    // every entry. It would follow a change in the table, which is why literal lines and a fixed
    // count come after it.
    std::string expected;
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        expected.append(std::to_string(entry.radioId)).append("\t");
        expected.append(entry.radioLabel).append("\t").append(entry.caption).append("\n");
    }
    EXPECT_EQ(Bytes(r.out), expected);
    EXPECT_TRUE(Bytes(r.out).starts_with("1042\tHU\tHunter\n"));
    EXPECT_NE(Bytes(r.out).find("\n1058\tハンドガン\tGun\n"), std::string::npos);
    // One line for each of the 23 categories, so a heading or a trailing blank line would fail
    // here.
    EXPECT_EQ(r.out.count('\n'), 23);
    EXPECT_TRUE(r.err.isEmpty());
}

// The body as a terminal or a pipe wants it: LF line ends, one final one.
std::string ForTerminal(std::string_view body) {
    std::string text;
    // Drops a CR only where an LF follows it; a lone CR stays. At the last character compare sees
    // just one character, which can't equal the pair. "a\r\nb" becomes "a\nb", and the step below
    // makes it "a\nb\n".
    for (std::size_t i = 0; i < body.size(); ++i)
        if (body.compare(i, 2, "\r\n") != 0)
            text += body[i];
    if (!text.ends_with('\n'))
        text += '\n';
    return text;
}

TEST(CliSheet, PrintsTheBodyExactlyWhateverTheCategoryIsCalled) {
    const std::string sword(FindDataSheetCategory(kSwordRadio)->body);
    // The number, the Japanese label and the caption in three casings must all select the same
    // entry.
    for (const QString& word : {U("1053"), U("ソード"), U("Sword"), U("sword"), U("SWORD")}) {
        const auto r = RunCli({"sheet", "--raw", word});
        EXPECT_EQ(r.exitCode, 0) << word.toStdString() << Bytes(r.err);
        EXPECT_EQ(Bytes(r.out), sword) << word.toStdString();
        EXPECT_TRUE(r.err.isEmpty());
        EXPECT_EQ(Bytes(RunCli({"sheet", word}).out), ForTerminal(sword)) << word.toStdString();
    }
    // Here the option follows the category, so its position must not matter.
    EXPECT_EQ(Bytes(RunCli({"sheet", "hu", "--raw"}).out),
              FindDataSheetCategory(kHunterRadio)->body);
    EXPECT_EQ(Bytes(RunCli({"sheet", "--raw", "gun"}).out),
              FindDataSheetCategory(kHandgunRadio)->body);
}

TEST(CliSheet, KeepsCrLfAndAddsNothing) {
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        const auto r = RunCli({"sheet", "--raw", QString::number(entry.radioId)});
        ASSERT_EQ(r.exitCode, 0) << entry.radioId << Bytes(r.err);
        EXPECT_EQ(Bytes(r.out), entry.body) << entry.radioId;
    }
    // These two pin both kinds of stored ending, so the loop above is known to cover a body with a
    // final line end and one without.
    EXPECT_TRUE(RunCli({"sheet", "--raw", "1078"}).out.endsWith("\r\n"));
    EXPECT_FALSE(RunCli({"sheet", "--raw", "1073"}).out.endsWith("\n"));
}

// By default every line ends in LF, the last one too, and only once.
TEST(CliSheet, PrintsLfLinesWithOneFinalLineEndByDefault) {
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        const auto r = RunCli({"sheet", QString::number(entry.radioId)});
        ASSERT_EQ(r.exitCode, 0) << entry.radioId << Bytes(r.err);
        // Stricter than ForTerminal, which would let a lone CR through.
        EXPECT_EQ(r.out.count('\r'), 0) << entry.radioId;
        EXPECT_TRUE(r.out.endsWith("\n")) << entry.radioId;
        EXPECT_FALSE(r.out.endsWith("\n\n")) << entry.radioId;
        // Each CR LF pair gives one LF, plus one if the body doesn't end in a pair: "a\r\nb" gives
        // 1 + 1 = 2, and "a\r\nb\r\n" gives 2 + 0 = 2.
        EXPECT_EQ(r.out.count('\n'),
                  QByteArray(entry.body.data(), qsizetype(entry.body.size())).count("\r\n") +
                      (entry.body.ends_with("\r\n") ? 0 : 1))
            << entry.radioId;
    }
    // The differences are stored with a final line end, the techniques without one.
    const std::string difference(FindDataSheetCategory(kDifferencesRadio)->body);
    // Only the CRs go: "a\r\nb\r\n" shrinks from 6 bytes to 4.
    EXPECT_EQ(Bytes(RunCli({"sheet", "1078"}).out).size(),
              difference.size() -
                  static_cast<std::size_t>(std::count(difference.begin(), difference.end(), '\r')));
    const std::string technique(FindDataSheetCategory(kTechniqueRadio)->body);
    // The added LF counts too: "a\r\nb" is 4 + 1 - 1 = 4 bytes.
    EXPECT_EQ(Bytes(RunCli({"sheet", "1073"}).out).size(),
              technique.size() + 1 -
                  static_cast<std::size_t>(std::count(technique.begin(), technique.end(), '\r')));
}

TEST(CliSheet, WritesCodePage932OnRequest) {
    const auto body = RunCli({"sheet", "--encoding", "cp932", "--raw", U("テクニック")});
    ASSERT_EQ(body.exitCode, 0) << Bytes(body.err);
    EXPECT_EQ(Bytes(body.out), Cp932(FindDataSheetCategory(kTechniqueRadio)->body));
    const auto lines = RunCli({"sheet", "--encoding", "cp932", U("テクニック")});
    ASSERT_EQ(lines.exitCode, 0) << Bytes(lines.err);
    // Line ends are converted before encoding, so the expected text is the default output in
    // another encoding.
    EXPECT_EQ(Bytes(lines.out), Cp932(ForTerminal(FindDataSheetCategory(kTechniqueRadio)->body)));

    // Also covers the "=" spelling, an upper-case encoding name and the listing instead of a body.
    const auto list = RunCli({"sheet", "--encoding=CP932"});
    ASSERT_EQ(list.exitCode, 0) << Bytes(list.err);
    EXPECT_NE(Bytes(list.out).find(Cp932("1078\t相違点\tDifference\n")), std::string::npos);
    // Counting bytes is sound in CP932, since the second byte of a double-byte character is never
    // 0x0A.
    EXPECT_EQ(list.out.count('\n'), 23);
}

TEST(CliSheet, UnknownCategorySaysHowToListThemAndExitsTwo) {
    // "1" begins valid numbers such as 1042, and "ソード2" extends a valid label, so a match on part
    // of a name must not be accepted.
    for (const QString& word : {U("1045"), U("1"), U("Sabre"), U("ソード2"), U("")}) {
        const auto r = RunCli({"sheet", word});
        EXPECT_EQ(r.exitCode, 2) << word.toStdString();
        // Standard output stays empty on failure, so a pipe never receives the message as sheet
        // text.
        EXPECT_TRUE(r.out.isEmpty()) << word.toStdString();
        EXPECT_TRUE(r.err.contains("unknown category")) << Bytes(r.err);
        EXPECT_TRUE(r.err.contains("talvenik-cli sheet")) << Bytes(r.err);
    }
}

TEST(CliSheet, WrongCommandLinesExitTwo) {
    // In turn: a second category, an encoding that isn't supported and an option that doesn't
    // exist.
    for (const QStringList& args :
         {QStringList{"sheet", "HU", "RA"}, QStringList{"sheet", "--encoding", "latin1", "HU"},
          QStringList{"sheet", "--frobnicate"}}) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Help that was asked for is a success and goes to standard output, unlike the errors above.
    const auto help = RunCli({"sheet", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("CATEGORY"));
}

} // namespace
