// SPDX-License-Identifier: MIT
// The unit body: twenty series, each a heading and one line of units.

#include "reference/data_sheet_texts.h"
#include "reference/sheet_text_builder.h"

#include <array>
#include <string_view>

namespace talvenik::sheet_text {
namespace {

// "■series/what it raises", then its units as "name/bonus" side by side.
struct UnitSeries {
    std::string_view heading;
    // Room for three units; slots past unitCount stay empty views.
    std::array<std::string_view, 3> units;
    // Compose stops here, so unused slots add no trailing separators.
    std::size_t unitCount;
};

// Counts the units from the arguments, so a row cannot state a count that disagrees with its list.
template <typename... Units> constexpr UnitSeries Series(std::string_view heading, Units... units) {
    // No units would leave a blank line under the heading, and a fourth would be written past the
    // end of the array.
    static_assert(sizeof...(units) >= 1 && sizeof...(units) <= 3);
    UnitSeries series{heading, {}, sizeof...(units)};
    // The comma fold below runs left to right, so the units keep the order of the arguments.
    std::size_t i = 0;
    ((series.units[i++] = units), ...);
    return series;
}

using UnitBody = std::array<UnitSeries, 20>;

// Render finds this overload by argument-dependent lookup: UnitBody is a std::array, but its
// element type belongs to this namespace.
constexpr void Compose(TextSink& out, const UnitBody& body) {
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (i > 0)
            out.EmptyLine();
        out.Line(body[i].heading);
        // The units share one line but their number varies by row, so the line is opened here and
        // filled piece by piece; calling Line for each would break between them.
        out.BeginLine();
        for (std::size_t u = 0; u < body[i].unitCount; ++u) {
            if (u > 0)
                out.Put("　");
            out.Put(body[i].units[u]);
        }
    }
}

// The size is fixed at 20. A missing row would still compile, and its empty series would add three
// line breaks at the end, so the size in UnitBody must change along with the rows. The ラック row
// yields its heading, a line break and "エンジェル/L+5" with no separator.
constexpr UnitBody kUnits = {{
    Series("■パワー系/攻撃力上昇", "ナイト/P+5", "ジェネラル/P+10", "オーガ/P+15"),
    Series("■マインド系/精神力上昇", "プリースト/M+5", "ジェネラル/M+10", "エルフ/M+15"),
    Series("■アーム系/命中力上昇", "マークスマン/H+3", "ジェネラル/H+5", "エルフ/H+7"),
    Series("■レグス系/回避力上昇", "シーフ/E+10", "ジェネラル/E+20", "エルフ/E+30"),
    Series("■HP系/最大HP上昇", "ティガー/HP+10", "ジェネラル/HP+20", "ドラゴン/HP+40"),
    Series("■TP系/最大TP上昇", "マジシャン/TP+10", "ジェネラル/TP+20", "エルフ/TP+30"),
    Series("■ボディ系/防御力上昇", "ウォーリアー/D+10", "ジェネラル/D+20", "メタル/D+30"),
    Series("■ラック系/運上昇", "エンジェル/L+5"),
    Series("■アビリティ系/全能力上昇", "マスター/PMDE+5、H+1"),
    Series("■レジスト系/炎耐性上昇", "ファイア/炎耐性+5", "フレイム/炎耐性+10",
           "バーニング/炎耐性+15"),
    Series("■レジスト系/氷耐性上昇", "コールド/氷耐性+5", "フリーズ/氷耐性+10",
           "ブリザード/氷耐性+15"),
    Series("■レジスト系/雷耐性上昇", "ショック/雷耐性+5", "サンダー/雷耐性+10",
           "ストーム/雷耐性+15"),
    Series("■レジスト系/光耐性上昇", "ライト/光耐性+5", "セイント/光耐性+10", "ホーリー/光耐性+15"),
    Series("■レジスト系/闇耐性上昇", "ダーク/闇耐性+5", "エビル/闇耐性+10", "デビル/闇耐性+15"),
    Series("■レジスト系/全耐性上昇", "オール/全耐性+3", "スーパー/全耐性+6"),
    Series("■自動回復系/HP回復", "リストレイト/回復速度低", "ジェネレイト/回復速度中"),
    Series("■自動回復系/TP回復", "リストレイト/回復速度低", "ジェネレイト/回復速度中"),
    Series("■自動上昇系/PB上昇", "アンプリファー/上昇速度低", "ジェネレイト/上昇速度中"),
    Series("■テクニック補正系/テクニックLV上昇", "ウィザード/LV+1"),
    Series("■攻撃速度補正系/攻撃速度上昇", "ジェネラル/モーションレート0.1スキップ"),
}};

constexpr auto kUnitText = Render<kUnits>();

} // namespace

// The view is not zero-terminated; its length comes from the array's size.
constinit const std::string_view kUnitBody = View(kUnitText);

} // namespace talvenik::sheet_text
