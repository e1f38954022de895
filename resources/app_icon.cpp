// SPDX-License-Identifier: MIT
// The program's emblem: a ring in the ten section-ID colours around
// a dark disc with a four-pointed star. Palette digits, '.' transparent.

#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace talvenik::res {

// Black, the six dark colours and light grey, then dark grey and their bright kin.
const std::uint32_t kIconPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace detail {
namespace {

// clang-format off
constexpr std::string_view kLarge[] = {
    "..............0000..............",
    "..........000022220000..........",
    "........00FF22222222AA00........",
    ".......0FFFF22222222AAAA0.......",
    ".....00FFFFF22222222AAAAA00.....",
    "....00FFFFFFF222222AAAAAAA00....",
    "....0FFFFFFFF222222AAAAAAAA0....",
    "...0FFFFFFFF00000000AAAAAAAA0...",
    "..0EEEFFFFF0011BB1100AAAAABBB0..",
    "..0EEEEFF001111FF111100AABBBB0..",
    ".0EEEEEEF011111FF111110ABBBBBB0.",
    ".0EEEEEE011111BFFB111110BBBBBB0.",
    ".0EEEEE0011111BFFB1111100BBBBB0.",
    ".0EEEEE011111BFFFFB111110BBBBB0.",
    "0EEEEEE0111BBFFFFFFBB1110BBBBBB0",
    "0EEEEEE0BFFFFFFFFFFFFFFB0BBBBBB0",
    "06666660BFFFFFFFFFFFFFFB09999990",
    "06666660111BBFFFFFFBB11109999990",
    ".066666011111BFFFFB111110999990.",
    ".0666660011111BFFB1111100999990.",
    ".0666666011111BFFB1111109999990.",
    ".0666666C011111FF11111059999990.",
    "..06666CC001111FF1111005599990..",
    "..0666CCCCC0011BB1100555559990..",
    "...0CCCCCCCC00000000555555550...",
    "....0CCCCCCCCDDDDDD555555550....",
    "....00CCCCCCCDDDDDD555555500....",
    ".....00CCCCCDDDDDDDD5555500.....",
    ".......0CCCCDDDDDDDD55550.......",
    "........00CCDDDDDDDD5500........",
    "..........0000DDDD0000..........",
    "..............0000..............",
};
// clang-format on

// clang-format off
constexpr std::string_view kSmall[] = {
    ".....000000.....",
    "...00F2222A00...",
    "..0FFF2222AAA0..",
    ".0FFFFF22AAAAA0.",
    ".0EFFF0000AAAB0.",
    "0EEEE01FF10BBBB0",
    "0EEE01BFFB10BBB0",
    "0EEE0FFFFFF0BBB0",
    "06660FFFFFF09990",
    "066601BFFB109990",
    "0666601FF1099990",
    ".06CCC000055590.",
    ".0CCCCCDD555550.",
    "..0CCCDDDD5550..",
    "...00CDDDD500...",
    ".....000000.....",
};
// clang-format on

// For the desktop's 24 pixels: the small picture cannot be enlarged by half
// without doubling every other pixel, so the emblem is drawn again at this
// size.
// clang-format off
constexpr std::string_view kMedium[] = {
    ".........000000.........",
    "......000222222000......",
    ".....00FF222222AA00.....",
    "....0FFFF222222AAAA0....",
    "...0FFFFFF2222AAAAAA0...",
    "..0FFFFFFF0000AAAAAAA0..",
    ".00EFFFF001BB100AAAAB00.",
    ".0EEEEF0111FF1110ABBBB0.",
    ".0EEEE01111FF11110BBBB0.",
    "0EEEEE0111BFFB1110BBBBB0",
    "0EEEE0111BFFFFB1110BBBB0",
    "0EEEE0BFFFFFFFFFFB0BBBB0",
    "066660BFFFFFFFFFFB099990",
    "066660111BFFFFB111099990",
    "0666660111BFFB1110999990",
    ".0666601111FF1111099990.",
    ".06666C0111FF1110599990.",
    ".006CCCC001BB1005555900.",
    "..0CCCCCCC000055555550..",
    "...0CCCCCCDDDD5555550...",
    "....0CCCCDDDDDD55550....",
    ".....00CCDDDDDD5500.....",
    "......000DDDDDD000......",
    ".........000000.........",
};
// clang-format on

constexpr PixelArt kLargeArt{32, 32, kLarge};
constexpr PixelArt kSmallArt{16, 16, kSmall};

// 48 is the small picture three times over: the large one would have to be
// enlarged by half.
constexpr IconSize kSizes[] = {
    {16, kSmallArt, 1}, {24, {24, 24, kMedium}, 1}, {32, kLargeArt, 1},  {48, kSmallArt, 3},
    {64, kLargeArt, 2}, {128, kLargeArt, 4},        {256, kLargeArt, 8},
};

} // namespace

const IconResource kAppIcon{kAppIconId, kLargeArt, kSmallArt};
const std::span<const IconSize> kAppIconSizes{kSizes};

} // namespace detail
} // namespace talvenik::res
