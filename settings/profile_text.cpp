// SPDX-License-Identifier: MIT
#include "settings/profile_text.h"

#include "platform/cp932.h"

#include <cstddef>

namespace talvenik {
namespace {

// Looks up and changes single keys in the bytes of an INI text without building a table of it.
// FindSection() walks the lines from the start, has ClassifyLine() split each one, and notes
// offsets and views into the caller's bytes, which must outlive them. Reading strips one pair of
// quotes from the value found; writing replaces that key's line or inserts a new one at a noted
// offset, so all other bytes stay as they were. Both go through the same search, so a write
// changes the line that a read would find.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNewLine = "\r\n";

// CR counts as blank, so one that ends the file without an LF after it is trimmed off the value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names compare without regard to the case of ASCII letters; the two bytes of
// a double-byte character are compared as they are, since a trail byte that
// happens to look like a letter is not one.
bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The bytes 83 41 and 83 61 stay different names, though 41 and 61 alone are "A" and "a".
        // A lead byte at the very end has no partner and is compared on its own, which keeps i + 1
        // in range.
        if (IsCp932LeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

// Position of the first c that is a character of its own, not the second
// byte of a double-byte character; npos when there is none.
std::size_t FindSingleByte(std::string_view s, char c) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c)
            return i;
        // In 83 5D the second byte equals "]" but belongs to the character, so it is stepped over.
        if (IsCp932LeadByte(static_cast<unsigned char>(s[i])))
            ++i;
    }
    return std::string_view::npos;
}

// Other also covers a "[" without its "]" and a line without "=" or with nothing before it; the
// search passes over these, so they end no section.
enum class LineKind { Other, Header, Key };

struct Line {
    std::size_t begin = 0;   // first byte of the line's text
    std::size_t textEnd = 0; // end of its text, before CR LF or LF
    std::size_t end = 0;     // after its line end
    LineKind kind = LineKind::Other;
    std::string_view name;     // section name or key
    std::string_view rawValue; // key lines: trimmed text after "="
};

// "a = 1" with CR LF at offset 0 gives textEnd 5, end 7, name "a" and rawValue "1". For begin
// inside the file, end lies beyond begin, so a walk from end to end finishes.
Line ClassifyLine(std::string_view file, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t lf = file.find('\n', begin);
    line.end = lf == std::string_view::npos ? file.size() : lf + 1;
    line.textEnd = lf == std::string_view::npos ? file.size() : lf;
    // The first test keeps an empty line at offset 0 from indexing before the file.
    if (line.textEnd > begin && lf != std::string_view::npos && file[line.textEnd - 1] == '\r')
        --line.textEnd;

    const std::string_view text = Trim(file.substr(begin, line.textEnd - begin));
    if (text.empty() || text.front() == ';')
        return line;
    if (text.front() == '[') {
        const std::string_view inner = text.substr(1);
        const std::size_t close = FindSingleByte(inner, ']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Header;
            line.name = Trim(inner.substr(0, close));
        }
        return line;
    }
    // A plain search will do here: "=" is 3D, below the range of trail bytes. The first one splits
    // the line, so a value may hold more of them.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return line;
    const std::string_view key = Trim(text.substr(0, equals));
    if (key.empty())
        return line;
    line.kind = LineKind::Key;
    line.name = key;
    std::string_view value = text.substr(equals + 1);
    value = value.substr(0, value.find('\0'));
    line.rawValue = Trim(value);
    return line;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Takes off one pair only, and only if both ends match; a lone quote stays.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back())
        return v.substr(1, v.size() - 2);
    return v;
}

// Where the section's lines lie, as the reader sees them.
struct SectionSpan {
    bool found = false;
    std::optional<Line> key;         // first line of the key
    std::optional<Line> lastKeyLine; // last key line of the section
    std::size_t headerEnd = 0;       // end of the header line
    bool headerHasLineEnd = false;
};

