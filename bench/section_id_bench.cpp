// SPDX-License-Identifier: MIT
// The name field changes on every key press, so deriving the ID and refreshing
// the result panel must cost next to nothing.
#include "resources/main_dialog_ids.h"
#include "section_id/name_explanation.h"
#include "section_id/name_plan.h"
#include "section_id/rare_item_search.h"
#include "section_id/result_panel.h"
#include "section_id/section_id.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

using namespace talvenik;

// 12-byte names, the field's limit: ASCII, mixed case, double-byte katakana
// and full-width letters (CP932 bytes), and a mix; they cover several IDs.
constexpr std::array<std::string_view, 6> kNames = {
    "Alice Walker",
    "wwwwwwwwwwww",
    "\x83\x41\x83\x5C\x83\x41\x83\x5C\x83\x41\x83\x5C",
    "\x82\x71\x82\x71\x82\x71\x82\x71\x82\x71\x82\x71",
    "R2D2\x83\x41\xB1\xB1Xy_!",
    "ZZZZZZZZZZZZ",
};

void BM_DeriveSectionId(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string_view name = kNames[i++ % kNames.size()];
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(DeriveSectionId(name));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeriveSectionId);

void BM_ResultPanelOnNameChanged(benchmark::State& state) {
    ResultPanel panel;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto writes = panel.OnNameChanged(kNames[i++ % kNames.size()]);
        benchmark::DoNotOptimize(writes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultPanelOnNameChanged);

// Typing into and clearing the field alternates the two states.
void BM_ResultPanelNamedThenEmpty(benchmark::State& state) {
    ResultPanel panel;
    bool named = false;
    for (auto _ : state) {
        named = !named;
        const auto writes = panel.OnNameChanged(named ? kNames[0] : std::string_view());
        benchmark::DoNotOptimize(writes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultPanelNamedThenEmpty);

void BM_ResultPanelColours(benchmark::State& state) {
    ResultPanel panel;
    panel.OnNameChanged(kNames[0]);
    for (auto _ : state) {
        // A full repaint asks for the ID field and the twelve ratios.
        for (int control = res::main_dialog::kSectionIdDisplay;
             control <= res::main_dialog::kLastRatioCell; ++control)
            benchmark::DoNotOptimize(panel.GetTextColour(control));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultPanelColours);

// The section ID field's tooltip explains the name and plans every other ID
// on each key press.
void BM_ExplainAndPlanEveryId(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string_view name = kNames[i++ % kNames.size()];
        benchmark::DoNotOptimize(ExplainName(name));
        benchmark::DoNotOptimize(PlanName(name));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExplainAndPlanEveryId);

void BM_FindRareItems(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FindRareItems("ＤＢの剣"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindRareItems);

} // namespace
