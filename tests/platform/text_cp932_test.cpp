// SPDX-License-Identifier: MIT
#include "platform/text_cp932.h"

#include <gtest/gtest.h>

using talvenik::Cp932ByteCount;
using talvenik::FromCp932;
using talvenik::ToCp932;

// Checks conversion between QString and code page 932 both ways: encoding gives an empty optional
// for text the code page lacks, while decoding and byte counting still give a result for such
// input.
TEST(TextCp932, RoundTripsWhatCp932Holds) {
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Alice"), "Alice"},
        {QStringLiteral("ア"), "\x83\x41"},
        {QStringLiteral("ｱ"), "\xB1"},
        {QStringLiteral("ソ表"), "\x83\x5C\x95\x5C"}, // second bytes that look like '\'
        {QString(), ""},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> bytes = ToCp932(c.text);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(bytes.has_value()) << c.text.toStdString();
        EXPECT_EQ(*bytes, c.bytes);
        EXPECT_EQ(FromCp932(*bytes), c.text);
        EXPECT_EQ(Cp932ByteCount(c.text), c.bytes.size());
    }
}

TEST(TextCp932, RefusesWhatCp932CannotHold) {
    EXPECT_FALSE(ToCp932(QStringLiteral("a😀")).has_value());
    EXPECT_FALSE(ToCp932(QStringLiteral("한")).has_value());
    EXPECT_FALSE(ToCp932(QString(QChar(0xD800))).has_value()); // a lone surrogate
    // Counted as the '?' each would become.
    EXPECT_EQ(Cp932ByteCount(QStringLiteral("a😀ア")), 1 + 1 + 2);
    // Neighbouring misfits count one byte each and are not merged, so two give 2.
    EXPECT_EQ(Cp932ByteCount(QStringLiteral("한한")), 2);
}

TEST(TextCp932, DecodingNeverFails) {
    // 0x83 is a lead byte with its trail byte missing, so it alone becomes U+FFFD and the "a"
    // survives.
    EXPECT_EQ(FromCp932(QByteArray("a\x83", 2)), QStringLiteral("a\uFFFD"));
    // The explicit length keeps the leading NUL, which would otherwise end the array at once.
    EXPECT_EQ(FromCp932(QByteArray("\0b", 2)), QString(QChar(0)) + u'b');
}
