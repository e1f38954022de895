// SPDX-License-Identifier: MIT
#include "platform/prefix_text.h"

#include <gtest/gtest.h>

using talvenik::AccessibleCaption;
using talvenik::ProcessPrefixes;

// Checks how '&' markers become shown text plus the position of the underlined character, and how
// a caption is flattened to one line.
TEST(PrefixText, WorksOutAmpersands) {
    struct Case {
        QString caption;
        QString text;
        qsizetype underline;
    } cases[] = {
        {QStringLiteral("TALVENIK のﾊﾞｰｼﾞｮﾝ情報(&A)..."),
         QStringLiteral("TALVENIK のﾊﾞｰｼﾞｮﾝ情報(A)..."), 20},
        {QStringLiteral("&&"), QStringLiteral("&"), -1},
        {QStringLiteral("a&&b"), QStringLiteral("a&b"), -1},
        {QStringLiteral("&File &Edit"), QStringLiteral("File Edit"), 0},
        {QStringLiteral("end&"), QStringLiteral("end&"), -1},
        {QStringLiteral("&&&x"), QStringLiteral("&x"), 1},
        {QString(), QString(), -1},
    };
    for (const Case& c : cases) {
        const auto result = ProcessPrefixes(c.caption);
        EXPECT_EQ(result.text, c.text) << c.caption.toStdString();
        // The index counts in the result, not the caption: in "&&&x" the pair leaves one '&' and
        // the third marks x, at 1. With two markers the first wins.
        EXPECT_EQ(result.underline, c.underline) << c.caption.toStdString();
    }
}

TEST(PrefixText, AccessibleCaptionIsOneLine) {
    // Each run of breaks and tabs becomes one space.
    EXPECT_EQ(AccessibleCaption(QStringLiteral("セイバー\n\nソード\r\n\tダガー"), true),
              QStringLiteral("セイバー ソード ダガー"));
    EXPECT_EQ(AccessibleCaption(QStringLiteral("A&&B &C"), true), QStringLiteral("A&B C"));
    // With false, ampersands are plain characters and stay doubled.
    EXPECT_EQ(AccessibleCaption(QStringLiteral("A&&B"), false), QStringLiteral("A&&B"));
}
