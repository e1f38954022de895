// SPDX-License-Identifier: MIT
#pragma once

// The keys the typing benchmarks press in the name field: a name of letters
// up to the field's 12 bytes, each letter chosen so that it moves the section
// ID (every key then changes every result control), then Backspaces back to
// the empty field, which walk the same IDs backwards; and again, with the
// next name. The same seed gives the same keys in every run.

#include "section_id/name_field.h"
#include "section_id/section_id.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace talvenik::bench {

class KeyTrail {
public:
    // `letters`: what a name may be made of; a fixed string outliving the trail.
    explicit KeyTrail(std::string_view letters, std::uint64_t seed = 42)
        : m_letters(letters), m_state(seed) {}

    // The next key: a letter, or 0 for Backspace.
    char next() {
        if (m_backing) {
            m_name.pop_back();
            m_backing = !m_name.empty();
            return 0;
        }
        for (;;) {
            m_state = m_state * 6364136223846793005u + 1442695040888963407u;
            const char c = m_letters[(m_state >> 33) % m_letters.size()];
            if (!m_name.empty() && DeriveSectionId(m_name + c) == DeriveSectionId(m_name))
                continue;
            m_name.push_back(c);
            m_backing = m_name.size() == kNameFieldByteLimit;
            return c;
        }
    }

    // Keys in one round: the name typed and erased.
    static constexpr int kRoundKeys = 2 * static_cast<int>(kNameFieldByteLimit);

private:
    std::string_view m_letters;
    std::string m_name;
    bool m_backing = false;
    std::uint64_t m_state;
};

} // namespace talvenik::bench