std::size_t FirstLineStart(std::string_view file) {
    return file.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

SectionSpan FindSection(std::string_view file, std::string_view section, std::string_view key) {
    SectionSpan span;
    bool inside = false;
    for (std::size_t pos = FirstLineStart(file); pos < file.size();) {
        const Line line = ClassifyLine(file, pos);
        pos = line.end;
        if (line.kind == LineKind::Header) {
            // Any further header ends the section, even one of the same name, so keys under a
            // repeated header are not seen.
            if (inside)
                break;
            if (NamesEqual(line.name, section)) {
                inside = true;
                span.found = true;
                span.headerEnd = line.end;
                // False only for a header that ends the file without an LF.
                span.headerHasLineEnd = line.end > line.textEnd;
            }
            continue;
        }
        if (!inside || line.kind != LineKind::Key)
            continue;
        span.lastKeyLine = line;
        // Of duplicate keys the first one counts.
        if (!span.key && NamesEqual(line.name, key))
            span.key = line;
    }
    return span;
}

bool HasLineBreakOrNul(std::string_view s) {
    // The length is given because a view made from the bare literal would stop before the NUL.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsStorableSection(std::string_view section) {
    return !section.empty() && Trim(section) == section && !HasLineBreakOrNul(section) &&
           FindSingleByte(section, ']') == std::string_view::npos;
}

bool IsStorableKey(std::string_view key) {
    // A leading ";" or "[" would turn the line into a comment or a header when read.
    return !key.empty() && Trim(key) == key && !HasLineBreakOrNul(key) &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

std::string KeyLine(std::string_view key, std::string_view value) {
    // A value already in quotes gets a second pair, since reading takes one off; without it "a" in
    // quotes would come back bare.
    const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                          Unquote(value).size() != value.size());
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=");
    if (quote)
        line.append("\"").append(value).append("\"");
    else
        line.append(value);
    return line;
}

std::string Splice(std::string_view file, std::size_t from, std::size_t to,
                   std::string_view insert) {
    std::string out;
    out.reserve(file.size() - (to - from) + insert.size());
    out.append(file.substr(0, from)).append(insert).append(file.substr(to));
    return out;
}

} // namespace

std::optional<std::string> ReadProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key) {
    const SectionSpan span = FindSection(file, section, key);
    // A missing key gives nullopt, a key with nothing after "=" an empty string.
    if (!span.key)
        return std::nullopt;
    return std::string(Unquote(span.key->rawValue));
}

std::optional<std::string> WriteProfileValue(std::string_view file, std::string_view section,
                                             std::string_view key, std::string_view value) {
    if (!IsStorableSection(section) || !IsStorableKey(key) || HasLineBreakOrNul(value))
        return std::nullopt;

    const std::string keyLine = KeyLine(key, value);
    const SectionSpan span = FindSection(file, section, key);

    // Stops at textEnd, so the line keeps its own line end, LF or CR LF.
    if (span.key)
        return Splice(file, span.key->begin, span.key->textEnd, keyLine);

    if (span.found) {
        std::size_t at = span.headerEnd;
        bool lineEnded = span.headerHasLineEnd;
        // A new key goes right after the last key, ahead of blank lines or comments that close the
        // section.
        if (span.lastKeyLine) {
            at = span.lastKeyLine->end;
            lineEnded = span.lastKeyLine->end > span.lastKeyLine->textEnd;
        }
        // Adding y=2 after a final "x=1" without a line end inserts CR LF first, or the two would
        // run together.
        std::string insert = lineEnded ? std::string() : std::string(kNewLine);
        insert.append(keyLine).append(kNewLine);
        return Splice(file, at, at, insert);
    }

    std::string out(file);
    // A file that is empty or holds only the byte order mark gets no blank line before the header.
    if (file.size() > FirstLineStart(file) && file.back() != '\n')
        out.append(kNewLine);
    out.append("[").append(section).append("]").append(kNewLine);
    out.append(keyLine).append(kNewLine);
    return out;
}

// Only a missing or empty value gives the default; text without leading digits gives 0. Parsing
// stops at the first non-digit and wraps modulo 2^32: "-12abc" gives 4294967284, and "4294967297"
// gives 1.
std::uint32_t ParseProfileInt(std::optional<std::string_view> value, std::int32_t defaultValue) {
    if (!value || value->empty())
        return static_cast<std::uint32_t>(defaultValue);
    std::string_view v = *value;
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    std::uint32_t number = 0;
    for (const char c : v) {
        if (c < '0' || c > '9')
            break;
        number = number * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return negative ? 0u - number : number;
}

std::string FormatProfileInt(std::int32_t value) {
    return std::to_string(value);
}

} // namespace talvenik
