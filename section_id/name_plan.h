// SPDX-License-Identifier: MIT
#pragma once

// Small edits of a name that give it a wanted section ID, for players who
// choose their character's name by the ID it gets.

#include "section_id/section_id.h"

#include <string>
#include <string_view>
#include <vector>

namespace talvenik {

// In order of preference: the smallest change first.
enum class NameEdit {
    FlipCase, // one ASCII letter to the other case
    Append,   // one printable ASCII character added at the end
    Replace,  // one character replaced by a printable ASCII character
};

struct NameSuggestion {
    SectionId sectionId; // the ID that the new name has
    NameEdit edit;
    std::size_t offset; // byte offset of the changed or added character
    std::string name;   // the new name, CP932 bytes
};

// The name field holds at most this many bytes; no suggestion is longer.
inline constexpr std::size_t kMaxNameBytes = 12;

// At most this many suggestions of each kind per ID.
inline constexpr std::size_t kSuggestionsPerEdit = 3;

// Suggestions that give the name (CP932 bytes) the wanted ID: first the case
// flips, then the appended characters, then the replacements, each kind in
// the order of the name's characters, at most kSuggestionsPerEdit of each.
// Letters are preferred to digits, and both to punctuation, keeping the case
// of the character next to the change. Nothing for the ID the name has.
std::vector<NameSuggestion> PlanName(std::string_view cp932Name, SectionId wanted);

// The same for each of the other nine IDs, in the order of their digits.
std::vector<NameSuggestion> PlanName(std::string_view cp932Name);

} // namespace talvenik
