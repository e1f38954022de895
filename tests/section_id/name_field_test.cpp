// SPDX-License-Identifier: MIT
// The main window's name-field rules without a window: the case toggle and
// its direction, the text a stored name comes back as, and the bytes the
// field's text stands for. Texts are UTF-8, bytes code page 932.

#include "section_id/name_field.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using talvenik::kCaseFlagLower;
using talvenik::kCaseFlagUpper;

std::string Cp932(const char* utf8) {
    const talvenik::Cp932Encoding encoded = talvenik::EncodeCp932(utf8);
    EXPECT_TRUE(encoded.ok()) << utf8;
    return encoded.bytes;
}

TEST(NameFieldCaseToggle, TurnsAsciiLettersAndItsDirection) {
    const struct {
        const char* label;
        const char* name;
        int flag;
        const char* toggled;
        int nextFlag;
    } cases[] = {
        {"lower to upper", "alice", kCaseFlagUpper, "ALICE", kCaseFlagLower},
        {"upper to lower", "ALICE", kCaseFlagLower, "alice", kCaseFlagUpper},
        {"mixed, upper", "aB1-z", kCaseFlagUpper, "AB1-Z", kCaseFlagLower},
        {"mixed, lower", "Mary Ann", kCaseFlagLower, "mary ann", kCaseFlagUpper},
        // An empty name stays and keeps the direction, whichever it is.
        {"empty, upper next", "", kCaseFlagUpper, "", kCaseFlagUpper},
        {"empty, lower next", "", kCaseFlagLower, "", kCaseFlagLower},
        // Nothing to change, and still the direction turns.
        {"digits only", "123", kCaseFlagUpper, "123", kCaseFlagLower},
        {"digits, then letters, lower", "123Ab", kCaseFlagLower, "123ab", kCaseFlagUpper},
        {"digits, then letters, upper", "123ab", kCaseFlagUpper, "123AB", kCaseFlagLower},
        // Full-width letters, katakana and half-width katakana stay.
        {"ASCII letters only", "ａｂｱxア", kCaseFlagUpper, "ａｂｱXア", kCaseFlagLower},
        {"full-width stay lower", "ＡＢcD", kCaseFlagLower, "ＡＢcd", kCaseFlagUpper},
        {"already as asked", "abc", kCaseFlagLower, "abc", kCaseFlagUpper},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const talvenik::CaseToggled toggled = talvenik::ToggleNameCase(c.name, c.flag);
        EXPECT_EQ(toggled.name, c.toggled);
        EXPECT_EQ(toggled.caseFlag, c.nextFlag);
        // The byte length stays, so the name still fits the field.
        EXPECT_EQ(talvenik::Cp932Length(toggled.name), talvenik::Cp932Length(c.name));
        EXPECT_EQ(talvenik::WithAsciiCase(c.name, c.flag == kCaseFlagUpper), c.toggled);
    }
}

TEST(NameFieldRestore, KeepsWholeCharactersWithinTwelveBytes) {
    const struct {
        const char* label;
        std::string stored;
        const char* text;
    } cases[] = {
        {"plain", "Alice", "Alice"},
        {"fifteen bytes cut to twelve", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKL"},
        {"exactly twelve", Cp932("アイウエオカ"), "アイウエオカ"},
        // The twelfth byte would be the first half of ア: cut before it.
        {"half a character cut off", Cp932("abcdefghijkア"), "abcdefghijk"},
        {"half character after six wide", Cp932("aアイウエオカ"), "aアイウエオ"},
        {"half-width katakana are one byte", Cp932("ﾁｮｺｱｲｽﾁｮｺｱｲｽｱ"), "ﾁｮｺｱｲｽﾁｮｺｱｲｽ"},
        // Bytes that start no CP932 character are left out.
        {"no CP932 at all", "\xFF\xFF\xFF", ""},
        {"broken lead byte",
         "ab\x81\x20"
         "cd",
         "ab cd"},
        {"stray bytes",
         "\xA0"
         "Bo\xFD"
         "b",
         "Bob"},
        {"a lone lead byte at the end", "abc\x83", "abc"},
        // A character of the NEC rows is kept as the character it is.
        {"a character of two rows", "\xED\x40", "纊"},
        {"empty value", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = talvenik::RestoredNameText(c.stored);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(talvenik::Cp932Length(text), talvenik::kNameFieldByteLimit);
        EXPECT_TRUE(talvenik::EncodeCp932(text).ok());
    }
}

TEST(NameFieldBytes, AreTheTextsCp932WithoutWhatItCannotHold) {
    const struct {
        const char* label;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"ASCII", "Alice", "Alice"},
        {"katakana, full and half width", "アｱ", "\x83\x41\xB1"},
        {"empty", "", ""},
        {"a wave dash is CP932's full-width tilde", "〜", "\x81\x60"},
        // The field refuses these; should one be in it, it is left out.
        {"a hangul syllable", "c한d", "cd"},
        {"an emoji", "a😀b", "ab"},
        {"only what CP932 cannot hold", "한😀", ""},
        {"U+FFFD", "x\xEF\xBF\xBDy", "xy"},
        {"a byte that is no UTF-8",
         "a\xFF"
         "b",
         "ab"},
        {"a cut UTF-8 sequence at the end", "ab\xE3\x82", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(talvenik::NameFieldBytes(c.text), c.bytes);
    }
}

} // namespace
