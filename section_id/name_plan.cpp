// SPDX-License-Identifier: MIT
#include "section_id/name_plan.h"

#include "section_id/name_explanation.h"

namespace talvenik {
namespace {

// Compared by range rather than through the locale, so bytes of 0x80 and above never count as
// letters or digits.
constexpr bool IsUpper(char c) noexcept {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(char c) noexcept {
    return c >= 'a' && c <= 'z';
}
constexpr bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Printable ASCII in the order a player would rather see in a name; which
// letters come first follows the character next to the change.
std::string MakeOrder(std::string_view first, std::string_view second, std::string_view third) {
    std::string order;
    order.append(first).append(second).append(third);
    // The three groups already hold the letters and digits, so only the space and punctuation are
    // added; each order has 95 characters, none twice.
    for (int c = 0x20; c <= 0x7E; ++c) {
        const auto ch = static_cast<char>(c);
        if (!IsUpper(ch) && !IsLower(ch) && !IsDigit(ch))
            order += ch;
    }
    return order;
}

// The returned view points into a static string and stays valid. A neighbour of '\0', used for an
// empty name or a double-byte character, falls through to lower case first.
std::string_view CandidateOrder(char neighbour) {
    static constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kDigits = "0123456789";
    static const std::string kLowerFirst = MakeOrder(kLower, kUpper, kDigits);
    static const std::string kUpperFirst = MakeOrder(kUpper, kLower, kDigits);
    static const std::string kDigitsFirst = MakeOrder(kDigits, kLower, kUpper);
    if (IsUpper(neighbour))
        return kUpperFirst;
    if (IsDigit(neighbour))
        return kDigitsFirst;
    return kLowerFirst;
}

// The digit a character must add to turn the current sum into the wanted one.
int NeededValue(int currentDigit, int wantedDigit, int removedValue) {
    // The remainder can be negative in C++, hence the second step. From digit 7 to 2 with nothing
    // removed: -5 becomes 5, and 7 + 5 = 12 ends in 2. With a character worth 4 removed: -1
    // becomes 9, and 7 - 4 + 9 = 12 again.
    return ((wantedDigit - currentDigit + removedValue) % 10 + 10) % 10;
}

// Finds single edits that turn one name into one wanted ID and appends them to the caller's list.
// The name is explained once, on construction, and the three kinds of edit work from that result.
class Planner {
public:
    Planner(std::string_view name, SectionId wanted, std::vector<NameSuggestion>& out)
        : m_name(name), m_wanted(wanted), m_out(out), m_explanation(ExplainName(name)) {}

    // Suggestions come out in the order flips, appends, replacements. The early return also
    // matters to Replacements: with the wanted digit different from the current one, a character
    // can never be suggested as its own replacement.
    void Run() {
        if (m_explanation.sectionId == m_wanted)
            return;
        FlipCases();
        Appends();
        Replacements();
    }

private:
    int CurrentDigit() const { return SectionIdDigit(m_explanation.sectionId); }

    void Add(NameEdit edit, std::size_t offset, std::string name) {
        m_out.push_back(NameSuggestion{m_wanted, edit, offset, std::move(name)});
    }

    void FlipCases() {
        if (m_name.size() > kMaxNameBytes)
            return;
        std::size_t found = 0;
        for (const ExplainedCharacter& c : m_explanation.characters) {
            // The limit counts for each kind of edit separately, so many flips do not crowd out
            // the others.
            if (found == kSuggestionsPerEdit)
                return;
            // A double-byte character's trail byte can have the value of an ASCII letter; flipping
            // it would make another character.
            if (c.bytes.size() != 1)
                continue;
            const char ch = c.bytes[0];
            if (!IsUpper(ch) && !IsLower(ch))
                continue;
            std::string name(m_name);
            // ASCII cases differ only in this bit: 'A' is 0x41, 'a' is 0x61.
            name[c.offset] = static_cast<char>(ch ^ 0x20);
            if (DeriveSectionId(name) == m_wanted) {
                Add(NameEdit::FlipCase, c.offset, std::move(name));
                ++found;
            }
        }
    }

    void Appends() {
        // A name already at the limit has no room for another byte.
        if (m_name.size() + 1 > kMaxNameBytes)
            return;
        const char last = m_name.empty() ? '\0' : m_name.back();
        const int needed = NeededValue(CurrentDigit(), SectionIdDigit(m_wanted), 0);
        std::size_t found = 0;
        for (char candidate : CandidateOrder(last)) {
            if (found == kSuggestionsPerEdit)
                return;
            if (NameByteValue(static_cast<unsigned char>(candidate)) != needed)
                continue;
            std::string name(m_name);
            name += candidate;
            Add(NameEdit::Append, m_name.size(), std::move(name));
            ++found;
        }
    }

    // One replacement per character, so that the suggestions show different
    // places to change rather than many letters for the first one.
    void Replacements() {
        std::size_t found = 0;
        for (const ExplainedCharacter& c : m_explanation.characters) {
            if (found == kSuggestionsPerEdit)
                return;
            // Measures the name after the edit. Replacing a double-byte character frees a byte, so
            // a name one byte too long can still qualify.
            if (m_name.size() - c.bytes.size() + 1 > kMaxNameBytes)
                continue;
            const int needed = NeededValue(CurrentDigit(), SectionIdDigit(m_wanted), c.value);
            const char original = c.bytes.size() == 1 ? c.bytes[0] : '\0';
            for (char candidate : CandidateOrder(original)) {
                if (NameByteValue(static_cast<unsigned char>(candidate)) != needed)
                    continue;
                // A letter for its other case is already a flip.
                if (c.bytes.size() == 1 && (candidate ^ 0x20) == original &&
                    (IsUpper(original) || IsLower(original)))
                    continue;
                std::string name(m_name.substr(0, c.offset));
                name += candidate;
                name.append(m_name.substr(c.offset + c.bytes.size()));
                Add(NameEdit::Replace, c.offset, std::move(name));
                ++found;
                break;
            }
        }
    }

    // Only a view; the caller's bytes must outlive the planner.
    std::string_view m_name;
    SectionId m_wanted;
    std::vector<NameSuggestion>& m_out;
    NameExplanation m_explanation;
};

} // namespace

std::vector<NameSuggestion> PlanName(std::string_view cp932Name, SectionId wanted) {
    std::vector<NameSuggestion> out;
    Planner(cp932Name, wanted, out).Run();
    return out;
}

// Goes through the IDs in digit order, so the suggestions for one ID stand together; the name's
// present ID gets none.
std::vector<NameSuggestion> PlanName(std::string_view cp932Name) {
    std::vector<NameSuggestion> out;
    for (int d = 0; d < kSectionIdCount; ++d)
        Planner(cp932Name, static_cast<SectionId>(d), out).Run();
    return out;
}

} // namespace talvenik
