// SPDX-License-Identifier: MIT
// The mag feed timer: interval slider, elapsed and set-time displays.

#include "resources/mag_feed_dialog_ids.h"
#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;
using namespace mag_feed_dialog;

// Shared by the elapsed and period displays, so the two values look alike beside their captions.
constexpr Style kDisplay = kCenter | kCenterV | kSunken;

// The two captions numbered -1 cannot be told apart by number; whatever has to be read or set at
// run time needs a number of its own. The slider spans 32 to 125, between the end labels. The
// hidden OK button covers 54 to 104 and so overlaps the start/stop button, which ends at 74; the
// overlap would show if OK were made visible.
constexpr ControlTemplate kControls[] = {
    // Never shown or enabled, so Enter does not end the dialog.
    {kOkButton, K::PushButton, "OK", 54, 80, 50, 14, kDefault | kHidden | kDisabled | kTabStop},
    {kCloseButton, K::PushButton, "閉じる", 106, 80, 50, 14, kTabStop},
    {kIntervalSlider, K::Slider, "", 32, 25, 93, 9, kNoTicks | kBothSides | kTabStop},
    {kShortestIntervalLabel, K::Static, "30sec", 11, 25, 18, 8, kLeft},
    {kLongestIntervalLabel, K::Static, "10min", 127, 25, 18, 8, kLeft},
    {kStartStopButton, K::PushButton, "タイマーの起動/停止", 7, 80, 67, 14, kTabStop},
    {kRepeatBox, K::CheckBox, "リピート", 11, 52, 38, 10, kTabStop},
    {-1, K::Static, "経過時間（秒）", 11, 11, 42, 8, kLeft},
    {kElapsedDisplay, K::Static, "-", 62, 9, 44, 10, kDisplay},
    {-1, K::Static, "現在の設定時間", 11, 40, 49, 8, kLeft},
    {kPeriodDisplay, K::Static, "-", 62, 38, 42, 11, kDisplay},
    {kSoundButton, K::PushButton, "通知音選択", 117, 7, 39, 14, kTabStop},
    {kSkipBox, K::CheckBox, "経過時間表示のスキップ", 11, 65, 89, 10, kTabStop},
};

} // namespace

// The size follows the controls: the close button ends at 156 by 94, which leaves a margin of 7 on
// both sides.
const DialogTemplate kMagFeedDialog{
    kTemplateId, "マグエサ build ver1.1a", 163,   101,
    kDialogFont, kDialogPointSize,         false, kControls,
};

} // namespace talvenik::res::detail
