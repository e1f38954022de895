// SPDX-License-Identifier: MIT
// The program icon and the move cursor as pixel rows.

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace talvenik::res {
namespace {

// Checks the rows' shape and alphabet; returns the characters used.
std::set<char> CheckArt(const PixelArt& art, int width, int height, std::string_view alphabet) {
    // The checks here are EXPECTs because an ASSERT needs a function returning void. A wrong size
    // is therefore reported and the walk goes on.
    std::set<char> used;
    EXPECT_EQ(art.width, width);
    EXPECT_EQ(art.height, height);
    EXPECT_EQ(art.rows.size(), static_cast<std::size_t>(height));
    // Runs over the rows there are, not over the expected height, so an image with too few rows is
    // not read past its end.
    for (std::size_t y = 0; y < art.rows.size(); ++y) {
        const std::string_view row = art.rows[y];
        EXPECT_EQ(row.size(), static_cast<std::size_t>(width)) << "row " << y;
        for (char c : row) {
            EXPECT_NE(alphabet.find(c), std::string_view::npos) << "row " << y << " '" << c << "'";
            used.insert(c);
        }
    }
    return used;
}

// Counts the pixels that are not '.', the transparent one; each comparison adds 0 or 1.
int Opaque(const PixelArt& art) {
    int n = 0;
    for (std::string_view row : art.rows)
        for (char c : row)
            n += c != '.';
    return n;
}

constexpr std::string_view kIconAlphabet = "0123456789ABCDEF.";

TEST(AppIcon, BothSizesUseOnlyThePaletteAndTransparency) {
    const IconResource* icon = FindIconResource(kAppIconId);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->id, kAppIconId);
    const auto large = CheckArt(icon->large, 32, 32, kIconAlphabet);
    const auto small = CheckArt(icon->small, 16, 16, kIconAlphabet);
    // A picture, not a blank or a flat square.
    EXPECT_GE(large.size(), 6u);
    // The set holds '.' as well, so six characters mean five colours and transparency.
    EXPECT_GE(small.size(), 6u);
    // More than half the square is drawn: over 512 of 1024 pixels here, over 128 of 256 in the
    // small picture.
    EXPECT_GT(Opaque(icon->large), 32 * 32 / 2);
    EXPECT_GT(Opaque(icon->small), 16 * 16 / 2);
    EXPECT_LT(Opaque(icon->large), 32 * 32);
    EXPECT_LT(Opaque(icon->small), 16 * 16);
}

TEST(AppIcon, PaletteIsTheSixteenDistinctClassicColours) {
    // The set drops duplicates, so two equal entries among the sixteen would leave fewer than 16.
    std::set<std::uint32_t> colours(std::begin(kIconPalette), std::end(kIconPalette));
    EXPECT_EQ(colours.size(), 16u);
    EXPECT_EQ(kIconPalette[0], 0x000000u);
    EXPECT_EQ(kIconPalette[7], 0xAAAAAAu);
    EXPECT_EQ(kIconPalette[8], 0x555555u);
    EXPECT_EQ(kIconPalette[15], 0xFFFFFFu);
    for (std::uint32_t c : kIconPalette)
        EXPECT_EQ(c & 0xFF000000u, 0u);
    // Each bright colour is its dark counterpart lifted by 0x55 per channel,
    // except yellow, whose dark counterpart is brown.
    for (int i = 0; i < 8; ++i) {
        // A plain sum works per channel because no channel carries: 0xAAAAAA + 0x555555 is
        // 0xFFFFFF, entries 7 and 15. Entry 6 would give 0xFFAA55 instead of the 0xFFFF55 expected
        // below.
        if (i != 6) {
            EXPECT_EQ(kIconPalette[i + 8], kIconPalette[i] + 0x555555u) << i;
        }
    }
    EXPECT_EQ(kIconPalette[6], 0xAA5500u);
    EXPECT_EQ(kIconPalette[14], 0xFFFF55u);
}

TEST(AppIcon, UnknownIconsFindNothing) {
    for (int id : {0, -1, kAppIconId - 1, kAppIconId + 1, kMoveCursorId})
        EXPECT_EQ(FindIconResource(id), nullptr) << id;
}

TEST(MoveCursor, IsAMonochromeThirtyTwoSquareWithItsHotSpotTopLeft) {
    const CursorResource* cursor = FindCursorResource(kMoveCursorId);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->id, kMoveCursorId);
    const auto used = CheckArt(cursor->image, 32, 32, "#.");
    // Both characters must occur, so a blank or a solid image fails.
    EXPECT_EQ(used.size(), 2u);
    EXPECT_EQ(cursor->hotX, 0);
    EXPECT_EQ(cursor->hotY, 0);
}

// The lettering fills the upper part and the arrow the lower: both halves
// carry strokes, with a clear row between them.
TEST(MoveCursor, LetteringAboveArrowBelow) {
    const CursorResource* cursor = FindCursorResource(kMoveCursorId);
    ASSERT_NE(cursor, nullptr);
    const auto& rows = cursor->image.rows;
    ASSERT_EQ(rows.size(), 32u);
    auto blank = [](std::string_view row) { return row.find('#') == std::string_view::npos; };
    // The search starts at row 1, so a blank row 0 is not taken for the gap. Without any blank row
    // it stops at 32 and the assertion below fails.
    std::size_t gap = 1;
    while (gap < rows.size() && !blank(rows[gap]))
        ++gap;
    ASSERT_LT(gap, 16u) << "no clear row under the lettering";
    // The gap row itself falls to the lower half, but it has no '#' and adds nothing.
    int upper = 0, lower = 0;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (char c : rows[y])
            (y < gap ? upper : lower) += c == '#';
    EXPECT_GT(upper, 60);
    EXPECT_GT(lower, 40);
}

TEST(MoveCursor, UnknownCursorsFindNothing) {
    for (int id : {0, -1, kAppIconId, kMoveCursorId - 1, kMoveCursorId + 1})
        EXPECT_EQ(FindCursorResource(id), nullptr) << id;
}

} // namespace
} // namespace talvenik::res
