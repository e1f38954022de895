// SPDX-License-Identifier: MIT
#pragma once

// The main window's rules for its name field, without the window: what the
// case toggle does to the name and to its direction, the text a stored name
// comes back as, and the bytes that the field's text is saved and worked out
// as. The window keeps the field's text and the toggle's direction
// (CSectionIdDlg::m_nCaseFlag) and asks these what becomes of them. Texts
// are UTF-8, bytes are code page 932.

#include <cstddef>
#include <string>
#include <string_view>

namespace talvenik {

// The field takes at most this many bytes; a double-byte character counts 2.
inline constexpr std::size_t kNameFieldByteLimit = 12;

// The case toggle's direction: the next press upper-cases, or lower-cases.
inline constexpr int kCaseFlagUpper = 1;
inline constexpr int kCaseFlagLower = 0;

struct CaseToggled {
    std::string name; // what the field is set to
    int caseFlag;     // the direction of the press after this one
};

// One press of the case toggle on the field's text, going the way caseFlag
// says. A name that is not empty has its ASCII letters changed and turns the
// direction, also when no letter changed (digits only, say); an empty name
// stays empty and keeps it.
CaseToggled ToggleNameCase(std::string_view name, int caseFlag);

// The text with its ASCII letters in upper (a to z become A to Z) or lower
// case. Every other character stays as it is, full-width letters included,
// so the text keeps its length in bytes, in UTF-8 as in CP932.
std::string WithAsciiCase(std::string_view text, bool upper);

// The field's text for a name stored in the settings file: only whole
// characters within the field's 12 bytes (the half of a double-byte character
// could be neither shown nor typed, and its lead byte adds nothing to the
// ID), and without the bytes that start no CP932 character.
std::string RestoredNameText(std::string_view storedBytes);

// The bytes the field's text stands for. The field takes only what CP932
// holds; should a character it cannot hold be in it all the same, the name
// is what can be held: that character is left out.
std::string NameFieldBytes(std::string_view text);

} // namespace talvenik
