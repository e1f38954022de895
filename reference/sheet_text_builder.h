// SPDX-License-Identifier: MIT
#pragma once

// The data sheet's bodies are composed at compile time from row tables, so
// each source file reads like the table it transcribes and a separator cannot
// slip inside one long literal. A composer writes a body into a TextSink;
// Render runs it twice, once to count the bytes and once to fill a std::array
// of exactly that size, which then lives in static storage as the body.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace talvenik::sheet_text {

inline constexpr std::string_view kLineBreak = "\r\n";

// Counts what it is given, and copies it too when it has somewhere to write.
class TextSink {
public:
    constexpr TextSink() = default;
    constexpr explicit TextSink(char* out) : m_out(out) {}

    constexpr void Put(std::string_view text) {
        for (char c : text) {
            if (m_out != nullptr)
                m_out[m_size] = c;
            ++m_size;
        }
    }

    // Decimal digits of a non-negative number.
    constexpr void PutNumber(int value) {
        char digits[12]{};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0)
            Put(std::string_view(&digits[--count], 1));
    }

    constexpr void PutTabs(int count) {
        for (int i = 0; i < count; ++i)
            Put("\t");
    }

    // Lines are separated, not terminated: a body ends on its last line
    // unless its composer asks for a final break.
    constexpr void BeginLine() {
        if (m_lineCount++ > 0)
            Put(kLineBreak);
    }

    template <typename... Parts> constexpr void Line(const Parts&... parts) {
        BeginLine();
        (Put(parts), ...);
    }

    constexpr void EmptyLine() { BeginLine(); }
    constexpr void EndWithLineBreak() { Put(kLineBreak); }

    constexpr std::size_t Size() const { return m_size; }

private:
    char* m_out = nullptr;
    std::size_t m_size = 0;
    int m_lineCount = 0;
};

// Source is a constant row table; Compose(TextSink&, const Source&) is found
// next to the table's row type.
template <const auto& Source> constexpr auto Render() {
    constexpr std::size_t size = [] {
        TextSink counter;
        Compose(counter, Source);
        return counter.Size();
    }();
    std::array<char, size> text{};
    TextSink writer(text.data());
    Compose(writer, Source);
    return text;
}

template <std::size_t N> constexpr std::string_view View(const std::array<char, N>& text) {
    return {text.data(), N};
}

// A list of sections: "■" heading lines, item rows of name, TAB run and text,
// and closing notes. Every heading but the first and every note open with an
// empty line, which is what separates the sections.
struct ListRow {
    enum class Kind { Item, Heading, Note };

    std::string_view name;
    int tabs = 0;
    std::string_view text;
    Kind kind = Kind::Item;
};

constexpr ListRow Heading(std::string_view text) {
    return {text, 0, {}, ListRow::Kind::Heading};
}

constexpr ListRow Note(std::string_view text) {
    return {text, 0, {}, ListRow::Kind::Note};
}

struct SectionList {
    std::string_view itemIndent; // written before every item row
    std::span<const ListRow> rows;
};

constexpr void Compose(TextSink& out, const SectionList& list) {
    bool first = true;
    for (const ListRow& row : list.rows) {
        if (row.kind != ListRow::Kind::Item && !first)
            out.EmptyLine();
        first = false;
        out.BeginLine();
        if (row.kind == ListRow::Kind::Item)
            out.Put(list.itemIndent);
        out.Put(row.name);
        if (row.kind == ListRow::Kind::Item) {
            out.PutTabs(row.tabs);
            out.Put(row.text);
        }
    }
}

} // namespace talvenik::sheet_text
