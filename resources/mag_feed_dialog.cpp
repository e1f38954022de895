// SPDX-License-Identifier: MIT
// Dialog 133, the mag feed timer: interval slider, elapsed and set-time displays.

#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;

constexpr Style kDisplay = kCenter | kCenterV | kSunken;

constexpr ControlTemplate kControls[] = {
    // Never shown or enabled, so Enter does not end the dialog.
    {1, K::PushButton, "OK", 54, 80, 50, 14, kDefault | kHidden | kDisabled | kTabStop},
    {2, K::PushButton, "閉じる", 106, 80, 50, 14, kTabStop},
    {1024, K::Slider, "", 32, 25, 93, 9, kNoTicks | kBothSides | kTabStop},
    {1027, K::Static, "30sec", 11, 25, 18, 8, kLeft},
    {1028, K::Static, "10min", 127, 25, 18, 8, kLeft},
    {1025, K::PushButton, "タイマーの起動/停止", 7, 80, 67, 14, kTabStop},
    {1026, K::CheckBox, "リピート", 11, 52, 38, 10, kTabStop},
    {-1, K::Static, "経過時間（秒）", 11, 11, 42, 8, kLeft},
    {1030, K::Static, "-", 62, 9, 44, 10, kDisplay},
    {-1, K::Static, "現在の設定時間", 11, 40, 49, 8, kLeft},
    {1031, K::Static, "-", 62, 38, 42, 11, kDisplay},
    {1038, K::PushButton, "通知音選択", 117, 7, 39, 14, kTabStop},
    {1074, K::CheckBox, "経過時間表示のスキップ", 11, 65, 89, 10, kTabStop},
};

} // namespace

const DialogTemplate kMagFeedDialog{
    133, "マグエサ build ver1.1a", 163, 101, kDialogFont, kDialogPointSize, false, kControls,
};

} // namespace talvenik::res::detail
