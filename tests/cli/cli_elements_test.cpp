// SPDX-License-Identifier: MIT
#include "tests/cli/cli_run.h"

#include "platform/cp932.h"
#include "resources/dialog_template.h"
#include "resources/element_list_dialog_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(const QByteArray& a) {
    return a.toStdString();
}

// The texts of the element list's blocks, in template order.
std::vector<std::string> TemplateBlocks() {
    std::vector<std::string> blocks;
    const talvenik::res::DialogTemplate* tmpl =
        talvenik::res::FindDialogTemplate(talvenik::res::element_list_dialog::kTemplateId);
    // An unknown template gives an empty list, which the caller's check for 11 blocks turns into a
    // failure.
    if (tmpl == nullptr)
        return blocks;
    // Only the static texts are blocks; other kinds of control in the template are passed over.
    for (const talvenik::res::ControlTemplate& c : tmpl->controls)
        if (c.kind == talvenik::res::ControlKind::Static)
            blocks.emplace_back(c.text);
    return blocks;
}

// Cuts the output at each empty line. "a\n\nb\n\n" gives a and b and leaves start at 6, the size
// of the text. "a\n\nb" leaves it at 3 of 4, so the unfinished b is not returned and the check
// below fails.
std::vector<std::string> SplitBlocks(const std::string& out) {
    std::vector<std::string> blocks;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find("\n\n", start)) != std::string::npos; start = end + 2)
        blocks.push_back(out.substr(start, end - start));
    EXPECT_EQ(start, out.size()) << "output does not end with an empty line";
    return blocks;
}

TEST(CliElements, PrintsEveryBlockAsStoredEachFollowedByAnEmptyLine) {
    const auto r = RunCli({"elements"});
    ASSERT_EQ(r.exitCode, 0) << Bytes(r.err);
    EXPECT_TRUE(r.err.isEmpty());

    const std::vector<std::string> blocks = TemplateBlocks();
    // Checked before the comparison, so that a template that was not found cannot match an empty
    // output.
    ASSERT_EQ(blocks.size(), 11u);
    std::string expected;
    for (const std::string& b : blocks)
        expected.append(b).append("\n\n");
    EXPECT_EQ(Bytes(r.out), expected);
}

TEST(CliElements, KeepsTheBlocksShapeAndOrder) {
    const auto r = RunCli({"elements"});
    ASSERT_EQ(r.exitCode, 0) << Bytes(r.err);
    const std::string out = Bytes(r.out);
    EXPECT_EQ(out.find('\r'), std::string::npos) << "LF only, as the template stores it";

    const std::vector<std::string> blocks = SplitBlocks(out);
    ASSERT_EQ(blocks.size(), 11u);
    // The first block is compared in full to pin its shape: a heading, then one line per tier,
    // each opened by a TAB and with no line break after the last.
    EXPECT_EQ(blocks.front(),
              "属性：炎\n\tヒート（基礎40）\n\tファイア（基礎60）\n\tフレイム（基礎80）"
              "\n\tバーニング（基礎100）");
    // The right-hand column comes in template order: forced reduction, EXP
    // drain, strong attack.
    EXPECT_TRUE(blocks[8].starts_with("属性：強制低下\n"));
    EXPECT_TRUE(blocks[9].starts_with("属性：吸収（EXP）\n"));
    EXPECT_EQ(blocks[10], "属性：強攻撃\n\tチャージ（メセタ消費）\n\tスピリット（TP消費）\n\tバー"
                          "サク（HP消費）");
    for (const std::string& block : blocks) {
        EXPECT_TRUE(block.starts_with("属性：")) << block;
        // Every line after the heading is a tier, opened by one TAB.
        std::size_t tiers = 0;
        // Each line break inside a block starts a tier, so counting breaks counts tiers: four in
        // the first block, three in the last.
        for (std::size_t nl = block.find('\n'); nl != std::string::npos;
             nl = block.find('\n', nl + 1)) {
            ++tiers;
            EXPECT_EQ(block.compare(nl + 1, 1, "\t"), 0) << block;
            EXPECT_NE(block[nl + 2], '\t') << block;
        }
        EXPECT_GE(tiers, 2u) << block;
        EXPECT_LE(tiers, 4u) << block;
    }
}

TEST(CliElements, WritesCodePage932OnRequest) {
    const auto utf8 = RunCli({"elements"});
    const auto cp932 = RunCli({"elements", "--encoding", "cp932"});
    ASSERT_EQ(cp932.exitCode, 0) << Bytes(cp932.err);
    // The expected bytes come from encoding the UTF-8 output, so the two runs may differ in
    // encoding only. Should a character have no code page 932 form, ok() fails before the bytes
    // are compared.
    const talvenik::Cp932Encoding expected = talvenik::EncodeCp932(Bytes(utf8.out));
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(Bytes(cp932.out), expected.bytes);
    // Decoding has to give back the same text, so no character was replaced by a similar one on
    // the way.
    EXPECT_EQ(talvenik::DecodeCp932(Bytes(cp932.out)), Bytes(utf8.out));
}

TEST(CliElements, RejectsArgumentsAndUnknownEncodings) {
    // One case for each kind of mistake: an argument where none is taken, a bad value for a known
    // option, and an unknown option.
    for (const QStringList& args :
         {QStringList{"elements", "fire"}, QStringList{"elements", "--encoding", "latin1"},
          QStringList{"elements", "--bogus"}}) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.endsWith("\nTry 'talvenik-cli elements --help'.\n")) << Bytes(r.err);
    }
    const auto help = RunCli({"elements", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--encoding"));
    // The spaces on both sides tie the match to the entry in the command list, so the word in
    // running text would not do.
    EXPECT_TRUE(RunCli({"--help"}).out.contains("  elements  "));
}

} // namespace
