// SPDX-License-Identifier: MIT
// The version body: three versions, each a version line and the notes under
// it indented by one TAB. Unlike every other body it ends with a line break.

#include "reference/data_sheet_texts.h"
#include "reference/sheet_text_builder.h"

#include <span>
#include <string_view>

namespace talvenik::sheet_text {
namespace {

struct VersionLine {
    bool indented;
    std::string_view text;
};

constexpr VersionLine Version(std::string_view text) {
    return {false, text};
}

constexpr VersionLine Under(std::string_view text) {
    return {true, text};
}

struct VersionBody {
    std::span<const VersionLine> lines;
};

constexpr void Compose(TextSink& out, const VersionBody& body) {
    for (const VersionLine& line : body.lines)
        out.Line(line.indented ? "\t" : "", line.text);
    out.EndWithLineBreak();
}

constexpr VersionLine kVersionLines[] = {
    Version("1.0"),
    Under("通称現行版"),

    Version("1.1"),
    Under("通称修正版（バグフィックス版）"),
    Under("・無限増殖バグの対処"),
    Under("・PPPoE環境での接続障害改善処置"),
    Under("・テキスト、画面等デザインの一部変更"),
    Under("・スナップショット品質改善"),
    Under("・USサーバとの接続ができる"),
    Under("・インディベルラの正面が安全地帯に修正された"),
    Under("・中央管理区の壁抜けバグの対処"),
    Under("・1.0ユーザと隔離され、別サーバとなる"),
    Under("・1.0→1.1移行時にセーブデータのコンバートがある"),
    Under("※コンバートはキャラ性能、LVはそのままで所持アイテム、メセタ、倉庫が初期化となる"),

    Version("Plus"),
    Under("通称プラス（現行＋制御塔、EP2チャレンジ追加版）"),
    Under("・EP2チャレンジがある"),
    Under("・オフライン制御塔データが解禁されている（1.1はオフライン未解禁）"),
    Under("・現行版とサーバ共有"),
    Under("・ミニゲームが追加してある"),
};

constexpr VersionBody kVersions = {kVersionLines};

constexpr auto kDifferenceText = Render<kVersions>();

} // namespace

constinit const std::string_view kDifferenceBody = View(kDifferenceText);

} // namespace talvenik::sheet_text
