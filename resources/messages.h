// SPDX-License-Identifier: MIT
#pragma once

// The texts the program shows at run time outside its templates: messages,
// captions and display suffixes. They live here, beside the templates, so
// that one walk reaches every text the program can show and proves each one
// survives code page 932. UTF-8, like the rest of the resources.

#include <string_view>

namespace talvenik::msg {

// Message boxes.
inline constexpr std::string_view kInitialisationFailed = "初期化に失敗しました。";
inline constexpr std::string_view kHelpFileMissing = "ヘルプファイルが見つかりません。";
inline constexpr std::string_view kCompanionMissing =
    "オストラベルが見当たりません。起動に失敗しました。";
inline constexpr std::string_view kBrowserMissing = "WEBブラウザが見つかりません。";
inline constexpr std::string_view kSettingsFileTooLarge =
    "TALVENIK.INI が大きすぎます。\n読み込まず、設定も保存しません。";
// %1 is the per-user folder that could not be created or entered.
inline constexpr std::string_view kUserFolderUnusable = "設定フォルダーを作成できません: %1";

// About box.
inline constexpr std::string_view kReleaseNotesMissing =
    "更新情報を記載したabout.txtが存在しません。";
// Follows the home page address in the link, after an ideographic space.
inline constexpr std::string_view kLinkSeparator = "　";
inline constexpr std::string_view kLinkNote = "（周回記録もあります）";

// Mag feed timer.
inline constexpr std::string_view kMagFeedRunning = "マグエサ動作中";
inline constexpr std::string_view kMagFeedStopped = "マグエサ停止";
inline constexpr std::string_view kSecondsSuffix = "秒";
inline constexpr std::string_view kElapsedSuffix = "sec";
inline constexpr std::string_view kWavFilterDescription = "WAVファイル（*.wav）";
// The desktop notification of an alarm: its title, what follows the period in
// its text ("90秒が経ちました"), and the name of a click on it.
inline constexpr std::string_view kMagFeedNoticeTitle = "マグエサ";
inline constexpr std::string_view kMagFeedNoticeSuffix = "秒が経ちました";
inline constexpr std::string_view kMagFeedNoticeAction = "タイマーを表示";

// Section ID tooltip.
inline constexpr std::string_view kTipLastDigit = "合計の下一桁";
inline constexpr std::string_view kTipOtherIds = "ほかのIDになる名前の例:";
inline constexpr std::string_view kTipFlipCase = "%1文字目の大文字/小文字を切り替え";
inline constexpr std::string_view kTipAppend = "末尾に1文字追加";
inline constexpr std::string_view kTipReplace = "%1文字目を置き換え";

// What screen readers read where the window shows no such text: the
// captions the result controls and the timer's displays are read under
// (the windows show them beside the value, or several in one static), the
// class a drop ratio is drawn in, and the names of controls without a
// caption.
inline constexpr std::string_view kReadSectionId = "Section ID";
inline constexpr std::string_view kReadNameSize = "Name Size";
inline constexpr std::string_view kReadRemark = "備考/特色";
inline constexpr std::string_view kReadAppraisalBonus = "優遇される鑑定補正";
inline constexpr std::string_view kReadHighClass = "高";
inline constexpr std::string_view kReadLowClass = "低";
inline constexpr std::string_view kReadElapsed = "経過時間（秒）";
inline constexpr std::string_view kReadPeriod = "現在の設定時間";
inline constexpr std::string_view kReadIntervalSlider = "マグエサの間隔";
inline constexpr std::string_view kReadReleaseNotes = "リリースノート";

// Every text above, for the code-page round-trip test.
void ForEachMessageText(void (*visit)(std::string_view text, void* context), void* context);

} // namespace talvenik::msg
