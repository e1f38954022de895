// SPDX-License-Identifier: MIT
#pragma once

// Dialog templates, menus, strings and pictures are data, referred to by
// number. platform/ turns them into Qt widgets; nothing here knows about Qt.
// Texts are UTF-8 and must survive a round trip through code page 932.

#include <cstdint>
#include <span>
#include <string_view>

namespace talvenik::res {

enum class ControlKind {
    Edit,        // single-line, or multi-line with kMultiLine
    Static,      // text
    GroupBox,    // a frame with a caption; children are not nested in it
    PushButton,  // kDefault marks the default push button
    RadioButton, // automatic radio button
    CheckBox,    // automatic check box
    Slider,      // horizontal trackbar
    Icon,        // static picture; text holds the icon's resource number
};

// Style flags. Only what the program's templates use.
enum Style : std::uint32_t {
    kNone = 0,
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kTabStop = 1u << 2,
    kGroup = 1u << 3, // opens a new group (radio grouping, arrow keys)
    kBorder = 1u << 4,
    kDefault = 1u << 5, // default push button
    // statics
    kLeft = 1u << 6, // left-aligned, word-wrapped
    kLeftNoWrap = 1u << 7,
    kCenter = 1u << 8,  // centred horizontally, word-wrapped
    kCenterV = 1u << 9, // centred vertically (single line)
    kSunken = 1u << 10,
    kNotify = 1u << 11,   // reports clicks
    kNoPrefix = 1u << 12, // '&' shown as it stands
    // edits
    kMultiLine = 1u << 13,
    kReadOnly = 1u << 14,
    kVScroll = 1u << 15,
    kHScroll = 1u << 16,
    kAutoVScroll = 1u << 17,
    kAutoHScroll = 1u << 18, // single line scrolls sideways instead of stopping at the edge
    kWantReturn = 1u << 19,
    // sliders
    kNoTicks = 1u << 20,
    kBothSides = 1u << 21,
};

constexpr Style operator|(Style a, Style b) {
    return static_cast<Style>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// The two commands every dialog understands, and the numbers of the buttons
// that send them: the first accepts the dialog, the second rejects it.
inline constexpr int kOkCommand = 1;
inline constexpr int kCancelCommand = 2;

struct ControlTemplate {
    int id; // -1 where the control has none; a button's id is its command
    ControlKind kind;
    std::string_view text;
    int x, y, cx, cy; // dialog units
    Style style;
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    int cx, cy; // dialog units
    std::string_view fontFace;
    int pointSize;
    bool taskbarEntry;                         // an application window of its own
    std::span<const ControlTemplate> controls; // template order = tab order
};

// The dialog template with that number, or nullptr.
const DialogTemplate* FindDialogTemplate(int id);

struct MenuItem {
    int command; // 0 for a separator
    std::string_view text;
};

struct MenuTemplate {
    int id;
    std::string_view popupText;
    std::span<const MenuItem> items;
};

const MenuTemplate* FindMenuTemplate(int id);

// String-table text with that number, or an empty view.
std::string_view LoadResourceString(int id);

// A picture as rows of characters, one character a pixel. Icons use the
// 16-colour palette below ('0'..'9', 'A'..'F'; '.' is transparent); the
// cursor uses '#' for white and '.' for transparent.
struct PixelArt {
    int width, height;
    std::span<const std::string_view> rows;
};

struct IconResource {
    int id;
    PixelArt large; // 32 x 32
    PixelArt small; // 16 x 16
};

// One size at which the desktop is offered an icon (the window's icon list
// and the theme icons): one of the icon's pictures with each of its pixels
// drawn as factor x factor pixels, so that pixel art stays crisp.
struct IconSize {
    int size;
    PixelArt art;
    int factor;
};

struct CursorResource {
    int id;
    PixelArt image; // 32 x 32, monochrome
    int hotX, hotY;
};

// The icons' 16 colours, as 0xRRGGBB, indexed by the digit: black, the six
// dark colours and light grey, then dark grey, the six bright ones and white.
extern const std::uint32_t kIconPalette[16];

const IconResource* FindIconResource(int id);
// The sizes icon `id` is offered at, smallest first; empty for no such icon.
std::span<const IconSize> FindIconSizes(int id);
const CursorResource* FindCursorResource(int id);

// Every text held by the resources, for the code-page round-trip test.
void ForEachResourceText(void (*visit)(std::string_view text, void* context), void* context);

} // namespace talvenik::res
