// SPDX-License-Identifier: MIT
#pragma once

// The data sheet's 23 categories, free of any window code. Each entry ties the
// radio button that selects it to the caption of the group box and the body
// shown in the text field. The bodies are constant texts composed at compile
// time from row tables (data_sheet_texts.h, sheet_text_builder.h); the table
// here only names them, so the dialog and talvenik-cli read the same bytes.
//
// Texts are UTF-8 with CR LF between lines and survive a round trip through
// code page 932.

#include "resources/data_sheet_dialog_ids.h"

#include <functional>
#include <span>
#include <string_view>

namespace talvenik {

struct DataSheetCategory {
    int radioId;                 // control id of the radio button
    std::string_view radioLabel; // the radio button's text
    std::string_view caption;    // ASCII, shown on the group box
    std::string_view body;       // shown in the text field
};

// The entry the data sheet shows when it opens.
inline constexpr int kDefaultDataSheetRadioId = res::data_sheet_dialog::kHunterRadio;

// All 23 entries in ascending radio id; the ids are not contiguous.
std::span<const DataSheetCategory> DataSheetCategories();

// The entry with exactly that radio id, or nullptr.
const DataSheetCategory* FindDataSheetCategory(int radioId);

// The entry with radio id kDefaultDataSheetRadioId (HU, "Hunter").
const DataSheetCategory& DefaultDataSheetCategory();

// Calls visit once for every text constant of this library (every entry's
// radio label, caption and body), with a short name such as "1053 body" for
// messages.
void ForEachReferenceText(
    const std::function<void(std::string_view name, std::string_view text)>& visit);

} // namespace talvenik
