// SPDX-License-Identifier: MIT
// The medical body: eleven items in four sections.

#include "reference/data_sheet_texts.h"
#include "reference/sheet_text_builder.h"

#include <string_view>

namespace talvenik::sheet_text {
namespace {

// item, TAB run, effect: two TABs after the HP items, one after every other.
constexpr ListRow kMedicalRows[] = {
    Heading("■HP回復"),
    {"モノメイト", 2, "HP小回復"},
    {"ディメイト", 2, "HP中回復"},
    {"トリメイト", 2, "HP全回復"},

    Heading("■TP回復"),
    {"モノフルイド", 1, "TP小回復"},
    {"ディフルイド", 1, "TP中回復"},
    {"トリフルイド", 1, "TP全回復"},

    Heading("■万能薬/範囲回復"),
    {"スターアトマイザー", 1, "範囲内味方HP全回復"},
    {"ムーンアトマイザー", 1, "死亡者蘇生"},

    Heading("■状態異常治癒"),
    {"ソルアトマイザー", 1, "状態異常回復"},
    {"アンティトード", 1, "毒治癒"},
    {"アンティパラライズ", 1, "麻痺治癒"},
};

constexpr SectionList kMedical = {"", kMedicalRows};

constexpr auto kMedicalText = Render<kMedical>();

} // namespace

constinit const std::string_view kMedicalBody = View(kMedicalText);

} // namespace talvenik::sheet_text
